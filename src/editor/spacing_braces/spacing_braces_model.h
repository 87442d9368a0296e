#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/options/record_exp.h"

namespace cantivo::editor {

// The brace types of a score record and the tag prefixes that choose them.
inline constexpr const char* kBraceTypePrefixes[] = {"JJ", "JK", "JL", "JM", "JN", "JO"};
inline constexpr int kBraceTypeCount = 6;
inline constexpr int kMaxLineGap = 1000;

enum class GapInput { kTaken, kTyping, kInvalid };

// The line gaps, brace style and brace type of one record while the spacing dialog is open.
class SpacingBracesModel {
 public:
  SpacingBracesModel(std::string_view datap, bool notation, std::string_view exp, std::string_view bak);

  int gapCount() const { return int(gaps_.size()); }
  int gap(int index) const { return gaps_.at(size_t(index)); }
  bool showsStyle() const { return showsStyle_; }
  bool showsType() const { return showsType_; }
  int styleIndex() const { return style_; }  // 0 straight, 1 curly; -1 when none is chosen
  int typeIndex() const { return type_; }
  void setStyleIndex(int index) { style_ = index; }
  void setTypeIndex(int index) { type_ = index >= 0 && index < kBraceTypeCount ? index : 0; }

  // The typed gap text for every chosen gap: "-" alone is typing in progress; a whole number
  // from -1000 to 1000 is taken; anything else is refused and the chosen gaps become 0, as
  // the field does.
  GapInput typeGap(const std::vector<int>& gaps, const QString& text);
  // "+" and "-": the text's value plus step; typeGap then checks it like typed text.
  static QString stepped(const QString& text, int step);

  std::string encodeExp() const;  // items 0 to 6, gaps in item 5, the style in item 2
  std::string encodeBak() const;  // a score record's tag with the type's prefix; others as they were

 private:
  document::RecordExp exp_;
  std::string bak_;
  bool notation_ = false;
  std::vector<int> gaps_;
  bool showsStyle_ = false;
  bool showsType_ = false;
  int style_ = -1;
  int type_ = 0;
};

}  // namespace cantivo::editor
