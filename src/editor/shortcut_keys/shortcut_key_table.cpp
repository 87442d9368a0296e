/*
 * Maps key codes to palette items and stores the table as kEntries little-endian 16-bit values at
 * the start of a file. Entry values are the palette item plus 1, so 0 can mean no binding.
 */
#include "editor/shortcut_keys/shortcut_key_table.h"

#include <QFile>

namespace cantivo::editor {

int ShortcutKeyTable::paletteItem(int keyCode) const {
  if (keyCode < 0 || keyCode >= kEntries) return -1;
  const int entry = entries[static_cast<std::size_t>(keyCode)];
  // Example: entry 5 gives palette item 4, and an entry of 0 or -1 gives -1.
  return entry > 0 ? entry - 1 : -1;
}

void ShortcutKeyTable::bind(int keyCode, int paletteItem) {
  if (keyCode < 0 || keyCode >= kEntries) return;
  entries[static_cast<std::size_t>(keyCode)] = static_cast<std::int16_t>(paletteItem < 0 ? 0 : paletteItem + 1);
}

bool QKeyLoad(ShortcutKeyTable& table, const QString& path, QString* error) {
  QFile file(path);
  // An existing file is only read, so one the user may not write still loads; a missing one is
  // created empty.
  const QIODevice::OpenMode mode =
      file.exists() ? QIODevice::ReadOnly : (QIODevice::WriteOnly | QIODevice::NewOnly);
  if (!file.open(mode)) {
    if (error) *error = file.errorString();
    return false;
  }
  if (!(mode & QIODevice::ReadOnly)) return true;
  const QByteArray bytes = file.read(ShortcutKeyTable::kFileBytes);
  // Pairs bytes into entries, so a short file fills only the first entries and an odd last byte is
  // dropped. Bytes 0xFF 0xFF read back as -1.
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
    const auto low = static_cast<std::uint8_t>(bytes[i]);
    const auto high = static_cast<std::uint8_t>(bytes[i + 1]);
    table.entries[static_cast<std::size_t>(i / 2)] = static_cast<std::int16_t>(low | (high << 8));
  }
  return true;
}

bool QKeySave(const ShortcutKeyTable& table, const QString& path, QString* error) {
  QFile file(path);
  // ReadWrite creates a missing file and does not truncate an existing one, so only the first
  // kFileBytes bytes change.
  if (!file.open(QIODevice::ReadWrite)) {
    if (error) *error = file.errorString();
    return false;
  }
  QByteArray bytes(ShortcutKeyTable::kFileBytes, '\0');
  for (std::size_t i = 0; i < table.entries.size(); ++i) {
    const auto value = static_cast<std::uint16_t>(table.entries[i]);
    bytes[qsizetype(2 * i)] = static_cast<char>(value & 0xFF);
    bytes[qsizetype(2 * i + 1)] = static_cast<char>(value >> 8);
  }
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace cantivo::editor
