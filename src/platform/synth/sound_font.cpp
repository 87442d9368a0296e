/*
 * Finds a sound font file to play with: a configured path first, then fixed General MIDI file
 * names in the folder, then any .sf2 file there. Each candidate must be a regular file that fopen
 * can open for reading.
 */
#include "platform/synth/sound_font.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace cantivo::synth {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGeneralMidiFonts[] = {"default-GM.sf2", "FluidR3_GM.sf2", "TimGM6mb.sf2"};

// A file (or a link to one) that can be opened for reading.
bool readableFile(const fs::path& path) {
  std::error_code error;
  // is_regular_file follows links; with the error_code form, a missing or unreadable path gives
  // false instead of throwing.
  if (!fs::is_regular_file(path, error)) return false;
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (!probe) return false;
  std::fclose(probe);
  return true;
}

bool hasSoundFontSuffix(const fs::path& path) {
  std::string suffix = path.extension().string();
  // Lower-cased first, so "Piano.SF2" counts as well.
  std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return suffix == ".sf2";
}

std::string anySoundFontIn(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code error;
  // A folder that cannot be listed, or fails part-way through, yields what was found so far.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (hasSoundFontSuffix(it->path()) && readableFile(it->path())) found.push_back(it->path());
  }
  if (found.empty()) return {};
  // The smallest path by name, so the pick does not depend on the order of the directory listing.
  return std::min_element(found.begin(), found.end())->string();
}

}  // namespace

std::string soundFontFolder() {
  // An empty variable counts as unset.
  if (const char* folder = std::getenv("CANTIVO_SOUNDFONTS"); folder && *folder) return folder;
  return "/usr/share/sounds/sf2";
}

std::string findSoundFont(const std::string& configured, const std::string& folder) {
  if (!configured.empty() && readableFile(configured)) return configured;
  if (folder.empty()) return {};
  for (const char* name : kGeneralMidiFonts) {
    const fs::path candidate = fs::path(folder) / name;
    if (readableFile(candidate)) return candidate.string();
  }
  return anySoundFontIn(folder);
}

}  // namespace cantivo::synth
