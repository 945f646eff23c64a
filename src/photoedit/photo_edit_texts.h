#pragma once
// The texts of the photo editing window and its progress window.
#include <QString>

namespace vtl::photoedit {

// Captions of the two views: the picture with every step applied, and the
// preview of the tool being set.
inline constexpr char kOriginalViewCaption[] = "原图";
inline constexpr char kResultViewCaption[] = "结果";
inline constexpr char kEditPhotoTitle[] = "编辑照片";
inline constexpr char kToneCaption[] = "色调";
inline constexpr char kColourCaption[] = "颜色";
inline constexpr char kSkinCaption[] = "肤色优化程度";
inline constexpr char kMirrorCaption[] = "照片左右翻转";
inline constexpr char kFlipCaption[] = "照片上下翻转";
inline constexpr char kAutoColourCaption[] = "自动优化色彩";
// The photo file could not be read when the window opened: this, its path.
inline constexpr char kPhotoOpenFailed[] = "照片无法打开：";
inline constexpr char kEditPhotoErrorTitle[] = "错误";
// The colour picker's request key for the overlay colour.
inline constexpr char kOverlayColourKey[] = "OVERLAYCOLOR";

// The progress window's line: the percentage, "%", then the text.
QString ProcessingText(int percent);

// The value label of the skin-tone strength: a whole-number percentage of
// its maximum, then "%".
QString SkinValueText(int value);

}  // namespace vtl::photoedit
