/*
 * Tests for the language service. Items of the form key=value go into one pool per Err_, Msg_ or
 * Tip_ prefix, with everything else in the general pool, and each stored item is followed by "#".
 * Lookups match exact keys and give back the key itself when nothing matches. Loading an ini file
 * replaces every pool, and a failed load leaves them empty. The free GetLangText forwards to
 * whatever service was last registered. Placeholder replacement makes a single pass over the text.
 */
#include "core/lang/language_service.h"

#include "core/lang/current_language.h"
#include "core/lang/placeholders.h"

#include <gtest/gtest.h>

#include "core/lang/qstring_printer.h"

#include <QFile>
#include <QTemporaryDir>

namespace cantivo::lang {
namespace {

// Builds a service from in-memory items so the pool and lookup rules can be checked without
// writing a file.
LanguageService fromItems(const QStringList& items) {
  LanguageService lang;
  lang.LoadItems(items);
  return lang;
}

TEST(LanguageService, ItemsGoToThePoolOfTheirPrefix) {
  const LanguageService lang =
      fromItems({"OK=好", "Err_A=e", "Msg_A=m", "Tip_A=t", "msg_low=g", "Err=x"});
  // Only an exact prefix with its underscore picks a pool: "msg_low" and the bare "Err" both land
  // in the general pool, and the items keep their load order there.
  EXPECT_EQ(lang.pool(LangPool::General), QString::fromUtf8("OK=好#msg_low=g#Err=x#"));
  EXPECT_EQ(lang.pool(LangPool::Err), QString("Err_A=e#"));
  EXPECT_EQ(lang.pool(LangPool::Msg), QString("Msg_A=m#"));
  EXPECT_EQ(lang.pool(LangPool::Tip), QString("Tip_A=t#"));
}

struct LookupCase {
  const char* key;
  const char* expected;
};

TEST(LanguageService, LookupRules) {
  const LanguageService lang = fromItems({"OK=Fine", "Msg_Save=Save now", "Msg_Save=Second",
                                          "Ver=", "msg_low=lower", "BA=tail", "NoEquals",
                                          "Err_Two=a=b", "Tip_Hash=before#after",
                                          "Tip_Outer=x#Tip_Inner=y", "=nokey"});
  // Two cases carry no note: "Msg_Missing" shows that a miss inside a prefixed pool also returns
  // the key, and "=nokey" shows that an item whose key is empty is never found, not even by its
  // full text.
  const LookupCase cases[] = {
      {"", ""},                     // empty key
      {"OK", "Fine"},               // first item of a pool
      {"Msg_Save", "Save now"},     // duplicate: the first counts
      {"Ver", ""},                  // key found, value empty
      {"msg_low", "lower"},         // lower-case prefix lives in the general pool
      {"A", "A"},                   // tail of another key is not found
      {"NoEquals", "NoEquals"},     // an item without "=" can never be found
      {"Missing", "Missing"},       // missing key shows itself
      {"Msg_Missing", "Msg_Missing"},
      {"Err_Two", "a=b"},           // the value runs from the first "="
      {"Tip_Hash", "before"},       // "#" cuts a value
      {"Tip_Inner", "y"},           // ... and what follows it is found as an item of its own
      {"Err_Two=a", "a=b"},         // a key with "=" matches the item it begins
      {"=nokey", "=nokey"},
      {"ok", "ok"},                 // keys are compared exactly
  };
  for (const LookupCase& c : cases) {
    // Streaming the key names the failing case, since every case runs in the same loop.
    EXPECT_EQ(lang.GetLangText(c.key), QString::fromUtf8(c.expected)) << c.key;
  }
}

TEST(LanguageService, FindLangTextSearchesOnlyTheGivenPool) {
  const LanguageService lang = fromItems({"Msg_A=m", "General=g"});
  EXPECT_EQ(lang.FindLangText(LangPool::Msg, "Msg_A"), "m");
  EXPECT_EQ(lang.FindLangText(LangPool::General, "Msg_A"), "Msg_A");
  // Nothing was loaded with a Tip_ prefix, so this search runs over an empty pool and still
  // answers with the key.
  EXPECT_EQ(lang.FindLangText(LangPool::Tip, "Tip_X"), "Tip_X");  // empty pool
  EXPECT_EQ(lang.FindLangText(LangPool::General, ""), "");
}

TEST(LanguageService, LoadingReplacesThePools) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("language.ini");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Three lines with different endings: the first value is in a non-UTF-8 encoding the loader must
  // convert, the second line is quoted around a comma, and the third has an unquoted comma.
  file.write("OK=\xC8\xB7\xB6\xA8\r\n\"Msg_Q=Yes, really\"\r\nMsg_A=one, two\n");  // GBK
  file.close();

