/*
 * Converts a document between its tables and a flat text form made of KEY(value)= tokens. DBToTXT
 * writes the header keys and then each mem record ordered by y. TXTToDB reads the tokens back,
 * keeping the latest value of each record key and adding a mem row whenever DATAP arrives, then
 * fills or updates the header row. Values are escaped so that ")=" inside a value cannot end it
 * early, and numbers are parsed strictly, with TextFormError thrown on bad input.
 */
#include "document/textform/text_form.h"

#include <QByteArray>
#include <QString>

#include <map>

#include "core/code/rounding.h"
#include "core/lang/language_file.h"
#include "document/schema/document_schema.h"
#include "platform/quoting/quoted_value.h"

namespace cantivo::document {
namespace {

constexpr std::string_view kValueEnd = ")=";
constexpr char kEscape = '\\';
constexpr const char* kOldVersion = "4.0;";
constexpr const char* kEmptyExp = "0,";

// After a ")", a run of backslashes and then "=" gains (escape) or loses (unescape) one backslash.
std::string escapeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  // Example: "a)=b" becomes "a)\=b" and "a)\=b" becomes "a)\\=b"; a ")" not followed by
  // backslashes and then "=" is copied unchanged.
  for (std::size_t i = 0; i < value.size(); ++i) {
    out += value[i];
    if (value[i] != ')') continue;
    std::size_t j = i + 1;
    while (j < value.size() && value[j] == kEscape) ++j;
    if (j < value.size() && value[j] == '=') out += kEscape;
  }
  return out;
}

std::string unescapeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    out += value[i];
    if (value[i] != ')') continue;
    std::size_t j = i + 1;
    while (j < value.size() && value[j] == kEscape) ++j;
    // Only a run of at least one backslash loses one, so unescapeValue undoes escapeValue exactly:
    // "a)\\=b" returns to "a)\=b".
    if (j > i + 1 && j < value.size() && value[j] == '=') ++i;  // drop one backslash
  }
  return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Strips only space, tab, CR and LF, which lets keys be separated by line breaks.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

double number(const std::string& text, std::string_view key) {
  double v = 0;
  if (!db::parseNumber(text, v))
    throw TextFormError("not a number for " + std::string(key) + ": " + platform::quotedValue(text));
  return v;
}

// These keys default to "0" rather than "" when absent, and their text must parse as a number.
bool isNumberKey(std::string_view key) {
  for (std::string_view k : {"X", "Y", "W", "H", "T", "P", "FS", "FC", "FB", "FI", "JIEPAI", "DIAO",
                             "SPEED", "PICW", "PICH"}) {
    if (key == k) return true;
  }
  return false;
}

// Field of each record key.
const std::map<std::string_view, std::string_view>& recordFields() {
  static const std::map<std::string_view, std::string_view> fields{
      {"X", "x"},   {"Y", "y"},   {"W", "w"},   {"H", "h"},     {"T", "t"},
      {"P", "p"},   {"FN", "fn"}, {"FS", "fs"}, {"FC", "fc"},   {"FB", "fb"},
      {"FI", "fi"}, {"BAK", "bak"}, {"EXP", "exp"}, {"NOTE", "note"}, {"DATAP", "datap"}};
  return fields;
}

const std::map<std::string_view, std::string_view>& headerFields() {
  static const std::map<std::string_view, std::string_view> fields{
      {"NAME", "name"}, {"JIEPAI", "jiepai"}, {"DIAO", "diao"},  {"SPEED", "speed"},
      {"COPYRIGHT", "copyright"}, {"PICW", "picw"}, {"PICH", "pich"}, {"SIGN", "sign"},
      {"VER", "ver"}};
  return fields;
}

// Each of the three spellings per truth value is accepted; anything else throws.
db::Value noteValue(const std::string& text) {
  if (text == "True" || text == "true" || text == "-1") return true;
  if (text == "False" || text == "false" || text == "0") return false;
  throw TextFormError("not a truth value for NOTE: " + text);
}

}  // namespace

// Example: CMDTXT("FN", "Arial") gives "FN(Arial)=".
std::string CMDTXT(std::string_view key, std::string_view value) {
  std::string out(key);
  out += '(';
  out += escapeValue(value);
  out += kValueEnd;
  return out;
}

std::vector<TextToken> readTextTokens(std::string_view text) {
  std::vector<TextToken> tokens;
  std::size_t pos = 0;
  // A key is the trimmed text from the previous ")=" up to the next "(", so " X(10)= Y(20)="
  // yields (X, 10) and (Y, 20). A "(" inside a value is harmless because the end search starts
  // after the opening bracket. Keys are not checked here.
  while (pos < text.size()) {
    const std::size_t open = text.find('(', pos);
    if (open == std::string_view::npos) break;
    const std::size_t end = text.find(kValueEnd, open + 1);
    if (end == std::string_view::npos) break;  // the value has no end: dropped
    tokens.push_back({std::string(trimmed(text.substr(pos, open - pos))),
                      unescapeValue(text.substr(open + 1, end - open - 1))});
    pos = end + kValueEnd.size();
  }
  return tokens;
}

