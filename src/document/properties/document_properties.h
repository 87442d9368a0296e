#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/options/document_settings.h"
#include "document/records/record_context.h"
#include "document/records/record_ports.h"
#include "platform/db/recordset.h"

namespace cantivo::document {

inline constexpr double kTwipsPerMm = 56.7;
inline constexpr double kMaxPaperMm = 2000;
inline constexpr int kMaxTempo = 999;

// The key list, C to B with sharps and flats.
inline constexpr std::array<std::string_view, 17> kKeyNames{
    "C", "#C", "bD", "D", "#D", "bE", "E", "F", "#F", "bG", "G", "#G", "bA", "A", "#A", "bB", "B"};
// Tempo glyphs of the notation font; the last two carry a blank.
inline constexpr std::array<std::string_view, 4> kTempoGlyphs{"i", "j", "k ", "l "};
// Time signature glyphs: numerators 1..12 and denominators 2, 4, 8, 16.
inline constexpr std::string_view kNumeratorGlyphs = "efghqjklmnop";
inline constexpr std::string_view kDenominatorGlyphs = "abcd";
inline constexpr std::array<int, 4> kDenominators{2, 4, 8, 16};
inline constexpr int kNumeratorCount = 12;

struct PaperSize {
  std::string_view name;
  int shortMm;
  int longMm;
};
// The dialog's paper table, short side x long side. B4 is 250 x 384, the size stored documents
// carry, not an ISO or JIS B4.
inline constexpr std::array<PaperSize, 5> kPapers{{
    {"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"B4", 250, 384}, {"B5", 182, 257}}};
inline constexpr int kCustomPaper = static_cast<int>(kPapers.size());  // "Msg_Customize"

// Twips to whole millimetres, halves to even.
int twipsToMm(double twips);
// Millimetres to whole twips, halves to even.
int mmToTwips(double mm);
// The paper whose sides equal the page's in whole millimetres, in either order; else kCustomPaper.
int matchPaper(double widthTwips, double heightTwips);

// What the properties dialog shows and writes. Indexes are those of the dialog's lists.
struct DocumentProperties {
  std::string title;
  std::string subtitle;
  std::string style;
  int numeratorIndex = 1;    // "2"
  int denominatorIndex = 1;  // "4"
  int keyIndex = 0;          // "C"
  int tempoGlyphIndex = 1;   // "j"
  std::string tempo = "120";
  std::string tempoText;
  std::string copyright;
  double pageWidthTwips = 11907;
  double pageHeightTwips = 16840;
  bool operator==(const DocumentProperties&) const = default;
};

// What the title block records say; each value only when its record gives it.
struct TitleBlockValues {
  std::optional<std::string> title, subtitle, style, speedstr, copyright, speed;
  std::optional<int> diao, jp1, jp2, speedtype;
};

// Reads the header row; values outside the lists take the lists' defaults.
DocumentProperties loadheader(db::Recordset& cursor);
// Reads the title block records ("JJ0,BT," + kind) of any page.
TitleBlockValues loadtitle(db::Recordset& cursor);
// The key record's text "1=" + key + blanks + the two time signature glyphs.
void readKeyRecord(std::string_view text, TitleBlockValues& out);
// The tempo record's text: a glyph, "=" and the tempo.
void readTempoRecord(std::string_view text, TitleBlockValues& out);
// The title records win over the header.
void LoadForm(const TitleBlockValues& title, DocumentProperties& props);
// loadheader, then loadtitle over it: what the dialog opens with.
DocumentProperties readDocumentProperties(db::Recordset& cursor);
// The title box as the dialog would show it: the document's title for Save As and MIDI export.
std::string documentTitle(db::Recordset& cursor);

// The dialog's boxes as typed, with the choices that OK applies.
struct PropertiesEdit {
  DocumentProperties values;
  std::string widthMm;
  std::string heightMm;
  bool applyToTitle = true;
  bool autoBraces = true;
};

// What OK writes, once every box was found good.
struct CheckedProperties {
  DocumentProperties values;  // page size in twips from the boxes
  int tempo = 120;
  bool applyToTitle = true;
  bool autoBraces = true;
};

// Checks every box before anything is written. The language key of the first fault
// ("Err_UnableEdit", "Err_TitleEmpty", "Err_CopyRTxtREmpty", "Err_InputInvalid"), else the values.
struct PropertiesCheck {
  std::string errorKey;
  CheckedProperties checked;
  bool ok() const { return errorKey.empty(); }
};
PropertiesCheck checkProperties(const PropertiesEdit& edit, bool docEditable);

// The fonts of the title block: the language's "TitleFont", "SysFont" and "StyleFont".
struct TitleFonts {
  std::string title;
  std::string sys;
  std::string style;
};

// One record of the title block as settitle creates it.
struct TitleRow {
  std::string kind;  // `bak` field 2
  std::string text;
  EditorFont font;
  double x = 0, y = 0, w = 0, h = 0;  // left, top, right, bottom in twips
  std::string exp;
};

// The editor box GetTxtSize gives a text in layer 0: the widest line + "a", at least 900
// twips wide; the height of "A" + 400.
struct BoxSize {
  double width = 0;
  double height = 0;
};
BoxSize titleBoxSize(const std::string& text, const EditorFont& font, const TextMeasure& measure);

// The key record's text: "1=" + key ("#" as "<", "b" as ">") + three blanks + the glyphs.
std::string keyRecordText(const DocumentProperties& p);
std::string tempoRecordText(const DocumentProperties& p);

// The seven rows, in order; rows with an empty text are left out (they make no record).
std::vector<TitleRow> titleRows(const DocumentProperties& p, int frameTopTwips,
                                const TitleFonts& fonts, const TextMeasure& measure);

// Deletes the title block records (any page) and adds the rows on page 0, layer 0. Other
// records, hyperlinks whose address holds "bt" among them, stay.
void settitle(db::Recordset& cursor, const std::vector<TitleRow>& rows);

// OK's writes in one transaction: the header row, the title block when asked, and the
// settings it changes (page size and frame, automatic braces) stored by SaveOpt. On an error
// nothing is written and the error goes to the caller.
void writeProperties(db::Recordset& cursor, const CheckedProperties& p, const TitleFonts& fonts,
                     const TextMeasure& measure, DocumentSettings& settings);

}  // namespace cantivo::document
