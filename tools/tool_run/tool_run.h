#pragma once

#include <QString>

#include <cstdio>
#include <exception>

#include "platform/files/program_folder.h"
#include "platform/files/scratch_journal.h"
#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"

namespace cantivo::tools {

// Runs a tool's work once its arguments are read: the scratch files it writes listed in the
// program folder's journal (so a killed run's are removed by the next one), the notation fonts
// registered first, and anything the work throws reported as "<subject>: <reason>". Returns the
// exit code.
template <typename Work>
int runTool(const char* subject, Work&& work) {
  platform::ScratchJournal::start(platform::programFolder());
  const auto fonts = render::registerNotationFonts(render::notationFontDir());
  if (!fonts.ok()) {
    std::fprintf(stderr, "%s\n", qPrintable(fonts.error));
    return 1;
  }
  int code = 1;
  try {
    code = work();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", subject, error.what());
  }
  render::draw::TextFont::releaseCachedFonts();
  return code;
}

}  // namespace cantivo::tools
