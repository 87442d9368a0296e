#pragma once

#include <stdexcept>
#include <string>

namespace cantivo::db {

// Error numbers follow the engine the documents were first written with, so callers can
// branch on the same codes (3021 "no current record" is used as control flow).
enum class ErrorCode : int {
  kInvalidUseOfNull = 94,
  kTypeMismatch = 13,
  kEngine = 3000,            // any other failure reported by the storage engine
  kNotInEditMode = 3020,     // Update or CancelUpdate without AddNew or Edit
  kNoCurrentRecord = 3021,
  kFileNotFound = 3024,
  kFileInUse = 3045,         // a second connection to a file that is already open
  kCannotOpen = 3051,
  kFieldNotUpdatable = 3164,
  kRecordDeleted = 3167,
  kDatabaseExists = 3204,
  kUnknownField = 3265,
  kUnrecognizedFormat = 3343,
  kNumericOverflow = 3349,
  kObjectClosed = 3420,
  kConversion = 3421,
};

class DbError : public std::runtime_error {
 public:
  DbError(ErrorCode code, const std::string& message)
      : std::runtime_error(message), code_(code) {}

  ErrorCode code() const { return code_; }
  int number() const { return static_cast<int>(code_); }

 private:
  ErrorCode code_;
};

}  // namespace cantivo::db
