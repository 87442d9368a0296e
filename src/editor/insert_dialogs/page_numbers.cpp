/*
 * Turns the page-number dialog's typed boxes into checked settings, fills the template per page,
 * computes the preset positions and writes the records. insertPageNumbers, inside one transaction,
 * deletes the text-layer records whose bak is the page-number tag. It then sets PendingBak to that
 * tag and, for each page, measures the text, centres it on its column's position and adds a
 * record. A guard empties PendingBak on every way out.
 */
#include "editor/insert_dialogs/page_numbers.h"

#include <charconv>
#include <cmath>
#include <exception>

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace cantivo::editor {
namespace {

// Whole pixels are converted to twips with this factor, both for the presets and for the record
// positions.
constexpr double kTwipsPerPixel = 15;
// Positions beyond this many pixels are not page positions.
constexpr int kMaxPixels = 1'000'000;
// Keeps start + page index within an int.
constexpr int kMaxStartPage = 1'000'000;

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Trims spaces and tabs, allows one leading '+' and requires the whole rest to parse as an int
// within [min, max]. For example, " 7\t" gives 7, while "7.0" and "" give nothing.
std::optional<int> wholeNumber(std::string_view text, int min, int max) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

// Example: a page width of 12240 twips at 50 % is 6120 twips, which is 408 pixels. A result of
// 40.5 would round to 40.
int presetPixels(double twips, double percent) {
  // Rounded as whole pixels are shown: halves to even.
  return static_cast<int>(std::nearbyint(twips * percent / 100.0 / kTwipsPerPixel));
}

// Empties PendingBak however the numbering ends.
struct PendingBakGuard {
  // This holds a reference to the context's string, so the context must outlive the guard.
  std::string& bak;
  ~PendingBakGuard() { bak.clear(); }
};

}  // namespace

std::optional<PageNumberSettings> checkPageNumberForm(const PageNumberForm& form) {
  PageNumberSettings s;
  const auto size = wholeNumber(form.fontSize, kMinPageNumberSize, kMaxPageNumberSize);
  // The start page is 0..1,000,000, so start plus page index stays well within an int.
  const auto start = wholeNumber(form.startPage, 0, kMaxStartPage);
  if (!size || !start || form.templateText.empty() || form.fontName.empty()) return std::nullopt;
  for (int c = 0; c < 2; ++c) {
    const auto x = wholeNumber(form.xPixels[c], -kMaxPixels, kMaxPixels);
    const auto y = wholeNumber(form.yPixels[c], -kMaxPixels, kMaxPixels);
    if (!x || !y) return std::nullopt;
    s.xPixels[c] = *x;
    s.yPixels[c] = *y;
  }
  s.fontName = form.fontName;
  s.fontSize = *size;
  s.startPage = *start;
  s.templateText = form.templateText;
  return s;
}

std::string pageNumberText(const std::string& templateText, int number) {
  const std::string placeholder = kPageNumberPlaceholder;
  const std::string value = std::to_string(number);
  std::string out;
  std::size_t from = 0;
  // Each search starts after the last replacement, so the inserted digits are never scanned again.
  // For example, "%page%%page%" with 7 gives "77".
  for (std::size_t at = templateText.find(placeholder); at != std::string::npos;
       at = templateText.find(placeholder, from)) {
    out.append(templateText, from, at - from);
    out += value;
    from = at + placeholder.size();
  }
  out.append(templateText, from, std::string::npos);
  return out;
}

int abscissaPreset(int item, double pageWidthTwips) {
  constexpr double percents[] = {10, 50, 90};
  // An item outside 0..2 falls back to the centre, 50 %.
  return presetPixels(pageWidthTwips, percents[item < 0 || item > 2 ? 1 : item]);
}

int ordinatePreset(int item, double pageHeightTwips) {
  constexpr double percents[] = {5, 50, 95};
  // An item outside 0..2 falls back to index 2, which is 95 %.
  return presetPixels(pageHeightTwips, percents[item < 0 || item > 2 ? 2 : item]);
}

PageNumberResult insertPageNumbers(PageNumberTarget t, const PageNumberSettings& settings, int pageCount) {
  // The guard is made first so that PendingBak is emptied on the early returns and after a caught
  // exception as well.
  PendingBakGuard guard{t.context.PendingBak};
  t.host.selectLayer(document::kLayerText);
  try {
    db::Transaction tx(t.workingCopy);
    const std::vector<db::Condition> numbers = {{"bak", db::Op::kEq, db::Value(std::string(kPageNumberTag))}};
    // Only the tagged records of the text layer are cleared; records on the layer without the tag
    // stay.
    if (!t.ops.cleardata(document::kLayerText, 0, numbers)) return PageNumberResult::kClearFailed;
    t.context.PendingBak = kPageNumberTag;
    for (int page = 0; page < pageCount; ++page) {
      const int number = settings.startPage + page;
      // Each record goes to the page currently set in the context, so the last page is left
      // current.
      t.context.CurrentPage = page;
      t.session.font.name = settings.fontName;
      t.session.font.sizePoints = static_cast<float>(settings.fontSize);
      t.session.text = pageNumberText(settings.templateText, number);
      t.session.Left = 0;
      t.session.Top = 0;
      // GetTxtSize fills session Width and Height from the font and text set just above, with Left
      // and Top at 0.
      t.host.GetTxtSize();
      // The sizes are twips at zoom 1; the record operations take the box at the zoom.
      const double width = t.session.Width;
      const double height = t.session.Height;
      const int c = pageNumberColumn(number);
      // Example: x = 400 px is 6000 twips; with a text 600 twips wide, left is 5700, and at zoomX
      // 1.5 the record's Left is 8550.
      const double left = settings.xPixels[c] * kTwipsPerPixel - width / 2;
      const double top = settings.yPixels[c] * kTwipsPerPixel - height / 2;
      t.session.Left = static_cast<float>(left * t.context.zoomX);
      t.session.Top = static_cast<float>(top * t.context.zoomY);
      t.session.Width = static_cast<float>(width * t.context.zoomX);
      t.session.Height = static_cast<float>(height * t.context.zoomY);
      // The session text is emptied after each attempt, so a failed page leaves no text behind in
      // the session.
      const bool added = t.ops.addrecord(std::string());
      t.session.text.clear();
      if (!added) return PageNumberResult::kAddFailed;
    }
    // The commit happens only after every page is added; an early return leaves the transaction
    // uncommitted.
    tx.commit();
  } catch (const std::exception&) {
    t.session.text.clear();
    return PageNumberResult::kClearFailed;
  }
  return PageNumberResult::kDone;
}

}  // namespace cantivo::editor
