// A copy of a TrueType font under another family name, for tests that need one more installed font.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace cantivo::shell::testing {

namespace renamed_font_detail {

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

}  // namespace renamed_font_detail

// Registers the font file at path again under family; the families Qt reports for it (empty on failure).
inline QStringList registerRenamedFont(const QString& path, const QString& family) {
  using namespace renamed_font_detail;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray data = file.readAll();
  if (data.size() < 12) return {};
  const int tables = int(readBe(data, 4, 2));
  for (int i = 0; i < tables; ++i) {
    const qsizetype record = 12 + 16 * i;
    if (record + 16 > data.size()) return {};
    if (data.mid(record, 4) != "name") continue;
    while (data.size() % 4 != 0) data.append('\0');
    const QByteArray table = nameTable(family);
    std::uint32_t sum = 0;
    QByteArray padded = table;
    while (padded.size() % 4 != 0) padded.append('\0');
    for (qsizetype at = 0; at < padded.size(); at += 4) sum += readBe(padded, at, 4);
    writeBe(data, record + 4, sum, 4);
    writeBe(data, record + 8, std::uint32_t(data.size()), 4);
    writeBe(data, record + 12, std::uint32_t(table.size()), 4);
    data += padded;
    const int id = QFontDatabase::addApplicationFontFromData(data);
    return id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
  }
  return {};
}

}  // namespace cantivo::shell::testing
