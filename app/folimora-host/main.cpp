// folimora-host: the service host. See service/host_settings.h for settings.
#include "service/host_main.h"

int main(int argc, char** argv) { return vtl::service::HostMain(argc, argv); }
