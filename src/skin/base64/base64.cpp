/*
 * Converts between bytes and standard Base64 text with "=" fill, one Latin-1 character per byte.
 * Encoding splits each three bytes into four six-bit indices into kAlphabet. Decoding maps each
 * character back through kReverse, which is built at compile time from the same alphabet, and
 * rebuilds three bytes from four values. Every failure goes through fail, which fills the caller's
 * Base64Failure when one is given and returns no bytes.
 */
#include "skin/base64/base64.h"

#include <array>

namespace cantivo::skin {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Values 0..63 of the 128 codes below 128; 255 for every other code.
constexpr std::array<unsigned char, 128> reverseTable() {
  std::array<unsigned char, 128> table{};
  for (auto& v : table) v = 255;
  // Every alphabet character is below 128, so the 128-entry table covers them all; the 255 left
  // everywhere else is what value treats as illegal, since any entry of 64 or more fails.
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
  return table;
}
constexpr auto kReverse = reverseTable();

std::optional<QByteArray> fail(Base64Failure* failure, const char* text) {
  if (failure) *failure = {kBase64Error, QString::fromLatin1(text)};
  return std::nullopt;
}

}  // namespace

QByteArray StringToBytes(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  for (QChar c : text) bytes.append(c.unicode() > 255 ? '?' : static_cast<char>(c.unicode()));
  return bytes;
}

QString BytesToString(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

QString Base64EncodeBytes(const QByteArray& bytes, qsizetype n) {
  n = std::clamp<qsizetype>(n, 0, bytes.size());
  if (n == 0) return {};
  // Each group of four characters holds up to three bytes: n = 4 gives (4 + 2) / 3 = 2 groups, 8
  // characters.
  const qsizetype groups = (n + 2) / 3;
  QString out;
  out.reserve(groups * 4);
  // Bytes past n read as zero, so a short last group is split like a full one.
  auto at = [&](qsizetype i) -> unsigned { return i < n ? static_cast<unsigned char>(bytes[i]) : 0u; };
  // These characters carry data and the rest of the last group become "=": n = 4 gives (16 + 2) /
  // 3 = 6, so two "=" follow; n = 5 gives 22 / 3 = 7, so one "=" follows.
  const qsizetype significant = (4 * n + 2) / 3;
  for (qsizetype g = 0; g < groups; ++g) {
    const unsigned b0 = at(3 * g), b1 = at(3 * g + 1), b2 = at(3 * g + 2);
    // The 24 bits of the group become four six-bit values; each mask drops the high bits that
    // already went into the previous value.
    const unsigned v[4] = {b0 >> 2, ((b0 << 4) & 0x3F) | (b1 >> 4), ((b1 << 2) & 0x3F) | (b2 >> 6),
                           b2 & 0x3F};
    for (int k = 0; k < 4; ++k) {
      const qsizetype pos = 4 * g + k;
      out.append(pos < significant ? QLatin1Char(kAlphabet[v[k]]) : QLatin1Char('='));
    }
  }
  return out;
}

QString Base64Encode(const QByteArray& bytes) { return Base64EncodeBytes(bytes, bytes.size()); }

std::optional<QByteArray> Base64Decode(const QString& text, Base64Failure* failure) {
  const QByteArray in = StringToBytes(text);
  // The length is checked on the whole text, fill included, before anything is decoded.
  if (in.size() % 4 != 0) return fail(failure, kBase64LengthError);
  qsizetype m = in.size();
  while (m > 0 && in[m - 1] == '=') --m;
  if (m < 2) return fail(failure, kBase64IllegalCharacter);
  // This is the count of bytes the data characters stand for: 8 characters ending in two "=" leave
  // m = 6, and 6 * 3 / 4 = 4 bytes.
  const qsizetype outLength = m * 3 / 4;
  QByteArray out;
  out.reserve(outLength);
  auto value = [&](qsizetype i, bool* ok) -> unsigned {
    if (i >= m) return 0;  // a dropped "=" counts as "A"
    const unsigned char c = static_cast<unsigned char>(in[i]);
    if (c >= 128 || kReverse[c] >= 64) {
      *ok = false;
      return 0;
    }
    return kReverse[c];
  };
  // A last group cut short by the dropped "=" still runs, and its missing positions read as zero.
  for (qsizetype g = 0; 4 * g < m; ++g) {
    bool ok = true;
    const unsigned a = value(4 * g, &ok), b = value(4 * g + 1, &ok), c = value(4 * g + 2, &ok),
                   d = value(4 * g + 3, &ok);
    if (!ok) return fail(failure, kBase64IllegalCharacter);
    const char bytes[3] = {static_cast<char>((a << 2) | (b >> 4)),
                           static_cast<char>(((b & 0xF) << 4) | (c >> 2)),
                           static_cast<char>(((c << 6) & 0xFF) | d)};
    for (char byte : bytes) {
      // Bytes produced only from fill positions are dropped, so the result is exactly outLength
      // long.
      if (out.size() < outLength) out.append(byte);
    }
  }
  return out;
}

}  // namespace cantivo::skin
