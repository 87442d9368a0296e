#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace cantivo::document {

// A value of the text form that does not convert to its field.
class TextFormError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One token KEY(value)= of the text form, its value unescaped.
struct TextToken {
  std::string key;
  std::string value;
};

// The header keys and the record keys in the order they are written.
inline constexpr std::string_view kHeaderKeys[] = {"NAME", "JIEPAI", "DIAO", "SPEED", "COPYRIGHT",
                                                   "PICW", "PICH", "SIGN", "VER"};
inline constexpr std::string_view kRecordKeys[] = {"X", "Y", "W", "H", "T", "P", "FN", "FS",
                                                   "FC", "FB", "FI", "BAK", "EXP", "NOTE", "DATAP"};

// key + "(" + value + ")=". A ")=" inside the value is written as ")\=" (and a ")" followed by
// backslashes and "=" gets one backslash more), so the value never ends early.
std::string CMDTXT(std::string_view key, std::string_view value);

// The tokens of a text in order. Blanks and line breaks around a key are not part of it; a
// value with no ")=" after it is dropped, and the scan ends there.
std::vector<TextToken> readTextTokens(std::string_view text);

// The value text of a field as the text form writes it; false for a null field.
bool fieldText(const db::Value& value, std::string_view key, std::string& out);

// The text form of a document: its header keys, then every record in ascending top.
std::string DBToTXT(db::Database& document);
// Adds the records of a text form to `mem` and writes its header keys into the header row.
// A record lacking a key takes the previous record's value; a text without PICW or PICH keeps
// the document's page size. Raises TextFormError for a value that does not convert; the
// records added until then stay.
void TXTToDB(std::string_view text, db::Database& document);

// The text of a text-form file: UTF-8 when it is valid UTF-8 (or has a BOM), else GBK.
std::string textFormFromBytes(std::string_view bytes);

}  // namespace cantivo::document
