// Draws Cantivo's sample skin: the push-button faces "button.bmp" and the skin colours
// "frame.bmp", written into the folder given as the first argument.
#include <QDir>
#include <QImage>

#include <cstdio>

#include "skin/bitmaps/surface_blit.h"

using cantivo::skin::toQRgb;
using cantivo::skin::WinColor;

namespace {

QRgb mix(QRgb a, QRgb b, double t) {
  auto c = [&](int x, int y) { return int(x + (y - x) * t + 0.5); };
  return qRgb(c(qRed(a), qRed(b)), c(qGreen(a), qGreen(b)), c(qBlue(a), qBlue(b)));
}

struct Face {
  QRgb edge, top, bottom;
};

// One 7 x 21 face: a one-pixel edge with softened corners over a vertical gradient.
void drawFace(QImage& strip, int row, const Face& face) {
  for (int y = 0; y < 21; ++y) {
    const double t = y / 20.0;
    const QRgb fill = mix(face.top, face.bottom, t * t);
    for (int x = 0; x < 7; ++x) {
      const bool edge = x == 0 || x == 6 || y == 0 || y == 20;
      const bool corner = (x == 0 || x == 6) && (y == 0 || y == 20);
      QRgb c = edge ? face.edge : fill;
      if (corner) c = mix(face.edge, qRgb(255, 255, 255), 0.55);
      if (!edge && (y == 1)) c = mix(fill, qRgb(255, 255, 255), 0.6);
      strip.setPixel(x, row * 21 + y, c);
    }
  }
}

bool save(const QImage& image, const QString& path) {
  if (image.save(path, "BMP")) return true;
  std::fprintf(stderr, "make_skin: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: cantivo_make_skin <skin picture folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);

  QImage button(7, 84, QImage::Format_RGB32);
  drawFace(button, 0, {qRgb(0x70, 0x8C, 0xB0), qRgb(0xFC, 0xFD, 0xFF), qRgb(0xDC, 0xE6, 0xF2)});
  drawFace(button, 1, {qRgb(0x3C, 0x7F, 0xD1), qRgb(0xF4, 0xFA, 0xFF), qRgb(0xBE, 0xDC, 0xF8)});
  drawFace(button, 2, {qRgb(0x2C, 0x62, 0xA8), qRgb(0xA8, 0xCC, 0xEE), qRgb(0xDA, 0xEA, 0xFA)});
  drawFace(button, 3, {qRgb(0xB4, 0xBC, 0xC6), qRgb(0xF6, 0xF6, 0xF6), qRgb(0xEC, 0xEC, 0xEC)});

  // Column 0, rows 0-2: frame colour, disabled frame colour, progress fill (0x00BBGGRR).
  QImage frame(4, 3, QImage::Format_RGB32);
  constexpr WinColor kColors[3] = {0xB08C70, 0xC6BCB4, 0xD1A04E};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) frame.setPixel(x, y, toQRgb(kColors[y]));
  }
  const bool ok = save(button, folder + "/button.bmp") && save(frame, folder + "/frame.bmp");
  return ok ? 0 : 1;
}
