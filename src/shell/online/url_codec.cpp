/*
 * Converts text to and from URL forms. UrlDecode turns "%" escapes back into characters, reading a
 * high escape with the one after it as a single GB18030 character. QueryValue escapes a query
 * value as UTF-8 bytes, FormEncode escapes a form field in a named charset, and ReplyText decodes
 * a reply body. decoderName maps the GBK family of charset names to GB18030, so ReplyText and
 * FormEncode choose the same codec for those names. Each call builds its own decoder or encoder,
 * and no state is kept between calls.
 */
#include "shell/online/url_codec.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include "core/lang/language_file.h"

namespace cantivo::shell::online {
namespace {

// The Unicode replacement character, given for a high escape that does not decode to exactly one
// character.
constexpr char16_t kReplacement = 0xFFFD;

int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  // Any other character counts as 0, so "%zz" decodes as a NUL character rather than failing.
  return 0;
}

// Reads the two digits at `at` and `at + 1`, and the caller must make sure both exist. For
// example, "4F" gives 4*16+15 = 79.
int hexPair(const QString& text, qsizetype at) { return hexDigit(text[at]) * 16 + hexDigit(text[at + 1]); }

bool isHex(QChar c) {
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// GBK is read as GB18030, its superset.
QByteArray decoderName(QByteArray charset) {
  charset = charset.trimmed().toLower();
  if (charset == "gbk" || charset == "gb2312" || charset == "cp936" || charset == "x-gbk") return "GB18030";
  return charset;
}

// Decodes one two-byte GB18030 sequence with a stateless decoder. An unknown codec, a decode error
// or a result that is not exactly one character gives U+FFFD.
QString doubleByteCharacter(int high, int low) {
  QStringDecoder gbk("GB18030", QStringDecoder::Flag::Stateless);
  if (!gbk.isValid()) return QString(QChar(kReplacement));
  const char bytes[2] = {char(high), char(low)};
  const QString text = gbk.decode(QByteArrayView(bytes, 2));
  if (gbk.hasError() || text.size() != 1) return QString(QChar(kReplacement));
  return text;
}

}  // namespace

QString UrlDecode(const QString& text) {
  // Text without any "%" is returned as it is, and no new string is built.
  if (!text.contains(QLatin1Char('%'))) return text;
  QString out;
  out.reserve(text.size());
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    if (text[i] != u'%') {
      out += text[i++];
      continue;
    }
    // Both digits at i+1 and i+2 must exist. With n = 5 and "%" at i = 3, 3+2 >= 5 holds, so "%4"
    // is copied through unchanged.
    if (i + 2 >= n) {  // fewer than two characters left
      out += text.mid(i);
      break;
    }
    const int high = hexPair(text, i + 1);
    // An escape up to 7F is one ASCII character, so "%41" gives "A".
    if (high <= 127) {
      out += QChar(high);
      i += 3;
    } else if (i + 5 < n && text[i + 3] == u'%') {
      out += doubleByteCharacter(high, hexPair(text, i + 4));
      i += 6;
    } else {
      // A high escape with no second escape after it uses up only its own three characters.
      out += QChar(kReplacement);
      i += 3;
    }
  }
  return out;
}

QString QueryValue(const QString& text) {
  // The text is worked on as UTF-8 bytes, so a non-ASCII character becomes several escapes: "é"
  // becomes "%C3%A9".
  const QByteArray bytes = text.toUtf8();
  QByteArray out;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    // An existing %XX escape is copied as is, so an encoded value is not encoded twice. A lone
    // "%", or "%G1", becomes "%25" followed by the other characters.
    const bool escape = c == '%' && i + 2 < bytes.size() && isHex(QChar(bytes[i + 1])) && isHex(QChar(bytes[i + 2]));
    if (unreserved || escape) {
      out += c;
    } else {
      out += '%';
      // uchar keeps bytes above 7F positive, and rightJustified pads a single digit, so a tab (9)
      // becomes "%09".
      out += QByteArray::number(uchar(c), 16).rightJustified(2, '0').toUpper();
    }
  }
  return QString::fromLatin1(out);
}

QString ReplyText(const QByteArray& body, const QString& contentType, QByteArray* charsetUsed) {
  // Captures the charset parameter, quoted or not, in any case. Only name characters are taken, so
  // a closing quote or a following "; ..." is left out.
  static const QRegularExpression charsetParameter(QStringLiteral("charset\\s*=\\s*\"?([A-Za-z0-9._:-]+)"),
                                                   QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = charsetParameter.match(contentType);
  if (m.hasMatch()) {
    const QByteArray name = decoderName(m.captured(1).toLatin1());
    // A name that the installed codecs do not know gives an invalid decoder and falls through to
    // the guess below.
    QStringDecoder decoder(name.constData());
    if (decoder.isValid()) {
      if (charsetUsed) *charsetUsed = name;
      QString text = decoder.decode(body);
      // A byte order mark at the start is dropped.
      if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
      return text;
    }
  }
  // With no usable charset named, the language module decodes the body. charsetUsed is worked out
  // separately: UTF-8 when the whole body is valid UTF-8, GB18030 otherwise.
  QString text = lang::DecodeLanguageBytes(body);
  if (charsetUsed) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)utf8.decode(body);
    *charsetUsed = utf8.hasError() ? QByteArray("GB18030") : QByteArray("UTF-8");
  }
  return text;
}

QByteArray FormEncode(const QString& value, const QByteArray& charset) {
  // A charset the encoder does not know falls back to UTF-8 bytes.
  QStringEncoder encoder(decoderName(charset).constData());
  const QByteArray bytes = encoder.isValid() ? QByteArray(encoder.encode(value)) : value.toUtf8();
  QByteArray out;
  for (const char c : bytes) {
    // Letters, digits and "-._*" stay as they are, a space becomes "+", and every other byte
    // becomes %XX with upper-case digits. In UTF-8, "a b&" gives "a+b%26".
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '*') {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += QByteArray::number(uchar(c), 16).rightJustified(2, '0').toUpper();
    }
  }
  return out;
}

}  // namespace cantivo::shell::online
