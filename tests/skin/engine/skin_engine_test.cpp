/*
 * Tests the SkinEngine singleton. It checks which widgets in a tree get a SkinState and a
 * SkinStyle, and how SkinnedWindowCount and SkinReady change as widgets are attached, unskinned,
 * deleted, hidden and later shown. Because the engine is shared by every test, SetUp fails if an
 * earlier test left skinned widgets, and each test must unskin whatever it attached. Form builds
 * the same small dialog for each test. Further tests check that skin bitmaps are read on the first
 * attach and kept until the last window is unskinned, and that a skinned button's pictures follow
 * its size and state.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "skin/engine/skin_state.h"
#include "skin/engine/skin_style.h"
#include "skin/engine/skinner.h"
#include "skin/painting/control_pictures.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

namespace cantivo::skin {
namespace {

// The adjacent literals join into the default skin's pic folder, and the trailing slash lets file
// names be appended directly.
constexpr char kSampleSkin[] = CANTIVO_SHARE_DIR "/skins/default/pic/";

class SkinEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A leftover skinned widget would throw off every count below, so failing here points at the
    // earlier test.
    ASSERT_EQ(engine().SkinnedWindowCount(), 0) << "a test left skinned widgets behind";
    engine().setSkinFolder(QLatin1String(kSampleSkin));
  }
  // Clearing the folder keeps the next test from depending on one set here.
  void TearDown() override { engine().setSkinFolder(QString()); }
  static SkinEngine& engine() { return SkinEngine::instance(); }
  // SkinState::of returns null for a widget the engine has not skinned, so these tests use it to
  // ask whether a widget is skinned.
  static bool skinned(const QWidget* w) { return SkinState::of(w) != nullptr; }
};

// A small form: a button, a check box, a combo and a picture box with a button inside.
struct Form {
  Form() {
    dialog = std::make_unique<QDialog>();
    auto* layout = new QVBoxLayout(dialog.get());
    ok = new QPushButton(QStringLiteral("&OK"), dialog.get());
    check = new QCheckBox(QStringLiteral("Check"), dialog.get());
    combo = new QComboBox(dialog.get());
    picture = new QWidget(dialog.get());
    // This property marks the widget as a picture box. The engine skips that widget but still
    // skins its children.
    picture->setProperty("cantivoKind", QStringLiteral("picturebox"));
    inPicture = new QPushButton(QStringLiteral("In"), picture);
    for (QWidget* w : {static_cast<QWidget*>(ok), static_cast<QWidget*>(check),
                       static_cast<QWidget*>(combo), picture})
      layout->addWidget(w);
    dialog->resize(200, 160);
  }
  // Only the dialog is owned here. The other widgets are its children and are deleted with it, so
  // their pointers are valid only while the Form lives.
  std::unique_ptr<QDialog> dialog;
  QPushButton* ok;
  QCheckBox* check;
  QComboBox* combo;
  QWidget* picture;
  QPushButton* inPicture;
};

TEST_F(SkinEngineTest, AttachSkinsTheTreeButNotPictureBoxes) {
  Form form;
  // SkinAttach returns 1 when it skinned something, and SkinReady stays true while any window is
  // skinned.
  EXPECT_EQ(engine().SkinAttach(form.dialog.get()), 1);
  EXPECT_TRUE(engine().SkinReady());
  EXPECT_TRUE(skinned(form.dialog.get()));
  EXPECT_TRUE(skinned(form.ok));
  EXPECT_TRUE(skinned(form.check));
  EXPECT_TRUE(skinned(form.combo));
  EXPECT_FALSE(skinned(form.picture));
  EXPECT_TRUE(skinned(form.inPicture)) << "children of a picture box are skinned";
  EXPECT_EQ(SkinState::of(form.ok)->kind, WindowKind::kButton);
  EXPECT_NE(dynamic_cast<SkinStyle*>(form.ok->style()), nullptr);
  // Unskinning the top widget removes every state beneath it, bringing the count to 0 and
  // SkinReady to false.
  EXPECT_EQ(engine().UnskinWindow(form.dialog.get()), 1);
  EXPECT_EQ(engine().SkinnedWindowCount(), 0);
  EXPECT_FALSE(engine().SkinReady());
}

TEST_F(SkinEngineTest, OwnCheckBoxAndOptionButtonDrawThemselves) {
  Form form;
  // These widgets draw themselves. The engine may give them a state only of kind kOther, and it
  // must leave their style and mouse tracking as they were.
  auto* own = new widgets::owCheck(form.dialog.get());
  auto* option = new widgets::owOptionButton(form.dialog.get());
  own->setGeometry(0, 0, 120, 20);
  option->setGeometry(0, 30, 120, 20);
  // The style is taken before attaching so it can be compared after.
  QStyle* ownStyle = own->style();
  engine().SkinAttach(form.dialog.get());
  ASSERT_TRUE(skinned(form.check));
  EXPECT_EQ(SkinState::of(form.check)->kind, WindowKind::kCheckBox);
  for (QWidget* w : {static_cast<QWidget*>(own), static_cast<QWidget*>(option)}) {
    SCOPED_TRACE(w->metaObject()->className());
    if (const SkinState* state = SkinState::of(w)) {
      EXPECT_EQ(state->kind, WindowKind::kOther);
    }
    EXPECT_EQ(w->style(), ownStyle);
    EXPECT_EQ(dynamic_cast<SkinStyle*>(w->style()), nullptr);
    EXPECT_FALSE(w->hasMouseTracking());
  }
  engine().UnskinWindow(form.dialog.get());
}

TEST_F(SkinEngineTest, SecondAttachChangesNothing) {
  Form form;
  engine().SkinAttach(form.dialog.get());
  const int count = engine().SkinnedWindowCount();
  const SkinState* state = SkinState::of(form.ok);
  // Both calls return 0 on widgets that are already skinned, and the button keeps the same
  // SkinState object.
  EXPECT_EQ(engine().SkinAttach(form.dialog.get()), 0);
  EXPECT_EQ(engine().SkinWindow(form.ok), 0);
  EXPECT_EQ(engine().SkinnedWindowCount(), count);
  EXPECT_EQ(SkinState::of(form.ok), state);
  engine().UnskinWindow(form.dialog.get());
}

TEST_F(SkinEngineTest, HalfSkinnedFormGetsOnlyTheMissingOnes) {
  Form form;
  engine().SkinAttach(form.ok);
  ASSERT_EQ(engine().SkinnedWindowCount(), 1);
  const SkinState* state = SkinState::of(form.ok);
  // Attaching the dialog adds only the four widgets still missing, and the button keeps its
  // original state.
  engine().SkinAttach(form.dialog.get());
  EXPECT_EQ(SkinState::of(form.ok), state);
  // dialog, ok, check, combo, the button in the picture box
  EXPECT_EQ(engine().SkinnedWindowCount(), 5);
  engine().UnskinWindow(form.dialog.get());
  EXPECT_EQ(engine().SkinnedWindowCount(), 0);
}

// A panel hidden when its form is skinned waits for its first show, and is skinned before it
// paints; once the form is unskinned, showing it skins nothing.
TEST_F(SkinEngineTest, HiddenPanelIsSkinnedWhenFirstShown) {
  Form form;
  auto* panel = new QWidget(form.dialog.get());
  auto* inPanel = new QPushButton(QStringLiteral("Later"), panel);
  inPanel->resize(60, 24);
  // The panel is hidden before attaching, so its subtree waits for the first show. gone is created
  // after hiding and deleted before that show, so the deferred skinning must cope with a child
  // that no longer exists.
  panel->hide();
  auto* gone = new QPushButton(QStringLiteral("Gone"), panel);
  form.dialog->show();
  engine().SkinAttach(form.dialog.get());
  EXPECT_TRUE(skinned(form.ok));
  EXPECT_FALSE(skinned(panel));
  EXPECT_FALSE(skinned(inPanel));
  // dialog, ok, check, combo, the button in the picture box
  EXPECT_EQ(engine().SkinnedWindowCount(), 5);
  delete gone;

  panel->show();
  // On show, the panel and inPanel are skinned, which gives 5 + 2 = 7. The deleted button is not
  // counted.
  EXPECT_TRUE(skinned(panel));
  ASSERT_TRUE(skinned(inPanel));
  EXPECT_EQ(SkinState::of(inPanel)->kind, WindowKind::kButton);
  EXPECT_NE(dynamic_cast<SkinStyle*>(inPanel->style()), nullptr);
  EXPECT_FALSE(inPanel->mask().isEmpty()) << "its pictures are drawn for its size";
  EXPECT_EQ(engine().SkinnedWindowCount(), 7);

  // Hidden again and attached again: still skinned once.
  panel->hide();
  // Every widget in the tree already has a state, hidden or not, so attaching again returns 0.
  EXPECT_EQ(engine().SkinAttach(form.dialog.get()), 0);
  EXPECT_EQ(engine().SkinnedWindowCount(), 7);
  engine().UnskinWindow(form.dialog.get());
  EXPECT_EQ(engine().SkinnedWindowCount(), 0);

  // late is hidden before the second attach and shown only after the unskin, so nothing may skin
  // it.
  auto* late = new QWidget(form.dialog.get());
  auto* inLate = new QPushButton(QStringLiteral("Late"), late);
  late->hide();
  engine().SkinAttach(form.dialog.get());
  EXPECT_FALSE(skinned(inLate));
  engine().UnskinWindow(form.dialog.get());
  late->show();
  EXPECT_FALSE(skinned(inLate)) << "its form is no longer skinned";
  EXPECT_EQ(engine().SkinnedWindowCount(), 0);
}

TEST_F(SkinEngineTest, DetachRestoresStyleMaskAndTracking) {
  Form form;
  form.dialog->show();
  QStyle* before = form.ok->style();
  const bool tracking = form.ok->hasMouseTracking();
  engine().SkinAttach(form.dialog.get());
  // A skinned button gets a mask that excludes at least its top-left corner pixel.
  EXPECT_FALSE(form.ok->mask().isEmpty());
  EXPECT_FALSE(form.ok->mask().contains(QPoint(0, 0)));
  engine().UnskinWindow(form.dialog.get());
  // After unskinning, the original style pointer, the empty mask and the tracking flag all come
  // back. WA_SetStyle is cleared, so the button follows the application style again.
  EXPECT_EQ(form.ok->style(), before);
  EXPECT_TRUE(form.ok->mask().isEmpty());
  EXPECT_EQ(form.ok->hasMouseTracking(), tracking);
  EXPECT_FALSE(form.ok->testAttribute(Qt::WA_SetStyle));
}

TEST_F(SkinEngineTest, DestroyedFormCountsDownByEveryWindow) {
  // One form is on the heap so it can be destroyed mid-test, and two identical forms give twice
  // the count. Deleting one without UnskinWindow must still remove all its windows, and SkinReady
  // stays true because the other form remains.
  auto form = std::make_unique<Form>();
  Form other;
  engine().SkinAttach(other.dialog.get());
  const int alone = engine().SkinnedWindowCount();
  engine().SkinAttach(form->dialog.get());
  EXPECT_EQ(engine().SkinnedWindowCount(), 2 * alone);
  form.reset();
  EXPECT_EQ(engine().SkinnedWindowCount(), alone);
  EXPECT_TRUE(engine().SkinReady());
  engine().UnskinWindow(other.dialog.get());
  EXPECT_FALSE(engine().SkinReady());
}

TEST_F(SkinEngineTest, MessageBoxOverASkinnedDialogIsSkinnedBeforeItPaints) {
  Form form;
  engine().SkinAttach(form.dialog.get());
  form.dialog->show();
  {
    // A message box whose parent is a skinned dialog is skinned when shown. Leaving the block
    // destroys it, and its windows drop out of the count.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("t"), QStringLiteral("text"),
                    QMessageBox::Yes | QMessageBox::No, form.dialog.get());
    box.show();
    EXPECT_TRUE(skinned(&box));
    QAbstractButton* yes = box.button(QMessageBox::Yes);
    ASSERT_NE(yes, nullptr);
    EXPECT_TRUE(skinned(yes));
    EXPECT_EQ(SkinState::of(yes)->kind, WindowKind::kButton);
  }
  // The box is gone and counted out; the form remains.
  EXPECT_TRUE(skinned(form.ok));
  engine().UnskinWindow(form.dialog.get());
  EXPECT_EQ(engine().SkinnedWindowCount(), 0);
}

TEST_F(SkinEngineTest, ComboPopupIsSkinnedAsAList) {
  Form form;
  form.combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
  engine().SkinAttach(form.dialog.get());
  form.dialog->show();
  form.combo->showPopup();
  // The popup is the window that holds the combo's view. It is skinned as a list and unskinned on
  // its own before the dialog.
  QWidget* popup = form.combo->view()->window();
  ASSERT_TRUE(popup->isVisible());
  ASSERT_TRUE(skinned(popup));
  EXPECT_EQ(SkinState::of(popup)->kind, WindowKind::kList);
  form.combo->hidePopup();
  engine().UnskinWindow(popup);
  engine().UnskinWindow(form.dialog.get());
}

TEST_F(SkinEngineTest, LastDetachRereadsANewButtonFace) {
  QTemporaryDir dir;
  // The temporary folder gets the sample frame and an all-green 7 x 84 button face, which is read
  // on the first attach.
  ASSERT_TRUE(QFile::copy(QLatin1String(kSampleSkin) + "frame.bmp", dir.filePath("frame.bmp")));
  QImage faces(7, 84, QImage::Format_RGB32);
  faces.fill(qRgb(10, 200, 10));
  ASSERT_TRUE(faces.save(dir.filePath("button.bmp"), "BMP"));
  engine().setSkinFolder(dir.path());
  Form form;
  engine().SkinAttach(form.dialog.get());
  EXPECT_EQ(engine().bitmaps().ButtonFaceStrip.pixel(3, 3), qRgb(10, 200, 10));

  // The file is rewritten red while the first form is still skinned, so the second attach keeps
  // the green strip. Only an attach after every window is unskinned reads red.
  faces.fill(qRgb(200, 10, 10));
  ASSERT_TRUE(faces.save(dir.filePath("button.bmp"), "BMP"));
  Form second;
  engine().SkinAttach(second.dialog.get());
  EXPECT_EQ(engine().bitmaps().ButtonFaceStrip.pixel(3, 3), qRgb(10, 200, 10))
      << "strips are kept while anything is skinned";
  engine().UnskinWindow(form.dialog.get());
  engine().UnskinWindow(second.dialog.get());
  EXPECT_FALSE(engine().SkinReady());
  engine().SkinAttach(form.dialog.get());
  EXPECT_EQ(engine().bitmaps().ButtonFaceStrip.pixel(3, 3), qRgb(200, 10, 10));
  engine().UnskinWindow(form.dialog.get());
}

TEST_F(SkinEngineTest, ButtonShowsItsStatePictureAndFollowsResize) {
  QWidget window;
  auto* ok = new QPushButton(QStringLiteral("OK"), &window);
  ok->setGeometry(5, 5, 75, 23);
  window.show();
  engine().SkinAttach(&window);
  // Pending events are processed so the button's pictures exist before the grab.
  QApplication::processEvents();
  SkinState* state = SkinState::of(ok);
  ASSERT_NE(state, nullptr);
  const QImage grabbed = ok->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(state->shown.size(), QSize(75, 23));
  // pictures[0] is compared at (10, 1), and shown has the 75 x 23 button size.
  EXPECT_EQ(grabbed.pixel(10, 1), state->pictures[0].pixel(10, 1));
  ok->resize(90, 30);
  QApplication::processEvents();
  EXPECT_EQ(state->pictures[0].size(), QSize(90, 30));
  // After resizing to 90 x 30 the pictures are rebuilt at the new size. The mask drops the corner
  // pixel (89, 29) but keeps its neighbour (88, 29).
  EXPECT_FALSE(ok->mask().contains(QPoint(89, 29)));
  EXPECT_TRUE(ok->mask().contains(QPoint(88, 29)));
  // Disabling goes straight to the disabled picture without a fade: fade's OLDSTATE and shown
  // change at once.
  ok->setEnabled(false);
  EXPECT_EQ(state->fade.OLDSTATE, kStateDisabled);
  EXPECT_EQ(state->shown, state->pictures[kStateDisabled]);
  engine().UnskinWindow(&window);
}

}  // namespace
}  // namespace cantivo::skin
