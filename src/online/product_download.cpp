/*
 * Carries out a product download in four steps on the calling thread. It fetches the description
 * from the service host and reads and checks it. It then fetches each template that is missing or
 * damaged and writes the product album file. Progress goes out through signals, and the run stops
 * at the first failure with a reason. Cancellation is the m_cancel flag: libcurl's progress
 * callback reads it during a transfer, and run reads it between steps.
 */
#include "online/product_download.h"

#include "album/album_file.h"
#include "online/curl_request.h"
#include "online/product_description.h"
#include "online/service_host.h"
#include "online/template_check.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "platform/stored_path.h"
#include "platform/temp_files.h"
#include "template/template_file.h"
#include "template/template_package.h"

#include <QDir>

#include <utility>
#include <vector>

namespace vtl::online {
namespace {

DownloadOutcome failed(QString reason) {
  DownloadOutcome outcome;
  outcome.result = DownloadOutcome::Failed;
  outcome.reason = std::move(reason);
  return outcome;
}

DownloadOutcome cancelledOutcome() {
  DownloadOutcome outcome;
  outcome.result = DownloadOutcome::Cancelled;
  outcome.reason = QStringLiteral("cancelled");
  return outcome;
}

}  // namespace

// For 512 of 2048 bytes this gives 512/2048.
QString ByteCountText(qint64 received, qint64 total) {
  return QString::number(received) + QLatin1Char('/') + QString::number(total);
}

ProductDownload::ProductDownload(QString request, int mode, QString host, DownloadLimits limits)
    : m_request(std::move(request)), m_mode(mode), m_host(std::move(host)), m_limits(limits) {
  // An empty host means the configured service host root.
  if (m_host.isEmpty()) m_host = ServiceHostRoot();
}

DownloadOutcome ProductDownload::run() {
  // Each fetch uses PerformCurl's default time limits with a per-call byte limit. Signals are
  // emitted on the thread running the transfer, and transferDone only for an ok transfer.
  const auto fetch = [this](const QUrl& url, qint64 limit) {
    detail::CurlOptions options;
    options.url = url.toEncoded();
    options.maxBytes = limit;
    options.cancel = &m_cancel;
    options.progress = [this](qint64 received, qint64 total) { emit transferProgress(received, total); };
    detail::CurlOutcome outcome = detail::PerformCurl(options);
    if (outcome.ok) emit transferDone();
    return outcome;
  };

  // 1. The description, from the service host only.
  const std::optional<QUrl> descriptionUrl = DownloadRequestUrl(m_request, m_host);
  if (!descriptionUrl) return failed(QStringLiteral("the request is not an address on the service host"));
  const detail::CurlOutcome description = fetch(*descriptionUrl, m_limits.maxDescriptionBytes);
  // m_cancel is read as well, since a cancel can arrive after the transfer ended but before this
  // check.
  if (description.cancelled || m_cancel) return cancelledOutcome();
  if (description.tooLarge) return failed(QStringLiteral("the description is larger than allowed"));
  if (!description.ok) return failed(QStringLiteral("the description could not be fetched"));
  const QString descriptionText = detail::DecodeFetchedText(description);

  // 2. What it names, every name and address checked before anything is written.
  auto read = ReadProductDescription(descriptionText, m_host, m_limits.maxSpreads);
  // A refused description ends the run before any folder or file is touched.
  if (const auto* refusal = std::get_if<DescriptionRefusal>(&read)) return failed(refusal->reason);
  const ProductDescription& product = std::get<ProductDescription>(read);
  const std::vector<DescribedTemplate>& templatesOfAlbum = product.templates;
  const int spreads = product.spreadCount;

  const QString templateFolder = platform::appPath(QString::fromLatin1(platform::kTemplateFolder));
  const QString albumFolder = platform::appPath(QString::fromLatin1(platform::kAlbumTypeFolder));
  if (!QDir().mkpath(templateFolder) || !QDir().mkpath(albumFolder))
    return failed(QStringLiteral("the data folders cannot be made"));

  // 3. Every template that is missing or damaged.
  const bool countPages = m_mode == FromProductWindow || m_mode == FromSamplePage;
  DownloadOutcome outcome;
  const int total = static_cast<int>(templatesOfAlbum.size());
  for (int i = 0; i < total; ++i) {
    if (m_cancel) return cancelledOutcome();
    const DescribedTemplate& item = templatesOfAlbum[static_cast<std::size_t>(i)];
    if (countPages) {
      // Pages count two per spread, so spread 2 of 5 shows 4/10.
      emit statusChanged(QString::fromUtf8(kDownloadingAlbumText) + QString::number(2 * item.spread) +
                         QLatin1Char('/') + QString::number(2 * spreads));
    }
    // Templates that pass CheckTemplateFile are not fetched again and leave templatesFetched
    // unchanged.
    if (!CheckTemplateFile(item.id)) {
      emit statusChanged(QString::fromUtf8(kDownloadingTemplateText).arg(item.spread));
      const detail::CurlOutcome file = fetch(item.url, m_limits.maxTemplateBytes);
      if (file.cancelled || m_cancel) return cancelledOutcome();
      if (file.tooLarge) return failed(QStringLiteral("template \"%1\" is larger than allowed").arg(item.id));
      if (!file.ok) return failed(QStringLiteral("template \"%1\" could not be fetched").arg(item.id));
      // A damaged transfer is never installed.
      if (!IsSoundTemplate(file.body)) return failed(QStringLiteral("template \"%1\" fails its check").arg(item.id));
      const QString target = platform::resolveInFolder(templateFolder, item.id + QStringLiteral(".tpt"));
      // A write failure ends the run with the reason from lastWriteError; templates already
      // written stay in place.
      if (!platform::writeFileAtomically(target, file.body))
        return failed(QStringLiteral("template \"%1\" cannot be written: %2").arg(item.id, platform::lastWriteError()));
      ++outcome.templatesFetched;
    }
    // With 3 templates the overall progress goes 33, 66, 100, since integer division rounds down.
    emit overallProgress((i + 1) * 100 / total);
  }
  // Without templates the loop reports nothing, so 100 is sent here.
  if (total == 0) emit overallProgress(100);
  if (m_cancel) return cancelledOutcome();

  // 4. The product album file, its thumbnail from the first spread's right
  // template (the left one when there is no right one).
  QString thumbnailSource;
  // Templates come in spread order, left first, so the last entry of the first spread wins: its
  // right side when it has one. The loop body runs only for a non-empty list, so front() is never
  // read on an empty one.
  for (const DescribedTemplate& item : templatesOfAlbum) {
    if (item.spread != templatesOfAlbum.front().spread) break;
    thumbnailSource = platform::resolveInFolder(templateFolder, item.id + QStringLiteral(".tpt"));
  }
  platform::ScopedTempFile thumbnail(QStringLiteral("PS"));
  if (!thumbnail.ok()) return failed(QStringLiteral("no temporary file for the thumbnail"));
  // When there is no source or the preview cannot be made, the thumbnail falls back to an empty
  // file.
  if (thumbnailSource.isEmpty() || !templates::WriteTemplatePreviewJpeg(thumbnailSource, thumbnail.path()))
    platform::writeFileAtomically(thumbnail.path(), QByteArray());  // stored without a thumbnail
  // The file name comes from albumId, already checked as a plain file name. The file is made from
  // the thumbnail file and the decoded description text.
  const QString productFile = platform::resolveInFolder(albumFolder, product.albumId + QStringLiteral(".abm"));
  if (!album::SaveAlbumFileFromParts(productFile, thumbnail.path(), descriptionText))
    return failed(QStringLiteral("the product album file cannot be written: %1").arg(platform::lastWriteError()));

  outcome.result = DownloadOutcome::Done;
  outcome.albumId = product.albumId;
  outcome.sizeClass = product.sizeClass;
  outcome.productFile = productFile;
  return outcome;
}

}  // namespace vtl::online
