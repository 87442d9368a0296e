/*
 * Turns a property command's "field=value|..." text into checked FieldChange values. Items split
 * at '|' and each splits at its first '=', so a value may itself hold '='; names match the five
 * font fields without case and are stored in the list's spelling. Each value is converted through
 * the schema's field definition, and the first bad item ends parsing with a reason and no result.
 */
#include "document/records/item_change.h"

#include <array>
#include <cctype>
#include <cmath>

#include "document/schema/document_schema.h"
#include "platform/db/db_error.h"

namespace cantivo::document {
namespace {

constexpr std::array<std::string_view, 5> kFields = {"fn", "fs", "fc", "fb", "fi"};

// ASCII-only comparison; the unsigned char cast keeps std::tolower defined for bytes above 127.
bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::optional<std::string_view> canonicalField(std::string_view name) {
  for (std::string_view field : kFields) {
    if (equalsNoCase(name, field)) return field;
  }
  return std::nullopt;
}

bool fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

bool parseItem(std::string_view item, FieldChange& change, std::string* error) {
  const size_t equals = item.find('=');
  if (equals == std::string_view::npos) return fail(error, "no \"=\" in item: " + std::string(item));
  const std::optional<std::string_view> field = canonicalField(item.substr(0, equals));
  if (!field) return fail(error, "field not changeable: " + std::string(item.substr(0, equals)));
  const std::string_view text = item.substr(equals + 1);
  // The lookup cannot miss here: the name was just matched against the list.
  const db::FieldDef* def = memTable().find(*field);
  change.field = std::string(*field);

  // "NOT" in any case toggles, and only a yes/no field may be toggled.
  if (equalsNoCase(text, "not")) {
    if (def->type != db::FieldType::kBoolean) {
      return fail(error, "field is not yes/no: " + change.field);
    }
    change.toggle = true;
    return true;
  }
  try {
    change.value = db::coerceForField(*def, db::Value(text));
  } catch (const db::DbError& e) {
    return fail(error, change.field + ": " + e.what());
  }
  // The negated test refuses NaN as well as zero and negative sizes.
  if (change.field == "fs" && !(change.value.toDouble() > 0)) {
    return fail(error, "font size must be above 0");
  }
  return true;
}

}  // namespace

bool isItemChangeField(std::string_view field) { return canonicalField(field).has_value(); }

std::optional<std::vector<FieldChange>> parseItemChanges(std::string_view items,
                                                         std::string* error) {
  std::vector<FieldChange> changes;
  size_t start = 0;
  // The <= lets the text after the last '|' be read: "fb=not||fs=24|" yields "fb=not", "", "fs=24"
  // and "", the empty ones skipped. An empty string gives an empty list, not nothing.
  while (start <= items.size()) {
    size_t end = items.find('|', start);
    if (end == std::string_view::npos) end = items.size();
    const std::string_view item = items.substr(start, end - start);
    if (!item.empty()) {
      FieldChange change;
      if (!parseItem(item, change, error)) return std::nullopt;
      changes.push_back(std::move(change));
    }
    start = end + 1;
  }
  return changes;
}

}  // namespace cantivo::document
