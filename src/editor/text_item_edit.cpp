/*
 * Renders text items and places them on the canvas. renderAndPlace checks the frame, renders the
 * settings at a given scale and hands the picture to PlaceTextPicture. PlaceTextPicture sizes,
 * positions and clamps the content layer. PreviewTextItem uses the view's scale and leaves the
 * frame record alone, while CommitTextItem uses the page scale and then stores the settings in the
 * record. IsTextItem guards every entry point, and RemoveTextItem also resets the selection and
 * refreshes the guides.
 */
#include "editor/text_item_edit.h"

#include "editor/frames.h"
#include "editor/page_guides.h"
#include "platform/prompter.h"
#include "platform/rounding.h"
#include "wordart/wordart_messages.h"

#include <algorithm>
#include <cmath>

namespace vtl::editor {

QString TextRenderFailureMessage() {
  return QStringLiteral(
      "程序在生成文本时发生错误，造成该问题的原因可能是单个文本输入框中输入了过多的文字。");
}

QString TextRenderFailureTitle() { return QStringLiteral("错误"); }

void ShowTextFailure(const wordart::RenderedTextItem& failure) {
  // A nonzero word-art status has its own message; status 0 falls back to the generic text-length
  // message.
  if (failure.status != 0) {
    platform::prompter().info(wordart::StatusMessage(failure.status), wordart::StatusMessageTitle());
  } else {
    platform::prompter().info(TextRenderFailureMessage(), TextRenderFailureTitle());
  }
}

bool IsTextItem(const AlbumSession& s, int frame) {
  // The frame must be in range and have its content layer before its record is read.
  if (frame < 1 || frame > FrameCount(s.canvas) || !s.canvas.isLayer(ContentLayer(frame))) return false;
  const int kind = ReadFrame(s.canvas, frame).kind();
  return kind == kFrameKindText || kind == kFrameKindWordArt;
}

bool IsEmptyTextItem(const AlbumSession& s, int frame) {
  if (!IsTextItem(s, frame)) return false;
  const FrameRecord record = ReadFrame(s.canvas, frame);
  // Both must hold: the record's photo flag is 0 and the content layer has no picture yet.
  return record.number(kFrameHasPhoto) == 0 && s.canvas.layer(ContentLayer(frame)).picture.isNull();
}

bool PlaceTextPicture(AlbumSession& s, int frame, const QImage& picture, double scale, int opacity) {
  // The negated comparison also rejects NaN, and isfinite rejects infinity, so the division below
  // is always by a positive finite number.
  if (!IsTextItem(s, frame) || !(scale > 0) || !std::isfinite(scale)) return false;
  const int layer = ContentLayer(frame);
  QRect rect = s.canvas.layerRect(layer);
  if (picture.isNull()) {
    // The rectangle keeps its top-left but gets zero size, so the next non-null picture is centred
    // again by the branch below.
    s.canvas.setLayerPicture(layer, QImage());
    s.canvas.setLayerRect(layer, QRect(rect.topLeft(), QSize(0, 0)));
    return true;
  }
  // Picture pixels are divided by the scale and rounded half-even, with at least 1: a 301 px wide
  // picture at scale 2 gives 150.5, which rounds to 150.
  const QSize size(std::max(1, platform::roundHalfEven(picture.width() / scale)),
                   std::max(1, platform::roundHalfEven(picture.height() / scale)));
  const QRect box = s.canvas.isLayer(BoxLayer(frame)) ? s.canvas.layerRect(BoxLayer(frame)) : QRect();
  // Without a box layer, or with an empty one, the whole canvas is the area.
  const QRect area = box.isEmpty() ? QRect(0, 0, s.canvas.width(), s.canvas.height()) : box;
  if (rect.width() <= 0 || rect.height() <= 0) {
    rect = QRect(QPoint(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2), size);
  } else {
    rect.setSize(size);
  }
  // Back inside the box where it runs over; the left and top edges win.
  if (rect.right() > area.right()) rect.moveRight(area.right());
  if (rect.bottom() > area.bottom()) rect.moveBottom(area.bottom());
  // Left and top are applied after right and bottom, so a picture larger than the area ends flush
  // with its left and top edges.
  if (rect.left() < area.left()) rect.moveLeft(area.left());
  if (rect.top() < area.top()) rect.moveTop(area.top());
  s.canvas.setLayerPicture(layer, picture);
  s.canvas.setLayerRect(layer, rect);
  s.canvas.setLayerTransparency(layer, opacity);
  return true;
}

namespace {

bool renderAndPlace(AlbumSession& s, int frame, const wordart::TextItemSettings& settings,
                    double scale, wordart::RenderedTextItem* failure) {
  if (!IsTextItem(s, frame)) {
    if (failure) *failure = wordart::RenderedTextItem{QImage(), QStringLiteral("not a text item")};
    return false;
  }
  wordart::RenderedTextItem rendered = wordart::RenderTextItem(settings, scale);
  if (!rendered.ok()) {
    if (failure) *failure = std::move(rendered);
    return false;
  }
  // Opacity outside 0..255 is clamped before it becomes the layer's transparency.
  return PlaceTextPicture(s, frame, rendered.picture, scale, std::clamp(settings.opacity, 0, 255));
}

}  // namespace

bool PreviewTextItem(AlbumSession& s, int frame, const wordart::TextItemSettings& settings,
                     double viewScale, wordart::RenderedTextItem* failure) {
  return renderAndPlace(s, frame, settings, viewScale, failure);
}

bool CommitTextItem(AlbumSession& s, int frame, const wordart::TextItemSettings& settings,
                    wordart::RenderedTextItem* failure) {
  // A display scale that is zero or negative falls back to 1.0.
  const double pageScale = s.displayScale > 0 ? s.displayScale : 1.0;
  if (!renderAndPlace(s, frame, settings, pageScale, failure)) return false;
  // The record is read only after a successful placement, so a failed render leaves the record
  // untouched; reading it first keeps the fields the settings do not write.
  FrameRecord record = ReadFrame(s.canvas, frame);
  wordart::WriteTextItemSettings(settings, record);
  WriteFrame(s.canvas, frame, record);
  return true;
}

bool RemoveTextItem(AlbumSession& s, int frame) {
  if (!IsTextItem(s, frame)) return false;
  RemoveFrame(s.canvas, frame);
  s.selectedFrame = 0;
  // Guides are refreshed only when a spread is open; the frame itself is removed either way.
  if (s.isOpen() && s.currentSpread >= 0) RefreshPageGuides(s);
  return true;
}

}  // namespace vtl::editor
