/*
 * Draws the built-in glyph strips pixel by pixel and loads the skin's colours and button faces
 * from the skin folder. Each built-in strip starts filled with kKeyColor, so any pixel that is
 * never drawn keeps the key that TransparentBlt skips. Colours stay 0x00BBGGRR values: mix blends
 * them one channel at a time, and put converts them on each write. InitSkinBitmaps reads frame.bmp
 * and button.bmp through readSkinPicture, which refuses pictures that are oversized or over the
 * decode budget. When a file gives nothing usable, it falls back to zero colours or
 * BuildPlainButtonFaces.
 */
#include "skin/bitmaps/skin_bitmaps.h"

#include "platform/pictures/decode_budget.h"
#include "platform/pictures/picture_format.h"

#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace cantivo::skin {
namespace {

// Linear blend of two 0x00BBGGRR colours; t from 0 (a) to 1 (b).
WinColor mix(WinColor a, WinColor b, double t) {
  auto channel = [&](int shift) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    // Each channel is rounded on its own and shifted back into place; at t = 0.5, channels 0x00
    // and 0xFF give lround(127.5) = 128.
    return static_cast<WinColor>(std::lround(ca + (cb - ca) * t)) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

void put(QImage& image, int x, int y, WinColor c) { image.setPixel(x, y, toQRgb(c)); }

QImage keyed(int w, int h) {
  QImage image = CreateMemDC(w, h);
  image.fill(toQRgb(kKeyColor));
  return image;
}

// Gives the position of step i among n steps, from 0 to 1: along(9, 10) is 1.0. A single step
// gives 0 instead of dividing by zero.
double along(int i, int n) { return n <= 1 ? 0.0 : double(i) / double(n - 1); }

}  // namespace

QImage BuildComboGlyphStrip() {
  // Columns 0-4 shade downward between two border columns, columns 5-7 repeat those colours with
  // the shading reversed, and columns 8-14 hold the triangles.
  QImage strip = keyed(15, 18);
  constexpr WinColor kBorder = 0xD1A04E;
  for (int y = 0; y < 18; ++y) {
    const double down = along(y, 18);
    const WinColor side = mix(0xFFF9E8, 0xF3E1C0, down);
    const WinColor centre = mix(0xFDEEC1, 0xE3B865, down);
    const WinColor sideUp = mix(0xFFF9E8, 0xF3E1C0, 1.0 - down);
    const WinColor centreUp = mix(0xFDEEC1, 0xE3B865, 1.0 - down);
    put(strip, 0, y, kBorder);
    put(strip, 1, y, side);
    put(strip, 2, y, centre);
    put(strip, 3, y, side);
    put(strip, 4, y, kBorder);
    put(strip, 5, y, sideUp);
    put(strip, 6, y, centreUp);
    put(strip, 7, y, sideUp);
  }
  // Downward triangles 7, 5, 3, 1 pixels wide: enabled in rows 0-3, disabled in rows 4-7.
  for (int r = 0; r < 4; ++r) {
    // Row r spans columns r to 6 - r, which gives widths 7, 5, 3 and 1.
    for (int x = r; x < 7 - r; ++x) {
      put(strip, 8 + x, r, 0x5F5519);
      put(strip, 8 + x, 4 + r, 0xACA584);
    }
  }
  return strip;
}

QImage BuildCheckGlyphStrip() {
  QImage strip = keyed(18, 24);
  // The tick: a short stroke down from the left edge at row 3 to its lowest pixel at column 3,
  // row 7, and a long stroke up to the right corner.
  static constexpr int kTick[][2] = {{0, 3}, {0, 4}, {1, 4}, {1, 5}, {2, 5}, {2, 6}, {3, 6},
                                     {3, 7}, {4, 5}, {4, 6}, {5, 4}, {5, 5}, {6, 3}, {6, 4},
                                     {7, 1}, {7, 2}, {8, 0}, {8, 1}};
  for (const auto& p : kTick) {
    // The shade follows the row over 8 steps. The copy in columns 0-8 uses the first pair of
    // colours, and the copy starting at column 9 uses the second pair.
    const double t = along(p[1], 8);
    put(strip, p[0], p[1], mix(0x1DB754, 0x029135, t));
    put(strip, 9 + p[0], p[1], mix(0x8CDAA8, 0x7EC798, t));
  }
  // A filled 7 x 7 square covers rows 9-15, again as two copies in the same two colour schemes.
  for (int y = 0; y < 7; ++y) {
    const double t = along(y, 7);
    for (int x = 0; x < 7; ++x) {
      put(strip, 1 + x, 9 + y, mix(0x1BB451, 0x069639, t));
      put(strip, 10 + x, 9 + y, mix(0x8CDAA8, 0x7EC798, t));
    }
  }
  // The option dot: a full 3 x 3 centre, softened edge pixels, key-coloured corners.
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      const bool corner = (x == 0 || x == 4) && (y == 0 || y == 4);
      if (corner) continue;
      const bool edge = x == 0 || x == 4 || y == 0 || y == 4;
      const double t = along(y, 5);
      const WinColor on = mix(0x1DB754, 0x029135, t);
      const WinColor off = mix(0x8CDAA8, 0x7EC798, t);
      // Edge pixels are blended 45% toward 0xFFFFFF. The dot occupies columns 2-6 and 11-15 of
      // rows 18-22.
      put(strip, 2 + x, 18 + y, edge ? mix(on, 0xFFFFFF, 0.45) : on);
      put(strip, 11 + x, 18 + y, edge ? mix(off, 0xFFFFFF, 0.45) : off);
    }
  }
  return strip;
}

