#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace cantivo::document {

// The seven ","-terminated layout fields of a record's `exp`.
class RecordExp {
 public:
  static constexpr int kFieldCount = 7;

  RecordExp() = default;
  // A null or empty field reads as "0,".
  static RecordExp parse(std::string_view exp);
  std::string encode() const;  // all seven fields, each followed by ","

  const std::string& field(int i) const { return fields_.at(static_cast<size_t>(i)); }
  void setField(int i, std::string value) { fields_.at(static_cast<size_t>(i)) = std::move(value); }

  bool barsSplitEqually() const { return fields_[0] == "1"; }  // or scattered text
  void setBarsSplitEqually(bool on) { fields_[0] = on ? "1" : "0"; }
  bool barsCounted() const { return fields_[1] != "0"; }
  void setBarsCounted(bool on) { fields_[1] = on ? "1" : "0"; }

  // Field 3: one ";"-terminated label per volta, as stored (still escaped).
  std::vector<std::string> voltaLabels() const;
  void setVoltaLabels(const std::vector<std::string>& labels);

  // Fields 4, 5 and 6: one "|"-terminated entry per voice line (size, gap, title).
  std::vector<std::string> voiceEntries(int field) const;
  void setVoiceEntries(int field, const std::vector<std::string>& entries);

 private:
  std::array<std::string, kFieldCount> fields_{"0"};
};

// Label text inside a volta label: ";" is kept as "<&fh>" and "," as "<&dh>".
std::string escapeLabelText(std::string_view text);
std::string unescapeLabelText(std::string_view text);

// A field of a line title spec (item 6): "," is kept as "<&dh>", "|" as "<&sx>" and "\" as
// "<&fx>", so that a title or font name never splits the item, the entry or the spec.
std::string escapeTitleField(std::string_view text);
std::string unescapeTitleField(std::string_view text);

}  // namespace cantivo::document
