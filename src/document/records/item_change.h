#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

namespace cantivo::document {

// One field change of a property command ("fb=not", "fs=24", "fn=...").
struct FieldChange {
  std::string field;   // the field's own name
  bool toggle = false;  // "NOT" in any case: the negation of the current value
  db::Value value;      // already converted to the field's kind (unused when toggle)

  bool operator==(const FieldChange&) const = default;
};

// The fields a property command may set: the font of a record. Every other field (the key,
// the cached drawing, the box, the content and the tag) is changed only by its own operation.
bool isItemChangeField(std::string_view field);

// Parses "field=value|field=value...". Empty items are skipped; field names compare without
// case. Nothing (and a reason) when an item has no "=", names a field outside the list,
// asks to negate a field that is not yes/no, or holds a value the field cannot take; the
// command then changes nothing.
std::optional<std::vector<FieldChange>> parseItemChanges(std::string_view items,
                                                         std::string* error = nullptr);

}  // namespace cantivo::document