QImage BuildOptionGlyphStrip() {
  // Four 13 x 13 circles are stacked vertically, one per entry of kLooks, each starting at row 13
  // * s.
  QImage strip = keyed(13, 52);
  struct Look {
    WinColor ring, insideFrom, insideTo;
  };
  static constexpr Look kLooks[4] = {{0xD2A683, 0xFFFFFF, 0xFFFFFF},
                                     {0xD2A683, 0xF8EAC3, 0xFDF5E0},
                                     {0xC18964, 0xF5E1AD, 0xFDF1D5},
                                     {0xE8D2C1, 0xFFFFFF, 0xFFFFFF}};
  for (int s = 0; s < 4; ++s) {
    for (int y = 0; y < 13; ++y) {
      for (int x = 0; x < 13; ++x) {
        // This is the distance from the centre pixel (6, 6). Pixels beyond 6.5 keep the key colour
        // and pixels beyond 5.4 form the ring. The rest shade diagonally from insideFrom toward
        // insideTo, with (x + y) / 24 reaching 1 at (12, 12).
        const double d = std::hypot(x - 6.0, y - 6.0);
        if (d > 6.5) continue;
        const WinColor c = d > 5.4 ? kLooks[s].ring
                                   : mix(kLooks[s].insideFrom, kLooks[s].insideTo, (x + y) / 24.0);
        put(strip, x, 13 * s + y, c);
      }
    }
  }
  return strip;
}

QImage BuildHeaderFaceStrip() {
  // Rows 0-18 hold three faces of three columns each, and row 19 is one line in a single colour.
  QImage strip = keyed(9, 20);
  for (int y = 0; y < 19; ++y) {
    // Columns 0 and 1 reach their end colour at row 9 and keep it below that, because along(y, 10)
    // exceeds 1 from row 10 and is clamped.
    const double upper = std::min(1.0, along(y, 10));
    const WinColor normal = mix(0xFEF5EA, 0xF6E5D3, upper);
    put(strip, 0, y, normal);
    put(strip, 1, y, normal);
    put(strip, 2, y, mix(0xF6E5D3, 0xD9B07A, along(y, 19)));
    const double t = along(y, 19);
    put(strip, 3, y, 0xFAC25E);
    put(strip, 4, y, mix(0xFEEED3, 0xFDE1AF, t));
    put(strip, 5, y, 0xE0A040);
    put(strip, 6, y, 0xFAC25E);
    put(strip, 7, y, mix(0xFFDC9F, 0xFFF2C8, t));
    put(strip, 8, y, 0xE0A040);
  }
  for (int x = 0; x < 9; ++x) put(strip, x, 19, 0xF2DAC0);
  return strip;
}

