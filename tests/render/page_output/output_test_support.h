/*
 * Turns EMF bytes into SVG text through libemf2svg, so tests can check that another reader accepts
 * a written metafile.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <emf2svg.h>
#include <vector>

namespace cantivo::render::output::testing {

// The metafile as libemf2svg reads it; empty when it cannot.
inline QString emfToSvg(const QByteArray& emf) {
  // emf2svg takes a non-const char pointer, so the bytes are copied into a buffer it may use.
  std::vector<char> copy(emf.begin(), emf.end());
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("");
  options.svgDelimiter = true;
  char* out = nullptr;
  size_t length = 0;
  // Empty input, a failed conversion or a null result all give an empty QString; the library
  // allocates the output, which is released with std::free.
  if (copy.empty() || !emf2svg(copy.data(), copy.size(), &out, &length, &options) || !out) return {};
  const QString svg = QString::fromUtf8(out, qsizetype(length));
  std::free(out);
  return svg;
}

}  // namespace cantivo::render::output::testing