bool fieldText(const db::Value& value, std::string_view key, std::string& out) {
  // A null field writes nothing, which the caller sees as false.
  if (value.isNull()) return false;
  if (key == "FB" || key == "FI") {
    // FB and FI are written as -1 or 0, NOTE as True or False, boxes, font size and page size as
    // single-precision numbers, other number keys as integers, and the rest as text.
    out = value.toBool() ? "-1" : "0";
  } else if (key == "NOTE") {
    out = value.toBool() ? "True" : "False";
  } else if (key == "X" || key == "Y" || key == "W" || key == "H" || key == "FS" || key == "PICW" ||
             key == "PICH") {
    out = db::formatSingle(static_cast<float>(value.toDouble()));
  } else if (isNumberKey(key)) {
    out = std::to_string(value.toInt());
  } else {
    out = value.toText();
  }
  return true;
}

std::string DBToTXT(db::Database& document) {
  std::string out;
  db::Recordset header(document, headerTable());
  // A file without a header row writes only its records.
  if (!header.eof()) {
    for (std::string_view key : kHeaderKeys) {
      std::string text;
      if (fieldText(header.value(headerFields().at(key)), key, text)) out += CMDTXT(key, text);
    }
  }
  // Only y orders the records; the order among equal y values is left to the database.
  db::Recordset mem(document, memTable(), db::Query{}.orderBy("y"));
  for (; !mem.eof(); mem.moveNext()) {
    for (std::string_view key : kRecordKeys) {
      const db::Value value = mem.value(recordFields().at(key));
      std::string text;
      if (fieldText(value, key, text)) {
        out += CMDTXT(key, text);
      } else if (key == "BAK" || key == "EXP") {
        // An empty token, so the reader does not carry the previous record's tag over.
        out += CMDTXT(key, "");
      }
    }
  }
  return out;
}

void TXTToDB(std::string_view text, db::Database& document) {
  std::map<std::string_view, std::string> pending;
  // Pending values carry over from one record to the next unless the text gives a new one: a
  // record without FN takes the previous FN. That is why DBToTXT writes empty BAK and EXP tokens.
  for (const auto& [key, field] : recordFields()) pending[key] = isNumberKey(key) ? "0" : "";
  std::map<std::string_view, std::string> headerValues;
  // Becomes true with the first non-empty NOTE token and never resets.
  bool noteSeen = false;

  // This recordset is used only to add rows.
  db::Recordset mem(document, memTable(), db::Query{}.where("bh", db::Op::kEq, -1));
  for (const TextToken& token : readTextTokens(text)) {
    // Header keys are checked first, and a repeated header key keeps its last value.
    if (auto h = headerFields().find(token.key); h != headerFields().end()) {
      headerValues[h->first] = token.value;
      continue;
    }
    auto r = recordFields().find(token.key);
    if (r == recordFields().end()) continue;
    pending[r->first] = token.value;
    if (r->first == "NOTE" && !token.value.empty()) noteSeen = true;
    // DATAP ends a record: the row is written from the pending values as they stand at this token.
    // Record keys after the last DATAP are therefore dropped.
    if (r->first != "DATAP") continue;

    mem.addNew();
    for (std::string_view key : {"X", "Y", "W", "H"}) mem.set(recordFields().at(key), number(pending[key], key));
    mem.set("t", number(pending["T"], "T"));
    mem.set("p", number(pending["P"], "P"));
    mem.set("fn", pending["FN"]);
    // Half-even rounding: 10.5 becomes 10 and 11.5 becomes 12.
    mem.set("fs", textcode::roundHalfEven(number(pending["FS"], "FS")));
    mem.set("fc", number(pending["FC"], "FC"));
    // Any nonzero number sets the flag, so "-1" and "1" both mean true.
    mem.set("fb", number(pending["FB"], "FB") != 0);
    mem.set("fi", number(pending["FI"], "FI") != 0);
    mem.set("bak", pending["BAK"]);
    mem.set("exp", pending["EXP"].empty() ? std::string(kEmptyExp) : pending["EXP"]);
    // When NOTE is empty the field is not set at all and keeps whatever addNew gives it.
    if (noteSeen && !pending["NOTE"].empty()) mem.set("note", noteValue(pending["NOTE"]));
    mem.set("datap", pending["DATAP"]);
    mem.update();
  }

  db::Recordset header(document, headerTable());
  // Existing mem rows are kept and the text's records are appended. The header row is updated, or
  // added when missing.
  if (header.eof()) {
    header.addNew();
  } else {
    header.edit();
  }
  const auto valueOf = [&](std::string_view key) {
    auto it = headerValues.find(key);
    // A missing header key becomes "0" or "", so numeric header fields become 0 and text fields
    // are emptied.
    return it == headerValues.end() ? std::string(isNumberKey(key) ? "0" : "") : it->second;
  };
  header.set("name", valueOf("NAME"));
  header.set("jiepai", number(valueOf("JIEPAI"), "JIEPAI"));
  header.set("diao", number(valueOf("DIAO"), "DIAO"));
  header.set("sign", valueOf("SIGN"));
  const std::string ver = valueOf("VER");
  // A text without VER is marked with kOldVersion.
  header.set("ver", ver.empty() ? std::string(kOldVersion) : ver);
  header.set("speed", number(valueOf("SPEED"), "SPEED"));
  header.set("copyright", valueOf("COPYRIGHT"));
  // Without a page size in the text the document keeps its own.
  if (headerValues.count("PICW")) header.set("picw", number(valueOf("PICW"), "PICW"));
  if (headerValues.count("PICH")) header.set("pich", number(valueOf("PICH"), "PICH"));
  header.update();
}

// Decodes raw bytes with the language-file decoder and returns them as a UTF-8 std::string.
std::string textFormFromBytes(std::string_view bytes) {
  return lang::DecodeLanguageBytes(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))
      .toStdString();
}

}  // namespace cantivo::document
