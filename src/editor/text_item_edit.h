#pragma once
// Text items on the spread: their rendered text placed as the content layer
// (for a preview at the view's scale, or at page resolution on commit) and
// their settings written to the frame record.
#include "editor/album_session.h"
#include "wordart/text_item.h"

#include <QImage>
#include <QString>

namespace vtl::editor {

// What the user is told when a text cannot be rendered, and its title.
QString TextRenderFailureMessage();
QString TextRenderFailureTitle();

// Frame n of the canvas is a text item (kind 2 or 5).
bool IsTextItem(const AlbumSession& s, int frame);
// A text item that holds no text and no picture: one just added.
bool IsEmptyTextItem(const AlbumSession& s, int frame);

// Puts `picture`, drawn at `scale` picture pixels per canvas pixel, into the
// text item's content layer: the layer takes the picture's size divided by
// the scale and its transparency from `opacity`. A layer that had no size
// yet is centred on its frame box (the page), otherwise its top-left corner
// stays; either is moved back inside the box where it runs over (the left
// and top edges first). A null picture empties the layer (its place stays). False for a frame that is not
// a text item or a scale that is not positive.
bool PlaceTextPicture(AlbumSession& s, int frame, const QImage& picture, double scale, int opacity);

// The item rendered at `viewScale` and placed; the record is not touched.
// False, with the item unchanged and `failure` (may be null) telling why,
// when it cannot be rendered or is no text item.
bool PreviewTextItem(AlbumSession& s, int frame, const wordart::TextItemSettings& settings,
                     double viewScale, wordart::RenderedTextItem* failure = nullptr);
// The item rendered at page resolution (DisplayScale) and placed, its
// settings written to its record. False as PreviewTextItem.
bool CommitTextItem(AlbumSession& s, int frame, const wordart::TextItemSettings& settings,
                    wordart::RenderedTextItem* failure = nullptr);

// What the user is told of a failure: the word art's status message under
// "Error" when it has one, else TextRenderFailureMessage() under "错误".
void ShowTextFailure(const wordart::RenderedTextItem& failure);

// Removes text item n (its three layers); no frame is selected after, and
// the guides follow. False for anything but a text item.
bool RemoveTextItem(AlbumSession& s, int frame);

}  // namespace vtl::editor
