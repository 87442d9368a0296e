/*
 * Checks the language files shipped under resources/lang. Each file is read through
 * ReadLanguageFile into a key-to-value map, and problems are collected there: item count against
 * line count, missing keys, duplicates and "#" in values. The fixture builds one map per listed
 * language before each test. The tests then compare these maps with the keys named in the
 * program's sources, with English as the reference for keys and placeholders, and with what
 * LanguageService returns after loading the same file.
 */
#include "core/lang/language_file.h"
#include "core/lang/language_folders.h"
#include "core/lang/language_service.h"

#include <gtest/gtest.h>

#include "core/lang/qstring_printer.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace cantivo::lang {
namespace {

// CANTIVO_SOURCE_DIR is a build-time path, so these tests read the files in the source tree and
// not installed copies.
const QString kShippedFolder = QStringLiteral(CANTIVO_SOURCE_DIR "/resources/lang");
const QString kSourceFolder = QStringLiteral(CANTIVO_SOURCE_DIR "/src");

// Key -> value of one shipped file, in the reader's own terms.
QMap<QString, QString> readShipped(const QString& path, QStringList* problems) {
  QStringList items;
  EXPECT_TRUE(ReadLanguageFile(path, &items)) << path.toStdString();
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  // The raw file is split only to count its non-empty lines, whatever line ending each one uses.
  const QStringList lines =
      QString::fromUtf8(file.readAll()).split(QRegularExpression("\r\n|\r|\n"), Qt::SkipEmptyParts);
  // One item per line: an unquoted comma would have split a line into two items.
  if (items.size() != lines.size()) {
    problems->append(QString("%1 items in %2 lines").arg(items.size()).arg(lines.size()));
  }
  QMap<QString, QString> values;
  for (const QString& item : items) {
    const qsizetype equals = item.indexOf(u'=');
    // -1 means the item has no "=" and 0 means the key is empty; LanguageService can find neither
    // kind.
    if (equals <= 0) {
      problems->append("no key: " + item);
      continue;
    }
    const QString key = item.left(equals);
    // The service keeps the first of two equal keys while insert below keeps the last, so a
    // duplicate would make this map and the service disagree.
    if (values.contains(key)) problems->append("duplicate key: " + key);
    // "#" ends an item inside a pool, so the service would cut such a value short and read the
    // rest as a separate item.
    if (item.contains(u'#')) problems->append("\"#\" in " + key);
    values.insert(key, item.mid(equals + 1));
  }
  return values;
}

// Every language key the code names: GetLangText("..."), LangKey("...") and any literal that
// begins with one of the message prefixes.
QSet<QString> keysUsedInSource() {
  // Each pattern captures the key in group 1. A key holding a quote or a backslash is never
  // captured, so such keys go unchecked.
  static const QRegularExpression patterns[] = {
      QRegularExpression(R"re(GetLangText\(\s*(?:QStringLiteral\(|u)?"([^"\\]+)")re"),
      QRegularExpression(R"re(LangKey\(\s*"([^"\\]+)"\s*\))re"),
      QRegularExpression(R"re(FindLangText\([^,()]+,\s*(?:QStringLiteral\(|u)?"([^"\\]+)")re"),
      QRegularExpression(R"re("((?:Err|Msg|Tip|Cap)_[A-Za-z0-9_]+)")re"),
  };
  QSet<QString> keys;
  QDirIterator it(kSourceFolder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    // A source file that cannot be opened adds no keys and does not fail the scan.
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    for (const QRegularExpression& pattern : patterns) {
      for (const QRegularExpressionMatch& m : pattern.globalMatch(text)) keys.insert(m.captured(1));
    }
  }
  return keys;
}

QStringList placeholdersOf(const QString& value) {
  // Tokens that must survive translation unchanged, because the code replaces them at run time.
  static const QRegularExpression pattern(R"(\[(?:R|V|V1|V2|V3|VAL|P)\]|%page%|%RN%|OLD|NEW)");
  QStringList found;
  for (const QRegularExpressionMatch& m : pattern.globalMatch(value)) found.append(m.captured());
  // Sorting makes the comparison ignore the order in which a translation places the tokens, while
  // it still counts each repeated token.
  found.sort();
  return found;
}

class ShippedLanguagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    entries_ = ListLanguages(kShippedFolder);
    for (const LanguageEntry& entry : entries_) {
      QStringList problems;
      // Each language's file sits in its folder under the fixed name language.ini.
      files_.insert(entry.name, readShipped(entry.folder + "/language.ini", &problems));
      // A problem fails the current test but does not stop SetUp, so every language still gets its
      // map.
      EXPECT_TRUE(problems.isEmpty()) << entry.name.toStdString() << ": "
                                      << problems.join("; ").toStdString();
    }
  }
  QList<LanguageEntry> entries_;
  QMap<QString, QMap<QString, QString>> files_;
};

TEST_F(ShippedLanguagesTest, ChineseAndEnglishShipWithNamePictures) {
  QStringList names;
  for (const LanguageEntry& entry : entries_) {
    names.append(entry.name);
    EXPECT_FALSE(entry.picture.isEmpty()) << entry.name.toStdString();
  }
  EXPECT_TRUE(names.contains("English"));
  EXPECT_TRUE(names.contains(QString::fromUtf8("简体中文")));
}

TEST_F(ShippedLanguagesTest, EveryKeyUsedInTheCodeIsShipped) {
  const QSet<QString> used = keysUsedInSource();
  // Without this anchor an empty scan, caused for example by a wrong source folder, would make the
  // test pass with nothing checked.
  ASSERT_TRUE(used.contains("Err_InputInvalid"));  // the scan itself works
  for (auto file = files_.cbegin(); file != files_.cend(); ++file) {
    QStringList missing;
    for (const QString& key : used) {
      if (!file->contains(key)) missing.append(key);
    }
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << file.key().toStdString() << " lacks "
                                   << missing.join(", ").toStdString();
  }
}

TEST_F(ShippedLanguagesTest, LanguagesHoldTheSameKeysAndPlaceholders) {
  ASSERT_GE(files_.size(), 2);
  const QMap<QString, QString>& reference = files_.value("English");
  ASSERT_FALSE(reference.isEmpty());
  for (auto file = files_.cbegin(); file != files_.cend(); ++file) {
    // QMap keeps its keys sorted, so equal lists mean that both files hold the same set of keys.
    EXPECT_EQ(QStringList(file->keys()), QStringList(reference.keys())) << file.key().toStdString();
    for (auto value = file->cbegin(); value != file->cend(); ++value) {
      // Every key was shown above to exist in the reference, so each value is compared with the
      // English text for the same key.
      EXPECT_EQ(placeholdersOf(value.value()), placeholdersOf(reference.value(value.key())))
          << file.key().toStdString() << ": " << value.key().toStdString();
    }
  }
}

// Texts that state a limit the code checks state the code's figure.
TEST_F(ShippedLanguagesTest, TheGridTipStatesTheHundredTwipLimit) {
  ASSERT_GE(files_.size(), 2);
  for (auto file = files_.cbegin(); file != files_.cend(); ++file) {
    // A language without this key yields an empty string and fails the check for "100".
    const QString tip = file->value("GridSettingTips");
    EXPECT_TRUE(tip.contains("100")) << file.key().toStdString() << ": " << tip.toStdString();
    // \b0\b rejects a lone 0 while still allowing the 0s inside 100.
    EXPECT_FALSE(tip.contains(QRegularExpression("\\b0\\b"))) << file.key().toStdString() << ": " << tip.toStdString();
  }
}

TEST_F(ShippedLanguagesTest, ShippedFilesLoadIntoTheService) {
  for (const LanguageEntry& entry : entries_) {
    LanguageService lang;
    ASSERT_TRUE(lang.LoadLanguageFile(entry.folder + "/language.ini"));
    const QMap<QString, QString>& values = files_.value(entry.name);
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
      // This round trip holds only because readShipped found no "#" and no duplicate keys in the
      // file.
      EXPECT_EQ(lang.GetLangText(value.key()), value.value()) << value.key().toStdString();
    }
  }
}

}  // namespace
}  // namespace cantivo::lang
