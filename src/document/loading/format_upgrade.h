#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "document/open/document_host.h"

namespace cantivo::layout {
class TextMeasurer;
}

namespace cantivo::document {

inline constexpr int kCurrentFormatVersion = 5;
// Before this format a record was a notation record when its font was the score font.
inline constexpr char kOldScoreFontName[] = "rododudarodo";
// Scratch copies while a document is rebuilt, in a folder of their own in the program folder.
inline constexpr char kUpgradeSourceName[] = "changSrcdb.tmp";
inline constexpr char kUpgradeTargetName[] = "changTardb.tmp";

// What rebuilding a document needs around it.
struct UpgradeEnv {
  QString scratchFolder;  // the program folder
  QString templatePath;   // "data.dat"
  const layout::TextMeasurer* measurer = nullptr;  // heights for rebuilt gaps; none: no rebuild
  std::function<void(const QString& key)> ShowMsg;  // the busy panel, by language key
  std::function<void()> HideMsg;
};


// Rebuilds the document at path in a fresh copy of the template: header, instruments and
// records are copied field by field, records get new ids and lose their cached drawings, and
// the older field forms are brought up to date. The result replaces the file only when the
// whole rebuild worked. Meant for a working copy: the user's own file is never passed here
// by the loading code, so the copy back over path does not wait for the disk.
UpgradeResult upgradeDocument(const QString& path, const UpgradeEnv& env, QString* error = nullptr);

// True when path was rewritten in the current format.
bool ChangDB(const QString& path, const UpgradeEnv& env);

// --- the field rules, one by one ---

// `ver` with field 0 set to the current format and the old fields 1..8 kept, each
// ";"-terminated. An empty piece after the last ";" is no field.
std::string upgradeVer(std::string_view ver);

// One spacing digit of the old forms: 0..4 as they are, 5..9 as -1..-5; nothing for a
// character that is no digit.
std::optional<int> oldSpacingDigit(char32_t c);

// The full-score spacing held by the second character of an old one-character-per-option
// `sign`; 0 when it is no digit.
int oldFullScoreSpacing(std::string_view oldSign);

// The old `sign` form as 35 "|"-terminated fields (its first 35 characters, the rest empty).
std::string upgradeOldSign(std::string_view oldSign);

// Old signs of a notation record: "f" becomes "╘", then "d" becomes "╗".
std::string replaceOldSignLetters(std::string_view datap);

// `exp` field 5 built from the per-gap digits of `bak` (its characters from the third on, at
// most 256): gap pixels, each "|"-terminated. heightOfOneTwips is the height of "1" in the
// record's font. Empty when bak has no such characters.
std::string rebuildGapField(std::string_view bak, bool scoreLine, int fullScoreSpacing,
                            double heightOfOneTwips);

}  // namespace cantivo::document
