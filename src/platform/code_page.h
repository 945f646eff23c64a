#pragma once
// Texts inside containers and on the wire are stored in one multi-byte code
// page (GB18030 by default, a superset of GBK that encodes every character).
// Every byte length written to a file is a length of this encoding.
#include <QByteArray>
#include <QString>

namespace vtl::platform {

// The code page in force; "GB18030" unless changed by setCodePage or by the
// environment variable VTL_CODE_PAGE at first use.
QString codePage();
// Selects another code page by its iconv name. Returns false (and keeps the
// current one) when the system does not know the name.
bool setCodePage(const QString& name);

// Unicode text -> bytes in the code page. Characters the code page cannot
// hold become '?', as the system's own conversion does.
QByteArray toCodePage(const QString& text);
// Bytes in the code page -> Unicode text. Invalid sequences become U+FFFD.
QString fromCodePage(const QByteArray& bytes);

}  // namespace vtl::platform
