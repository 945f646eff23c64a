#pragma once
// What a program that hosts Qt WebEngine sets before its application object.
namespace vtl::platform {

// Shares OpenGL contexts between the web views and the rest of the program,
// which WebEngine needs to be told before the application object exists.
// When the process runs as root, also turns off the sandbox of WebEngine's
// browser processes (QTWEBENGINE_DISABLE_SANDBOX=1): Chromium's sandbox
// refuses to start as root, and then no page would ever show. Any other user
// keeps the sandbox.
void PrepareWebEngineProcess();

// True when PrepareWebEngineProcess turned the sandbox off in this process.
bool WebEngineSandboxDisabled();

}  // namespace vtl::platform
