/*
 * Reads and writes the seven comma-terminated fields of a record's exp string. It splits field 3
 * into semicolon-terminated volta labels and fields 4 to 6 into bar-terminated voice entries. It
 * also escapes separator characters out of label and title text. parse fills every field from a
 * padded split, so a short string leaves its later fields empty, and encode and joinTerminated
 * both put a terminator after every item.
 */
#include "document/options/record_exp.h"

#include "document/options/option_codec.h"

namespace cantivo::document {
namespace {

// Splits at each sep and drops the empty piece after a final terminator, so "a;b;" gives two items
// and "" gives none, while an empty item between two separators, as in "a;;b;", is kept.
std::vector<std::string> terminatedList(const std::string& text, char sep) {
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == sep) {
      items.emplace_back(text, start, i - start);
      start = i + 1;
    }
  }
  // A last entry without its terminator still counts.
  if (start < text.size()) items.emplace_back(text, start);
  return items;
}

// Every item, the last one included, is followed by sep, which is the form terminatedList reads
// back.
std::string joinTerminated(const std::vector<std::string>& items, char sep) {
  std::string out;
  for (const std::string& item : items) {
    out += item;
    out += sep;
  }
  return out;
}

// Works in one left-to-right pass: a match is copied out as `to` and skipped whole, so inserted
// text is never scanned again within the same call.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, from.size(), from) == 0) {
      out += to;
      i += from.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

// An empty exp is read as "0,", giving field 0 "0" and the rest empty. Because the split is padded
// with kFieldCount separators, parts always has at least seven entries, and entries past the
// seventh are dropped.
RecordExp RecordExp::parse(std::string_view exp) {
  RecordExp r;
  const std::vector<std::string> parts =
      splitPadded(exp.empty() ? std::string_view("0,") : exp, ',', kFieldCount);
  for (int i = 0; i < kFieldCount; ++i) r.fields_[static_cast<size_t>(i)] = parts[static_cast<size_t>(i)];
  return r;
}

std::string RecordExp::encode() const {
  std::string out;
  for (const std::string& f : fields_) {
    out += f;
    out += ',';
  }
  return out;
}

std::vector<std::string> RecordExp::voltaLabels() const { return terminatedList(fields_[3], ';'); }

void RecordExp::setVoltaLabels(const std::vector<std::string>& labels) {
  fields_[3] = joinTerminated(labels, ';');
}

std::vector<std::string> RecordExp::voiceEntries(int field) const {
  return terminatedList(fields_.at(static_cast<size_t>(field)), '|');
}

void RecordExp::setVoiceEntries(int field, const std::vector<std::string>& entries) {
  fields_.at(static_cast<size_t>(field)) = joinTerminated(entries, '|');
}

// Neither replacement contains ";" or ",", so the two passes cannot feed each other.
std::string escapeLabelText(std::string_view text) {
  return replaceAll(replaceAll(text, ";", "<&fh>"), ",", "<&dh>");
}

std::string unescapeLabelText(std::string_view text) {
  return replaceAll(replaceAll(text, "<&fh>", ";"), "<&dh>", ",");
}

// None of the replacements contains ",", "|" or "\", so the passes cannot feed each other, and
// unescapeTitleField runs them in reverse order.
std::string escapeTitleField(std::string_view text) {
  return replaceAll(replaceAll(replaceAll(text, ",", "<&dh>"), "|", "<&sx>"), "\\", "<&fx>");
}

std::string unescapeTitleField(std::string_view text) {
  return replaceAll(replaceAll(replaceAll(text, "<&fx>", "\\"), "<&sx>", "|"), "<&dh>", ",");
}

}  // namespace cantivo::document
