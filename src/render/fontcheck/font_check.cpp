/*
 * Finds the font families that the working copy's records name but that cannot be drawn, and moves
 * those records to a replacement font. CheckFonts reads every record's "fn" in ascending y, and
 * missingFonts reduces them to distinct names that pass neither isInstalledFamily nor a
 * substitute's check. A second pass rewrites each record in a missing font: notation records get
 * the score font, others the default text font, and their cached drawing is cleared. BusyGuard
 * keeps the busy panel up only while names are read and compared.
 */
#include "render/fontcheck/font_check.h"

#include <QFont>
#include <QFontDatabase>

#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/quoting/quoted_value.h"
#include "core/lang/language_service.h"
#include "core/lang/placeholders.h"

namespace cantivo::render {
namespace {

// "Family [Foundry]" as the font database lists families of the same name.
QString withoutFoundry(const QString& family) {
  // Strips a trailing foundry part, so "Sans [Foundry]" gives "Sans". Because open must be above
  // 0, a name that starts with " [" stays as it is.
  const qsizetype open = family.lastIndexOf(QLatin1String(" ["));
  if (open > 0 && family.endsWith(QLatin1Char(']'))) return family.left(open);
  return family;
}

// Membership without case. It is used both to drop repeated names and to find the records whose
// font is missing.
bool containsName(const QStringList& names, const QString& name) {
  for (const QString& n : names)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Shows the busy panel on construction. hide() calls HideMsg at most once, so an explicit early
// hide and the destructor never hide twice, whether the check ends normally or by an exception.
struct BusyGuard {
  FontCheckHost& host;
  bool shown = true;
  explicit BusyGuard(FontCheckHost& h) : host(h) { host.ShowMsg(QStringLiteral("Msg_FontChecking")); }
  void hide() {
    if (shown) host.HideMsg();
    shown = false;
  }
  ~BusyGuard() { hide(); }
};

}  // namespace

QStringList FontCheckHost::installedFamilies() const { return QFontDatabase::families(); }

bool isInstalledFamily(const QString& name, const QStringList& installed) {
  for (const QString& family : installed)
    if (family.compare(name, Qt::CaseInsensitive) == 0 ||
        withoutFoundry(family).compare(name, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

bool isDrawableFamily(const QString& name, const QStringList& installed) {
  // A family that is not installed still counts when one of its substitutes is.
  if (isInstalledFamily(name, installed)) return true;
  // A stand-in the program itself set for a name it writes (QFont::insertSubstitution).
  for (const QString& substitute : QFont::substitutes(name))
    if (isInstalledFamily(substitute, installed)) return true;
  return false;
}

QStringList missingFonts(const QStringList& used, const QStringList& installed) {
  QStringList missing;
  QStringList seen;
  for (const QString& name : used) {
    // Repeats compare without case, so "Arial" and "arial" are checked once, and the first
    // spelling is the one kept.
    if (name.isEmpty() || containsName(seen, name)) continue;
    seen.push_back(name);
    if (!isDrawableFamily(name, installed)) missing.push_back(name);
  }
  return missing;
}

QString missingFontList(const QStringList& missing) {
  QString out;
  // Every name, the last too, is followed by a comma: "A" and "B" give "A,B,".
  for (const QString& name : missing) out += name + QLatin1Char(',');
  return out;
}

QString fontReplaceText(const lang::LanguageService& lang, const QStringList& missing) {
  const QString list = QString::fromStdString(platform::quotedValue(missingFontList(missing).toStdString()));
  return lang::ReplacePlaceholders(lang.GetLangText(QStringLiteral("Msg_FontReplace")),
                                   {{u"OLD", list}, {u"NEW", QString()}});
}

FontCheckResult CheckFonts(bool& FontCheckPending, db::Database& workingCopy,
                           const FontCheckContext& context, FontCheckHost& host,
                           const lang::LanguageService& lang) {
  FontCheckResult result;
  // A load without the flag only arms the next one and returns a result whose checked is false.
  if (!FontCheckPending) {
    FontCheckPending = true;
    return result;
  }
  result.checked = true;
  BusyGuard busy(host);
  try {
    QStringList used;
    {
      // Scoped so that this reading recordset is closed before the editing one is opened.
      db::Recordset rs(workingCopy, document::memTable(), db::Query().orderBy("y"));
      for (; !rs.eof(); rs.moveNext()) used.push_back(QString::fromStdString(rs.value("fn").toText()));
    }
    result.missing = missingFonts(used, host.installedFamilies());
    // The busy panel goes before any modal notice is shown.
    busy.hide();

    if (!result.missing.isEmpty()) {
      // Batch conversion still replaces fonts; it only skips the notice.
      if (context.InteractiveMode)
        host.showFontReplace(lang.GetLangText(QStringLiteral("Msg_FontChecking")),
                             fontReplaceText(lang, result.missing));
      db::Recordset rs(workingCopy, document::memTable());
      for (; !rs.eof(); rs.moveNext()) {
        const QString fn = QString::fromStdString(rs.value("fn").toText());
        if (fn.isEmpty() || !containsName(result.missing, fn)) continue;
        const db::Value note = rs.value("note");
        // A record whose note is null counts as a text record and gets the default text font.
        const bool score = !note.isNull() && note.toBool();
        rs.edit();
        rs.set("fn", score ? std::string(kReplacementScoreFont) : context.DefaultTextFont.toStdString());
        rs.set("draw", db::Value());  // drawn in the old font
        rs.update();
        ++result.replaced;
      }
    }
  } catch (const db::DbError&) {
    // On a store error the result keeps checked, the missing names and the count of records
    // replaced so far, and the edit-lock notice is skipped.
    busy.hide();
    return result;
  }
  // Shown only after a check that got through, and only in interactive mode.
  if (!context.DocEditable && context.InteractiveMode) host.showEditLocked();
  return result;
}

}  // namespace cantivo::render