QImage BuildPlainButtonFaces() {
  // One face fills each kButtonFaceHeight rows, and each face is filled and framed with the
  // matching entries of kFaces and kEdges.
  QImage strip = CreateMemDC(kButtonFaceWidth, 4 * kButtonFaceHeight);
  static constexpr WinColor kFaces[4] = {0xF0F0F0, 0xFBF1E5, 0xE5D5C4, 0xF4F4F4};
  static constexpr WinColor kEdges[4] = {0xA0A0A0, 0xD7A33C, 0xA87828, 0xC8C8C8};
  for (int s = 0; s < 4; ++s) {
    FillRectWH(strip, 0, s * kButtonFaceHeight, kButtonFaceWidth, kButtonFaceHeight, kFaces[s]);
    FrameRectWH(strip, 0, s * kButtonFaceHeight, kButtonFaceWidth, kButtonFaceHeight, kEdges[s]);
  }
  return strip;
}

namespace {

// Reads a picture by content, never larger than a skin picture can sensibly be.
QImage readSkinPicture(const QString& path) {
  // Only regular files are read, so a missing path or a folder gives a null image.
  if (!QFileInfo(path).isFile()) return {};
  QImageReader reader(path);
  platform::pictures::readByContent(reader);
  const QSize size = reader.size();
  // The size is checked before any pixels are decoded; a picture whose size cannot be known goes
  // on to the decode-budget check.
  if (size.isValid() && (size.width() > 4096 || size.height() > 4096)) return {};
  if (!platform::pictures::withinDecodeBudget(reader)) return {};
  // The picture is converted to RGB32 so pixel reads and blits all work on one format.
  return reader.read().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

SkinBitmaps InitSkinBitmaps(const QString& skinFolder) {
  SkinBitmaps b;
  QString folder = skinFolder;
  // A slash is appended so the file names join onto the folder; an empty folder leaves them
  // relative to the working directory.
  if (!folder.isEmpty() && !folder.endsWith('/')) folder += '/';
  const QImage frame = readSkinPicture(folder + QStringLiteral("frame.bmp"));
  if (!frame.isNull()) {
    // Pixels the picture lacks stay black.
    auto pixel = [&](int y) { return y < frame.height() ? fromQRgb(frame.pixel(0, y)) : 0u; };
    // Rows 0, 1 and 2 of the first column give the three colours. A picture only one pixel tall
    // sets the border colour and leaves the other two at 0.
    b.SkinBorderColor = pixel(0);
    b.SkinDisabledBorderColor = pixel(1);
    b.SkinProgressColor = pixel(2);
  }
  const QImage button = readSkinPicture(folder + QStringLiteral("button.bmp"));
  // A picture at least 7 x 84 is cut to its top-left 7 x 84. Anything smaller, including a null
  // image of width 0, falls back to the drawn faces.
  if (button.width() >= kButtonFaceWidth && button.height() >= 4 * kButtonFaceHeight) {
    b.ButtonFaceStrip = button.copy(0, 0, kButtonFaceWidth, 4 * kButtonFaceHeight);
  } else {
    b.ButtonFaceStrip = BuildPlainButtonFaces();
  }
  b.ComboGlyphStrip = BuildComboGlyphStrip();
  b.CheckGlyphStrip = BuildCheckGlyphStrip();
  b.OptionGlyphStrip = BuildOptionGlyphStrip();
  b.HeaderFaceStrip = BuildHeaderFaceStrip();
  return b;
}

}  // namespace cantivo::skin
