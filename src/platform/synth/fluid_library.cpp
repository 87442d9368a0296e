/*
 * Loads the FluidSynth library with dlopen once per process and fills a table of function pointers
 * from the CANTIVO_FLUID_FUNCTIONS list. The outcome, success or the first failure, is kept in a
 * function-local static, so a failed load is never retried.
 */
#include "platform/synth/fluid_library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <utility>

namespace cantivo::synth {
namespace {

struct Loaded {
  FluidLibrary library;
  bool ok = false;
  std::string error;
};

Loaded open() {
  Loaded loaded;
  void* handle = dlopen(CANTIVO_FLUIDSYNTH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    // dlerror can return null, and the library's file name is reported instead.
    loaded.error = std::string("cannot load the synthesizer library: ") + (why ? why : CANTIVO_FLUIDSYNTH_LIBRARY);
    return loaded;
  }
  // The handle stays open for the process: its functions are kept in the table.
#define CANTIVO_FLUID_SYMBOL(name)                                                         \
  loaded.library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));         \
  if (!loaded.library.name) {                                                              \
    loaded.error = "the synthesizer library lacks " #name;                                 \
    return loaded;                                                                         \
  }
  // Expands to one dlsym per listed function. The first missing one returns with ok false, leaving
  // the later pointers null.
  CANTIVO_FLUID_FUNCTIONS(CANTIVO_FLUID_SYMBOL)
#undef CANTIVO_FLUID_SYMBOL
  loaded.ok = true;
  return loaded;
}

const Loaded& loaded() {
  // Initialised on first use and only once, even with calls from several threads.
  static const Loaded once = open();
  return once;
}

}  // namespace

const FluidLibrary* loadFluidLibrary(std::string* error) {
  const Loaded& l = loaded();
  if (!l.ok && error) *error = l.error;
  return l.ok ? &l.library : nullptr;
}

const FluidLibrary& fluid() {
  const Loaded& l = loaded();
  // Callers must have had loadFluidLibrary succeed before calling this.
  if (!l.ok) std::abort();  // no synthesizer object exists without the library
  return l.library;
}

}  // namespace cantivo::synth
