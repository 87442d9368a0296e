/*
 * Measures how long the skin engine takes to attach to a dialog of 200 mixed controls in an
 * offscreen widget application. Each iteration times only SkinAttach and detaches with the clock
 * paused, so every pass starts from an unskinned dialog.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "skin/engine/skinner.h"

namespace {

// Made on first call and never destroyed; the offscreen platform is set before construction, so no
// display is needed.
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

// Attach and detach of a dialog of 200 controls of the usual kinds; the goal is under 20 ms.
void BM_AttachDialogOf200Controls(benchmark::State& state) {
  widgetApplication();
  QDialog dialog;
  for (int i = 0; i < 200; ++i) {
    QWidget* w = nullptr;
    // Six kinds in turn: of 200 controls, buttons and check boxes get 34 each and the other four
    // kinds 33.
    switch (i % 6) {
      case 0: w = new QPushButton(QStringLiteral("Button %1").arg(i), &dialog); break;
      case 1: w = new QCheckBox(QStringLiteral("Check %1").arg(i), &dialog); break;
      case 2: w = new QRadioButton(QStringLiteral("Option %1").arg(i), &dialog); break;
      case 3: w = new QComboBox(&dialog); break;
      case 4: w = new QLineEdit(&dialog); break;
      default: w = new QLabel(QStringLiteral("Label %1").arg(i), &dialog); break;
    }
    // Ten columns of 80 px and twenty rows of 24 px; the last, i = 199, sits at (720, 456), inside
    // the 800 x 480 dialog.
    w->setGeometry((i % 10) * 80, (i / 10) * 24, 75, 23);
  }
  dialog.resize(800, 480);
  auto& engine = cantivo::skin::SkinEngine::instance();
  for (auto _ : state) {
    engine.SkinAttach(&dialog);
    state.PauseTiming();
    engine.UnskinWindow(&dialog);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AttachDialogOf200Controls)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
