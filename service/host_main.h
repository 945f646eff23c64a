#pragma once
// The whole of the folimora-host program, so that it lives in the library
// and app/ holds only main().
namespace vtl::service {

int HostMain(int argc, char** argv);

}  // namespace vtl::service
