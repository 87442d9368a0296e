#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "document/options/record_exp.h"

namespace cantivo::editor {

// The six fields of a line title spec, unescaped.
struct LineTitleFields {
  static constexpr int kText = 0, kFont = 1, kSize = 2, kShown = 3, kBold = 4, kItalic = 5;
  std::array<QString, 6> fields;

  static LineTitleFields parse(const QString& spec);
  QString encode() const;  // joined by "\", text and font escaped
};

// Texts the summary of a spec uses, from the language service.
struct LineSummaryTexts {
  QString sysFont;
  QString shown;   // "TTShow"
  QString hidden;  // "TTHide"
  QString bold;
  QString italic;
};

// `CheckInfo`: the summary of a spec; a missing text is "..", a missing font the system font,
// a missing size "10" and a missing state hidden.
QString CheckInfo(const QString& spec, const LineSummaryTexts& texts);

// The line sizes and titles of one record while the line settings dialog is open: one row per
// text line, counted as the layout counts the voice lines of a score record.
class LineSettingsModel {
 public:
  LineSettingsModel(std::string_view datap, bool notation, std::string_view exp);

  int rowCount() const { return int(sizes_.size()); }
  // The size entry of a row: "" for the default size.
  const QString& sizeEntry(int row) const { return sizes_.at(size_t(row)); }
  const QString& spec(int row) const { return specs_.at(size_t(row)); }
  LineTitleFields title(int row) const { return LineTitleFields::parse(spec(row)); }

  // Edits of the dialog, each applied to every row given.
  void setSize(const std::vector<int>& rows, const QString& entry);
  void setTitleField(const std::vector<int>& rows, int field, const QString& value);

  // The record's `exp` with items 4 and 6 rebuilt: items 0 to 6, each followed by ",".
  std::string encodeExp() const;

 private:
  document::RecordExp exp_;
  std::vector<QString> sizes_;
  std::vector<QString> specs_;
};

// Text lines of a record's `datap`: voice lines of a score, CR LF lines of a text.
int countTextLines(std::string_view datap, bool notation);

}  // namespace cantivo::editor
