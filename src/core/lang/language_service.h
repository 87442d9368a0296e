#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

namespace cantivo::lang {

// The four text pools; a key's first four characters choose its pool (case matters).
enum class LangPool { General = 0, Err = 1, Msg = 2, Tip = 3 };

// The loaded language file and its look-up. One instance is owned by the main window and
// passed by reference; a missing key always comes back as the key itself.
class LanguageService {
 public:
  // Empties the pools and reads "language.ini" of the program folder. A missing or unreadable
  // file leaves the pools empty, so every look-up shows its key.
  void LoadLanguageFile();
  // The same from any file; false when it could not be opened.
  bool LoadLanguageFile(const QString& path);
  // Empties the pools and fills them from items of the language file format.
  void LoadItems(const QStringList& items);

  // "" for an empty key; else the value from the key's pool, or the key when it is missing.
  QString GetLangText(const QString& key) const;
  // The value of key in one pool; the key itself when the pool or key is empty or it is absent.
  QString FindLangText(LangPool pool, const QString& key) const;

  // The conversion hook of display texts; it passes text through unchanged.
  static QString ToDisplayText(const QString& text) { return text; }

  static LangPool PoolOf(const QString& key);
  // Every item of the pool, each followed by "#".
  const QString& pool(LangPool pool) const { return pools_[static_cast<size_t>(pool)]; }

 private:
  std::array<QString, 4> pools_;
  // Each pool's items by key, the first of a key winning, as the search of the pool finds them.
  std::array<QHash<QString, QString>, 4> index_;
};

}  // namespace cantivo::lang
