// Rich text: any input is read without failing, and what the writer makes of
// the document reads back to the same text; the font sizes scaled as the
// plain-text renderer scales them read too.
#include "wordart/rtf_image.h"
#include "wordart/rtf_reader.h"
#include "wordart/rtf_writer.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Documents and their fonts need an application (offscreen: no display).
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vtl::wordart;
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QTextDocument first;
  ReadRtf(input, first);
  const QByteArray written = WriteRtf(first);
  QTextDocument second;
  if (!ReadRtf(written, second)) std::abort();
  if (second.toPlainText() != first.toPlainText()) std::abort();
  QTextDocument scaled;
  ReadRtf(FontSizeZoom(input, 2.5), scaled);
  return 0;
}
