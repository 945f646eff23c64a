/*
 * Builds what the window draws over the canvas from the session alone. Each frame gets one overlay
 * with its caption, outline, warning anchor and low-resolution flag. Then the selected frame
 * decides the tool box and its visible buttons. ComputeOverlays walks the frames from 1 upward and
 * remembers the selected frame's record for that choice.
 */
#include "editor/overlays.h"

#include "editor/frame_photo.h"
#include "editor/frames.h"

namespace vtl::editor {

QString ToolButtonTooltip(int index) {
  // The array is indexed by button number, so its order must match the button constants: 4 and 9
  // form the colour pair, 10 and 11 the skin pair.
  static const char* const tooltips[kToolButtonCount] = {
      "放大照片",
      "缩小照片",
      "左转90度",
      "右转90度",
      "选中照片已启用色彩优化",
      "清空图框",
      "编辑照片",
      "删除文字",
      "编辑文字",
      "选中照片还未启用色彩优化",
      "选中照片已启用肤色优化",
      "选中照片还未启用肤色优化",
  };
  if (index < 0 || index >= kToolButtonCount) return {};
  return QString::fromUtf8(tooltips[index]);
}

QString EmptyPhotoFrameCaption() { return QStringLiteral("拖入照片"); }

QString TextItemCaption() { return QStringLiteral("双击编辑文字"); }

QString LowResolutionTooltip() {
  return QStringLiteral("图片精度低，可能会影响相册输出品质（但不影响屏保和电子相册清晰度）");
}

bool IsLowResolution(const FrameRecord& record, const QRect& content, double displayScale) {
  if (record.kind() != kFrameKindPhoto || record.number(kFrameHasPhoto) != 1) return false;
  const QSize photo = OrientedPhotoSize(record);
  // A zero or missing photo size would divide by zero, so such a record is never flagged.
  if (photo.width() <= 0 || photo.height() <= 0) return false;
  // Example: a 1000-pixel-wide content layer at DisplayScale 1 over a photo 500 pixels wide gives
  // 1004 / 500 = 2.008, above 1.85, so it is flagged.
  return (content.width() + 4) * displayScale / photo.width() > kLowResolutionLimit ||
         (content.height() + 4) * displayScale / photo.height() > kLowResolutionLimit;
}

OverlayState ComputeOverlays(const AlbumSession& s) {
  OverlayState state;
  const int count = FrameCount(s.canvas);
  FrameRecord selected;
  bool hasSelection = false;
  // The loop also stops at the first frame without a box layer, so a rounded FrameCount that
  // overstates the frames reads no missing layers.
  for (int n = 1; n <= count && s.canvas.isLayer(BoxLayer(n)); ++n) {
    const FrameRecord record = ReadFrame(s.canvas, n);
    const QRect content = s.canvas.layerRect(ContentLayer(n));
    FrameOverlay overlay;
    overlay.frame = n;
    overlay.captionArea = content;
    // A decoration keeps an empty content layer so that it cannot be picked:
    // it gets no outline, or a stray 4 x 4 box would show on the page.
    if (!content.isEmpty()) overlay.outline = content.adjusted(-2, -2, 2, 2);
    // When the outline is null, the anchor is (0, 0), the null rectangle's corner.
    overlay.warningAnchor =
        QPoint(overlay.outline.left() + overlay.outline.width(), overlay.outline.top());
    const bool holdsPhoto = record.number(kFrameHasPhoto) == 1;
    if (record.kind() == kFrameKindPhoto && !holdsPhoto) {
      overlay.caption = EmptyPhotoFrameCaption();
    } else if ((record.kind() == kFrameKindText || record.kind() == kFrameKindWordArt) &&
               !holdsPhoto && s.canvas.layer(ContentLayer(n)).picture.isNull()) {
      // Only while it is empty ("V04" 0) and shows nothing: over a written
      // text, or the text editor's preview of a new one, it would hide it.
      overlay.caption = TextItemCaption();
    }
    overlay.lowResolution = IsLowResolution(record, content, s.displayScale);
    state.frames.push_back(overlay);
    if (n == s.selectedFrame) {
      selected = record;
      hasSelection = true;
    }
  }
  // When no frame matches selectedFrame (including 0), there is no tool box and every button stays
  // hidden.
  if (!hasSelection) return state;
  if (selected.kind() == kFrameKindPhoto) {
    state.toolBox = ToolBox::Photo;
    for (int button : {0, 1, 2, 3, 5, 6}) state.buttonVisible[button] = true;
    const bool colour = selected.number(kFrameColourOpt) == 1;
    const bool skin = selected.number(kFrameSkinOpt) == 1;
    // Exactly one button of each pair shows, chosen by the switch's current value in the record.
    state.buttonVisible[colour ? kButtonColourOn : kButtonColourOff] = true;
    state.buttonVisible[skin ? kButtonSkinOn : kButtonSkinOff] = true;
  } else if (selected.kind() == kFrameKindText || selected.kind() == kFrameKindWordArt) {
    state.toolBox = ToolBox::Text;
    state.buttonVisible[7] = state.buttonVisible[8] = true;
  }
  return state;
}

}  // namespace vtl::editor
