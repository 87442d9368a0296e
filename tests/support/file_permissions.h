#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace cantivo::test {

// While it lives, the calling thread obeys file modes as an ordinary user does: a process run as
// root (as in a container) drops the capabilities that let it write any file, and takes them back
// at the end. A process without them is left as it is.
class FilePermissionsHonoured {
 public:
  FilePermissionsHonoured() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    changed_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~FilePermissionsHonoured() {
    if (changed_) ::syscall(SYS_capset, &header_, saved_);
  }
  FilePermissionsHonoured(const FilePermissionsHonoured&) = delete;
  FilePermissionsHonoured& operator=(const FilePermissionsHonoured&) = delete;

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool changed_ = false;
};

}  // namespace cantivo::test
