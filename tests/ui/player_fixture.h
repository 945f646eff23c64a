#pragma once
// What the window tests need around the web views: the built page-flip
// player copied where a test wants it, page-flip data written by hand as the
// players read it, a silent MP3, and waiting on a page.
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

class QWebEngineView;

namespace vtl::test {

// The application folder the build laid out (the player is copied there).
QString BuiltAppFolder();

// Copies the built player's `face` ("Book.html", "Screen.html") into `folder`
// as `asName`, with the player/ folder beside it. False when anything is
// missing or cannot be copied.
bool CopyPlayerFace(const QString& face, const QString& folder, const QString& asName);

// Writes `folder`/`dataFolder`/pagedata.xml and pagedata.js listing one JPEG
// per picture, each written as `dataFolder`/pN.jpg with a relative "PageFile".
bool WriteBookData(const QString& folder, const QString& dataFolder, const QList<QImage>& pages);

// The "PageData" elements of a pagedata.xml; -1 when it cannot be read.
int PageDataCount(const QString& xmlPath);

// An MPEG-1 layer III stream of silence, `seconds` long (about).
QByteArray SilentMp3(int seconds);

// Runs `script` in the view's page and waits for its answer (an invalid
// QVariant after `timeoutMs`).
QVariant EvaluateInPage(QWebEngineView* view, const QString& script, int timeoutMs = 5000);

// Waits until the page's player reports its state (kPlayerStateScript): the
// page count once ready, -1 on its error message; -2 when it never answers.
int WaitForPlayerPages(QWebEngineView* view, int timeoutMs = 20000);

}  // namespace vtl::test
