/*
 * Keeps copied page records in memory and moves them between the record store, the page and the
 * text form. Copy and voice copy walk the selection slot by slot, reopen the given cursor on each
 * record's id, and snapshot the fields in kCopyFields order; voice copy first trims the score
 * lines and tag through GetSHengBu. Paste adds the snapshots back in order and carries forward the
 * values a record lacks. toText and fromText convert the records to and from text-form tokens for
 * the system clipboard. Every call repositions the cursor it is given.
 */
#include "editor/clipboard/record_clipboard.h"

#include <map>

#include "core/code/rounding.h"
#include "document/schema/document_schema.h"
#include "document/textform/text_form.h"

namespace cantivo::editor::clipboard {
namespace {

// Copy order of the fields; voice copy writes the tag after the note flag.
constexpr std::string_view kCopyFields[] = {"x", "y", "w", "h", "t", "fn", "fs", "fc",
                                            "fb", "fi", "bak", "exp", "note", "datap"};
constexpr std::size_t kMaxVoiceLines = 31;
constexpr int kMaxVoiceNumber = 20;
constexpr std::string_view kLineEnd = "\r\n";

std::string keyOf(std::string_view field) {
  std::string key(field);
  // Upper-cases the lowercase field names, so "datap" becomes "DATAP", the key the text form uses;
  // it relies on the names holding only lowercase letters.
  for (char& c : key) c = static_cast<char>(c - 'a' + 'A');
  return key;
}

// Text "A\r\nB\r\n" gives "A", "B" and a trailing empty line; an empty text gives one empty line.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t end = text.find(kLineEnd, pos);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(pos));
      return lines;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + kLineEnd.size();
  }
}

void selectedRows(db::Recordset& cursor, const SelectionSet& selection,
                  const std::function<void()>& row) {
  for (int i = 0; i < selection.slotCount(); ++i) {
    const SelSlot& slot = selection.slot(i);
    if (!slot.occupied) continue;
    // The cursor is reopened for each slot, so it stands on that record when row runs; an id with
    // no record is skipped.
    cursor.open(document::memTable(), db::Query{}.where("bh", db::Op::kEq, static_cast<long long>(slot.id)));
    if (!cursor.eof()) row();
  }
}

ClipRecord recordOf(const db::Recordset& cursor) {
  ClipRecord record;
  for (std::string_view field : kCopyFields) record.fields.emplace_back(std::string(field), cursor.value(field));
  return record;
}

}  // namespace

const db::Value* ClipRecord::field(std::string_view name) const {
  for (const auto& [f, v] : fields) {
    if (f == name) return &v;
  }
  return nullptr;
}

std::optional<VoiceLines> GetSHengBu(std::string_view datap, std::string_view bak,
                                     std::string_view voiceList) {
  const std::vector<std::string_view> lines = splitLines(datap);
  // The check is on the raw count, so a trailing CR LF counts as a line.
  if (lines.size() > kMaxVoiceLines) return std::nullopt;
  VoiceLines out;
  std::string tagDigits;
  int taken = 0;
  std::size_t pos = 0;
  for (;;) {
    std::size_t end = pos;
    while (end < voiceList.size() && voiceList[end] >= '0' && voiceList[end] <= '9') ++end;
    const std::string_view digits = voiceList.substr(pos, end - pos);
    // An empty entry or the number 0 leaves the record out.
    if (digits.empty()) return std::nullopt;
    int k = 0;
    // Clamping at 1000 stops overflow on long digit runs; any such k is above 20 and is simply
    // skipped.
    for (char c : digits) k = std::min(k * 10 + (c - '0'), 1000);
    if (k == 0) return std::nullopt;
    // Numbers above 20, numbers past the last line, and numbers naming an empty line are skipped
    // without failing the record.
    if (k <= kMaxVoiceNumber && static_cast<std::size_t>(k) <= lines.size() &&
        !lines[static_cast<std::size_t>(k - 1)].empty()) {
      if (taken++ > 0) out.datap += kLineEnd;
      out.datap += lines[static_cast<std::size_t>(k - 1)];
      const std::size_t tagAt = static_cast<std::size_t>(k) + 1;  // position k + 2, from 1
      if (tagAt < bak.size()) tagDigits += bak[tagAt];
    }
    if (end >= voiceList.size()) break;
    // Any single non-digit separates entries; "1,,3" or a trailing "1," meets an empty entry and
    // gives nullopt.
    pos = end + 1;  // one separator
  }
  if (taken == 0) return std::nullopt;
  out.bak = !bak.empty() && bak.front() == 'J' ? std::string(bak.substr(0, 2)) + tagDigits
                                               : std::string(bak);
  return out;
}

