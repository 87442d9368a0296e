/*
 * Reads language files: bytes up to a size cap, decoded as UTF-8 or a GB codec, then split into
 * items on commas and line ends for the language service.
 */
#include "core/lang/language_file.h"

#include <QFile>
#include <QStringDecoder>

#include "platform/files/bounded_read.h"

namespace cantivo::lang {
namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// Moves past one delimiter at pos: a comma, CR LF, CR or LF.
qsizetype skipDelimiter(const QString& text, qsizetype pos) {
  if (pos >= text.size()) return pos;
  // CR LF counts as one delimiter, so it does not yield a second, empty item.
  if (text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n') return pos + 2;
  return pos + 1;
}

qsizetype findDelimiter(const QString& text, qsizetype pos) {
  while (pos < text.size() && text[pos] != u',' && !isLineEnd(text[pos])) ++pos;
  return pos;
}

}  // namespace

QString DecodeLanguageBytes(const QByteArray& bytes) {
  static const QByteArray bom("\xEF\xBB\xBF", 3);
  if (bytes.startsWith(bom)) {
    return QString::fromUtf8(bytes.constData() + bom.size(), bytes.size() - bom.size());
  }
  // Stateless, so hasError reflects this whole buffer. Any invalid byte sends the text to the
  // fallback codecs.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  // GB18030 is tried first, then GBK, then the local 8-bit encoding when neither codec is
  // available.
  QStringDecoder gbk("GB18030");
  if (!gbk.isValid()) gbk = QStringDecoder("GBK");
  if (gbk.isValid()) return gbk(bytes);
  return QString::fromLocal8Bit(bytes);
}

QStringList ReadLanguageItems(const QString& text) {
  QStringList items;
  qsizetype pos = 0;
  const qsizetype size = text.size();
  while (pos < size) {
    while (pos < size && isBlank(text[pos])) ++pos;
    if (pos >= size) break;
    QString item;
    if (text[pos] == u'"') {
      const qsizetype close = text.indexOf(u'"', pos + 1);
      // An unclosed quote takes the rest of the text as one item.
      if (close < 0) {
        item = text.mid(pos + 1);
        pos = size;
      } else {
        item = text.mid(pos + 1, close - pos - 1);
        // Text between the closing quote and the next delimiter is dropped: "a"b,c yields a and c.
        pos = findDelimiter(text, close + 1);
      }
    } else {
      const qsizetype end = findDelimiter(text, pos);
      qsizetype last = end;
      while (last > pos && isBlank(text[last - 1])) --last;
      item = text.mid(pos, last - pos);
      pos = end;
    }
    pos = skipDelimiter(text, pos);
    if (!item.isEmpty()) items.append(item);
  }
  return items;
}

bool ReadLanguageFile(const QString& path, QStringList* items) {
  items->clear();
  QFile file(path);
  // readAtMost caps the read, so a larger file is cut at kMaxLanguageFileBytes.
  if (!file.open(QIODevice::ReadOnly)) return false;
  *items = ReadLanguageItems(DecodeLanguageBytes(platform::readAtMost(file, kMaxLanguageFileBytes)));
  return true;
}

}  // namespace cantivo::lang
