/*
 * Tests ReadLanguageItems, which splits a language file's text into "key=text" items at line ends
 * and unquoted commas. It also tests DecodeLanguageBytes, which turns file bytes into text, taking
 * UTF-8 with or without a BOM and falling back to GBK.
 */
#include "core/lang/language_file.h"

#include <gtest/gtest.h>

#include "core/lang/qstring_printer.h"

#include <QStringList>

namespace cantivo::lang {
namespace {

struct ItemCase {
  const char* name;
  const char* text;  // UTF-8
  QStringList items;
};

// Lets gtest print a failing case by its name instead of as a raw byte dump of the struct.
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class ReadLanguageItemsTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ReadLanguageItemsTest, SplitsItems) {
  const ItemCase& c = GetParam();
  EXPECT_EQ(ReadLanguageItems(QString::fromUtf8(c.text)), c.items) << c.name;
}

// Each case fixes one reader rule. CR, LF and CRLF all end lines; blank lines and empty items
// vanish; quotes protect commas, blanks and line ends; a quote left open takes the rest of the
// text. Test names use the index because the case names contain blanks, which gtest does not
// accept in parameter names.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadLanguageItemsTest,
    ::testing::Values(
        ItemCase{"plain lines LF", "A=1\nB=2\n", {"A=1", "B=2"}},
        ItemCase{"CR only", "A=1\rB=2", {"A=1", "B=2"}},
        ItemCase{"CRLF", "A=1\r\nB=2\r\n", {"A=1", "B=2"}},
        ItemCase{"mixed line ends and blank lines", "A=1\r\n\r\n\nB=2\r\rC=3",
                 {"A=1", "B=2", "C=3"}},
        ItemCase{"comma splits an unquoted value", "Msg_A=one, two\n", {"Msg_A=one", "two"}},
        ItemCase{"quoted value keeps commas", "\"Msg_A=one, two\"\n", {"Msg_A=one, two"}},
        ItemCase{"text after the closing quote is dropped", "\"A=x\" junk,B=y\n",
                 {"A=x", "B=y"}},
        ItemCase{"leading blanks skipped, trailing dropped", "   A=1   \n\tB = 2 \n",
                 {"A=1", "B = 2"}},
        ItemCase{"quoted value keeps its blanks", "\" A=1 \"\n", {" A=1 "}},
        ItemCase{"empty items skipped", ",,A=1,,\n , \n", {"A=1"}},
        ItemCase{"item without = is kept", "NoEquals\nA=1", {"NoEquals", "A=1"}},
        ItemCase{"hash is kept by the reader", "A=x#y\n", {"A=x#y"}},
        ItemCase{"unclosed quote runs to the end", "\"A=1\nB=2", {"A=1\nB=2"}},
        ItemCase{"quoted item spans a line end", "\"A=1\r\n2\"\nB=3", {"A=1\r\n2", "B=3"}},
        ItemCase{"empty value", "Ver=\n", {"Ver="}},
        ItemCase{"chinese text", "OK=确定\nCancel=取消", {"OK=确定", "Cancel=取消"}},
        ItemCase{"empty file", "", {}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(DecodeLanguageBytes, Utf8WithAndWithoutBomAndGbk) {
  const QString expected = QString::fromUtf8("OK=确定");
  EXPECT_EQ(DecodeLanguageBytes(QByteArray("\xEF\xBB\xBFOK=\xE7\xA1\xAE\xE5\xAE\x9A")), expected);
  EXPECT_EQ(DecodeLanguageBytes(QByteArray("OK=\xE7\xA1\xAE\xE5\xAE\x9A")), expected);
  // The same text in GBK: not valid UTF-8, so it is read as GBK.
  EXPECT_EQ(DecodeLanguageBytes(QByteArray("OK=\xC8\xB7\xB6\xA8")), expected);
  EXPECT_EQ(DecodeLanguageBytes(QByteArray("\xD6\xD0\xCE\xC4")), QString::fromUtf8("中文"));
  EXPECT_EQ(DecodeLanguageBytes(QByteArray("plain ascii")), QString("plain ascii"));
}

TEST(DecodeLanguageBytes, ArbitraryBytesNeverCrashTheReader) {
  // Outside input: any byte string must decode and split without trouble.
  quint32 seed = 12345;
  // Sizes step by 7 modulo 300, covering 0 to 299 bytes, and the fixed seed makes every run feed
  // the same bytes. Beyond decoding and splitting at all, no returned item may be empty.
  for (int round = 0; round < 200; ++round) {
    QByteArray bytes;
    const int size = round * 7 % 300;
    for (int i = 0; i < size; ++i) {
      seed = seed * 1103515245u + 12345u;
      bytes.append(static_cast<char>((seed >> 16) & 0xFF));
    }
    const QStringList items = ReadLanguageItems(DecodeLanguageBytes(bytes));
    for (const QString& item : items) EXPECT_FALSE(item.isEmpty());
  }
}

}  // namespace
}  // namespace cantivo::lang
