#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace cantivo::editor {

// The file of the table in the program folder.
inline constexpr char kShortcutKeyFile[] = "keys.cfg";

// `ShortcutKeyTable`: palette items bound to keys, indexed by Windows key code 0 to 400. Entry
// n > 0 binds the key to palette item n - 1; 0 and below mean no binding (the shortcut-key
// dialog writes -1 for a cleared key).
struct ShortcutKeyTable {
  static constexpr int kEntries = 401;
  static constexpr int kFileBytes = kEntries * 2;

  std::array<std::int16_t, kEntries> entries{};

  // The palette item bound to the key, or -1.
  int paletteItem(int keyCode) const;
  void bind(int keyCode, int paletteItem);
  friend bool operator==(const ShortcutKeyTable&, const ShortcutKeyTable&) = default;
};

// `QKeyLoad`: reads the table from the start of the file (little-endian 16-bit entries); a
// missing file is created empty, and entries the file holds no bytes for keep their value.
// False (with the reason) when the file can be neither read nor created.
bool QKeyLoad(ShortcutKeyTable& table, const QString& path, QString* error = nullptr);
// `QKeySave`: writes the 802 bytes of the table over the start of the file; bytes after them
// are kept.
bool QKeySave(const ShortcutKeyTable& table, const QString& path, QString* error = nullptr);

}  // namespace cantivo::editor
