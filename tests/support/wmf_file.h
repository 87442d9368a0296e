#pragma once

#include <QByteArray>

namespace cantivo::test_support {

// A Windows metafile that draws nothing, of width x height pixels at 96 dpi (placeable header).
inline QByteArray blankWmf(int width, int height) {
  QByteArray bytes;
  const auto put16 = [&](unsigned v) {
    bytes.append(char(v & 0xff));
    bytes.append(char((v >> 8) & 0xff));
  };
  const auto put32 = [&](unsigned v) {
    put16(v & 0xffff);
    put16(v >> 16);
  };
  put32(0x9AC6CDD7u);
  put16(0);
  for (int v : {0, 0, width, height}) put16(unsigned(v));
  put16(96);
  put32(0);
  put16(0);
  // Standard header, then the end record.
  put16(1);
  put16(9);
  put16(0x0300);
  put32(12);
  put16(0);
  put32(3);
  put16(0);
  put32(3);
  put16(0);
  return bytes;
}

}  // namespace cantivo::test_support
