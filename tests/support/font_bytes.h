// TrueType files made from another one: renamed, or mapping only some characters, for tests and
// benchmarks that need more installed fonts than the machine has.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace cantivo::testing {

namespace font_bytes_detail {

inline std::uint32_t readBe(const QByteArray& data, qsizetype at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<std::uint8_t>(data[at + i]);
  return v;
}

inline void writeBe(QByteArray& data, qsizetype at, std::uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i, v >>= 8) data[at + i] = static_cast<char>(v & 0xFF);
}

inline void appendBe(QByteArray& data, std::uint32_t v, int bytes) {
  data.append(QByteArray(bytes, '\0'));
  writeBe(data, data.size() - bytes, v, bytes);
}

// A format 0 name table with the Windows Unicode names 1 (family), 2, 4 and 6.
inline QByteArray nameTable(const QString& family) {
  QString postScript = family;
  postScript.remove(QLatin1Char(' '));
  const std::vector<std::pair<int, QString>> names{
      {1, family}, {2, QStringLiteral("Regular")}, {4, family}, {6, postScript}};
  QByteArray strings;
  QByteArray table;
  appendBe(table, 0, 2);
  appendBe(table, std::uint32_t(names.size()), 2);
  appendBe(table, std::uint32_t(6 + 12 * names.size()), 2);
  for (const auto& [id, text] : names) {
    QByteArray utf16;
    for (QChar c : text) appendBe(utf16, c.unicode(), 2);
    for (std::uint32_t v : {3u, 1u, 0x409u, std::uint32_t(id), std::uint32_t(utf16.size()),
                            std::uint32_t(strings.size())}) {
      appendBe(table, v, 2);
    }
    strings += utf16;
  }
  return table + strings;
}

// A Windows Unicode cmap (format 4) that maps the one character to glyph 1.
inline QByteArray singleCharacterCmap(char16_t character) {
  QByteArray table;
  for (std::uint32_t v : {0u, 1u, 3u, 1u}) appendBe(table, v, 2);
  appendBe(table, 12, 4);
  const std::uint32_t delta = (1u - character) & 0xFFFF;
  // Two segments: the character, and the 0xFFFF end every format 4 table has.
  for (std::uint32_t v : {4u, 32u, 0u, 4u, 4u, 1u, 0u, std::uint32_t(character), 0xFFFFu, 0u,
                          std::uint32_t(character), 0xFFFFu, delta, 1u, 0u, 0u}) {
    appendBe(table, v, 2);
  }
  return table;
}

}  // namespace font_bytes_detail

// The font with its table `tag` replaced by `table` (appended, the directory entry pointed at
// it); the font unchanged when it has no such table.
inline QByteArray withTable(QByteArray data, const char (&tag)[5], const QByteArray& table) {
  using namespace font_bytes_detail;
  if (data.size() < 12) return data;
  const int tables = int(readBe(data, 4, 2));
  for (int i = 0; i < tables; ++i) {
    const qsizetype record = 12 + 16 * i;
    if (record + 16 > data.size()) return data;
    if (data.mid(record, 4) != QByteArray(tag, 4)) continue;
    while (data.size() % 4 != 0) data.append('\0');
    std::uint32_t sum = 0;
    QByteArray padded = table;
    while (padded.size() % 4 != 0) padded.append('\0');
    for (qsizetype at = 0; at < padded.size(); at += 4) sum += readBe(padded, at, 4);
    writeBe(data, record + 4, sum, 4);
    writeBe(data, record + 8, std::uint32_t(data.size()), 4);
    writeBe(data, record + 12, std::uint32_t(table.size()), 4);
    data += padded;
    return data;
  }
  return data;
}

// The font under another family name.
inline QByteArray renamedFont(const QByteArray& data, const QString& family) {
  return withTable(data, "name", font_bytes_detail::nameTable(family));
}

// The font renamed, mapping only `character` (so, unless it is the blank, holding no blank).
inline QByteArray renamedFontWithOnly(const QByteArray& data, const QString& family, char16_t character) {
  return withTable(renamedFont(data, family), "cmap", font_bytes_detail::singleCharacterCmap(character));
}

}  // namespace cantivo::testing
