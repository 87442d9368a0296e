#pragma once

#include <string>

#include "platform/db/recordset.h"

namespace cantivo::document {

inline constexpr int kDefaultBarNumberFontSize = 8;

// Bar-number settings shared with the renderer and the bar number dialog.
struct BarNumberSettings {
  std::string fontName;  // empty: the language's "SysFont"
  int fontSize = kDefaultBarNumberFontSize;  // <= 0: the default
  bool BarShowBorder = false;

  bool operator==(const BarNumberSettings&) const = default;
};

inline constexpr const char* kBarCountTag = "BC";

// The bars of a page's notation records (bar-count records and records without a tag are
// not counted).
int GetPageBar(db::Recordset& cursor, int page);

// Writes the page's bar-count record, or refreshes it: a count of -1 keeps the stored count.
// A new record made with -1 takes the page's own count. Empty font and size in settings are
// replaced by sysFont and 8 first. Bar-count records are never notation records.
void UpdatePageBar(db::Recordset& cursor, int page, int count, BarNumberSettings& settings,
                   const std::string& sysFont);

// Rewrites the bar-count record of pages 0 .. pageCount - 1 from their records.
void CountBar(db::Recordset& cursor, int pageCount, BarNumberSettings& settings,
              const std::string& sysFont);

// The bars stored for the pages before this one. When the page has a bar-count record, its
// font, size and border flag become the bar-number settings.
int GetCurBars(db::Recordset& cursor, int page, BarNumberSettings& settings);

// The fields of a bar-count record's `datap`: count, x, border flag, each ","-terminated.
struct BarCountData {
  int count = 0;
  std::string x = "-1";
  bool border = false;

  static BarCountData parse(std::string_view datap);
  std::string encode() const;
};

}  // namespace cantivo::document
