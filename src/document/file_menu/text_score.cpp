/*
 * Reads text scores from files or from downloaded bytes, and builds a document file from one. Both
 * readers drop a leading BOM after decoding. The file reader also limits the size and turns every
 * line break into CR LF. makeDocumentFromText checks the text, copies the template and writes the
 * records in one transaction, and removes the file on any failure.
 */
#include "document/file_menu/text_score.h"

#include <QFile>
#include <QFileDevice>

#include <exception>
#include <QStringList>

#include "core/lang/language_file.h"
#include "document/textform/text_form.h"
#include "platform/db/database.h"
#include "platform/files/bounded_read.h"

namespace cantivo::document {
namespace {

// Every line, however it ended, followed by CR LF.
QString linesWithCrLf(const QString& text) {
  QString out;
  out.reserve(text.size() + text.size() / 16);
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = start;
    while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n')) ++end;
    out += QStringView(text).mid(start, end - start);
    out += QLatin1String("\r\n");
    // A CR LF pair counts as one break; without this step it would add an empty line after each
    // such line.
    if (end < text.size() && text[end] == QLatin1Char('\r') && end + 1 < text.size() && text[end + 1] == QLatin1Char('\n'))
      ++end;
    start = end + 1;
  }
  return out;
}

}  // namespace

std::optional<QString> ReadTextScoreFile(const QString& path) {
  QFile file(path);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  // The size is checked before the read. Reading one byte past the limit then catches a file that
  // grew after that check.
  if (file.size() > kMaxTextScoreBytes) return std::nullopt;
  const QByteArray bytes = platform::readAtMost(file, kMaxTextScoreBytes + 1);
  if (bytes.size() > kMaxTextScoreBytes) return std::nullopt;
  QString stored = lang::DecodeLanguageBytes(bytes);
  if (stored.startsWith(QChar(0xfeff))) stored.remove(0, 1);
  // Counted as the file holds it, so a last line with or without its break counts the same.
  if (stored.size() < kMinTextScoreChars) return std::nullopt;
  return linesWithCrLf(stored);
}

std::optional<QString> scoreTextOfReply(const QByteArray& bytes) {
  QString text = lang::DecodeLanguageBytes(bytes);
  if (text.startsWith(QChar(0xfeff))) text.remove(0, 1);
  if (!text.contains(QLatin1String("JIEPAI"))) return std::nullopt;
  return text;
}

bool makeDocumentFromText(const QString& text, const QString& templatePath, const QString& path, QString* error) {
  auto fail = [&](const QString& why) {
    QFile::remove(path);
    if (error) *error = why;
    return false;
  };
  // This is the same "JIEPAI" test used for downloaded bytes, run on the text as UTF-8. A refusal
  // here also removes any existing file at path, through fail.
  if (!scoreTextOfReply(text.toUtf8())) return fail(QStringLiteral("the text is no text form of a score"));
  QFile::remove(path);
  if (!QFile::copy(templatePath, path)) return fail(QStringLiteral("cannot copy the template to ") + path);
  // After this, the copy can be read and written by its owner, whatever permissions came over with
  // the template.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  try {
    // A scratch file that is copied or read once made: its records go in in one commit.
    db::Database document = db::Database::open(path.toStdString(), db::Database::Durability::kScratch);
    db::Transaction records(document);
    TXTToDB(text.toStdString(), document);
    // If TXTToDB throws, the commit is skipped and the catch removes the file.
    records.commit();
  } catch (const std::exception& e) {
    return fail(QString::fromLocal8Bit(e.what()));
  }
  return true;
}

}  // namespace cantivo::document
