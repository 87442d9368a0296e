#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace cantivo::lang {

// Language files larger than this are read only up to it; real ones are a few dozen kB.
inline constexpr qint64 kMaxLanguageFileBytes = 8 * 1024 * 1024;

// Text of a language file: UTF-8 when it starts with a BOM or is valid UTF-8, else GBK.
QString DecodeLanguageBytes(const QByteArray& bytes);

// Splits text into comma-delimited items: leading blanks skipped; a quoted item runs to the
// next double quote (commas and line ends included) and the rest up to the next delimiter is
// dropped; any other item runs to the next comma or line end (CR, LF or CR LF) with trailing
// blanks dropped. Empty items are left out.
QStringList ReadLanguageItems(const QString& text);

// Reads a whole language file; false (and no items) when it cannot be opened.
bool ReadLanguageFile(const QString& path, QStringList* items);

}  // namespace cantivo::lang
