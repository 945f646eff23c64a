/*
 * Builds the template source text that the authoring tool's tests parse.
 */
#include "tool_test_support.h"

namespace vtl::test {

QByteArray ToolTemplateSource(int photos, const char* size, const char* name) {
  QByteArray text = QByteArray("name ") + name + "\nsize " + size + "\ndpi 50\n" +
                    "background paper 248,245,238 8 3\n"
                    "[shape]\nshape line\nrect 20 22 180 0\nstroke 0.4 190,180,165\n";
  for (int i = 0; i < photos; ++i) {
    text += "[photo]\nrect " + QByteArray::number(20 + 40 * i) + " 30 35 100\nborder 1.5 255,255,255\nshadow 1\n";
  }
  text += "[text]\nrect 20 150 180 16\ntext 我们的夏天\nfont Noto Serif CJK SC\nsize 18\ncolour 90,80,70\nalign centre\n";
  return text;
}

}  // namespace vtl::test
