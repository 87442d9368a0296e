#pragma once

#include <QString>
#include <QStringList>

namespace cantivo::db {
class Database;
}
namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::render {

// The font a score record gets when its own font is missing.
inline constexpr char kReplacementScoreFont[] = "rododudarodo";

// What the font check shows and where it learns which fonts exist.
class FontCheckHost {
 public:
  virtual ~FontCheckHost() = default;
  // Family names of the fonts that can be drawn with; by default those of the font database.
  virtual QStringList installedFamilies() const;
  // The busy panel, by language key.
  virtual void ShowMsg(const QString& key) = 0;
  virtual void HideMsg() = 0;
  // The modal notice of missing fonts: caption "Msg_FontChecking", the text already filled.
  virtual void showFontReplace(const QString& caption, const QString& text) = 0;
  // "Err_UnableEdit": the document is edit-locked.
  virtual void showEditLocked() = 0;
};

struct FontCheckContext {
  bool InteractiveMode = true;  // false while converting in batches: no messages
  bool DocEditable = true;
  QString DefaultTextFont;      // for text records whose font is missing
};

struct FontCheckResult {
  bool checked = false;  // false when this load was not to be checked
  QStringList missing;   // in the order first met (records by ascending y)
  int replaced = 0;      // records that got another font
};

// True when name is exactly the family name of an installed font. Family names compare
// without case, as the font system matches them, but a name that merely starts or ends like
// an installed one ("Arial Black" beside "Arial") is not installed. A foundry suffix that the
// font database adds to tell apart families of the same name ("Sans [Foundry]") is ignored.
bool isInstalledFamily(const QString& name, const QStringList& installed);

// Installed, or a name the program itself writes and set a stand-in for (QFont::insertSubstitution:
// "Times New Roman", its fallback and tuplet font, and the Chinese family names). The face
// fontconfig matches for any other name (such as "Liberation Sans" for "Arial") does not make
// that name installed.
bool isDrawableFamily(const QString& name, const QStringList& installed);

// The distinct non-empty names of used that are not drawable (see isDrawableFamily).
QStringList missingFonts(const QStringList& used, const QStringList& installed);

// Each name followed by ",".
QString missingFontList(const QStringList& missing);

// "Msg_FontReplace" with "OLD" as the list of missing fonts and "NEW" empty.
QString fontReplaceText(const lang::LanguageService& lang, const QStringList& missing);

// Checks the fonts of the working copy's records and gives records in a missing font the score
// font (notation records) or the default text font; their texts stay as they are and their
// cached drawings are emptied. Runs only while FontCheckPending is set; a load without it
// sets it for the next one and checks nothing. A store error ends the check quietly with
// what was changed so far.
FontCheckResult CheckFonts(bool& FontCheckPending, db::Database& workingCopy,
                           const FontCheckContext& context, FontCheckHost& host,
                           const lang::LanguageService& lang);

}  // namespace cantivo::render
