/*
 * Classifies a record's bak tag by testing fixed forms in a set order and keeps the part of the
 * tag that each kind needs. Most tests match case exactly; only the LINK prefix is compared
 * without case.
 */
#include "document/options/record_tag.h"

#include <cctype>

namespace cantivo::document {
namespace {

// prefix must already be upper case, because only text is upper-cased before the compare.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The leading whole number of text, 0 when it has none.
int leadingNumber(std::string_view text) {
  // Skips spaces, takes one sign, then reads digits. Once the value reaches 100000000, further
  // digits are ignored, so "1234567890" gives 123456789 and int cannot overflow.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long n = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    if (n < 100000000) n = n * 10 + (text[i] - '0');
  }
  return static_cast<int>(negative ? -n : n);
}

}  // namespace

// The order of the tests settles overlaps: "JJ0,BT,..." is a title block rather than braces
// because it is tested first. An unknown tag leaves kind at kNone with every other field at its
// default, and "DLY" with no number gives lineNumber 0.
RecordTag RecordTag::parse(std::string_view bak) {
  RecordTag tag;
  if (bak == "BC") {
    tag.kind = Kind::kBarCount;
  } else if (bak == "DQY" || bak == "DQN") {
    tag.kind = Kind::kPicture;
    tag.alignedWithNotes = bak == "DQY";
  } else if (bak.substr(0, 7) == "JJ0,BT,") {
    tag.kind = Kind::kTitleBlock;
    tag.detail = std::string(bak.substr(7));
  } else if (bak.size() >= 2 && bak[0] == 'J' && bak[1] >= 'J' && bak[1] <= 'O') {
    tag.kind = Kind::kScoreBraces;
    tag.braceKind = bak[1];
  } else if (startsWithNoCase(bak, "LINK")) {
    tag.kind = Kind::kLink;
    tag.detail = std::string(bak.substr(4));
  } else if (bak == "YM") {
    tag.kind = Kind::kPageNumber;
  } else if (bak.substr(0, 3) == "DLY") {
    tag.kind = Kind::kExtendedLine;
    tag.lineNumber = leadingNumber(bak.substr(3));
  }
  return tag;
}

bool opensInBrowser(std::string_view bak) {
  // Only the "LINK" part ignores case; a lower-case address is not opened.
  return startsWithNoCase(bak, "LINK") && bak.size() >= 8 && bak.substr(4, 4) == "HTTP";
}

}  // namespace cantivo::document
