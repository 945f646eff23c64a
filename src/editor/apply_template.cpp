#include "editor/apply_template.h"

#include "editor/frames.h"
#include "editor/used_files.h"
#include "platform/prompter.h"
#include "platform/rounding.h"
#include "template/template_load.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace vtl::editor {
namespace {

bool HoldsPhoto(const FrameRecord& record) {
  const QString reference = record.photoReference();
  return !PhotoOfFrame(reference, QStringLiteral("FILE")).isEmpty() ||
         !PhotoOfFrame(reference, QStringLiteral("ID")).isEmpty();
}

// Frame numbers above a removed frame move down by one; the selection follows.
void ForgetRemovedFrame(AlbumSession& s, int removed) {
  if (s.selectedFrame == removed) {
    s.selectedFrame = 0;
  } else if (s.selectedFrame > removed) {
    --s.selectedFrame;
  }
}

// Template geometry comes from a file: a scaled value stays well inside the
// int range, so that neither the rounding nor the page shift can overflow.
int Scaled(int value, double factor) {
  constexpr double kLimit = std::numeric_limits<int>::max() / 2;
  return platform::roundHalfEven(std::clamp(value * factor, -kLimit, kLimit));
}

void CopyTemplateFrames(AlbumSession& s, const canvas::LayeredImage& work, int side) {
  canvas::LayeredImage& page = s.canvas;
  const double horizontal = static_cast<double>(s.pageWidth()) / work.width();
  const double vertical = static_cast<double>(s.pageHeight()) / work.height();
  const int shift = side == 1 ? s.pageWidth() : 0;
  // Only whole frames: a stray layer at the top of the stack would leave the
  // page's layers out of step with its frames.
  const int frames = (work.layerCount() - 1) / 3;
  for (int n = 1; n <= frames; ++n) {
    FrameRecord record = ReadFrame(work, n);
    record.setNumber(kFrameSide, side);
    int middle = 0;
    for (int index = 3 * n - 2; index <= 3 * n; ++index) {
      canvas::Layer layer = work.layer(index);
      layer.left = Scaled(layer.left, horizontal) + shift;
      layer.top = Scaled(layer.top, vertical);
      layer.width = Scaled(layer.width, horizontal);
      layer.height = Scaled(layer.height, vertical);
      const int added = page.addLayer(std::move(layer));
      if (index == ContentLayer(n)) middle = added;
    }
    page.setLayerName(middle, record.toXml());
  }
}

}  // namespace

int RemoveFramesOfSide(AlbumSession& s, int side, bool keepPhotos) {
  canvas::LayeredImage& page = s.canvas;
  int removed = 0;
  for (int n = FrameCount(page); n >= 1; --n) {
    const FrameRecord record = ReadFrame(page, n);
    if (record.side() != side) continue;
    if (keepPhotos && record.kind() == kFrameKindPhoto && HoldsPhoto(record) &&
        page.isLayer(ContentLayer(n))) {
      s.photoHolding.addLayer(page.layer(ContentLayer(n)));
    }
    if (RemoveFrame(page, n)) {
      ForgetRemovedFrame(s, n);
      ++removed;
    }
  }
  return removed;
}

bool ApplyTemplate(AlbumSession& s, const QString& templatePath, int side, bool keepFrames) {
  if (side != 0 && side != 1) return false;
  if (s.pageWidth() <= 0 || s.pageHeight() <= 0) return false;
  // Read whole before a frame is removed: a damaged template changes nothing.
  const templates::LoadedTemplate loaded = templates::LoadTemplate(templatePath);
  if (loaded.state == templates::TemplateLoadState::NotATemplate) return false;
  if (loaded.state == templates::TemplateLoadState::Damaged) {
    platform::prompter().info(QString::fromUtf8(kDamagedTemplateMessage) +
                                  QFileInfo(templatePath).fileName(),
                              QStringLiteral("错误"));
    return false;
  }

  if (!keepFrames && s.canvas.layerCount() >= 2) RemoveFramesOfSide(s, side, true);
  if (loaded.layers) CopyTemplateFrames(s, *loaded.layers, side);

  if (s.currentSpread >= 0 && s.currentSpread < static_cast<int>(s.record.Pages.size())) {
    // Rebuilt rather than appended to: frames kept on the page would otherwise
    // be listed twice.
    s.record.Pages[s.currentSpread].UsedFiles = UsedFilesOfCanvas(s.canvas);
  }
  s.canvas.setBackgroundColor(QStringLiteral("255,255,255"));
  s.tool = QStringLiteral("MOVELAYER");
  return true;
}

bool DropTemplate(AlbumSession& s, const QString& templatePath, int side) {
  if (!s.isOpen() || s.pageWidth() <= 0 || s.pageHeight() <= 0 || s.currentSpread < 0) return false;
  if (s.currentSpread == kFlyleafSpread && side == 0) return false;
  return ApplyTemplate(s, templatePath, side, false);
}

}  // namespace vtl::editor
