#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace cantivo::platform::emf {

// A file that appears under its name only when it is complete: the bytes go to a fresh
// temporary file in the same folder, which commit() renames over the target. A file that
// is never committed is removed, so a failed write leaves the target as it was.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file. False with a reason when the folder cannot take it or the
  // target is something other than a regular file (a folder, a pipe, a device).
  bool create(const std::filesystem::path& target, std::string* error = nullptr);
  // Writes the bytes, closes the temporary file and renames it to the target.
  bool commit(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  // Removes the temporary file; the target is not touched.
  void discard();

  bool isOpen() const { return file_ != nullptr; }
  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temporaryPath() const { return temp_; }

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path target_;
  std::filesystem::path temp_;
};

}  // namespace cantivo::platform::emf
