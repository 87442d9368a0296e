#pragma once

#include <array>
#include <optional>
#include <string>

#include "document/records/record_context.h"
#include "document/records/record_operations.h"
#include "document/records/record_ports.h"

namespace cantivo::db {
class Database;
}

namespace cantivo::editor {

// Page-number records carry this tag in `bak`.
inline constexpr char kPageNumberTag[] = "YM";
inline constexpr char kPageNumberPlaceholder[] = "%page%";
// Sizes the text drawing can draw.
inline constexpr int kMinPageNumberSize = 1;
inline constexpr int kMaxPageNumberSize = 60;

// Column 0 holds the position of even page numbers, column 1 that of odd ones.
inline constexpr int kEvenColumn = 0;
inline constexpr int kOddColumn = 1;

// The boxes of the page-number dialog as typed.
struct PageNumberForm {
  std::string fontName;
  std::string fontSize;
  std::string startPage;
  std::string templateText;
  std::array<std::string, 2> xPixels;  // by column
  std::array<std::string, 2> yPixels;
};

struct PageNumberSettings {
  std::string fontName;
  int fontSize = 11;
  int startPage = 1;
  std::string templateText;
  std::array<int, 2> xPixels{};
  std::array<int, 2> yPixels{};
};

// The settings when every box holds what it must: whole numbers, a size the text drawing can
// draw, a start of 0 or more and a template that is not empty; nothing otherwise.
std::optional<PageNumberSettings> checkPageNumberForm(const PageNumberForm& form);

// The template with every "%page%" replaced by the number.
std::string pageNumberText(const std::string& templateText, int number);

// The position column of a page number.
constexpr int pageNumberColumn(int number) { return number % 2; }

// Preset k (0..2) of the x or y list, in whole pixels: 10, 50, 90 % of the page width or 5,
// 50, 95 % of the page height.
int abscissaPreset(int item, double pageWidthTwips);
int ordinatePreset(int item, double pageHeightTwips);
// The presets both columns start with: bottom, centre.
inline constexpr int kStartAbscissaItem = 1;
inline constexpr int kStartOrdinateItem = 2;

// What numbering the pages needs of the editor around the record operations.
struct PageNumberTarget {
  db::Database& workingCopy;
  document::RecordOperations& ops;
  document::EditSession& session;
  document::RecordContext& context;
  document::RecordHost& host;  // layer switch and GetTxtSize
};

// kClearFailed: the old records could not be deleted (nothing was shown yet); kAddFailed: a
// new record could not be made (its error was shown).
enum class PageNumberResult { kDone, kClearFailed, kAddFailed };

// Replaces every page-number record by one on each of the pages, centred on the position of
// its column, in one transaction: a store failure keeps the old records. The text layer is
// current afterwards and the context's page is the last page; the zoom is not changed and
// PendingBak is empty on every way out. Callers take the undo snapshot and redraw.
PageNumberResult insertPageNumbers(PageNumberTarget target, const PageNumberSettings& settings, int pageCount);

}  // namespace cantivo::editor
