// Packed option strings come from document files; any text must read without fault and
// write back in the fixed field layout.
#include <algorithm>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "document/options/option_codec.h"
#include "document/options/record_exp.h"
#include "document/options/record_tag.h"

namespace cantivo::document {
namespace {

std::string randomText(std::mt19937& rng) {
  static const std::string alphabet = "|;,0123456789-.eE+ \\<&fh>dLINKHTPJBCDQYNMOnaifty%\r\n\xe9\x9f\xb3";
  std::uniform_int_distribution<size_t> length(0, 160);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string s(length(rng), ' ');
  for (char& c : s) c = alphabet[pick(rng)];
  return s;
}

TEST(PackedStringsFuzz, AnyTextReadsAndWritesBackInTheFixedLayout) {
  std::mt19937 rng(20261215);
  for (int i = 0; i < 3000; ++i) {
    const std::string text = randomText(rng);

    DocumentSettings s;
    applySign(text, "SysF", s);
    applyVer(text, s);
    const std::string sign = encodeSign(s);
    ASSERT_EQ(std::count(sign.begin(), sign.end(), '|'), kSignFieldCount) << text;
    const std::string ver = encodeVer(s);
    ASSERT_EQ(std::count(ver.begin(), ver.end(), ';'), 9) << text;
    DocumentSettings again;
    applySign(sign, "SysF", again);
    applyVer(ver, again);
    s.DocEditable = true;  // the lock is never written
    ASSERT_EQ(again, s) << text;
    formatVersion(text);

    const std::string exp = RecordExp::parse(text).encode();
    ASSERT_EQ(std::count(exp.begin(), exp.end(), ','), RecordExp::kFieldCount) << text;
    ASSERT_EQ(RecordExp::parse(exp).encode(), exp) << text;
    RecordExp::parse(text).voltaLabels();
    RecordExp::parse(text).voiceEntries(6);

    RecordTag::parse(text);
    opensInBrowser(text);
  }
}

}  // namespace
}  // namespace cantivo::document
