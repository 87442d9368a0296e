#pragma once

#include <string>
#include <string_view>

namespace cantivo::document {

// What a record's `bak` tag says about it.
struct RecordTag {
  enum class Kind {
    kNone,          // empty, null or no known tag
    kBarCount,      // "BC": the page's bar-count record
    kPicture,       // "DQY" aligned with the notes, "DQN" not
    kScoreBraces,   // "JJ" .. "JO" + optional per-line data
    kTitleBlock,    // "JJ0,BT," + kind
    kLink,          // "LINK" + address
    kPageNumber,    // "YM"
    kExtendedLine,  // "DLY" + number
  };

  Kind kind = Kind::kNone;
  bool alignedWithNotes = false;  // kPicture
  char braceKind = 0;             // kScoreBraces: second letter, 'J' .. 'O'
  std::string detail;             // title block kind or link address
  int lineNumber = 0;             // kExtendedLine

  static RecordTag parse(std::string_view bak);
};

// A hyperlink record that opens its address in the browser: "LINK" in any case, then "HTTP".
bool opensInBrowser(std::string_view bak);

}  // namespace cantivo::document
