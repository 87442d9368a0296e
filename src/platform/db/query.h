#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

namespace cantivo::db {

enum class Op { kEq, kNe, kLt, kLe, kGt, kGe, kLike, kIsNull, kNotNull };

// One test of a field against a bound value. kLike takes a pattern with the wildcards
// "*" (any run) and "?" (one character); "[*]" and "[?]" stand for the characters.
struct Condition {
  std::string field;
  Op op = Op::kEq;
  Value value;
};

struct OrderTerm {
  std::string field;
  bool descending = false;
};

// A selection over one table: the AND of its conditions, its order (the key always
// follows as the last term) and an optional row limit. Field names are checked against
// the table's fixed field list when the recordset opens it.
class Query {
 public:
  Query& where(std::string field, Op op, Value value = {}) {
    conditions.push_back({std::move(field), op, std::move(value)});
    return *this;
  }
  Query& orderBy(std::string field, bool descending = false) {
    order.push_back({std::move(field), descending});
    return *this;
  }
  Query& top(int n) {
    limit = n;
    return *this;
  }

  std::vector<Condition> conditions;
  std::vector<OrderTerm> order;
  std::optional<int> limit;
};

// The pattern of a LIKE condition in the engine's form, with "\" as the escape character.
std::string likePattern(std::string_view jetPattern);

}  // namespace cantivo::db
