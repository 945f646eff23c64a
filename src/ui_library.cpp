// Anchor for the window library until its first window lands.
namespace vtl::ui {
int libraryVersion() { return 1; }
}
