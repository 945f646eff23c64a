#pragma once
// Texts need fonts, and fonts need a QGuiApplication: tests that draw text or
// read glyph outlines make one (offscreen) that lives as long as the program.
namespace vtl::test {

void EnsureGuiApplication();

}  // namespace vtl::test
