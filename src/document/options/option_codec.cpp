/*
 * Converts the bar-separated sign text and the semicolon-separated ver text to and from
 * DocumentSettings, and sets the page size together with its derived frame. Reading pads the text
 * with separators before splitting, so the fixed field indexes exist and absent fields read as
 * empty. Empty or unreadable numbers keep the DocumentSettings default. Writing puts a separator
 * after each field and strips bars from free text, so that text cannot shift the fields after it.
 */
#include "document/options/option_codec.h"

#include <cmath>
#include <limits>

#include "platform/db/value.h"

namespace cantivo::document {
namespace {

// Even an empty sign yields 92 fields this way, covering every index 0..35 that applySign reads.
constexpr int kSignPad = 91;
// Gives ver at least 18 fields, so field 6 exists even for empty text.
constexpr int kVerPad = 17;

// An integer option: empty or unreadable text keeps the default.
int readInt(const std::string& field, int fallback) {
  double d = 0;
  if (!db::parseNumber(field, d) || !std::isfinite(d)) return fallback;
  // Rounds to a whole number in the current rounding mode (halves to even by default: 2.5 reads as
  // 2), then refuses values an int cannot hold.
  d = std::nearbyint(d);
  if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return fallback;
  return static_cast<int>(d);
}

float readSingle(const std::string& field, float fallback) {
  double d = 0;
  // Values beyond float range cannot become a finite float, so they keep the fallback.
  if (!db::parseNumber(field, d) || !std::isfinite(d) ||
      std::fabs(d) > std::numeric_limits<float>::max()) {
    return fallback;
  }
  return static_cast<float>(d);
}

std::string readText(const std::string& field, const std::string& fallback) {
  // Only empty text falls back; any other text, even spaces, is kept as it is.
  return field.empty() ? fallback : field;
}

// Field 1 counts only when its whole text is a run of "0123456789", so a minus sign reads as 0.
int readBracesSpacing(const std::string& field) {
  // For example "45" is found in the digit run and reads as 45.
  if (field.empty() || std::string_view("0123456789").find(field) == std::string_view::npos) {
    return 0;
  }
  return readInt(field, 0);
}

std::string check(bool on) { return on ? "1" : "0"; }

// Removes '|' because sign uses it as the separator; a bar inside a text field would split that
// field and shift every later one.
std::string withoutBars(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '|') out += c;
  }
  return out;
}

std::string trueFalse(bool on) { return on ? "True" : "False"; }

}  // namespace

// Splits at every separator and keeps empty parts, so n separators give n+1 parts: "a|b" with pad
// 2 becomes "a|b||" and then "a", "b", "", "".
std::vector<std::string> splitPadded(std::string_view text, char sep, int pad) {
  std::string padded(text);
  padded.append(static_cast<size_t>(pad), sep);
  std::vector<std::string> parts;
  size_t start = 0;
  // The loop runs one past the end so that the text after the last separator becomes the final
  // part.
  for (size_t i = 0; i <= padded.size(); ++i) {
    if (i == padded.size() || padded[i] == sep) {
      parts.emplace_back(padded, start, i - start);
      start = i + 1;
    }
  }
  return parts;
}

void applySign(std::string_view sign, const std::string& sysFont, DocumentSettings& s) {
  const std::vector<std::string> f = splitPadded(sign, '|', kSignPad);
  const DocumentSettings d;  // defaults
  // A flag is on only for exactly "1"; fields 3 and 5 are inverted, so an empty field leaves
  // AutoBraces on and the document editable.
  s.autoAlign = f[0] == "1";
  s.bracesSpacing = readBracesSpacing(f[1]);
  s.drawnSlurs = f[2] == "1";
  s.autoBraces = f[3] != "1";
  s.wordAutoWidth = f[4] == "1";
  s.DocEditable = f[5] != "1";
  s.allBarEquallySplit = f[6] == "1";
  // Field 7 is not read here; encodeSign always writes "1" into it.
  s.ctlNoteSpacePx = readInt(f[8], d.ctlNoteSpacePx);
  s.ctlCtlSpacePx = readInt(f[9], d.ctlCtlSpacePx);
  s.ctlPointSpacePx = readInt(f[10], d.ctlPointSpacePx);
  s.ppRadiusPercent = readInt(f[11], d.ppRadiusPercent);
  s.ppSpacePx = readInt(f[12], d.ppSpacePx);
  s.ppNoteSpacePx = readInt(f[13], d.ppNoteSpacePx);
  s.legLine2Note1Px = readInt(f[14], d.legLine2Note1Px);
  s.legLine2Note2Px = readInt(f[15], d.legLine2Note2Px);
  s.lpNoteSpacePx = readInt(f[16], d.lpNoteSpacePx);
  s.graceX2NotePx = readInt(f[17], d.graceX2NotePx);
  s.graceY2NotePx = readInt(f[18], d.graceY2NotePx);
  s.ppType = readInt(f[19], d.ppType);
  for (int i = 0; i < 4; ++i) s.noteWidth[i] = readSingle(f[20 + i], d.noteWidth[i]);
  s.fllType = readInt(f[24], d.fllType);
  s.ctlLeftCt = readSingle(f[25], d.ctlLeftCt);
  s.ctlRightCt = readSingle(f[26], d.ctlRightCt);
  s.bnShowInLineStart = readInt(f[27], d.bnShowInLineStart);
  s.barNumText = readText(f[28], d.barNumText);
  s.bnShowInBars = readInt(f[29], d.bnShowInBars);
  s.bnCountFrom = readInt(f[30], d.bnCountFrom);
  s.bnStartFrom = readInt(f[31], d.bnStartFrom);
  // Field 32 is taken without a fallback, so an empty hide text stays empty.
  s.bnHideText = f[32];
  s.showsBarCount = f[33] == "1";
  // An empty font name takes sysFont, the language font that LoadOptions passes in.
  s.barNumFontName = readText(f[34], sysFont);
  s.barNumFontSize = readInt(f[35], d.barNumFontSize);
}

