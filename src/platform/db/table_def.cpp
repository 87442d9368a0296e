/*
 * Looks up field definitions by exact name and fits values to a field's kind before storage.
 * Integer kinds go through a range-checked rounding conversion, and floating kinds through a
 * finiteness check. Booleans and text use Value's own converters. A kTypeMismatch from Value is
 * rethrown as kConversion with the field name attached, and out-of-range values raise
 * kNumericOverflow.
 */
#include "platform/db/table_def.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/db/db_error.h"

namespace cantivo::db {
namespace {

// Rounds v through Value::toInt and then checks the inclusive range [lo, hi]. For a Byte field
// 255.5 rounds to 256 and raises kNumericOverflow, while 254.5 rounds to 254 and passes. Null and
// overflowing doubles keep their own error codes, because only kTypeMismatch is rewrapped.
std::int64_t integerInRange(const FieldDef& field, const Value& v, std::int64_t lo,
                            std::int64_t hi) {
  std::int64_t n = 0;
  try {
    n = v.toInt();
  } catch (const DbError& e) {
    if (e.code() == ErrorCode::kTypeMismatch) {
      throw DbError(ErrorCode::kConversion,
                    "field " + std::string(field.name) + ": " + e.what());
    }
    throw;
  }
  if (n < lo || n > hi) {
    throw DbError(ErrorCode::kNumericOverflow,
                  "field " + std::string(field.name) + ": " + std::to_string(n) + " out of range");
  }
  return n;
}

// Every DbError becomes kConversion. Null is screened out before this is called, so here the error
// means text that is not a number.
double number(const FieldDef& field, const Value& v) {
  try {
    return v.toDouble();
  } catch (const DbError& e) {
    throw DbError(ErrorCode::kConversion, "field " + std::string(field.name) + ": " + e.what());
  }
}

}  // namespace

// Linear scan with case-sensitive comparison, so "Name" does not find "name".
const FieldDef* TableDef::find(std::string_view field) const {
  for (const FieldDef& f : fields) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

const FieldDef* TableDef::autoNumber() const {
  for (const FieldDef& f : fields) {
    if (f.type == FieldType::kAutoNumber) return &f;
  }
  return nullptr;
}

// A boolean without a default reads false, never null. An integer default is truncated by the
// cast, so 2.7 for a Long gives 2.
Value defaultValue(const FieldDef& field) {
  switch (field.type) {
    case FieldType::kBoolean: return Value(field.hasDefault && field.defaultNumber != 0);
    case FieldType::kText:
    case FieldType::kMemo:
    case FieldType::kAutoNumber: return Value();
    case FieldType::kSingle:
    case FieldType::kDouble: return field.hasDefault ? Value(field.defaultNumber) : Value();
    default:
      return field.hasDefault ? Value(static_cast<std::int64_t>(field.defaultNumber)) : Value();
  }
}

Value coerceForField(const FieldDef& field, const Value& v) {
  if (v.isNull()) {
    // A yes/no field holds no null: it reads as false.
    return field.type == FieldType::kBoolean ? Value(false) : Value();
  }
  switch (field.type) {
    case FieldType::kAutoNumber:
    case FieldType::kLong:
      return Value(integerInRange(field, v, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()));
    case FieldType::kByte: return Value(integerInRange(field, v, 0, 255));
    case FieldType::kInteger:
      return Value(integerInRange(field, v, std::numeric_limits<std::int16_t>::min(),
                                  std::numeric_limits<std::int16_t>::max()));
    // Keeps only float32 precision, so 0.1 becomes 0.100000001490116. Values beyond the largest
    // float raise kNumericOverflow instead of becoming infinity.
    case FieldType::kSingle: {
      const double d = number(field, v);
      if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        throw DbError(ErrorCode::kNumericOverflow,
                      "field " + std::string(field.name) + ": out of single range");
      }
      return Value(static_cast<double>(static_cast<float>(d)));
    }
    case FieldType::kDouble: {
      const double d = number(field, v);
      if (!std::isfinite(d)) {
        throw DbError(ErrorCode::kNumericOverflow, "field " + std::string(field.name));
      }
      return Value(d);
    }
    case FieldType::kBoolean:
      try {
        return Value(v.toBool());
      } catch (const DbError& e) {
        throw DbError(ErrorCode::kConversion, "field " + std::string(field.name) + ": " + e.what());
      }
    case FieldType::kText:
    case FieldType::kMemo:
      // Stores the toText form, so true becomes "True" and 0.5 becomes "0.5".
      return Value(v.toText());
  }
  return v;
}

}  // namespace cantivo::db
