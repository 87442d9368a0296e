/*
 * Holds one record's per-line size entries and title specs as editable strings. They are read from
 * items 4 and 6 of the record's exp and written back to them. A title spec has six
 * backslash-separated fields, and the text and font fields are escaped. parse unescapes those two
 * fields and encode escapes them again, so each edit parses the row's spec, changes one field and
 * re-encodes it. The row count comes from the record's text, and the stored entries are padded
 * with empty strings or cut to that count.
 */
#include "editor/line_settings/line_settings_model.h"

#include "core/code/score_reader.h"

namespace cantivo::editor {
namespace {

constexpr int kSizeItem = 4;
constexpr int kTitleItem = 6;
constexpr char kShownWord[] = "TTShow";
constexpr char kHiddenWord[] = "TTHide";

QString field(const LineTitleFields& t, int i) { return t.fields[size_t(i)]; }

}  // namespace

// Missing parts stay empty and any part after the sixth is dropped. For example, parts Hi and
// Arial give text Hi, font Arial and four empty fields.
LineTitleFields LineTitleFields::parse(const QString& spec) {
  LineTitleFields t;
  const QStringList parts = spec.split(QLatin1Char('\\'));
  for (int i = 0; i < 6 && i < parts.size(); ++i) t.fields[size_t(i)] = parts[i];
  for (int i : {kText, kFont}) {
    t.fields[size_t(i)] = QString::fromStdString(document::unescapeTitleField(t.fields[size_t(i)].toStdString()));
  }
  return t;
}

// Always writes six fields, so an all-empty title becomes five backslashes.
QString LineTitleFields::encode() const {
  QStringList parts;
  for (int i = 0; i < 6; ++i) {
    const QString& f = fields[size_t(i)];
    parts.append(i == kText || i == kFont ? QString::fromStdString(document::escapeTitleField(f.toStdString())) : f);
  }
  return parts.join(QLatin1Char('\\'));
}

// given() checks the raw split parts, so an empty part counts as missing. Any shown field other
// than "TTShow" counts as hidden. For example, an empty spec gives "..", the system font, "10" and
// the hidden text, joined by backslashes.
QString CheckInfo(const QString& spec, const LineSummaryTexts& texts) {
  const QStringList parts = spec.split(QLatin1Char('\\'));
  const LineTitleFields t = LineTitleFields::parse(spec);
  auto given = [&](int i) { return i < parts.size() && !parts[i].isEmpty(); };
  QString out = (given(0) ? field(t, 0) : QStringLiteral("..")) + QLatin1Char('\\') +
                (given(1) ? field(t, 1) : texts.sysFont) + QLatin1Char('\\') +
                (given(2) ? field(t, 2) : QStringLiteral("10")) + QLatin1Char('\\') +
                (field(t, 3) == QLatin1String(kShownWord) ? texts.shown : texts.hidden);
  // Bold and italic are added only when their field is exactly "1".
  if (field(t, 4) == QLatin1String("1")) out += QLatin1Char('\\') + texts.bold;
  if (field(t, 5) == QLatin1String("1")) out += QLatin1Char('\\') + texts.italic;
  return out;
}

// For a score, this is the number of voice lines from readScore, at least 1. For a text, it is 1
// plus one per CR LF pair, so "a\r\nb\r\n" gives 3, and a lone CR or LF adds nothing.
int countTextLines(std::string_view datap, bool notation) {
  const std::u32string text = QString::fromUtf8(datap.data(), qsizetype(datap.size())).toStdU32String();
  if (notation) return std::max<int>(1, int(textcode::readScore(text).size()));
  int lines = 1;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == U'\r' && text[i + 1] == U'\n') ++lines;
  }
  return lines;
}

LineSettingsModel::LineSettingsModel(std::string_view datap, bool notation, std::string_view exp)
    : exp_(document::RecordExp::parse(exp)) {
  const size_t rows = size_t(countTextLines(datap, notation));
  // Entries past the row count are not copied, so encodeExp writes only one entry per row.
  const std::vector<std::string> sizes = exp_.voiceEntries(kSizeItem);
  const std::vector<std::string> specs = exp_.voiceEntries(kTitleItem);
  for (size_t i = 0; i < rows; ++i) {
    sizes_.push_back(i < sizes.size() ? QString::fromStdString(sizes[i]) : QString());
    specs_.push_back(i < specs.size() ? QString::fromStdString(specs[i]) : QString());
  }
}

// Rows out of range are skipped without notice, and a repeated row is simply set again.
void LineSettingsModel::setSize(const std::vector<int>& rows, const QString& entry) {
  for (int r : rows) {
    if (r >= 0 && r < rowCount()) sizes_[size_t(r)] = entry;
  }
}

// A field index outside 0 to 5 ignores the whole call.
void LineSettingsModel::setTitleField(const std::vector<int>& rows, int fieldIndex, const QString& value) {
  if (fieldIndex < 0 || fieldIndex > 5) return;
  for (int r : rows) {
    if (r < 0 || r >= rowCount()) continue;
    LineTitleFields t = LineTitleFields::parse(specs_[size_t(r)]);
    t.fields[size_t(fieldIndex)] = value;
    specs_[size_t(r)] = t.encode();
  }
}

// Works on a copy of the parsed exp, so every item other than 4 and 6 is written back as it was
// read.
std::string LineSettingsModel::encodeExp() const {
  document::RecordExp out = exp_;
  std::vector<std::string> sizes, specs;
  for (const QString& s : sizes_) sizes.push_back(s.toStdString());
  for (const QString& s : specs_) specs.push_back(s.toStdString());
  out.setVoiceEntries(kSizeItem, sizes);
  out.setVoiceEntries(kTitleItem, specs);
  return out.encode();
}

}  // namespace cantivo::editor
