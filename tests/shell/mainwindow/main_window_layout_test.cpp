/*
 * Drives a shown frmmain, built over a folder seeded by seedProgramFolder with one untitled
 * document open, and checks where its panels, tool windows, page and rulers land and how they
 * answer zoom, wheel, mouse, keyboard and Window-menu commands. Each test gets its own temporary
 * folder, language service and window from the fixture. Messages the window would show are
 * collected in messages as "title|text" instead. Layout values are worked out in twips and
 * compared in pixels through twipsToPixels, so a change to either the conversion or the layout
 * helpers shows up here.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include "core/lang/language_service.h"
#include "document/tabstrip/tab_strip.h"
#include "render/draw/text_font.h"
#include "shell/mainwindow/desk_top.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/main_toolbar.h"
#include "shell/mainwindow/tool_window.h"
#include "shell/mainwindow/program_folder_fixture.h"
#include "skin/engine/skin_state.h"
#include "skin/engine/skin_style.h"
#include "support/hang_guard.h"
#include "support/image_difference.h"

namespace cantivo::shell {
namespace {

// Each field is converted on its own, so the pixel width and height are rounded from the twip
// width and height, not taken from rounded right and bottom edges.
QRect pixels(const TwipRect& r) {
  return {twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width),
          twipsToPixels(r.height)};
}

// Each test starts with a window already shown at 1280 by 860 and holding an untitled document, so
// page() and every panel exist; tests that need a hidden or fresh window reset it themselves.
class MainWindowLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program folder lives inside the temporary directory, so each test has its own copy and
    // it is removed along with dir.
    const QString home = dir.filePath("home");
    seedProgramFolder(home);
    // The language file is loaded before the window is built, because frmmain takes the language
    // service in its constructor.
    lang.LoadLanguageFile(home + "/language.ini");
    window = std::make_unique<frmmain>(lang);
    // Messages are recorded instead of shown, so none can block a test; the zoom test reads this
    // list.
    window->setMessageSink([this](const QString& title, const QString& text) {
      messages.append(title + "|" + text);
    });
    window->resize(1280, 860);
    window->show();
    // If no document opens, the ASSERT in SetUp stops the test before its body runs.
    ASSERT_TRUE(window->openUntitled());
  }
  void TearDown() override {
    // The window is destroyed first, then the cached fonts are released and CANTIVO_HOME is
    // cleared, so the next test starts from nothing.
    window.reset();
    render::draw::TextFont::releaseCachedFonts();
    qunsetenv("CANTIVO_HOME");
  }

  // inner() is the central widget whose size the layout is computed from; page() is the canvas,
  // which sits on the desk top.
  QWidget* inner() const { return window->centralWidget(); }
  QWidget* page() const { return window->canvas(); }

  QTemporaryDir dir;
  lang::LanguageService lang;
  std::unique_ptr<frmmain> window;
  QStringList messages;
};

// Laid out while hidden (as its constructor does), the window paints its panel skins as it
// shows, once; laid out while shown, at once.
TEST_F(MainWindowLayoutTest, AWindowLaidOutBeforeItShowsPaintsItsPanelsOnceAsItShows) {
  // The fixture's window has already been shown, so a new one is built and left hidden for this
  // test.
  window.reset();
  window = std::make_unique<frmmain>(lang);
  int painted = 0;
  QObject::connect(window.get(), &frmmain::panelsLaidOut, [&painted] { ++painted; });
  window->resize(1280, 860);
  // Laid out while hidden, the window holds the signal back, so the count stays 0.
  window->chgForm();
  EXPECT_EQ(painted, 0);
  // Showing the window emits panelsLaidOut exactly once.
  window->show();
  EXPECT_EQ(painted, 1);
  // Once the window is shown, each chgForm emits the signal at once.
  window->chgForm();
  EXPECT_EQ(painted, 2);
}

// Rulers asked for while the window is hidden are drawn as it shows, for the page as it is then.
TEST_F(MainWindowLayoutTest, AWindowShownAfterItsPageMovedShowsRulersForThePageThen) {
  // Reads the vertical and the horizontal ruler pictures as a pair, in that order.
  const auto rulers = [this] {
    return std::pair{static_cast<PicturePanel*>(window->panel(Panel::kRulerV))->picture(),
                     static_cast<PicturePanel*>(window->panel(Panel::kRulerH))->picture()};
  };
  const auto shown = rulers();
  ASSERT_FALSE(shown.first.isNull());
  ASSERT_FALSE(shown.second.isNull());
  // The vertical ruler's picture is the size of its panel.
  EXPECT_EQ(shown.first.size(), window->panel(Panel::kRulerV)->size());

  window->hide();
  // The page moves 100 pixels right and 60 down while the window is hidden, so the rulers asked
  // for now must reflect the new place when the window shows.
  page()->move(page()->x() + 100, page()->y() + 60);
  window->redrawRulers();
  window->show();
  const auto moved = rulers();
  // Both ruler pictures differ from the ones drawn before the move.
  EXPECT_NE(moved.first, shown.first);
  EXPECT_NE(moved.second, shown.second);
  // The same as a window that stayed shown draws.
  window->redrawRulers();
  EXPECT_EQ(rulers().first, moved.first);
  EXPECT_EQ(rulers().second, moved.second);
}

// The tool bar's pictures are made while the window is built: as it shows, each button has
// its own, and looks as a button that paints its picture at paint does.
TEST_F(MainWindowLayoutTest, ToolButtonPicturesMadeAheadLookAsPaintedAtPaint) {
  // Counts the buttons whose picture was made ahead of time.
  int drawn = 0;
  for (int i = 0; i < kToolButtonCount; ++i) {
    // Found as children: the tool bar's own look-up would bring the drawings in itself.
    const QString name = QStringLiteral("imgToolCmd(%1)").arg(i);
    ToolButton* b = window->findChild<ToolButton*>(name);
    ASSERT_NE(b, nullptr) << i;
    // Buttons that paint their picture at paint time are skipped; the final count pins down how
    // many there are.
    if (!b->showsPicture()) continue;
    ++drawn;
    // A fresh button with the same index, parent, geometry, font and enabled state has no picture
    // made ahead, so its grab paints the picture at paint time and serves as the reference.
    ToolButton plain(i, b->parentWidget());
    plain.setGeometry(b->geometry());
    plain.setFont(b->font());
    plain.setEnabled(b->isEnabled());
    ASSERT_FALSE(plain.showsPicture());
    // Composed once more, an edge pixel may round one level apart.
    EXPECT_LE(largestChannelDifference(b->grab().toImage(), plain.grab().toImage()), 1) << i;
  }
  // All but two: the style's own close picture, and "apply", whose images are not of their
  // sizes, are painted at paint.
  EXPECT_EQ(drawn, kToolButtonCount - 2);
}

TEST_F(MainWindowLayoutTest, PanelsTakeThePlacesOfTheLayoutAndRulersShiftTheWorkArea) {
  // Two sizes are checked so that the layout is seen to follow a resize, not only the size SetUp
  // gave.
  for (const QSize size : {QSize(1280, 860), QSize(800, 600)}) {
    window->resize(size);
    window->chgForm();
    MainFrame expected;
    // The expected places come from chgFormLayout run on the central widget's size in twips, so
    // the window is held to exactly what that helper computes.
    chgFormLayout(expected, {pixelsToTwips(inner()->width()), pixelsToTwips(inner()->height())},
                  true);
    EXPECT_EQ(window->deskTop()->geometry(), pixels(expected.workArea)) << size.width();
    EXPECT_EQ(window->panel(Panel::kRulerV)->geometry(), pixels(expected.rulerTop));
    EXPECT_TRUE(window->panel(Panel::kRulerV)->isVisible());
    // The tool bar spans the full width of the central widget.
    EXPECT_EQ(window->panel(Panel::kToolBar)->width(), inner()->width());
  }
  const QRect withRulers = window->deskTop()->geometry();
  // With the rulers off, the work area takes their room: it moves 20 pixels left and 20 pixels up.
  window->setShowRuler(false);
  window->chgForm();
  EXPECT_FALSE(window->panel(Panel::kRulerH)->isVisible());
  EXPECT_EQ(window->deskTop()->x(), withRulers.x() - 20);
  EXPECT_EQ(window->deskTop()->y(), withRulers.y() - 20);
  // The work area starts right below the tab strip.
  EXPECT_EQ(window->deskTop()->y(), window->tabStrip()->geometry().bottom() + 1);
}

TEST_F(MainWindowLayoutTest, ToolWindowsGoToTheirDefaultPlacesInTheWorkArea) {
  ToolWindow* toolBox = window->toolWindow(Panel::kToolBox);
  ASSERT_NE(toolBox, nullptr);
  // Both the tool box and the page are children of the desk top, so their positions are in
  // desk-top coordinates.
  EXPECT_EQ(toolBox->parentWidget(), window->deskTop());
  EXPECT_EQ(page()->parentWidget(), window->deskTop());
  // The tool box is moved off its place first, so Picture3Resize can be seen to put it back.
  toolBox->move(5, 5);
  window->Picture3Resize();
  // W is the desk top's width in twips. The tool box's right edge stands 50 twips in from it, and
  // its top is 2 pixels down. The page starts 1140 + 45 = 1185 twips from the left.
  const int W = pixelsToTwips(window->deskTop()->width());
  EXPECT_EQ(toolBox->x(), twipsToPixels(W - pixelsToTwips(toolBox->width()) - 50));
  EXPECT_EQ(toolBox->y(), 2);
  EXPECT_EQ(page()->pos(), QPoint(twipsToPixels(1140 + 45), 2));
  EXPECT_EQ(toolBox->objectName(), "Pictoolbox");
  EXPECT_EQ(toolBox->property("PanelName").toString(), "ToolBox");
}

TEST_F(MainWindowLayoutTest, TitledToolWindowsShowTheirCaptionsInTheLanguage) {
  // Each caption must be the language text for its key and never the bare key, so a key left
  // untranslated fails.
  for (const auto& [panel, key] : {std::pair{Panel::kTinyOprBox, "TinyOprWin"}, std::pair{Panel::kMouseBox, "MouseInputWin"}}) {
    ToolWindow* w = window->toolWindow(panel);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->titleLabel(), nullptr);
    EXPECT_EQ(w->titleLabel()->text(), lang.GetLangText(key));
    EXPECT_NE(w->titleLabel()->text(), key);
  }
}

TEST_F(MainWindowLayoutTest, WindowMenuItemsToggleTheirWindowsAndShowTheirState) {
  CommandTable& c = window->commands();
  QMenu* menu = c.menu("mnuwindow");
  ASSERT_NE(menu, nullptr);
  // The Window menu has ten entries; item 3 exists but is hidden.
  EXPECT_EQ(menu->actions().size(), 10);
  EXPECT_FALSE(c.action("mnuwindowitem3")->isVisible());
  EXPECT_EQ(c.action("mnuwindowitem0")->text(), lang.GetLangText("ToolBoxWin"));
  // refresh brings the checks in line with what is shown: the tool box checked, the properties box
  // not.
  c.refresh();
  EXPECT_TRUE(c.action("mnuwindowitem0")->isChecked());
  EXPECT_FALSE(c.action("mnuwindowitem4")->isChecked());
  // Triggering item 0 hides the tool box and clears its check.
  ASSERT_TRUE(c.trigger("mnuwindowitem0"));
  EXPECT_TRUE(window->toolWindow(Panel::kToolBox)->isHidden());
  EXPECT_FALSE(c.action("mnuwindowitem0")->isChecked());
  ASSERT_TRUE(c.trigger("mnuwindowitem4"));
  EXPECT_TRUE(window->toolWindow(Panel::kPropertiesBox)->isVisible());
  // Item 9 is the pitch window, whose panel name is "BeatBox".
  ASSERT_TRUE(c.trigger("mnuwindowitem9"));
  EXPECT_TRUE(window->toolWindow(Panel::kBeatBox)->isVisible());
  EXPECT_EQ(window->toolWindow(Panel::kBeatBox)->objectName(), "picZhuanDiao");
  // Hiding the library puts the page at the left edge; showing it puts it beside the library.
  ASSERT_TRUE(c.trigger("mnuwindowitem6"));
  EXPECT_EQ(page()->x(), 0);
  ASSERT_TRUE(c.trigger("mnuwindowitem6"));
  // That is 1140 + 10 twips from the left, unlike the 1140 + 45 that Picture3Resize gives.
  EXPECT_EQ(page()->x(), twipsToPixels(1140 + 10));
}

// Whether a widget was skinned when it first painted.
struct FirstPaint : QObject {
  // Only the first paint event is looked at; later paints leave both flags alone. Returning false
  // lets the paint go on to the widget.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted) {
      painted = true;
      skinned = skin::SkinState::of(static_cast<QWidget*>(watched)) != nullptr;
    }
    return false;
  }
  bool painted = false;
  bool skinned = false;
};

// The skin reaches a hidden tool window as the Window menu first shows it, before it paints; a
// window hidden at start costs its skin nothing until then.
TEST_F(MainWindowLayoutTest, AHiddenToolWindowIsSkinnedAsTheWindowMenuFirstShowsIt) {
  // cmdZengDiao is a button inside the pitch window, which is still hidden.
  auto* up = window->findChild<QPushButton*>(QStringLiteral("cmdZengDiao"));
  ASSERT_NE(up, nullptr);
  ASSERT_TRUE(window->toolWindow(Panel::kBeatBox)->isHidden());
  ASSERT_NE(skin::SkinState::of(window.get()), nullptr) << "the shown window is skinned";
  // The shown main window has a skin state, but the button in the hidden window has none yet.
  EXPECT_EQ(skin::SkinState::of(up), nullptr);

  FirstPaint firstPaint;
  // The filter is installed before the window is shown, so the very first paint is seen.
  up->installEventFilter(&firstPaint);
  ASSERT_TRUE(window->commands().trigger("mnuwindowitem9"));
  ASSERT_TRUE(up->isVisible());
  const skin::SkinState* state = skin::SkinState::of(up);
  ASSERT_NE(state, nullptr);
  // By the time the menu command returns, the button is skinned as a button and carries the skin
  // style.
  EXPECT_EQ(state->kind, skin::WindowKind::kButton);
  EXPECT_NE(dynamic_cast<skin::SkinStyle*>(up->style()), nullptr);
  // The paint arrives through the event loop, so the test waits for it, no longer than
  // kHangGuardMs.
  ASSERT_TRUE(QTest::qWaitFor([&] { return firstPaint.painted; }, kHangGuardMs));
  EXPECT_TRUE(firstPaint.skinned);
}

TEST_F(MainWindowLayoutTest, EachToolWindowsCloseImageHidesItAsItsWindowMenuItemDoes) {
  // Each pair is the number in the close image's object name, imgnote<number>, and the panel that
  // image closes.
  for (const auto& [index, panel] : {std::pair{6, Panel::kToolBox}, std::pair{7, Panel::kLeftBox},
                                     std::pair{20, Panel::kPropertiesBox}, std::pair{24, Panel::kMouseBox},
                                     std::pair{12, Panel::kBeatBox}, std::pair{3, Panel::kSpecialChars}}) {
    // The panel is shown first so that a click on its close image can hide it.
    window->setPanelVisible(panel, true);
    auto* image = window->panel(panel)->findChild<QToolButton*>(QStringLiteral("imgnote%1").arg(index));
    ASSERT_NE(image, nullptr) << index;
    EXPECT_EQ(image->toolTip(), lang.GetLangText("Tip_Close"));
    image->click();
    EXPECT_FALSE(window->panelVisible(panel)) << index;
    // A panel without a Window menu item has a negative windowMenuItem, and its menu check is
    // skipped.
    const int item = panelInfo(panel).windowMenuItem;
    if (item >= 0) {
      window->commands().refresh();
      EXPECT_FALSE(window->commands().action(QStringLiteral("mnuwindowitem%1").arg(item))->isChecked()) << index;
    }
  }
}

TEST_F(MainWindowLayoutTest, PreviewHidesEveryToolWindowAndRestoresExactlyTheVisibleOnes) {
  // One panel is shown and one hidden first, so the restore must give back a mix rather than all
  // or none.
  window->setPanelVisible(Panel::kMouseBox, true);
  window->setPanelVisible(Panel::kBottomBox, false);
  std::vector<bool> before;
  for (const PanelInfo& info : panelTable()) before.push_back(window->panelVisible(info.panel));
  // StoreUseingToolBoxs comes before HideAllToolBoxs: it records what ShowToolBoxs later gives
  // back.
  window->StoreUseingToolBoxs();
  window->HideAllToolBoxs();
  EXPECT_TRUE(window->toolBar()->isHidden());
  EXPECT_TRUE(window->tabStrip()->isHidden());
  EXPECT_TRUE(window->toolWindow(Panel::kMouseBox)->isHidden());
  window->ShowToolBoxs();
  for (const PanelInfo& info : panelTable()) {
    // Each panel's visibility after the restore is compared with the value recorded at its panel's
    // position before preview.
    EXPECT_EQ(window->panelVisible(info.panel), before[size_t(info.panel)]) << info.control;
  }
  // After the restore, the stored list is left empty.
  EXPECT_TRUE(window->ToolWindowList().isEmpty());
}

TEST_F(MainWindowLayoutTest, ZoomKeepsTheClickedPointUnderThePointerAndWarnsAtItsLimit) {
  const QRect before = page()->geometry();
  const double x = 3000, y = 4500;  // page-picture coordinates at zoom 1
  // ZoomIn steps the factor by 0.25, here from 1 to 1.25.
  window->ZoomIn(x, y);
  EXPECT_EQ(window->zoomFactor(), (ZoomFactor{1.25, 1.25}));
  const QRect after = page()->geometry();
  EXPECT_NEAR(after.width(), before.width() * 1.25, 2);
  // The clicked point lies at the same place of the work area.
  EXPECT_NEAR(after.x() + x * 1.25 / 15, before.x() + x / 15, 1.5);
  EXPECT_NEAR(after.y() + y * 1.25 / 15, before.y() + y / 15, 1.5);
  EXPECT_TRUE(page()->isVisible());
  // Three steps down: 1.25, 1, 0.75, 0.5, and none of them warns.
  window->ZoomOut(0, 0);
  window->ZoomOut(0, 0);
  window->ZoomOut(0, 0);
  EXPECT_EQ(window->zoomFactor(), (ZoomFactor{0.5, 0.5}));
  EXPECT_TRUE(messages.isEmpty());

  // From 4.75, one ZoomIn reaches 5 and makes the page wider than kZoomInLimitTwips.
  window->setZoomFactor({4.75, 4.75});
  window->ZoomIn(0, 0);  // the page picture is now wider than 55,000 twips
  ASSERT_GT(pixelsToTwips(page()->width()), kZoomInLimitTwips);
  const QRect big = page()->geometry();
  // Past the limit, ZoomIn is refused: the factor and geometry stay the same and one message is
  // sent, titled Msg_OprTips as it stands, with its text taken from the language.
  window->ZoomIn(100, 100);
  EXPECT_EQ(window->zoomFactor(), (ZoomFactor{5, 5}));
  EXPECT_EQ(page()->geometry(), big);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Msg_OprTips|" + lang.GetLangText("Msg_PageZoomIn"));
}

TEST_F(MainWindowLayoutTest, FitWidthUsesTheWorkAreaBesideLibraryAndToolBox) {
  window->ZoomAuto();
  // available is the desk top's width less the widths of the left library and the tool box, all in
  // twips; the page itself is 11907 twips wide.
  const double available = pixelsToTwips(window->deskTop()->width()) -
                           pixelsToTwips(window->panel(Panel::kLeftBox)->width()) -
                           pixelsToTwips(window->panel(Panel::kToolBox)->width());
  EXPECT_DOUBLE_EQ(window->zoomFactor().x, fitWidthFactor(available, 11907, 1));
  // The page's pixel width is that width times the chosen factor.
  EXPECT_EQ(page()->width(), twipsToPixels(11907 * window->zoomFactor().x));
}

TEST_F(MainWindowLayoutTest, EachWheelNotchMovesThePage600Twips) {
  const int top = page()->y();
  // An angle delta of -120 is one wheel notch turned toward the user, which scrolls down.
  QWheelEvent down(QPointF(50, 50), window->deskTop()->mapToGlobal(QPointF(50, 50)), QPoint(),
                   QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // Sent events do not travel up to the window as the wheel's own do.
  QApplication::sendEvent(window.get(), &down);
  // 600 twips at 15 twips per pixel is 40 pixels, and the page moves up by that much.
  EXPECT_EQ(page()->y(), top - 40);
  window->setZoomFactor({2, 2});
  // After zooming in, a notch still moves the page 40 pixels, so the step does not scale with
  // zoom.
  window->ZoomIn(0, 0);
  const int zoomedTop = page()->y();
  QWheelEvent up(QPointF(50, 50), window->deskTop()->mapToGlobal(QPointF(50, 50)), QPoint(),
                 QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(window.get(), &up);
  EXPECT_EQ(page()->y(), zoomedTop + 40);
}

// Wheeled to its end at actual size, the page's foot shows in the work area: between the left
// library and the tool box no tool window covers it (the symbol bar lies over the work area's foot).
TEST_F(MainWindowLayoutTest, WheeledToItsEndThePagesFootShowsClearOfTheToolWindows) {
  // The bottom box must be visible at the start.
  ASSERT_TRUE(window->panel(Panel::kBottomBox)->isVisible());
  // The window's own size and the whole screen's, as a maximised window takes it.
  for (const QSize size : {QSize(1024, 768), window->screen()->availableGeometry().size()}) {
    SCOPED_TRACE(size.height());
    window->resize(size);
    window->chgForm();
    // Actual size, from the toolbar.
    ToolButton* actual = window->toolbar().button(35);
    QTest::mousePress(actual, Qt::LeftButton);
    QTest::mouseRelease(actual, Qt::LeftButton);
    ASSERT_EQ(window->zoomFactor(), (ZoomFactor{1, 1}));
    // The page must be taller than the work area, or there is nothing to wheel.
    ASSERT_GT(page()->height(), window->deskTop()->height());
    // Wheels down until a notch no longer moves the page, for at most 200 notches.
    for (int notch = 0; notch < 200; ++notch) {
      const int top = page()->y();
      QWheelEvent down(QPointF(50, 50), window->deskTop()->mapToGlobal(QPointF(50, 50)), QPoint(),
                       QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(window.get(), &down);
      if (page()->y() == top) break;
    }
    // Rectangles are taken in global coordinates so that widgets with different parents can be
    // compared.
    const auto global = [](QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    const QRect area = global(window->deskTop());
    // foot is the page's last pixel row, one pixel high.
    const QRect foot(page()->mapToGlobal(QPoint(0, page()->height() - 1)), QSize(page()->width(), 1));
    EXPECT_TRUE(area.contains(foot.topLeft())) << foot.top() << " not in " << area.top() << "-" << area.bottom();
    // The part of the foot between the library's right edge and the tool box's left edge is the
    // part that must show.
    const int left = global(window->panel(Panel::kLeftBox)).right() + 1;
    const int right = global(window->panel(Panel::kToolBox)).left() - 1;
    const QRect shown = foot.intersected(QRect(QPoint(left, foot.top()), QPoint(right, foot.top())));
    ASSERT_FALSE(shown.isEmpty());
    // Only direct children of the desk top are checked; the page itself and hidden children are
    // skipped.
    for (QWidget* tool : window->deskTop()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (tool == page() || !tool->isVisible()) continue;
      EXPECT_FALSE(global(tool).intersects(shown)) << tool->objectName().toStdString();
    }
  }
}

TEST_F(MainWindowLayoutTest, ToolWindowsMoveOnlyWithTheLeftButton) {
  ToolWindow* w = window->toolWindow(Panel::kLeftBox);
  const QPoint start = w->pos();
  // Sends a mouse event straight to the tool window, at a point in its own coordinates.
  const auto send = [w](QEvent::Type type, QPoint at, Qt::MouseButton button,
                        Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  // A drag with the right button leaves the window in place.
  send(QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton);
  send(QEvent::MouseMove, {40, 60}, Qt::NoButton, Qt::RightButton);
  EXPECT_EQ(w->pos(), start);
  // A left-button drag from (10,10) to (40,60) moves the window by the same (30,50).
  send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {40, 60}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(w->pos(), start + QPoint(30, 50));
  // A move with both buttons held does nothing.
  send(QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(w->pos(), start + QPoint(30, 50));
}

TEST_F(MainWindowLayoutTest, RaisingPutsTheWindowOnTopAndThePageLowest) {
  // Another tool window is shown so the raise has something to go above.
  window->setPanelVisible(Panel::kPropertiesBox, true);
  ToolWindow* toolBox = window->toolWindow(Panel::kToolBox);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), toolBox->mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(toolBox, &press);
  // Child order is stacking order: the last child is on top and the first is lowest.
  const QObjectList& stack = window->deskTop()->children();
  EXPECT_EQ(stack.last(), toolBox);
  EXPECT_EQ(stack.first(), page());
}

TEST_F(MainWindowLayoutTest, EscapeReleasedTogglesTheMiniToolbar) {
  // The window must be active and the page focused for the key to reach the page.
  window->activateWindow();
  page()->setFocus();
  ASSERT_TRUE(window->toolWindow(Panel::kMouseToolBox)->isHidden());
  // Each Escape flips the mini tool bar: shown, then hidden again.
  QTest::keyClick(page(), Qt::Key_Escape);
  EXPECT_FALSE(window->toolWindow(Panel::kMouseToolBox)->isHidden());
  QTest::keyClick(page(), Qt::Key_Escape);
  EXPECT_TRUE(window->toolWindow(Panel::kMouseToolBox)->isHidden());
}

TEST_F(MainWindowLayoutTest, CloseButtonSitsAtTheTabStripsRightEndAndClosesTheCurrentDocument) {
  // A second document is opened, so closing one leaves one and the button stays enabled.
  ASSERT_TRUE(window->openUntitled());
  ASSERT_EQ(window->documents().count(), 2);
  QToolButton* close = window->closeDocumentButton();
  EXPECT_EQ(close->objectName(), "imgnote15");
  // The button's right edge stands 50 twips, converted to pixels, in from the tab strip's right
  // end.
  EXPECT_EQ(close->geometry().right() + 1, window->tabStrip()->width() - twipsToPixels(50));
  ASSERT_TRUE(close->isEnabled());
  close->click();
  EXPECT_EQ(window->documents().count(), 1);
}

TEST_F(MainWindowLayoutTest, CtrlBackQuoteMovesTheLayerListToItsNextItemAndWraps) {
  auto* layers = window->findChild<QListWidget*>("lstlayer");
  ASSERT_NE(layers, nullptr);
  window->activateWindow();
  page()->setFocus();
  // Starting at the last row lets the test see the wrap to row 0.
  layers->setCurrentRow(layers->count() - 1);
  QTest::keyClick(page(), Qt::Key_QuoteLeft, Qt::ControlModifier);
  EXPECT_EQ(layers->currentRow(), 0);
  QTest::keyClick(page(), Qt::Key_QuoteLeft, Qt::ControlModifier);
  EXPECT_EQ(layers->currentRow(), 1);
  QTest::keyClick(page(), Qt::Key_QuoteLeft);  // without Ctrl: nothing
  EXPECT_EQ(layers->currentRow(), 1);
}

}  // namespace
}  // namespace cantivo::shell
