#include "widgets/dialogs/caption_fit.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/owner_drawn/owner_drawn_mark.h"

namespace cantivo::dialogs {
namespace {

template <typename W>
W* placed(QWidget& parent, QRect geometry) {
  auto* w = new W(&parent);
  w->setGeometry(geometry);
  return w;
}

// A fixed 210 x 130 form: a label with a combo right of it, a box in the combo's column below,
// a check box across the form, an edit reaching the right edge, a button in the right half and
// a label parked past the bottom edge.
struct Form {
  Form() {
    dialog.setFixedSize(210, 130);
    label = placed<QLabel>(dialog, {10, 10, 40, 20});
    combo = placed<QComboBox>(dialog, {60, 10, 80, 20});
    below = placed<QLineEdit>(dialog, {60, 40, 80, 20});
    mark = placed<widgets::owCheck>(dialog, {10, 70, 120, 20});
    edge = placed<QLineEdit>(dialog, {10, 95, 190, 20});
    button = placed<QPushButton>(dialog, {150, 40, 50, 25});
    button->setText("OK");
    // Shown later, when the window grows to hold it.
    parked = placed<QLabel>(dialog, {10, 120, 100, 30});
    parked->setWordWrap(true);
    parked->hide();
    inLayout = new QWidget(&dialog);
    inLayout->setGeometry(0, 0, 5, 5);
    auto* row = new QHBoxLayout(inLayout);
    laidOut = new QLabel("a caption far wider than five pixels");
    row->addWidget(laidOut);
  }
  QDialog dialog;
  QLabel* label;
  QComboBox* combo;
  QLineEdit* below;
  widgets::owCheck* mark;
  QLineEdit* edge;
  QPushButton* button;
  QLabel* parked;
  QWidget* inLayout;
  QLabel* laidOut;
};

TEST(CaptionFit, CaptionsThatFitChangeNothing) {
  Form f;
  f.label->setText("Key");
  f.mark->setCaption("On");
  const QRect laidOut = f.laidOut->geometry();
  FitCaptions(f.dialog);
  EXPECT_EQ(f.dialog.size(), QSize(210, 130));
  EXPECT_EQ(f.label->geometry(), QRect(10, 10, 40, 20));
  EXPECT_EQ(f.combo->geometry(), QRect(60, 10, 80, 20));
  EXPECT_EQ(f.edge->geometry(), QRect(10, 95, 190, 20));
  EXPECT_EQ(f.button->geometry(), QRect(150, 40, 50, 25));
  EXPECT_EQ(f.laidOut->geometry(), laidOut);
}

TEST(CaptionFit, AWiderCaptionPushesItsRowAndColumnAndTheWindowGrows) {
  Form f;
  f.label->setText("A much longer caption");
  const int grown = f.label->sizeHint().width() - 40;
  ASSERT_GT(grown, 0);
  FitCaptions(f.dialog);
  EXPECT_EQ(f.label->geometry(), QRect(10, 10, 40 + grown, 20));
  // The gap of 10 to the combo stays; the box below the combo keeps its column.
  EXPECT_EQ(f.combo->geometry(), QRect(60 + grown, 10, 80, 20));
  EXPECT_EQ(f.below->geometry(), QRect(60 + grown, 40, 80, 20));
  EXPECT_EQ(f.button->geometry(), QRect(150 + grown, 40, 50, 25));
  // The window keeps its margin and its fixed size; what reached its edge follows it.
  EXPECT_EQ(f.dialog.size(), QSize(210 + grown, 130));
  EXPECT_EQ(f.dialog.minimumSize(), f.dialog.maximumSize());
  EXPECT_EQ(f.edge->geometry(), QRect(10, 95, 190 + grown, 20));
  EXPECT_EQ(f.mark->geometry(), QRect(10, 70, 120, 20));
}

TEST(CaptionFit, OwnerDrawnMarksAndButtonsGetTheirCaptionsRoom) {
  Form f;
  f.mark->setCaption("Use the MIDI keyboard as function keys");
  f.button->setText("Reset all shortcut keys");
  FitCaptions(f.dialog);
  EXPECT_GE(f.mark->width(), f.mark->sizeHint().width());
  EXPECT_GE(f.button->width(), f.button->fontMetrics().horizontalAdvance(f.button->text()));
  EXPECT_GE(f.dialog.width(), f.button->geometry().right() + 10);
  EXPECT_GE(f.dialog.width(), f.mark->geometry().right() + 1);
}

TEST(CaptionFit, ACaptionSetAfterTheLoadStepIsFittedWhenTheWindowShows) {
  Form f;
  KeepCaptionsFitted(f.dialog);
  KeepCaptionsFitted(f.dialog);
  f.label->setText("A prompt the caller set later");
  f.dialog.show();
  EXPECT_EQ(f.label->width(), f.label->sizeHint().width());
  EXPECT_EQ(f.combo->x(), f.label->geometry().right() + 1 + 10);
}

}  // namespace
}  // namespace cantivo::dialogs
