#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>

namespace cantivo::test_support {

// A picture of one colour, encoded as format.
inline QByteArray pictureBytes(QRgb color, const char* format = "PNG", QSize size = {4, 3}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// A grey progressive JPEG of the given size (sides a multiple of 8) in 1 + acScans scans: the DC
// scan, then acScans AC scans that each hold one run of empty blocks over the whole picture. Few
// bytes a scan, yet a decoder passes over every block in each.
inline QByteArray progressiveJpegBytes(int width, int height, int acScans) {
  QByteArray out;
  const auto put16 = [&](int v) { out += char(v >> 8); out += char(v & 0xFF); };
  const auto marker = [&](int m) { out += char(0xFF); out += char(m); };
  marker(0xD8);
  marker(0xDB);  // quantisation table 0: all ones
  put16(67);
  out += char(0);
  out += QByteArray(64, 1);
  marker(0xC2);  // progressive frame, one 8-bit component
  put16(11);
  out += char(8);
  put16(height);
  put16(width);
  out += char(1);
  out += char(1);
  out += char(0x11);
  out += char(0);
  marker(0xC4);  // DC table 0: category 0 as the one-bit code "0"
  put16(3 + 16 + 1);
  out += char(0x00);
  out += char(1);
  out += QByteArray(15, 0);
  out += char(0x00);
  marker(0xC4);  // AC table 1: EOB0 to EOB14, four-bit codes 0 to 14
  put16(3 + 16 + 15);
  out += char(0x11);
  out += QByteArray(3, 0);
  out += char(15);
  out += QByteArray(12, 0);
  for (int n = 0; n < 15; ++n) out += char(n << 4);
  // Bits, most significant first; 0xFF bytes stuffed; the last byte padded with ones.
  std::uint32_t acc = 0;
  int bits = 0;
  QByteArray data;
  const auto putBits = [&](std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      acc = (acc << 1) | ((value >> i) & 1);
      if (++bits == 8) {
        data += char(acc);
        if ((acc & 0xFF) == 0xFF) data += char(0);
        acc = 0;
        bits = 0;
      }
    }
  };
  const auto flush = [&] {
    if (bits > 0) putBits(0xFF, 8 - bits);
    out += data;
    data.clear();
  };
  const auto scan = [&](int table, int ss, int se) {
    marker(0xDA);
    put16(8);
    out += char(1);
    out += char(1);
    out += char(table);
    out += char(ss);
    out += char(se);
    out += char(0);
  };
  const int blocks = (width / 8) * (height / 8);
  scan(0x00, 0, 0);
  for (int b = 0; b < blocks; ++b) putBits(0, 1);
  flush();
  for (int s = 0; s < acScans; ++s) {
    scan(0x01, 1, 63);
    for (int left = blocks; left > 0;) {
      const int run = left > 32767 ? 32767 : left;
      int n = 0;
      while ((2 << n) <= run) ++n;
      putBits(std::uint32_t(n), 4);
      putBits(std::uint32_t(run - (1 << n)), n);
      left -= run;
    }
    flush();
  }
  marker(0xD9);
  return out;
}

}  // namespace cantivo::test_support
