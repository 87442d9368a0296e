#pragma once

#include <fstream>
#include <string>

namespace cantivo::test_support {

// Resident memory of this process now (VmRSS) or at its peak since the last reset (VmHWM), in kB;
// -1 when /proc/self/status does not say.
inline long statusKb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

// Starts the peak (VmHWM) again from the resident memory of now; false when the system refuses.
inline bool resetPeakMemory() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  return static_cast<bool>(out);
}

// A memory limit of kb for a test; the address sanitizer's shadow memory and quarantine add several
// times what the code itself takes.
constexpr long memoryLimitKb(long kb) {
#if defined(__SANITIZE_ADDRESS__)
  return 4 * kb;
#else
  return kb;
#endif
}

}  // namespace cantivo::test_support
