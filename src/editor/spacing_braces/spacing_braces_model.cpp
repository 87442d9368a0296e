/*
 * Holds the editable state of the spacing dialog for one record. The constructor parses `exp` into
 * a RecordExp and reads one gap per CRLF in datap from item 5's voice entries. It also decides
 * from the record kind whether style and type are shown. The setters and typeGap change that state
 * in place. encodeExp and encodeBak write it back into a copy of the parsed exp and the original
 * bak, leaving all other items as they were.
 */
#include "editor/spacing_braces/spacing_braces_model.h"

namespace cantivo::editor {
namespace {

constexpr int kStyleItem = 2;
constexpr int kGapItem = 5;
constexpr size_t kMaxBak = 256;
constexpr char kScoreBraceSymbol[] = ">zpkh";

// Only CR LF pairs count, so three lines joined by CRLF give two gaps; a lone CR or LF adds none.
int lineBreaks(std::string_view datap) {
  int breaks = 0;
  for (size_t i = 0; i + 1 < datap.size(); ++i) {
    if (datap[i] == '\r' && datap[i + 1] == '\n') ++breaks;
  }
  return breaks;
}

std::optional<int> wholeNumber(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace

SpacingBracesModel::SpacingBracesModel(std::string_view datap, bool notation, std::string_view exp,
                                       std::string_view bak)
    : exp_(document::RecordExp::parse(exp)), bak_(bak), notation_(notation) {
  const std::vector<std::string> stored = exp_.voiceEntries(kGapItem);
  const int count = lineBreaks(datap);
  for (int k = 0; k < count; ++k) {
    const std::optional<int> v =
        size_t(k) < stored.size() ? wholeNumber(QString::fromStdString(stored[size_t(k)])) : std::nullopt;
    // A missing or non-numeric stored entry becomes 0, and stored entries beyond the line count
    // are dropped.
    gaps_.push_back(v.value_or(0));
  }
  showsStyle_ = notation || datap == kScoreBraceSymbol;
  showsType_ = notation;
  if (showsStyle_) {
    const std::optional<int> stored_style = wholeNumber(QString::fromStdString(exp_.field(kStyleItem)));
    // Stored 1 or 2 become index 0 or 1; any other value, or none, falls back to 0.
    style_ = stored_style && (*stored_style == 1 || *stored_style == 2) ? *stored_style - 1 : 0;
  }
  if (showsType_) {
    const std::string prefix = bak_.substr(0, 2);
    for (int i = 1; i < kBraceTypeCount; ++i) {
      if (prefix == kBraceTypePrefixes[i]) type_ = i;
    }
  }
}

GapInput SpacingBracesModel::typeGap(const std::vector<int>& gaps, const QString& text) {
  const QString t = text.trimmed();
  if (t == QLatin1String("-")) return GapInput::kTyping;
  const std::optional<int> v = wholeNumber(t);
  const bool valid = v && *v >= -kMaxLineGap && *v <= kMaxLineGap;
  for (int g : gaps) {
    // Out-of-range indices are skipped; a refused text still sets every valid chosen gap to 0.
    if (g >= 0 && g < gapCount()) gaps_[size_t(g)] = valid ? *v : 0;
  }
  return valid ? GapInput::kTaken : GapInput::kInvalid;
}

QString SpacingBracesModel::stepped(const QString& text, int step) {
  return QString::number(wholeNumber(text).value_or(0) + step);
}

std::string SpacingBracesModel::encodeExp() const {
  document::RecordExp out = exp_;
  std::vector<std::string> entries;
  for (int g : gaps_) entries.push_back(std::to_string(g));
  out.setVoiceEntries(kGapItem, entries);
  if (showsStyle_ && style_ >= 0) out.setField(kStyleItem, std::to_string(style_ + 1));
  return out.encode();
}

std::string SpacingBracesModel::encodeBak() const {
  if (!notation_) return bak_;
  std::string tail = bak_.size() > 2 ? bak_.substr(2) : std::string();
  std::string out = kBraceTypePrefixes[type_] + tail;
  // Every prefix is two characters, so the old tag keeps everything past its first two and the
  // result is cut to 256 characters.
  if (out.size() > kMaxBak) out.resize(kMaxBak);
  return out;
}

}  // namespace cantivo::editor
