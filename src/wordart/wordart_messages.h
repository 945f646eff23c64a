#pragma once
// The texts the text editor shows for the status codes of a word-art render,
// and the shadow's one error text.
#include <QString>

namespace vtl::wordart {

// The title of the box that shows a render status message.
QString StatusMessageTitle();
// The message for a status code of cWordArt::Render; empty for 0 (success).
// Codes without a message of their own get the unknown-error text.
QString StatusMessage(int code);
// Raised when a second form is attached to one shadow object.
QString SingleFormPerShadowMessage();

}  // namespace vtl::wordart