std::string encodeSign(const DocumentSettings& s) {
  std::vector<std::string> f(kSignFieldCount);
  f[0] = check(s.autoAlign);
  f[1] = std::to_string(s.bracesSpacing);
  f[2] = check(s.drawnSlurs);
  // Written inverted, matching applySign: "1" means AutoBraces off.
  f[3] = s.autoBraces ? "0" : "1";
  f[4] = check(s.wordAutoWidth);
  f[5] = "";  // saving options always clears the edit lock
  f[6] = check(s.allBarEquallySplit);
  f[7] = "1";
  const int ints[] = {s.ctlNoteSpacePx, s.ctlCtlSpacePx,   s.ctlPointSpacePx, s.ppRadiusPercent,
                      s.ppSpacePx,      s.ppNoteSpacePx,   s.legLine2Note1Px, s.legLine2Note2Px,
                      s.lpNoteSpacePx,  s.graceX2NotePx,   s.graceY2NotePx,   s.ppType};
  // Fields 8 to 19 take the twelve integers in the order applySign reads them.
  for (int i = 0; i < 12; ++i) f[8 + i] = std::to_string(ints[i]);
  for (int i = 0; i < 4; ++i) f[20 + i] = db::formatSingle(s.noteWidth[i]);
  f[24] = std::to_string(s.fllType);
  f[25] = db::formatSingle(s.ctlLeftCt);
  f[26] = db::formatSingle(s.ctlRightCt);
  f[27] = std::to_string(s.bnShowInLineStart);
  f[28] = withoutBars(s.barNumText);
  f[29] = std::to_string(s.bnShowInBars);
  f[30] = std::to_string(s.bnCountFrom);
  f[31] = std::to_string(s.bnStartFrom);
  f[32] = withoutBars(s.bnHideText);
  f[33] = check(s.showsBarCount);
  f[34] = withoutBars(s.barNumFontName);
  f[35] = std::to_string(s.barNumFontSize);
  // Every field, the last one included, is followed by '|', so the text ends with a bar; the
  // padding in applySign makes the extra empty part harmless.
  std::string out;
  for (const std::string& field : f) {
    out += field;
    out += '|';
  }
  return out;
}

void applyVer(std::string_view ver, DocumentSettings& s) {
  const std::vector<std::string> f = splitPadded(ver, ';', kVerPad);
  // Only field 6, where encodeVer puts arc2Flat, is read, and any text other than exactly "False"
  // turns it on; the frame, its visibility, the arc length and the chord scale come from
  // applyPageDefaults instead.
  s.arc2Flat = f[6] != "False";
}

std::string encodeVer(const DocumentSettings& s) {
  // Field 0 is the number 5, which formatVersion reads back; the fields after it follow in the
  // positions applyVer's indexes expect.
  std::string out = "5;";
  out += trueFalse(s.showFrame) + ";";
  out += std::to_string(s.PageFrame.left) + ";" + std::to_string(s.PageFrame.top) + ";" +
         std::to_string(s.PageFrame.right) + ";" + std::to_string(s.PageFrame.bottom) + ";";
  out += trueFalse(s.arc2Flat) + ";";
  out += std::to_string(s.arc2FlatLengthTwips) + ";";
  out += db::formatSingle(s.chordNoteScale) + ";";
  return out;
}

std::optional<double> formatVersion(std::string_view ver) {
  // A pad of 1 makes field 0 exist even for empty text; when field 0 holds no number, no value is
  // returned.
  const std::vector<std::string> f = splitPadded(ver, ';', 1);
  double d = 0;
  if (!db::parseNumber(f[0], d)) return std::nullopt;
  return d;
}

bool pageSizeAllowed(double widthTwips, double heightTwips) {
  const auto allowed = [](double side) { return side >= kMinPageSideTwips && side <= kMaxPageSideTwips; };
  return allowed(widthTwips) && allowed(heightTwips);  // false for NaN as well
}

void applyPageDefaults(float pageWidthTwips, float pageHeightTwips, DocumentSettings& s) {
  s.PageWidth = pageWidthTwips;
  s.PageHeight = pageHeightTwips;
  // For an 11907 x 16840 page the frame becomes 1191, 842, 10716 and 15998: a tenth of the width
  // in from each side and a twentieth of the height from the top and the bottom.
  const double w = pageWidthTwips;
  const double h = pageHeightTwips;
  // Whole twips, halves to even.
  s.PageFrame = {static_cast<int>(std::nearbyint(w * 0.1)), static_cast<int>(std::nearbyint(h * 0.05)),
                 static_cast<int>(std::nearbyint(w * 0.9)), static_cast<int>(std::nearbyint(h * 0.95))};
  // These values reset on every call, and applyVer does not read them back from ver.
  s.showFrame = true;
  s.arc2FlatLengthTwips = 60 * kTwipsPerPixel;
  s.chordNoteScale = 0.5f;
}

}  // namespace cantivo::document
