/*
 * Supplies the helpers the player-window tests rely on. They copy the built player pages into a
 * test folder and write page-flip data both as pagedata.xml and as a pagedata.js script holding
 * the same XML. They also make a silent MP3 and run scripts in a web view, waiting on the answer.
 * WaitForPlayerPages polls through EvaluateInPage, and PageDataCount reads back the XML that
 * WriteBookData or the preview job writes.
 */
#include "ui/player_fixture.h"

#include "jobs/viewer_launch.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QXmlStreamReader>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace vtl::test {

// The folder comes from the VTL_BUILT_APP_FOLDER macro fixed when the build was configured.
QString BuiltAppFolder() { return QStringLiteral(VTL_BUILT_APP_FOLDER); }

bool CopyPlayerFace(const QString& face, const QString& folder, const QString& asName) {
  const QString source = BuiltAppFolder() + QStringLiteral("/Data/flash");
  if (!QDir().mkpath(folder + QStringLiteral("/player"))) return false;
  // Any earlier copy is removed first, because QFile::copy does not overwrite an existing file.
  QFile::remove(folder + QLatin1Char('/') + asName);
  if (!QFile::copy(source + QLatin1Char('/') + face, folder + QLatin1Char('/') + asName)) {
    return false;
  }
  QDirIterator scripts(source + QStringLiteral("/player"), QDir::Files);
  int copied = 0;
  while (scripts.hasNext()) {
    const QFileInfo file(scripts.next());
    const QString target = folder + QStringLiteral("/player/") + file.fileName();
    QFile::remove(target);
    if (!QFile::copy(file.filePath(), target)) return false;
    ++copied;
  }
  // A player folder with no files counts as a failure, even when the face copied.
  return copied > 0;
}

bool WriteBookData(const QString& folder, const QString& dataFolder, const QList<QImage>& pages) {
  const QString data = folder + QLatin1Char('/') + dataFolder;
  if (!QDir().mkpath(data)) return false;
  QString xml = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PageflipDataSet><Settings PageWidth=\"500\" "
      "PageHeight=\"367\" AutoSize=\"true\" StartPage=\"1\" Hardcover=\"true\" "
      "BackgroundColour=\"0XFFFFFF\" ThumbnailsEnabled=\"true\" FlippingEnabled=\"true\"/>"
      "<PageOrder>");
  for (int i = 0; i < pages.size(); ++i) {
    const QString name = QStringLiteral("p%1.jpg").arg(i + 1);
    if (!pages[i].save(data + QLatin1Char('/') + name, "JPEG", 85)) return false;
    xml += QStringLiteral("<PageData PageFile=\"%1/%2\" TearOff=\"false\"/>").arg(dataFolder, name);
  }
  xml += QStringLiteral("</PageOrder></PageflipDataSet>\n");
  QFile xmlFile(data + QStringLiteral("/pagedata.xml"));
  if (!xmlFile.open(QIODevice::WriteOnly) || xmlFile.write(xml.toUtf8()) < 0) return false;
  xmlFile.close();
  // The contract's one statement: the whole XML text as a JSON string literal.
  const QByteArray literal = QJsonDocument::fromVariant(QVariantList{xml}).toJson(QJsonDocument::Compact);
  QFile js(data + QStringLiteral("/pagedata.js"));
  if (!js.open(QIODevice::WriteOnly)) return false;
  js.write("window.folimoraPageData = " + literal.mid(1, literal.size() - 2) + ";\n");
  return true;
}

QByteArray SilentMp3(int seconds) {
  // 128 kbit/s, 44.1 kHz, stereo: 417-byte frames of 1152 samples. A frame whose
  // side information is all zero decodes to silence.
  QByteArray frame(417, '\0');
  frame[0] = char(0xFF);
  frame[1] = char(0xFB);
  frame[2] = char(0x90);
  frame[3] = char(0x04);
  // Integer division truncates, so the + 1 keeps the stream at least as long as asked. For
  // example, 30 s gives 1323000 / 1152 = 1148 frames, plus 1 is 1149.
  const int frames = seconds * 44100 / 1152 + 1;
  return frame.repeated(frames);
}

QVariant EvaluateInPage(QWebEngineView* view, const QString& script, int timeoutMs) {
  // The answer lives in a shared pointer because the callback can run after a timeout has returned
  // from this function. A stack local would then be gone.
  auto answer = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
  view->page()->runJavaScript(script, [answer](const QVariant& value) {
    answer->first = true;
    answer->second = value;
  });
  // On timeout this returns a default, invalid QVariant.
  if (!QTest::qWaitFor([&] { return answer->first; }, timeoutMs)) return {};
  return answer->second;
}

int WaitForPlayerPages(QWebEngineView* view, int timeoutMs) {
  // -2 stays only if no poll ever gets a valid answer. Each poll waits up to 2000 ms for the
  // script.
  int pages = -2;
  QTest::qWaitFor(
      [&] {
        const QVariant state = EvaluateInPage(view, QString::fromLatin1(jobs::kPlayerStateScript), 2000);
        if (state.isNull() || !state.isValid()) return false;
        pages = state.toInt();
        return true;
      },
      timeoutMs);
  return pages;
}

int PageDataCount(const QString& xmlPath) {
  QFile file(xmlPath);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  QXmlStreamReader xml(&file);
  int count = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement &&
        xml.name() == QLatin1String("PageData")) {
      ++count;
    }
  }
  // A parse error returns -1 even after some elements were counted.
  return xml.hasError() ? -1 : count;
}

}  // namespace vtl::test