PopMenu2State PrePopMenu2(const SelectionSet& selection, bool clipboardEmpty) {
  return {.copy = !selection.empty(), .paste = !clipboardEmpty, .singleRecord = selection.isSingle()};
}

void RecordClipboard::CopySelData(db::Recordset& cursor, const SelectionSet& selection) {
  records_.clear();
  selectedRows(cursor, selection, [&] { records_.push_back(recordOf(cursor)); });
}

void RecordClipboard::VoiceCopy(db::Recordset& cursor, const SelectionSet& selection,
                                std::string_view voiceList) {
  records_.clear();
  selectedRows(cursor, selection, [&] {
    // Records that GetSHengBu rejects are dropped, so the clipboard can end up empty even with a
    // selection.
    const auto lines = GetSHengBu(cursor.value("datap").toText(), cursor.value("bak").toText(), voiceList);
    if (!lines) return;
    ClipRecord record = recordOf(cursor);
    for (auto& [field, value] : record.fields) {
      if (field == "datap") value = lines->datap;
      if (field == "bak") value = lines->bak;
    }
    records_.push_back(std::move(record));
  });
}

void RecordClipboard::paste(db::Recordset& cursor, int page,
                            const std::function<void(std::int64_t, const SelBox&, int)>& added) const {
  // As in the text form, a field without a value takes the one the record before it had.
  std::map<std::string, db::Value> pending;
  for (const ClipRecord& record : records_) {
    cursor.addNew();
    for (const auto& [field, own] : record.fields) {
      if (!own.isNull()) pending[field] = own;
      const auto found = pending.find(field);
      // No earlier record set this field either, so nothing is written and the store's default
      // stays.
      if (found == pending.end()) continue;  // the column default
      const db::Value& value = found->second;
      if (field == "fs") {
        // The size is stored as a whole number, rounded half to even: 10.5 becomes 10 and 11.5
        // becomes 12.
        cursor.set(field, textcode::roundHalfEven(value.toDouble()));
      } else {
        cursor.set(field, value);
      }
    }
    // The page of the copy is not kept; every record lands on the page given.
    cursor.set("p", page);
    cursor.update();
    const std::int64_t id = *cursor.lastModified();
    // Reopened on the new id to read the box and layer as the store saved them, defaults included.
    cursor.open(document::memTable(), db::Query{}.where("bh", db::Op::kEq, static_cast<long long>(id)));
    const SelBox box{static_cast<float>(cursor.value("x").toDouble()), static_cast<float>(cursor.value("y").toDouble()),
                     static_cast<float>(cursor.value("w").toDouble()), static_cast<float>(cursor.value("h").toDouble())};
    if (added) added(id, box, static_cast<int>(cursor.value("t").toInt()));
  }
}

std::string RecordClipboard::toText() const {
  std::string out;
  for (const ClipRecord& record : records_) {
    for (const auto& [field, value] : record.fields) {
      const std::string key = keyOf(field);
      std::string text;
      // A field for which fieldText gives no text writes no token, so a later fromText carries the
      // previous record's value into it.
      if (document::fieldText(value, key, text)) out += document::CMDTXT(key, text);
    }
  }
  return out;
}

RecordClipboard RecordClipboard::fromText(std::string_view text) {
  RecordClipboard clip;
  std::map<std::string, std::string> pending;
  for (const document::TextToken& token : document::readTextTokens(text)) {
    std::string field;
    for (std::string_view f : kCopyFields) {
      if (keyOf(f) == token.key) field = f;
    }
    if (field.empty()) continue;  // header keys, P and unknown keys
    pending[field] = token.value;
    // The DATAP token ends a record: a record is emitted only when its datap arrives, built from
    // everything pending so far.
    if (field != "datap") continue;
    ClipRecord record;
    for (std::string_view f : kCopyFields) {
      auto it = pending.find(std::string(f));
      if (it == pending.end()) {
        record.fields.emplace_back(std::string(f), db::Value());
        continue;
      }
      db::Value value(it->second);
      if (f == "fb" || f == "fi") {
        double number = 0;
        // Any number reads as a flag, with nonzero meaning true; text that is not a number leaves
        // the field null.
        value = db::parseNumber(it->second, number) ? db::Value(number != 0) : db::Value();
      } else if (f == "note") {
        // "True" and "-1" are true, an empty value is null, and anything else is false.
        value = it->second == "True" || it->second == "-1" ? db::Value(true)
                : it->second.empty()                        ? db::Value()
                                                            : db::Value(false);
      }
      record.fields.emplace_back(std::string(f), std::move(value));
    }
    clip.records_.push_back(std::move(record));
  }
  return clip;
}

}  // namespace cantivo::editor::clipboard
