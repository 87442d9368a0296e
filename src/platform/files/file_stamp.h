#pragma once

#include <QString>

#include <cstdint>

namespace cantivo::platform {

// What tells one state of a file on disk from a later one: which file the name leads to, its
// size and the time of its last change. Equal stamps: nobody wrote the file in between.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp fileStamp(const QString& path);

}  // namespace cantivo::platform
