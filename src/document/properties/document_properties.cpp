/*
 * Reads the document's properties from the header row and the title-block records, checks the
 * dialog's edited values, and writes them back. readDocumentProperties takes the header through
 * loadheader, then lets loadtitle's record values override it through LoadForm. On OK,
 * checkProperties turns the typed boxes into CheckedProperties. writeProperties then stores the
 * header, optionally rebuilds the title block from titleRows through settitle, and saves the
 * derived page settings, all in one transaction. keyRecordText/readKeyRecord and
 * tempoRecordText/readTempoRecord write and read the same record texts.
 */
#include "document/properties/document_properties.h"

#include <algorithm>
#include <cmath>

#include "document/options/document_options.h"
#include "document/options/record_tag.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "platform/db/value.h"

namespace cantivo::document {
namespace {

// Title-block records are found by this prefix in `bak`; settitle writes it followed by the row's
// kind.
constexpr char kTitleTagPrefix[] = "JJ0,BT,";
constexpr char kLineBreak[] = "\r\n";
constexpr int kTitleTopPixels = 10;
constexpr int kMinBoxWidthTwips = 900;
constexpr int kBoxExtraHeightTwips = 400;
constexpr int kTitleBoxWidthTwips = 200 * kTwipsPerPixel;
constexpr int kIndentTwips = 200;
constexpr int kTempoTextIndentTwips = 1000;

// Splits on CRLF only, so a lone "\n" stays inside a line. Empty text gives one empty line, and a
// trailing CRLF gives a final empty line, so "a\r\nb\r\n" yields "a", "b", "".
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t at = text.find(kLineBreak, start);
    if (at == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  return lines;
}

// Keeps a stored index only when it lies in 0..count-1; negative and too-large values take the
// list's default.
int inRange(long long value, int count, int fallback) {
  return value >= 0 && value < count ? static_cast<int>(value) : fallback;
}

std::optional<int> keyIndexOf(std::string_view name) {
  for (size_t i = 0; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::string replaced(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

std::string trimmedRight(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

bool isTitleTag(const std::string& bak) {
  const RecordTag tag = RecordTag::parse(bak);
  return tag.kind == RecordTag::Kind::kTitleBlock;
}

// Only finite values count, so a parse giving infinity or NaN is treated like unparsable text.
std::optional<double> number(const std::string& text) {
  double d = 0;
  if (!db::parseNumber(text, d) || !std::isfinite(d)) return std::nullopt;
  return d;
}

}  // namespace

int twipsToMm(double twips) { return static_cast<int>(std::nearbyint(twips / kTwipsPerMm)); }
int mmToTwips(double mm) { return static_cast<int>(std::nearbyint(mm * kTwipsPerMm)); }

// Compares in rounded millimetres, so 11907 x 16840 twips (210.0 x 297.0 mm) matches A4 at index
// 1, and so does 16840 x 11907.
int matchPaper(double widthTwips, double heightTwips) {
  const int w = twipsToMm(widthTwips);
  const int h = twipsToMm(heightTwips);
  for (size_t i = 0; i < kPapers.size(); ++i) {
    const PaperSize& p = kPapers[i];
    if ((w == p.shortMm && h == p.longMm) || (w == p.longMm && h == p.shortMm)) {
      return static_cast<int>(i);
    }
  }
  return kCustomPaper;
}

DocumentProperties loadheader(db::Recordset& cursor) {
  cursor.open(headerTable());
  DocumentProperties p;
  // The header's name field holds CRLF-separated lines: title, subtitle, style, tempo glyph and
  // tempo text, as writeProperties stores them. Missing lines read as empty.
  const std::vector<std::string> lines = splitLines(cursor.value("name").toText());
  const auto line = [&](size_t i) { return i < lines.size() ? lines[i] : std::string(); };
  p.title = line(0);
  p.subtitle = line(1);
  p.style = line(2);
  p.tempoGlyphIndex = 1;
  // The loop has no break, so if several glyphs matched, the last one would win; no match keeps
  // index 1.
  for (size_t i = 0; i < kTempoGlyphs.size(); ++i) {
    if (kTempoGlyphs[i] == line(3)) p.tempoGlyphIndex = static_cast<int>(i);
  }
  p.tempoText = line(4);
  // jiepai packs numeratorIndex * 10 + denominatorIndex, so 13 gives numerator index 1 and
  // denominator index 3. A value of 15 gives denominator 5, outside the four denominators, which
  // falls back to 1.
  const long long jiepai = cursor.value("jiepai").toInt();
  p.numeratorIndex = inRange(jiepai / 10, kNumeratorCount, 1);
  p.denominatorIndex = inRange(jiepai % 10, static_cast<int>(kDenominators.size()), 1);
  p.keyIndex = inRange(cursor.value("diao").toInt(), static_cast<int>(kKeyNames.size()), 0);
  p.tempo = std::to_string(cursor.value("speed").toInt());
  p.copyright = cursor.value("copyright").toText();
  p.pageWidthTwips = cursor.value("picw").toDouble();
  p.pageHeightTwips = cursor.value("pich").toDouble();
  return p;
}

void readKeyRecord(std::string_view text, TitleBlockValues& out) {
  // Trailing blanks are cut so that the last two characters are the time signature glyphs.
  const std::string t = trimmedRight(text);
  // The key stands between "1=" and the blanks; the time signature is the last two glyphs.
  const size_t at = t.find("1=");
  if (at != std::string::npos) {
    const size_t start = at + 2;
    const size_t end = t.find(' ', start);
    // Undoes keyRecordText's substitution, ">" back to "b" and "<" back to "#", so "1=<F   fb"
    // gives key "#F" (index 8). A name not in kKeyNames leaves diao unset.
    const std::string name =
        replaced(replaced(t.substr(start, end == std::string::npos ? std::string::npos : end - start),
                          '>', 'b'),
                 '<', '#');
    if (const auto index = keyIndexOf(name)) out.diao = *index;
  }
  // Once a key record is read, both time signature indexes are set, each defaulting to 1 when its
  // glyph is missing or unknown; in "fb", 'f' gives numerator index 1 and 'b' gives denominator
  // index 1.
  out.jp1 = 1;
  out.jp2 = 1;
  if (t.size() >= 2) {
    const size_t n = kNumeratorGlyphs.find(t[t.size() - 2]);
    const size_t d = kDenominatorGlyphs.find(t[t.size() - 1]);
    if (n != std::string_view::npos) out.jp1 = static_cast<int>(n);
    if (d != std::string_view::npos) out.jp2 = static_cast<int>(d);
  }
}

void readTempoRecord(std::string_view text, TitleBlockValues& out) {
  std::string t(text);
  out.speedtype = 1;
  // The first glyph whose "glyph=" mark appears wins; the mark is removed and the rest becomes the
  // tempo, so "j=120" gives speedtype 1 and speed "120". The two glyphs that carry a blank need it
  // before "=", as in "k =96". Without any mark, the whole text is the speed and speedtype stays
  // 1.
  for (size_t i = 0; i < kTempoGlyphs.size(); ++i) {
    const std::string mark = std::string(kTempoGlyphs[i]) + "=";
    const size_t at = t.find(mark);
    if (at == std::string::npos) continue;
    out.speedtype = static_cast<int>(i);
    t.erase(at, mark.size());
    break;
  }
  out.speed = t;
}

TitleBlockValues loadtitle(db::Recordset& cursor) {
  TitleBlockValues out;
  // The LIKE filter narrows the records by prefix; RecordTag::parse then confirms that each one is
  // a title-block record.
  cursor.open(memTable(), db::Query().where("bak", db::Op::kLike, std::string(kTitleTagPrefix) + "*"));
  for (; !cursor.eof(); cursor.moveNext()) {
    const RecordTag tag = RecordTag::parse(cursor.value("bak").toText());
    if (tag.kind != RecordTag::Kind::kTitleBlock) continue;
    const std::string text = cursor.value("datap").toText();
    const std::string& kind = tag.detail;
    // When several records give the same kind, the last one read wins; unknown kinds are ignored.
    if (kind == "title") out.title = text;
    else if (kind == "subtitle") out.subtitle = text;
    else if (kind == "style") out.style = text;
    else if (kind == "speedstr") out.speedstr = text;
    else if (kind == "copyright") out.copyright = text;
    else if (kind == "dpai") readKeyRecord(text, out);
    else if (kind == "speed") readTempoRecord(text, out);
  }
  return out;
}

void LoadForm(const TitleBlockValues& t, DocumentProperties& p) {
  if (t.title) p.title = *t.title;
  if (t.subtitle) p.subtitle = *t.subtitle;
  if (t.style) p.style = *t.style;
  if (t.speedstr) p.tempoText = *t.speedstr;
  if (t.copyright) p.copyright = *t.copyright;
  if (t.diao) p.keyIndex = *t.diao;
  if (t.jp1) p.numeratorIndex = *t.jp1;
  if (t.jp2) p.denominatorIndex = *t.jp2;
  if (t.speedtype) p.tempoGlyphIndex = *t.speedtype;
  // The tempo box takes only a number.
  if (t.speed && number(*t.speed)) p.tempo = trimmedRight(*t.speed);
}

DocumentProperties readDocumentProperties(db::Recordset& cursor) {
  DocumentProperties p = loadheader(cursor);
  LoadForm(loadtitle(cursor), p);
  return p;
}

std::string documentTitle(db::Recordset& cursor) { return readDocumentProperties(cursor).title; }

// The checks run in a fixed order and only the first fault is reported; the checked values are
// filled only when every check passes.
PropertiesCheck checkProperties(const PropertiesEdit& edit, bool docEditable) {
  PropertiesCheck out;
  if (!docEditable) {
    out.errorKey = "Err_UnableEdit";
    return out;
  }
  if (edit.values.title.empty()) {
    out.errorKey = "Err_TitleEmpty";
    return out;
  }
  if (edit.values.copyright.empty()) {
    out.errorKey = "Err_CopyRTxtREmpty";
    return out;
  }
  const auto width = number(edit.widthMm);
  const auto height = number(edit.heightMm);
  const auto tempo = number(edit.values.tempo);
  const auto paperOk = [](const std::optional<double>& mm) {
    return mm && *mm > 0 && *mm <= kMaxPaperMm;
  };
  // Width and height must lie in (0, 2000] mm. The tempo must be a whole number from 1 to 999, so
  // "120.0" passes and is stored as "120", while "0" and "12.5" fail.
  if (!paperOk(width) || !paperOk(height) || !tempo || *tempo != std::floor(*tempo) ||
      *tempo < 1 || *tempo > kMaxTempo) {
    out.errorKey = "Err_InputInvalid";
    return out;
  }
  out.checked.values = edit.values;
  // 210 mm becomes 11907 twips, and 297 mm becomes 16840 (16839.9 rounded).
  out.checked.values.pageWidthTwips = mmToTwips(*width);
  out.checked.values.pageHeightTwips = mmToTwips(*height);
  out.checked.tempo = static_cast<int>(*tempo);
  out.checked.values.tempo = std::to_string(out.checked.tempo);
  out.checked.applyToTitle = edit.applyToTitle;
  out.checked.autoBraces = edit.autoBraces;
  return out;
}

BoxSize titleBoxSize(const std::string& text, const EditorFont& font, const TextMeasure& measure) {
  double widest = 0;
  for (const std::string& line : splitLines(text)) widest = std::max(widest, measure.widthTwips(line, font));
  return {std::max<double>(widest + measure.widthTwips("a", font), kMinBoxWidthTwips),
          measure.heightTwips("A", font) + kBoxExtraHeightTwips};
}

std::string keyRecordText(const DocumentProperties& p) {
  // The indexes must lie within the lists, because nothing checks them here. "#" and "b" are
  // stored as "<" and ">", which readKeyRecord maps back.
  const std::string key = replaced(replaced(std::string(kKeyNames[size_t(p.keyIndex)]), '#', '<'), 'b', '>');
  return "1=" + key + "   " + kNumeratorGlyphs[size_t(p.numeratorIndex)] +
         kDenominatorGlyphs[size_t(p.denominatorIndex)];
}

std::string tempoRecordText(const DocumentProperties& p) {
  return std::string(kTempoGlyphs[size_t(p.tempoGlyphIndex)]) + "=" + p.tempo;
}

std::vector<TitleRow> titleRows(const DocumentProperties& p, int frameTopTwips,
                                const TitleFonts& fonts, const TextMeasure& measure) {
  // For an 11907-twip page, leftIndent is 1190.7 + 200 = 1390.7 twips.
  const double pageWidth = p.pageWidthTwips;
  const double leftIndent = pageWidth * 0.1 + kIndentTwips;
  std::vector<TitleRow> rows;
  const auto row = [&](std::string kind, std::string text, std::string fontName, float size,
                       std::string exp) {
    TitleRow r;
    r.kind = std::move(kind);
    r.text = std::move(text);
    r.font.name = std::move(fontName);
    r.font.sizePoints = size;
    r.exp = std::move(exp);
    return r;
  };
  // x and y are the top-left corner. w and h are stored as the right and bottom edges, with the
  // bottom taken from the height of "1" in the row's font rather than from the box height.
  const auto place = [&](TitleRow& r, double left, double top, double width) {
    r.x = left;
    r.y = top;
    r.w = left + width;
    r.h = top + measure.heightTwips("1", r.font);
  };

  TitleRow title = row("title", p.title, fonts.title, 20, "1,1,");
  BoxSize box = titleBoxSize(title.text, title.font, measure);
  // The title box is at least 200 pixels wide and is centred, as are the subtitle and style rows.
  double width = std::max<double>(box.width, kTitleBoxWidthTwips);
  const double titleTop = frameTopTwips + kTitleTopPixels * kTwipsPerPixel;
  place(title, (pageWidth - width) / 2, titleTop, width);

  TitleRow subtitle = row("subtitle", p.subtitle, fonts.sys, 11, "1,1,");
  box = titleBoxSize(subtitle.text, subtitle.font, measure);
  const double subtitleTop = titleTop + 0.85 * box.height;
  place(subtitle, (pageWidth - box.width) / 2, subtitleTop, box.width);

  TitleRow style = row("style", p.style, fonts.sys, 11, "1,1,");
  box = titleBoxSize(style.text, style.font, measure);
  const double t = subtitleTop + 0.75 * box.height;
  place(style, (pageWidth - box.width) / 2, t, box.width);

  TitleRow dpai = row("dpai", keyRecordText(p), "ZAzi", 13, "0,1,");
  box = titleBoxSize(dpai.text, dpai.font, measure);
  place(dpai, leftIndent, t - 0.75 * box.height, box.width);

  TitleRow copyright = row("copyright", p.copyright, fonts.sys, 11, "0,1,");
  box = titleBoxSize(copyright.text, copyright.font, measure);
  width = box.width - kIndentTwips;
  place(copyright, pageWidth * 0.9 - kIndentTwips - width, t - 0.1 * box.height, width);

  TitleRow speed = row("speed", tempoRecordText(p), "ZUvo2", 10, "0,1,");
  box = titleBoxSize(speed.text, speed.font, measure);
  place(speed, leftIndent, t + 0.9 * box.height, box.width);

  TitleRow speedstr = row("speedstr", p.tempoText, fonts.style, 10, "0,1,");
  box = titleBoxSize(speedstr.text, speedstr.font, measure);
  place(speedstr, pageWidth * 0.1 + kTempoTextIndentTwips, t + 0.96 * box.height, box.width);

  // Positions were computed for all seven rows, so leaving out an empty row does not move the
  // others.
  for (TitleRow* r : {&title, &subtitle, &style, &dpai, &copyright, &speed, &speedstr}) {
    if (!r->text.empty()) rows.push_back(std::move(*r));
  }
  return rows;
}

void settitle(db::Recordset& cursor, const std::vector<TitleRow>& rows) {
  // Removing the old block and adding the new rows happen in one transaction.
  db::Transaction tx(cursor);
  cursor.open(memTable(), db::Query().where("bak", db::Op::kLike, std::string(kTitleTagPrefix) + "*"));
  for (; !cursor.eof(); cursor.moveNext()) {
    // Only records whose parsed tag is a title block are removed; other records matched by the
    // prefix pattern stay.
    if (isTitleTag(cursor.value("bak").toText())) cursor.remove();
  }
  // The recordset is reopened with a single row only so that addNew has an open recordset.
  cursor.open(memTable(), db::Query().top(1));
  for (const TitleRow& r : rows) {
    cursor.addNew();
    cursor.set("t", kLayerText);
    cursor.set("p", 0);
    cursor.set("x", r.x);
    cursor.set("y", r.y);
    cursor.set("w", r.w);
    cursor.set("h", r.h);
    cursor.set("fn", r.font.name);
    cursor.set("fs", r.font.sizePoints);
    cursor.set("fc", 0);
    cursor.set("fb", false);
    cursor.set("fi", false);
    cursor.set("datap", r.text);
    cursor.set("note", false);
    // loadtitle filters on this prefix plus the row's kind and dispatches by the kind.
    cursor.set("bak", std::string(kTitleTagPrefix) + r.kind);
    cursor.set("exp", r.exp);
    cursor.update();
  }
  tx.commit();
}

void writeProperties(db::Recordset& cursor, const CheckedProperties& c, const TitleFonts& fonts,
                     const TextMeasure& measure, DocumentSettings& settings) {
  const DocumentProperties& p = c.values;
  // Changes are made on a copy, so the caller's settings are replaced only after the transaction
  // commits; an error leaves them as they were.
  DocumentSettings next = settings;
  next.PageWidth = static_cast<float>(p.pageWidthTwips);
  next.PageHeight = static_cast<float>(p.pageHeightTwips);
  // The frame runs from 10% to 90% of the width and from 5% to 95% of the height. An 11907 x 16840
  // page gives left 1191, top 842, right 10716, bottom 15998.
  next.PageFrame = {static_cast<int>(std::nearbyint(p.pageWidthTwips * 0.1)),
                    static_cast<int>(std::nearbyint(p.pageHeightTwips * 0.05)),
                    static_cast<int>(std::nearbyint(p.pageWidthTwips * 0.9)),
                    static_cast<int>(std::nearbyint(p.pageHeightTwips * 0.95))};
  next.autoBraces = c.autoBraces;

  db::Transaction tx(cursor);
  cursor.open(headerTable());
  cursor.edit();
  // The text is stored with a trailing CRLF, so splitLines returns a sixth, empty line, which
  // loadheader ignores.
  cursor.set("name", p.title + kLineBreak + p.subtitle + kLineBreak + p.style + kLineBreak +
                         std::string(kTempoGlyphs[size_t(p.tempoGlyphIndex)]) + kLineBreak +
                         p.tempoText + kLineBreak);
  // Packs the two indexes for loadheader; numerator index 2 and denominator index 1 give 21.
  cursor.set("jiepai", p.numeratorIndex * 10 + p.denominatorIndex);
  cursor.set("diao", p.keyIndex);
  cursor.set("speed", c.tempo);
  cursor.set("copyright", p.copyright);
  cursor.set("picw", next.PageWidth);
  cursor.set("pich", next.PageHeight);
  cursor.update();
  // The title block is laid out with the new frame's top, so a changed page size also moves the
  // block.
  if (c.applyToTitle) settitle(cursor, titleRows(p, next.PageFrame.top, fonts, measure));
  SaveOpt(cursor, next);
  tx.commit();
  settings = next;
}

}  // namespace cantivo::document
