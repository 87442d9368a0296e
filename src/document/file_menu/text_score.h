#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace cantivo::document {

// A text score shorter than this is no score.
inline constexpr int kMinTextScoreChars = 256;
// Text scores larger than this are refused unread.
inline constexpr qint64 kMaxTextScoreBytes = 4 * 1024 * 1024;

// The text of a text score file: UTF-8 (with or without a BOM) or else GBK, each line followed
// by CR LF. Nothing when the file is missing, unreadable, too large or holds fewer than
// kMinTextScoreChars characters.
std::optional<QString> ReadTextScoreFile(const QString& path);

// The same for downloaded bytes: the text when it holds the key "JIEPAI" of a text form, else
// nothing.
std::optional<QString> scoreTextOfReply(const QByteArray& bytes);

}  // namespace cantivo::document

namespace cantivo::document {

// A document file at path: a copy of the template with the text form's header and records
// written into it. False with the reason when the text is no text form or the file cannot be
// made; no file is left at path then.
bool makeDocumentFromText(const QString& text, const QString& templatePath, const QString& path,
                          QString* error = nullptr);

}  // namespace cantivo::document
