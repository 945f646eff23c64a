#pragma once
// What the editor window shows over the canvas, computed from the spread:
// per frame a caption, an outline and the low-resolution warning; the tool
// box that fits the selected frame and which of its buttons are visible.
#include "editor/album_session.h"
#include "editor/frame_record.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <vector>

namespace vtl::editor {

inline constexpr int kToolButtonCount = 12;
// Buttons of the photo tool box whose visibility follows a switch.
inline constexpr int kButtonColourOn = 4;    // shown while "V24" is 1; turns it off
inline constexpr int kButtonColourOff = 9;   // shown while "V24" is not 1; turns it on
inline constexpr int kButtonSkinOn = 10;     // likewise for "V26"
inline constexpr int kButtonSkinOff = 11;

// Tooltips of the tool buttons 0 to 11 ("放大照片" ... "选中照片还未启用肤色优化");
// "" for another index.
QString ToolButtonTooltip(int index);

QString EmptyPhotoFrameCaption();  // "拖入照片"
QString TextItemCaption();         // "双击编辑文字"
QString LowResolutionTooltip();    // "图片精度低，..."

// A photo printed enlarged by more than this is flagged.
inline constexpr double kLowResolutionLimit = 1.85;

enum class ToolBox { None, Photo, Text };

struct FrameOverlay {
  int frame = 0;
  QString caption;       // "" for none; shown centred over `captionArea`
  QRect captionArea;     // the content layer's rectangle
  QRect outline;         // drawn black, 1 pixel wide: the content layer, 2 px out on every side;
                         // null (not drawn) when the content layer is empty
  bool lowResolution = false;
  QPoint warningAnchor;  // where the warning picture's top-right corner goes: the outline's
};

struct OverlayState {
  std::vector<FrameOverlay> frames;  // frame 1 first
  ToolBox toolBox = ToolBox::None;
  std::array<bool, kToolButtonCount> buttonVisible{};
};

// True for a photo frame holding a photo that the content layer `content`
// enlarges beyond the limit: (W + 4) x DisplayScale / width or (H + 4) x
// DisplayScale / height above 1.85, with the photo's size as placed (turned
// by "V09"). A record without a photo size is never flagged.
bool IsLowResolution(const FrameRecord& record, const QRect& content, double displayScale);

// The overlays of every frame of the spread and the tool box of the selected
// frame: the photo tool box (buttons 0-3, 5, 6 and one of each pair 4/9,
// 10/11) for a photo frame, the text tool box (7, 8) for a text item, none
// otherwise.
OverlayState ComputeOverlays(const AlbumSession& s);

}  // namespace vtl::editor
