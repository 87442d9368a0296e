/*
 * Times one pass of panel skinning over a full-HD main window. A temporary program folder gets the
 * sample skin pictures and desktop file, the desktop skin is loaded, and PanelSkins then skins a
 * host whose panels are plain widgets looked up by name. Each iteration applies the panel skins
 * and paints the tab skin.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <map>
#include <memory>

#include "skin/packages/skin_packages.h"
#include "skin/panels/panel_skins.h"

namespace {

QApplication& widgetApplication() {
  static QApplication* app = nullptr;
  if (!app) {
    static int argc = 1;
    static char name[] = "cantivo_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QApplication(argc, argv);
  }
  return *app;
}

// A main window of 1920 x 1080 with the sample skin: the desktop, the toolbar and eleven tool
// windows. The goal is under 10 ms per pass.
class FullHdWindow : public cantivo::skin::PanelSkinHost {
 public:
  FullHdWindow() {
    window.resize(1920, 1080);
    add("DeskTop", {0, 60, 1920, 1000});
    add("ToolBar", {0, 0, 1920, 30});
    add("DocTab", {0, 30, 1920, 24});
    const char* boxes[] = {"ToolBox", "LeftBox", "BottomBox", "MouseBox", "ResourcesBox",
                           "PropertiesBox", "BeatBox", "PitchBox", "TinyOprBox", "MouseToolBox",
                           "OpringBox"};
    int i = 0;
    // With eleven boxes, i % 11 is just i: columns run from x = 20 to 1720, the last ending at
    // 1880 inside 1920, and rows cycle through y = 100, 130, 160.
    for (const char* name : boxes) add(name, {20 + 170 * (i % 11), 100 + 30 * (i % 3), 160, 420}), ++i;
  }
  // A name the host does not have gives nullptr.
  QWidget* panelWidget(const QString& name) override {
    auto it = panels.find(name);
    return it == panels.end() ? nullptr : it->second;
  }
  void add(const char* name, QRect r) {
    auto* w = new QWidget(&window);
    w->setGeometry(r);
    // The widgets are children of window and are destroyed with it.
    panels[QLatin1String(name)] = w;
  }
  QWidget window;
  std::map<QString, QWidget*> panels;
};

void BM_ApplyPanelSkinsFullHd(benchmark::State& state) {
  widgetApplication();
  // The program folder is a temporary directory named by CANTIVO_HOME, set before any skin file is
  // copied or read.
  QTemporaryDir home;
  qputenv("CANTIVO_HOME", home.path().toLocal8Bit());
  const QString pic = home.path() + "/" + cantivo::skin::kSkinFolderName;
  QDir().mkpath(pic);
  QDir().mkpath(home.path() + "/doc");
  for (const char* name : cantivo::skin::kSkinImageNames)
    QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR "/skins/default/pic/") + name, pic + name);
  qputenv("CANTIVO_HOME", home.path().toLocal8Bit());
  QFile::copy(QStringLiteral(CANTIVO_SHARE_DIR "/desktop.dsk"), home.path() + "/desktop.dsk");
  // Runs once, after the pictures and desktop file are in place and outside the timed loop.
  cantivo::skin::LoadDesktopSkin();
  FullHdWindow host;
  cantivo::skin::PanelSkins skins(host);
  // Both calls are timed together as one pass.
  for (auto _ : state) {
    skins.ApplyPanelSkins();
    skins.PaintTabSkin(200, 0);
  }
}
BENCHMARK(BM_ApplyPanelSkinsFullHd)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
