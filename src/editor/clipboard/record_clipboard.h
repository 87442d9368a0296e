#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/selection/selection_set.h"
#include "platform/db/recordset.h"

namespace cantivo::editor::clipboard {

// A record as the clipboard holds it: the fields in the order the text form writes them,
// null where the record had no value. The page is not kept: a paste lands on the current page.
struct ClipRecord {
  std::vector<std::pair<std::string, db::Value>> fields;  // mem field, value
  const db::Value* field(std::string_view name) const;
};

// The chosen voice lines of a score record and their voice tag.
struct VoiceLines {
  std::string datap;
  std::string bak;
};

// Voice copy of one record: the lines named in the list ("1,3": voices 1 and 3, in that
// order; 1..20), joined by CR LF, and the tag: a tag beginning with "J" keeps its first two
// characters and the characters of the taken lines (line k's at position k + 2), any other
// tag stays whole. Nothing (nullopt) for an empty or 0 entry, a record of more than 31 lines,
// or when no line was taken.
std::optional<VoiceLines> GetSHengBu(std::string_view datap, std::string_view bak,
                                     std::string_view voiceList);

// Which entries of the page's pop-up menu are enabled (`PrePopMenu2`); the others stay as
// they are.
struct PopMenu2State {
  bool copy = false;          // "Copy", "Copy2CB", "VoiceCopy" and "Delete": something selected
  bool paste = false;         // "Paste": the clipboard holds records
  bool singleRecord = false;  // "Edit", "DisBracesSettings", "LineSettings": exactly one selected
};
PopMenu2State PrePopMenu2(const SelectionSet& selection, bool clipboardEmpty);

// `RecordClipboard`: the records of the last copy, kept for the run and shared by all documents.
class RecordClipboard {
 public:
  bool empty() const { return records_.empty(); }
  const std::vector<ClipRecord>& records() const { return records_; }

  // Copy: the selected records, in slot order.
  void CopySelData(db::Recordset& cursor, const SelectionSet& selection);
  // Voice copy: the chosen voice lines of each selected record; records with none are left out.
  void VoiceCopy(db::Recordset& cursor, const SelectionSet& selection, std::string_view voiceList);

  // Adds the records to the page of the cursor's file, in order; `added` is called with each
  // new record's id and box. A field without a value takes the previous record's, as the text
  // form reads it. Raises the store's errors; the records added until then stay.
  void paste(db::Recordset& cursor, int page,
             const std::function<void(std::int64_t id, const SelBox& box, int layer)>& added) const;

  // The records as text-form tokens (no header keys, no token for a field without a value),
  // for the system clipboard.
  std::string toText() const;
  // Records from text-form tokens; header keys and P are ignored. A record lacking a key takes
  // the previous record's value, as in every text form.
  static RecordClipboard fromText(std::string_view text);

 private:
  std::vector<ClipRecord> records_;
};

}  // namespace cantivo::editor::clipboard
