// Draws Cantivo's sample skin into a program-folder seed: the 19 pictures of
// "skins/default/pic/" (push-button faces "button.bmp", skin colours "frame.bmp", 17 GIF panel
// pictures), packed into "Default.skn", and a desktop picture packed into "desktop.dsk".
// Usage: cantivo_make_skin <seed folder> <work folder>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>

#include "platform/files/program_folder.h"
#include "platform/gif/gif_writer.h"
#include "skin/bitmaps/surface_blit.h"
#include "skin/packages/skin_packages.h"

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

// A gradient from top to bottom (vertical) or left to right, in few enough steps for one GIF
// palette, with an optional one-pixel edge.
QImage gradient(int w, int h, QRgb from, QRgb to, bool vertical, QRgb edge = 0) {
  QImage image(w, h, QImage::Format_RGB32);
  const int n = vertical ? h : w;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int i = vertical ? y : x;
      image.setPixel(x, y, mix(from, to, n > 1 ? double(i) / (n - 1) : 0.0));
    }
  }
  if (edge) {
    QPainter p(&image);
    p.setPen(QColor::fromRgb(edge));
    p.drawRect(0, 0, w - 1, h - 1);
  }
  return image;
}

QImage desktopPicture() {
  QImage image = gradient(800, 600, qRgb(0x5A, 0x6E, 0x86), qRgb(0x2E, 0x3A, 0x4A), true);
  QPainter p(&image);
  // Five faint staff lines across the right part.
  p.setPen(QColor(0x7C, 0x8E, 0xA6));
  for (int i = 0; i < 5; ++i) p.drawLine(300, 380 + 14 * i, 780, 380 + 14 * i);
  return image;
}

bool gif(const QImage& image, const QString& path) {
  QString error;
  if (cantivo::platform::gif::writeGif(image, path, &error)) return true;
  std::fprintf(stderr, "make_skin: cannot write %s: %s\n", qPrintable(path), qPrintable(error));
  return false;
}

bool save(const QImage& image, const QString& path) {
  if (image.save(path, "BMP")) return true;
  std::fprintf(stderr, "make_skin: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: cantivo_make_skin <seed folder> <work folder>\n");
    return 2;
  }
  const QString seed = QString::fromLocal8Bit(argv[1]);
  const QString work = QString::fromLocal8Bit(argv[2]);
  // The savers work on a program folder: the work folder stands in for it.
  qputenv("CANTIVO_HOME", QFile::encodeName(work));
  const QString folder = cantivo::platform::programPath(QLatin1String(cantivo::skin::kSkinFolderName));
  QDir().mkpath(folder);
  QDir().mkpath(work + "/doc");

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
  bool ok = save(button, folder + "/button.bmp") && save(frame, folder + "/frame.bmp");

  const QRgb panelTop = qRgb(0xF4, 0xF8, 0xFC), panelBottom = qRgb(0xD8, 0xE4, 0xF0);
  const QRgb edge = qRgb(0x9C, 0xB2, 0xCC);
  ok = ok && gif(gradient(64, 28, qRgb(0xFA, 0xFC, 0xFF), qRgb(0xD2, 0xDE, 0xEC), true), folder + "/toolbarbg.gif");
  for (const char* name : {"toolbox.gif", "leftbox.gif", "bottombox.gif", "mousebox.gif",
                           "resourcesbox.gif", "propertiesbox.gif", "beatbox.gif", "pitchbox.gif",
                           "tinyoprbox.gif", "mousetoolbox.gif", "opringbox.gif"}) {
    ok = ok && gif(gradient(120, 160, panelTop, panelBottom, true, edge), folder + "/" + name);
  }
  ok = ok && gif(gradient(24, 64, qRgb(0xE6, 0xEE, 0xF6), qRgb(0xFF, 0xFF, 0xFF), false), folder + "/rulerh.gif");
  ok = ok && gif(gradient(64, 24, qRgb(0xE6, 0xEE, 0xF6), qRgb(0xFF, 0xFF, 0xFF), true), folder + "/rulerv.gif");
  ok = ok && gif(gradient(165, 24, qRgb(0xFF, 0xFF, 0xFF), qRgb(0xC4, 0xDA, 0xF2), true, qRgb(0x70, 0x8C, 0xB0)), folder + "/tab.gif");
  ok = ok && gif(gradient(8, 24, qRgb(0xEA, 0xF0, 0xF7), qRgb(0xD0, 0xDC, 0xEA), true), folder + "/tabbg.gif");
  ok = ok && gif(gradient(320, 240, qRgb(0xFB, 0xFC, 0xFE), qRgb(0xE9, 0xEF, 0xF6), true), folder + "/formbg.gif");
  ok = ok && gif(desktopPicture(), cantivo::platform::programPath(QLatin1String(cantivo::skin::kDesktopPicture)));
  if (!ok) return 1;

  // The seed: the pictures themselves and the two packages written by the savers.
  QDir().mkpath(seed + "/skins/default/pic");
  for (const char* name : cantivo::skin::kSkinImageNames) {
    QFile::remove(seed + "/skins/default/pic/" + name);
    ok = ok && QFile::copy(folder + name, seed + "/skins/default/pic/" + name);
  }
  ok = ok && cantivo::skin::SaveSkinPackage(seed + "/Default.skn").ok;
  ok = ok && cantivo::skin::SaveDesktopPackage(seed + "/desktop.dsk").written == 1;
  if (!ok) std::fprintf(stderr, "make_skin: cannot write the seed\n");
  return ok ? 0 : 1;
}
