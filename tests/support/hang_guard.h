#pragma once

// How long a test waits for something that must happen: a guard against a hang only, far above
// what a loaded machine or a sanitizer build takes. Every wait returns as soon as its condition
// holds, so a passing test never spends it; speed is measured by the benchmarks.
inline constexpr int kHangGuardMs = 5 * 60 * 1000;
