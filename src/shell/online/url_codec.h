#pragma once

#include <QByteArray>
#include <QString>

namespace cantivo::shell::online {

// `UrlDecode`: "%" escapes decoded. An escape above 127 and the escape right after it form one
// double-byte character of the system code page (GBK); a high escape without a second one is
// U+FFFD. A character that is no hexadecimal digit counts as 0; an escape cut short by the end
// of the text stays as it is; "+" is kept.
QString UrlDecode(const QString& text);

// A text as a query value: characters that would end or change the query are escaped (as UTF-8);
// "%" escapes already in the text are kept as they are.
QString QueryValue(const QString& text);

// The text of a reply: in the charset its Content-Type names, else UTF-8 when it has a BOM or is
// valid UTF-8, else GBK. charsetUsed, when given, receives the name of the charset read with.
QString ReplyText(const QByteArray& body, const QString& contentType, QByteArray* charsetUsed = nullptr);

// A form field as application/x-www-form-urlencoded in a charset ("UTF-8", "GBK", ...).
QByteArray FormEncode(const QString& value, const QByteArray& charset);

}  // namespace cantivo::shell::online
