#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace cantivo::db {

// One field value: null, integer, double, UTF-8 text or boolean.
class Value {
 public:
  enum class Kind { kNull, kInteger, kDouble, kText, kBool };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(int v) : data_(static_cast<std::int64_t>(v)) {}
  Value(long v) : data_(static_cast<std::int64_t>(v)) {}
  Value(long long v) : data_(static_cast<std::int64_t>(v)) {}
  Value(double v) : data_(v) {}
  Value(float v) : data_(static_cast<double>(v)) {}
  Value(bool v) : data_(v) {}
  Value(std::string v) : data_(std::move(v)) {}
  Value(std::string_view v) : data_(std::string(v)) {}
  Value(const char* v) : data_(std::string(v)) {}

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool isNull() const { return kind() == Kind::kNull; }

  // Conversions as a reader of a field expects them. Numbers from null raise
  // kInvalidUseOfNull; text that is no number raises kTypeMismatch.
  std::int64_t toInt() const;     // doubles round half to even
  double toDouble() const;
  bool toBool() const;            // any non-zero number is true; "True"/"False" text
  std::string toText() const;     // null reads as ""; true/false as "True"/"False"

  bool operator==(const Value& other) const { return data_ == other.data_; }

  const auto& data() const { return data_; }

 private:
  std::variant<std::monostate, std::int64_t, double, std::string, bool> data_;
};

// Locale-independent number forms shared by the store and the option codecs.
std::string formatNumber(double v);          // shortest text that reads back the same double
std::string formatSingle(float v);           // shortest text that reads back the same float
bool parseNumber(std::string_view text, double& out);  // whole text, blanks around allowed

}  // namespace cantivo::db
