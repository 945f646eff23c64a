#pragma once
// RTFImage: the plain-text renderer of text items. Rich text is laid out at
// a given width and drawn twice, on white (the picture) and white on black
// (the mask); together they give the text with its transparency.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace vtl::wordart {

// The drawing width when Rtf2Image is given none, before the scale.
inline constexpr int kRtfImageDefaultWidth = 500;

// Every font size ("\fs" and its number, in half points) of the rich text
// times `scale`, rounded, never below 1; the rest of the text unchanged.
QByteArray FontSizeZoom(const QByteArray& rtf, double scale);

// The message SetZoom reports for a numerator or denominator outside 1..64.
QString ZoomRangeMessage();

class RTFImage {
 public:
  // The rich text to render.
  QByteArray TextRTF;

  // Renders TextRTF with its font sizes times `scale` (and the zoom) at
  // `width` x `height` times `scale`; width 0 is 500 x scale, height 0 is
  // the height the text takes. False, with both pictures null, when the
  // picture would be larger than a layer may hold.
  bool Rtf2Image(double scale, int width = 0, int height = 0);
  // The text on white.
  const QImage& Picture() const { return m_picture; }
  // White where the text is, on black.
  const QImage& MaskPicture() const { return m_mask; }
  // The picture with the mask as its alpha (premultiplied ARGB); the colour
  // of the text's edges is taken back from the white it was drawn on.
  QImage CombinedPicture() const;
  // Forgets the text and the pictures (the zoom stays).
  void Clear();

  // The zoom of the rich-text box as numerator / denominator, each 1..64.
  // Other values are refused: the prompter shows ZoomRangeMessage(), the
  // zoom stays, and false is returned.
  bool SetZoom(int numerator, int denominator);
  int ZoomNumerator() const { return m_numerator; }
  int ZoomDenominator() const { return m_denominator; }

 private:
  QImage m_picture;
  QImage m_mask;
  int m_numerator = 1;
  int m_denominator = 1;
};

}  // namespace vtl::wordart
