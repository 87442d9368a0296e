/*
 * Tests the two batch dialogs, with their questions, messages and folder choice replaced by
 * lambdas. frmall2emf runs a BatchJob over a folder between event-loop turns. It switches its
 * start button to stop while running and names failed files in its status line. frmfull shows a
 * page's figures at a zoom, steps the zoom and draws red lines on drags. waitUntil pumps events
 * until a run ends or the hang guard runs out.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/lang/language_service.h"
#include "render/batch_ui/frm_all2emf.h"
#include "render/batch_ui/frm_full.h"
#include "support/hang_guard.h"

namespace cantivo::render::batch_ui {
namespace {

void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Reports every file as opened except those ending in bad.txt, so the dialog has exactly one
// failure to list.
class SpyConverter : public batch::ScoreConverter {
 public:
  batch::ScoreResult Txt2Pic(const QString& file, const QString&, const QString& ext, bool) override {
    opened << file;
    extensions << ext;
    batch::ScoreResult r;
    r.opened = !file.endsWith("bad.txt");
    return r;
  }
  QStringList opened, extensions;
};

// Pumps the event loop, where the dialog does its work, until done holds or kHangGuardMs pass. A
// stuck run then fails the test instead of hanging it.
void waitUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < kHangGuardMs) QCoreApplication::processEvents();
}

TEST(FrmAll2Emf, ConvertsEveryScoreBetweenEventsAndListsWhatFailed) {
  QTemporaryDir dir;
  write(dir.filePath("gp/a/one.txt"), "x");
  write(dir.filePath("gp/bad.txt"), "x");
  SpyConverter spy;
  frmall2emf dialog(spy);
  QStringList messages;
  dialog.setMessageSink([&](const QString& t) { messages << t; });
  dialog.setFolderChooser([&] { return dir.path(); });
  // The output type starts at .emf and the status label at its ready text.
  EXPECT_EQ(dialog.Combo1->currentText(), ".emf");
  EXPECT_EQ(dialog.labStatus->text(), "就绪");

  dialog.startStopClick();  // no folder chosen yet
  ASSERT_EQ(messages, QStringList{"目录不存在"});
  // The drive button asks the folder chooser set above, which answers the temporary folder.
  dialog.cmdDrive->click();
  dialog.Combo1->setCurrentText(".png");
  // Start only schedules the work, so nothing is converted before the event loop runs.
  dialog.startStopClick();
  EXPECT_EQ(dialog.cmdStart->text(), "停止");
  EXPECT_TRUE(spy.opened.isEmpty()) << "the first score waits for the event loop";
  waitUntil([&] { return !dialog.running(); });
  // Both gp/a/one.txt and gp/bad.txt go through, with the chosen .png.
  EXPECT_EQ(spy.opened.size(), 2);
  EXPECT_EQ(spy.extensions.first(), ".png");
  EXPECT_EQ(dialog.cmdStart->text(), "开始");
  EXPECT_TRUE(dialog.labStatus->text().startsWith("转换完成!"));
  EXPECT_TRUE(dialog.labStatus->text().contains("bad.txt"));
}

// Typing the folder into Drive1 is enough to start, and a second click during the run acts as
// stop.
TEST(FrmAll2Emf, StopEndsTheRunAtTheNextFile) {
  QTemporaryDir dir;
  for (int i = 0; i < 5; ++i) write(dir.filePath(QString("gp/s%1.txt").arg(i)), "x");
  SpyConverter spy;
  frmall2emf dialog(spy);
  dialog.Drive1->setText(dir.path());
  dialog.startStopClick();
  QCoreApplication::processEvents();  // one score
  dialog.startStopClick();             // stop
  waitUntil([&] { return !dialog.running(); });
  // Fewer than all five were converted, but at least one got through.
  EXPECT_LT(spy.opened.size(), 5);
  EXPECT_GE(spy.opened.size(), 1);
}

// Only c.swf.txt is not a flash file, so the question is asked with 1, and answering no deletes
// nothing.
TEST(FrmAll2Emf, DeletingAsksWithTheCountFirst) {
  QTemporaryDir dir;
  write(dir.filePath("swf/A.SWF"), "a");
  write(dir.filePath("swf/b.swf"), "b");
  write(dir.filePath("swf/c.swf.txt"), "c");
  SpyConverter spy;
  frmall2emf dialog(spy);
  dialog.Drive1->setText(dir.path());
  int asked = -1;
  dialog.setDeleteQuestion([&](int n) {
    asked = n;
    return false;
  });
  dialog.deleteClick();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(QFile::exists(dir.filePath("swf/c.swf.txt")));
  // Answering yes removes it and leaves both flash files, whatever the case of their suffix.
  dialog.setDeleteQuestion([](int) { return true; });
  dialog.deleteClick();
  EXPECT_FALSE(QFile::exists(dir.filePath("swf/c.swf.txt")));
  EXPECT_TRUE(QFile::exists(dir.filePath("swf/A.SWF")));
  EXPECT_TRUE(QFile::exists(dir.filePath("swf/b.swf")));
}

// A black 400 x 200 box at 100,100, so pixel 300,200 lies inside it at zoom 1.
draw::FigureList pageFigures() {
  draw::FigureList figures;
  QPainterPath box;
  box.addRect(100, 100, 400, 200);  // pixels of the page at zoom 1
  figures.fillPath(box, qRgb(0, 0, 0));
  return figures;
}

// At 0.5625 the 794 x 1123 pixel A4 page is 447 x 632. Each step multiplies by four thirds: 0.75,
// then 1.0.
TEST(FrmFull, ZoomsInStepsOfAThirdAndDrawsRedLines) {
  lang::LanguageService lang;
  frmfull view(pageFigures(), QSizeF(11907, 16840), lang);
  view.resize(1280, 1024);
  view.show();
  EXPECT_DOUBLE_EQ(view.scale(), 0.5625);
  EXPECT_EQ(view.picfull->picture().size(), QSize(447, 632));
  view.ZoomIn();
  view.ZoomIn();
  EXPECT_NEAR(view.scale(), 1.0, 1e-9);
  EXPECT_EQ(view.picfull->picture().size(), QSize(794, 1123));
  EXPECT_EQ(view.picfull->picture().pixel(300, 200), qRgb(0, 0, 0));

  // Press at 600,600, then move to 700,600. The hand-built event reports the left button as held,
  // so the red line crosses 650,600.
  QTest::mousePress(view.picfull, Qt::LeftButton, {}, QPoint(600, 600));
  QTest::mouseMove(view.picfull, QPoint(700, 600));
  QMouseEvent move(QEvent::MouseMove, QPointF(700, 600), view.picfull->mapToGlobal(QPointF(700, 600)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view.picfull, &move);
  EXPECT_EQ(view.picfull->picture().pixel(650, 600), qRgb(255, 0, 0));
  // Key A hides the view.
  QTest::keyClick(&view, Qt::Key_A);
  EXPECT_FALSE(view.isVisible());
}

// The page is 100 x 2000 pixels at zoom 1. Fourteen steps of four thirds multiply the zoom about
// 56 times, far past the cap, so the height stops at kMaxPictureSide.
TEST(FrmFull, ThePictureStaysWithinTheLargestImageSide) {
  lang::LanguageService lang;
  // A tall, narrow page, so the largest picture stays small in memory.
  frmfull view(pageFigures(), QSizeF(15 * 100, 15 * 2000), lang);
  for (int i = 0; i < 14; ++i) view.ZoomIn();
  EXPECT_EQ(view.picfull->picture().height(), frmfull::kMaxPictureSide);
  EXPECT_LE(std::max(view.picfull->picture().width(), view.picfull->picture().height()), frmfull::kMaxPictureSide);
}

}  // namespace
}  // namespace cantivo::render::batch_ui
