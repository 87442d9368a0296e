#pragma once

#include <QString>

#include <cstdio>
#include <exception>

#include "render/draw/text_font.h"
#include "render/fonts/notation_fonts.h"

namespace cantivo::tools {

// Runs a tool's work once its arguments are read: the notation fonts registered first, and
// anything the work throws reported as "<subject>: <reason>". Returns the exit code.
template <typename Work>
int runTool(const char* subject, Work&& work) {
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
