// Opening the font-symbol picker: the drawable fonts of the machine found (with the CJK fonts
// installed, the largest families there are) and the 94 cells of the first preferred font
// drawn. The goal is well under a second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include "core/lang/language_service.h"
#include "editor/insert_dialogs_ui/frm_font_show.h"
#include "render/fonts/font_drawability.h"
#include "render/fonts/notation_fonts.h"

namespace {

using namespace cantivo;

// Never destroyed, as for every benchmark application (the drawing layer's font cache).
QApplication& widgetApplication() {
  static QApplication* app = nullptr;
  if (!app) {
    static int argc = 1;
    static char name[] = "cantivo_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QApplication(argc, argv);
    render::registerNotationFonts(render::notationFontDir());
  }
  return *app;
}

void BM_OpenFontSymbolPicker(benchmark::State& state) {
  widgetApplication();
  lang::LanguageService lang;
  bool drawn = true;
  for (auto _ : state) {
    editor::frmFontShow picker(lang, render::drawableFamilies());
    picker.setMessage([&drawn](const QString&) { drawn = false; });
    picker.Combo1->setCurrentIndex(0);
    benchmark::DoNotOptimize(picker.imgfontshow[0]);
  }
  if (!drawn) state.SkipWithError("the preferred font could not be drawn");
}
BENCHMARK(BM_OpenFontSymbolPicker)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
