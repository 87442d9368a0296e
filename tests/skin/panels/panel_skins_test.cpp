/*
 * Tests painting pictures onto panels and the PanelSkins object that keeps each panel's background
 * image. PaintPanelPicture places a picture in a rectangle given as text positions, in Repeat, Pad
 * or Stretch mode. PanelSkins reads pictures from the skin folder, paints the tab strip and its
 * current-tab mark, and lets later pictures layer over earlier ones. It also uses pictures already
 * decoded by a package check until their files change, and an installed package reloads the
 * engine's strips.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/files/program_folder.h"
#include "skin/packages/skin_packages.h"
#include "skin/panels/panel_painting.h"
#include "skin/panels/panel_skins.h"
#include "skin/base64/base64.h"
#include "skin/engine/skinner.h"
#include "support/picture_bytes.h"

#include <QPushButton>

namespace cantivo::skin {
namespace {

// A picture whose every pixel names its position.
QImage positions(int w, int h) {
  // Red holds x mod 256 and green holds y mod 256, while blue carries the higher parts, so every
  // pixel of a picture up to 4096 on a side is distinct.
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
  return image;
}

QImage paint(QSize panel, const QImage& picture, const QString& mode, const QString& x = "0",
             const QString& w = "W") {
  // The target starts as qRgb(1, 2, 3), so any pixel the painter leaves alone can be recognised.
  QImage target(panel, QImage::Format_RGB32);
  target.fill(qRgb(1, 2, 3));
  QPainter p(&target);
  // Positions are passed as text; "W" and "H" stand for the panel's width and height.
  PaintPanelPicture(p, panel, x, "0", w, "H", picture, mode);
  return target;
}

TEST(PanelPicture, RepeatTilesFromTheTopLeft) {
  const QImage tile = positions(100, 20);
  // A 100 × 20 tile on a 1000 × 40 panel repeats 10 times across and twice down, from the top
  // left.
  const QImage panel = paint({1000, 40}, tile, "Repeat");
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 10; ++column) {
      EXPECT_EQ(panel.pixel(100 * column, 20 * row), tile.pixel(0, 0)) << column << "," << row;
      EXPECT_EQ(panel.pixel(100 * column + 99, 20 * row + 19), tile.pixel(99, 19));
    }
  }
}

TEST(PanelPicture, PadAnchorsTheDesktopPictureAtTheRight) {
  const QImage picture = positions(800, 600);
  // Pad places the picture at the right edge unscaled and fills the space to its left by repeating
  // the picture's column 0.
  const QImage wide = paint({1600, 600}, picture, "Pad");
  EXPECT_EQ(wide.pixel(800, 0), picture.pixel(0, 0));
  EXPECT_EQ(wide.pixel(1599, 599), picture.pixel(799, 599));
  EXPECT_EQ(wide.pixel(1234, 321), picture.pixel(434, 321)) << "unscaled";
  EXPECT_EQ(wide.pixel(0, 300), picture.pixel(0, 300)) << "the left half repeats column 0";
  EXPECT_EQ(wide.pixel(799, 123), picture.pixel(0, 123));

  // On a narrower panel, the picture's left part is cut off: panel x 0 shows picture x 400.
  const QImage narrow = paint({400, 600}, picture, "Pad");
  EXPECT_EQ(narrow.pixel(0, 0), picture.pixel(400, 0));
  EXPECT_EQ(narrow.pixel(399, 599), picture.pixel(799, 599));
}

TEST(PanelPicture, StretchPositionsAndWhatDrawsNothing) {
  const QImage tab = positions(10, 10);
  // Stretch at x 70 with width 165 covers columns 70 to 234 and leaves the sentinel on both sides.
  const QImage marked = paint({400, 30}, tab, "Stretch", "70", "165");
  EXPECT_EQ(marked.pixel(69, 5), qRgb(1, 2, 3));
  EXPECT_EQ(marked.pixel(70, 0), tab.pixel(0, 0));
  EXPECT_EQ(marked.pixel(234, 29), tab.pixel(9, 9));
  EXPECT_EQ(marked.pixel(235, 5), qRgb(1, 2, 3));
  // PanelPosition reads leading digits and accepts a sign. "W" gives the fallback, and text with
  // no number gives 0.
  EXPECT_EQ(PanelPosition("12abc", 99), 12);
  EXPECT_EQ(PanelPosition("W", 99), 99);
  EXPECT_EQ(PanelPosition("-30", 99), -30);
  EXPECT_EQ(PanelPosition("x", 99), 0);

  // "Tile" is not a known mode, so nothing is drawn.
  const QImage untouched = paint({40, 40}, tab, "Tile");
  EXPECT_EQ(untouched.pixel(0, 0), qRgb(1, 2, 3)) << "an unknown mode draws nothing";
  EXPECT_EQ(paint({40, 40}, QImage(), "Repeat").pixel(0, 0), qRgb(1, 2, 3));
  QImage empty(0, 0, QImage::Format_RGB32);
  QPainter p(&empty);
  // A zero-sized panel must return without dividing by its size or looping over tiles.
  PaintPanelPicture(p, {0, 0}, "0", "0", "W", "H", tab, "Repeat");  // no division, no endless tiles
}

class Host : public PanelSkinHost {
 public:
  // Only "DocTab" names a widget; every other panel name gets nullptr.
  QWidget* panelWidget(const QString& name) override { return name == "DocTab" ? &tabs : nullptr; }
  QWidget tabs;
};

// A program folder of its own, whose skin folder holds the pictures a test puts there.
struct SkinFolder {
  // CANTIVO_HOME is pointed at a temporary directory, so the skin folder is private to the test.
  SkinFolder() {
    qputenv("CANTIVO_HOME", home.path().toLocal8Bit());
    path = platform::programPath(QLatin1String(kSkinFolderName));
    QDir().mkpath(path);
  }
  ~SkinFolder() { qunsetenv("CANTIVO_HOME"); }
  // The tab strip's background: grey, 20 by 25.
  bool putTabBackground() const { return put("tabbg.gif", QSize(20, 25), qRgb(200, 200, 200)); }
  bool put(const QString& name, QSize size, QRgb color) const {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    // The picture is written as PNG whatever the extension of its name, and the tests still find
    // it painted.
    return picture.save(path + name, "PNG");
  }
  QTemporaryDir home;
  QString path;
};

TEST(PanelSkins, TabStripBackgroundAndTheCurrentTabMark) {
  SkinFolder skinFolder;
  ASSERT_TRUE(skinFolder.putTabBackground());
  ASSERT_TRUE(skinFolder.put("tab.gif", QSize(10, 25), qRgb(0, 0, 255)));
  Host host;
  host.tabs.resize(600, 25);
  PanelSkins skins(host);
  // Positions of −1 paint the background with no current-tab mark.
  skins.PaintTabSkin(-1, -1);
  EXPECT_EQ(skins.background("DocTab").pixel(120, 10), qRgb(200, 200, 200));
  // The mark covers columns 70 to 234 of the strip, and the background stays on both sides.
  skins.PaintTabSkin(100, 0);
  const QImage marked = skins.background("DocTab");
  EXPECT_EQ(marked.pixel(69, 10), qRgb(200, 200, 200));
  EXPECT_EQ(marked.pixel(70, 0), qRgb(0, 0, 255));
  EXPECT_EQ(marked.pixel(234, 24), qRgb(0, 0, 255));
  EXPECT_EQ(marked.pixel(235, 10), qRgb(200, 200, 200));
  skins.PaintTabSkin(-1, -1);
  EXPECT_EQ(skins.background("DocTab").pixel(100, 10), qRgb(200, 200, 200)) << "mark cleared";
  // An unreadable picture leaves the panel as it is.
  QFile junk(skinFolder.path + "tabbg.gif");
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
  junk.write("GIF89a broken");
  junk.close();
  // The unreadable background leaves the earlier background in place, while the tab mark still
  // moves to its new position.
  skins.PaintTabSkin(300, 0);
  EXPECT_EQ(skins.background("DocTab").pixel(100, 10), qRgb(200, 200, 200));
  EXPECT_EQ(skins.background("DocTab").pixel(300, 10), qRgb(0, 0, 255));
}

// Pictures painted one over another stay as painted, however many (see-through ones too), and
// the panel paints what background() shows.
TEST(PanelSkins, PicturesPaintedOverOneAnotherAllStayAndThePanelPaintsThem) {
  SkinFolder skinFolder;
  ASSERT_TRUE(skinFolder.putTabBackground());
  // A dot on a see-through square: it hides nothing around it.
  QImage dot(10, 25, QImage::Format_ARGB32);
  dot.fill(Qt::transparent);
  dot.setPixel(5, 10, qRgb(255, 0, 0));
  ASSERT_TRUE(dot.save(skinFolder.path + "dot.png", "PNG"));
  Host host;
  host.tabs.resize(600, 25);
  PanelSkins skins(host);
  skins.PaintTabSkin(-1, -1);
  for (int i = 0; i < 20; ++i)
    skins.PaintPanelSkin("DocTab", QString::number(i * 20), "0", "10", "H", "dot.png", "Stretch");
  const QImage painted = skins.background("DocTab");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(painted.pixel(i * 20 + 5, 10), qRgb(255, 0, 0)) << i;
  EXPECT_EQ(painted.pixel(412, 10), qRgb(200, 200, 200));
  // The widget itself paints exactly the image that background() returns.
  EXPECT_EQ(host.tabs.grab().toImage().convertToFormat(QImage::Format_RGB32), painted);

  // An opaque picture over the whole panel hides what was under it.
  skins.PaintTabSkin(-1, -1);
  EXPECT_EQ(skins.background("DocTab").pixel(45, 10), qRgb(200, 200, 200));
}

// A picture a package check decoded stands for its file while the file stays as it was; a file
// changed since is read again.
TEST(PanelSkins, CheckedPicturesStandForTheirFilesUntilTheFilesChange) {
  SkinFolder skinFolder;
  ASSERT_TRUE(skinFolder.putTabBackground());
  QImage checked(20, 25, QImage::Format_RGB32);
  checked.fill(qRgb(0, 128, 0));
  Host host;
  host.tabs.resize(600, 25);
  PanelSkins skins(host);
  // Paths map to decoded images. An entry for a file that does not exist, or a null image, stands
  // for nothing.
  skins.KeepCheckedPictures({{skinFolder.path + "tabbg.gif", checked},
                             {skinFolder.path + "missing.gif", checked},
                             {skinFolder.path + "tab.gif", QImage()}});
  skins.PaintTabSkin(-1, -1);
  // The kept green picture is painted in place of the grey file on disk.
  EXPECT_EQ(skins.background("DocTab").pixel(120, 10), qRgb(0, 128, 0)) << "the checked picture";
  // A picture kept for a file that is not there, or a null one, stands for nothing.
  ASSERT_TRUE(skinFolder.put("tab.gif", QSize(10, 25), qRgb(0, 0, 255)));
  skins.PaintTabSkin(100, 0);
  EXPECT_EQ(skins.background("DocTab").pixel(70, 0), qRgb(0, 0, 255));
  skins.PaintPanelSkin("DocTab", "0", "0", "W", "H", "missing.gif", "Stretch");
  EXPECT_EQ(skins.background("DocTab").pixel(70, 0), qRgb(0, 0, 255));
  // Another picture in the file (of another length, written within the same moment): the file is
  // read.
  QImage grey(21, 25, QImage::Format_RGB32);
  grey.fill(qRgb(200, 200, 200));
  // The file now holds a picture of a different size, so it is read again even if its timestamp
  // has not moved.
  ASSERT_TRUE(grey.save(skinFolder.path + "tabbg.gif", "BMP"));
  skins.PaintTabSkin(-1, -1);
  EXPECT_EQ(skins.background("DocTab").pixel(120, 10), qRgb(200, 200, 200));
}

QByteArray bmp(QSize size, QRgb color) { return test_support::pictureBytes(color, "BMP", size); }

TEST(PanelSkins, InstalledSkinPackageReloadsTheStripsOfSkinnedWindows) {
  QTemporaryDir home;
  qputenv("CANTIVO_HOME", home.path().toLocal8Bit());
  QWidget form;
  new QPushButton(QStringLiteral("OK"), &form);
  auto& engine = SkinEngine::instance();
  // An empty skin folder leaves the engine with the plain button faces.
  engine.setSkinFolder(QString());
  engine.SkinAttach(&form);
  ASSERT_EQ(engine.bitmaps().ButtonFaceStrip, BuildPlainButtonFaces());
  QByteArray package;
  for (int i = 0; i < 19; ++i) {
    const QByteArray picture = i == 17 ? bmp({7, 84}, qRgb(0, 128, 0)) : bmp({4, 4}, qRgb(9, 9, 9));
    package += StringToBytes(Base64Encode(picture)) + "\r\n";
  }
  Host host;
  PanelSkins skins(host);
  // A junk package is refused, and the strips stay plain.
  EXPECT_FALSE(InstallSkinPackage(UiPackageKind::kSkin, "junk!\r\n", skins).ok);
  EXPECT_EQ(engine.bitmaps().ButtonFaceStrip, BuildPlainButtonFaces());
  ASSERT_TRUE(InstallSkinPackage(UiPackageKind::kSkin, package, skins).ok);
  // After a good install, the attached window's engine strips show the package's green face.
  EXPECT_EQ(engine.bitmaps().ButtonFaceStrip.pixel(3, 3), qRgb(0, 128, 0));
  // The form is detached from the engine and the variable cleared, so no other test sees this
  // state.
  engine.UnskinWindow(&form);
  qunsetenv("CANTIVO_HOME");
}

}  // namespace
}  // namespace cantivo::skin
