/*
 * Writes a file so that its name shows either the old content or the complete new one. create()
 * exclusively creates a hidden temporary next to the target. commit() writes, flushes and fsyncs
 * that temporary before renaming it over the target. discard(), which the destructor also runs,
 * closes and deletes any temporary not yet renamed. create() must precede commit(), and commit()
 * closes the file whether or not it succeeds.
 */
#include "platform/emf/emf_file.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include <unistd.h>

namespace cantivo::platform::emf {

namespace {

void setError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

// Ten base-36 characters per name; a collision is still handled by the retry loop in create().
std::string randomSuffix() {
  // One engine per thread: writers may run on several threads at once.
  thread_local std::mt19937_64 engine{std::random_device{}()};
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s;
  for (int i = 0; i < 10; ++i) s += digits[engine() % 36];
  return s;
}

}  // namespace

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::create(const std::filesystem::path& target, std::string* error) {
  // A second create() drops any earlier temporary first.
  discard();
  if (target.empty() || !target.has_filename()) {
    setError(error, "no file name");
    return false;
  }
  std::error_code ec;
  // The error code is ignored, so a target that does not exist, or cannot be checked, passes both
  // tests below.
  const std::filesystem::file_status existing = std::filesystem::status(target, ec);
  if (std::filesystem::is_directory(existing)) {
    setError(error, target.string() + " is a folder");
    return false;
  }
  // A pipe or a device under the name is never replaced by a file.
  if (std::filesystem::exists(existing) && !std::filesystem::is_regular_file(existing)) {
    setError(error, target.string() + " is not a regular file");
    return false;
  }
  // The temporary sits in the target's own folder so the rename stays on one file system. For
  // "report.emf" with suffix s the name is ".report.emf.s.part".
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::string name = ".";
    name.append(target.filename().string()).append(".").append(randomSuffix()).append(".part");
    std::filesystem::path candidate = folder / name;
    // "x": fails instead of reusing a file that already exists.
    std::FILE* f = std::fopen(candidate.c_str(), "wbx");
    if (f) {
      file_ = f;
      target_ = target;
      temp_ = std::move(candidate);
      return true;
    }
    // Only a name clash is retried, up to 20 times; any other error, such as a missing or
    // read-only folder, ends the attempt at once.
    if (errno != EEXIST) {
      setError(error, target.string() + ": " + std::strerror(errno));
      return false;
    }
  }
  setError(error, target.string() + ": no free temporary name");
  return false;
}

bool AtomicFile::commit(std::span<const std::uint8_t> bytes, std::string* error) {
  if (!file_) {
    setError(error, "file not open");
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
  // On disk before the rename, so a crash leaves the old file or the whole new one.
  const bool flushed = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  // Saved before fclose, which may change errno; EIO stands in when no error number was set.
  const int savedErrno = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!written || !flushed || !closed) {
    setError(error, target_.string() + ": " + std::strerror(savedErrno ? savedErrno : EIO));
    discard();
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp_, target_, ec);
  if (ec) {
    setError(error, target_.string() + ": " + ec.message());
    discard();
    return false;
  }
  // Cleared so that the destructor's discard() does not delete the file now under the target name.
  temp_.clear();
  return true;
}

void AtomicFile::discard() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
    temp_.clear();
  }
}

}  // namespace cantivo::platform::emf
