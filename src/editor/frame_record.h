#pragma once
// The 48 values of one frame, kept as a small XML document ("Values" with the
// children "V01" ... "V48") in the name of the frame's content layer.
#include <QString>

#include <array>

namespace vtl::editor {

// Value numbers with a known use.
enum FrameValue : int {
  kFrameKind = 2,          // 1 photo frame; 2 text; 5 word art
  kFrameHasPhoto = 4,      // 1 when the frame holds a photo
  kFrameCoversBox = 5,     // 1 when the photo is kept covering the frame box
  kFrameNewFree = 8,       // 255 for a new free photo
  kFrameRotation = 9,      // degrees, a multiple of 90, remainder keeps its sign
  kFrameMirror = 14,       // mirror the photo left to right
  kFrameFlip = 15,         // flip the photo top to bottom
  kFramePhotoCleared = 16, // cleared to 0 when the photo is removed
  kFramePhotoWidth = 18,   // pixel size of the photo file
  kFramePhotoHeight = 19,
  kFramePhotoRef = 20,     // "ID=" + identifier or "FILE=" + file name; "" when empty
  kFrameText1 = 21,
  kFrameText2 = 22,
  kFrameSide = 23,         // 0 left page, 1 right page
  kFrameColourOpt = 24,    // automatic colour levels on/off
  kFrameSkinOpt = 26,      // skin-tone curve on/off
  kFrameFontName = 30,
};

inline constexpr int kFrameKindPhoto = 1;
inline constexpr int kFrameKindText = 2;
inline constexpr int kFrameKindWordArt = 5;

class FrameRecord {
 public:
  static constexpr int kValueCount = 48;

  // Every value "0", except "V30" "Arial", "V31" "16", "V37" "1", "V40" "255".
  FrameRecord();

  // Parses the record text. Each value comes from the first element of its
  // name anywhere in the document; numbers follow the leading-number rule
  // ("12px" -> 12, "abc" -> 0); a missing element gives its default. Text that
  // does not parse gives the default record.
  static FrameRecord fromXml(const QString& xml);
  QString toXml() const;

  // Value n (1..48) as text / as a number. Out-of-range n gives "" / 0.
  QString text(int n) const;
  int number(int n) const;
  void setText(int n, const QString& text);
  void setNumber(int n, int value);

  // True for the values stored as text ("V20", "V21", "V22", "V30").
  static bool isTextValue(int n);

  int kind() const { return number(kFrameKind); }
  int side() const { return number(kFrameSide); }
  QString photoReference() const { return text(kFramePhotoRef); }

  bool operator==(const FrameRecord&) const = default;

 private:
  std::array<QString, kValueCount> m_values;
};

// The part of a photo reference of the given kind ("ID" or "FILE"): the
// reference trimmed of blanks; 5 characters or fewer mean no photo; "ID=" and
// "FILE=" are recognised in any letter case; "" when the reference is of the
// other kind.
QString PhotoOfFrame(const QString& reference, const QString& kind);

}  // namespace vtl::editor