  LanguageService lang;
  // Loading items first lets the check on "Old" show that the file replaced the pools rather than
  // adding to them.
  lang.LoadItems({"Old=gone"});
  ASSERT_TRUE(lang.LoadLanguageFile(path));
  EXPECT_EQ(lang.GetLangText("OK"), QString::fromUtf8("确定"));
  EXPECT_EQ(lang.GetLangText("Msg_Q"), "Yes, really");
  EXPECT_EQ(lang.GetLangText("Msg_A"), "one");
  // The unquoted comma split "Msg_A=one, two" into two items, so the leftover "two" has no prefix
  // and ends the general pool, while the quoted line stayed one item without its quotes.
  EXPECT_TRUE(lang.pool(LangPool::General).endsWith("#two#"));
  EXPECT_EQ(lang.GetLangText("Old"), "Old");

  EXPECT_FALSE(lang.LoadLanguageFile(dir.filePath("absent.ini")));
  // After a failed load even "OK", which the earlier file defined, falls back to its key, so the
  // pools were emptied.
  EXPECT_EQ(lang.GetLangText("OK"), "OK");
}

TEST(LanguageService, LoadsLanguageIniOfTheProgramFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // CANTIVO_HOME points the parameterless LoadLanguageFile at the temporary folder, which must
  // hold the language.ini.
  qputenv("CANTIVO_HOME", dir.path().toUtf8());
  QFile file(dir.filePath("language.ini"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The file starts with a UTF-8 byte-order mark, which must not become part of the first key, or
  // "Tip_New" would not be found.
  file.write("\xEF\xBB\xBFTip_New=New score\n");
  file.close();
  LanguageService lang;
  lang.LoadLanguageFile();
  EXPECT_EQ(lang.GetLangText("Tip_New"), "New score");
  // The variable is cleared so that later tests use the default program folder again.
  qunsetenv("CANTIVO_HOME");
}

TEST(CurrentLanguage, FreeLookUpFollowsTheRegisteredService) {
  // With no service registered, the free lookup echoes the key.
  EXPECT_EQ(GetLangText("OK"), "OK");
  LanguageService lang = fromItems({"OK=Fine"});
  SetCurrentLanguage(&lang);
  EXPECT_EQ(GetLangText("OK"), "Fine");
  EXPECT_EQ(GetLangText(""), "");
  // The service is unregistered while `lang` is still alive, so the registered pointer never
  // outlives the object it points at.
  SetCurrentLanguage(nullptr);
  EXPECT_EQ(GetLangText("OK"), "OK");
}

TEST(Placeholders, ReplacedInOnePass) {
  // The text "[V3]" that replaces [V2] is not scanned again, so only the original [V3] becomes
  // "Piano".
  EXPECT_EQ(ReplacePlaceholders("Line [V1]: [V2] ([V3])",
                                {{u"[V1]", "1"}, {u"[V2]", "[V3]"}, {u"[V3]", "Piano"}}),
            "Line 1: [V3] (Piano)");
  // The order of the pairs does not matter: "[V]" and "[VAL]" match only where their whole text
  // appears.
  EXPECT_EQ(ReplacePlaceholders("[VAL] mm, [V] [VAL]", {{u"[V]", "x"}, {u"[VAL]", "12"}}),
            "12 mm, x 12");
  // A replacement equal to its own placeholder stays as it is and causes no repeated replacement.
  EXPECT_EQ(ReplacePlaceholders("[P][P]", {{u"[P]", "[P]"}}), "[P][P]");
  EXPECT_EQ(ReplacePlaceholders("[V9] [V", {{u"[V]", "x"}}), "[V9] [V");
  // [R] becomes CR LF, including at the end of the text.
  EXPECT_EQ(ExpandLineBreaks("Title[R]Subtitle[R]"), "Title\r\nSubtitle\r\n");
}

}  // namespace
}  // namespace cantivo::lang
