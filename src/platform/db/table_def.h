#pragma once

#include <span>
#include <string_view>

#include "platform/db/value.h"

namespace cantivo::db {

// Field kinds of the document store. The recordset converts every written value to its
// field's kind: integers round half to even and must fit, singles round to float32,
// booleans are stored as -1/0, text compares without case.
enum class FieldType {
  kAutoNumber,  // 32-bit key assigned on insertion, never reused within the file
  kByte,        // 0..255
  kInteger,     // 16-bit
  kLong,        // 32-bit
  kSingle,      // float32
  kDouble,
  kBoolean,
  kText,
  kMemo,        // long, multi-line text
};

struct FieldDef {
  std::string_view name;
  FieldType type;
  // Column default applied when an insert leaves the field unassigned. Numbers and
  // booleans only; text fields default to null.
  double defaultNumber = 0;
  bool hasDefault = false;
};

struct TableDef {
  std::string_view name;
  std::span<const FieldDef> fields;
  // Fields with an index of their own, for the selections made most often.
  std::span<const std::string_view> indexed = {};

  const FieldDef* find(std::string_view field) const;  // exact name, nullptr when absent
  const FieldDef* autoNumber() const;                  // the key field, nullptr when none
};

// The value an unassigned field takes in a new row.
Value defaultValue(const FieldDef& field);

// Converts v to what the field stores; throws kNumericOverflow or kConversion as the
// original engine did for values that do not fit.
Value coerceForField(const FieldDef& field, const Value& v);

}  // namespace cantivo::db
