// The main window's panels: frame layout, tool windows, zoom, wheel and window keys.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QMetaMethod>
#include <QWheelEvent>

#include "document/tabstrip/tab_strip.h"
#include "core/lang/caption_translation.h"
#include "shell/mainwindow/desk_top.h"
#include "shell/mainwindow/frm_main.h"

#include <utility>

#include <QPainter>
#include "shell/mainwindow/page_tools.h"
#include "shell/mainwindow/tool_window.h"
#include "skin/engine/window_kind.h"
#include "widgets/dialogs/frm_show_msg.h"
#include "widgets/picture_queue/picture_queue.h"
#include "widgets/standard_pictures/standard_pictures.h"
#include "platform/keys/windows_key_codes.h"

namespace cantivo::shell {
namespace {

QRect pixelRect(const TwipRect& r) {
  return {twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width),
          twipsToPixels(r.height)};
}

TwipRect twipRect(const QRect& r) {
  return {pixelsToTwips(r.x()), pixelsToTwips(r.y()), pixelsToTwips(r.width()),
          pixelsToTwips(r.height())};
}


}  // namespace

// Creates each panel as a child of the central widget and stores it in panels_, indexed by its
// Panel value. The rulers start hidden; chgForm later decides whether they show.
void frmmain::buildPanels() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("frmmainInner"));
  setCentralWidget(central);

  auto* toolBar = new QWidget(central);
  toolBar->setObjectName(QStringLiteral("picToolBar"));
  toolBar->setProperty("PanelName", QStringLiteral("ToolBar"));
  toolBar->setAutoFillBackground(true);
  panels_[size_t(Panel::kToolBar)] = toolBar;

  tabs_ = new document::TabStrip(central);
  tabs_->setObjectName(QStringLiteral("picTab"));
  tabs_->setProperty("PanelName", QStringLiteral("DocTab"));
  panels_[size_t(Panel::kDocTab)] = tabs_;

  // Index 0 becomes "RulerV" and index 1 "RulerH". chgForm gives 0 the top strip and 1 the left
  // strip.
  for (int i = 0; i < 2; ++i) {
    rulers_[i] = new PicturePanel(central);
    rulers_[i]->setObjectName(QStringLiteral("picRuler%1").arg(i));
    rulers_[i]->setProperty("PanelName", i == 0 ? QStringLiteral("RulerV") : QStringLiteral("RulerH"));
    rulers_[i]->hide();
  }
  panels_[size_t(Panel::kRulerV)] = rulers_[0];
  panels_[size_t(Panel::kRulerH)] = rulers_[1];

  desk_ = new DeskTop(central);
  panels_[size_t(Panel::kDeskTop)] = desk_;
  // The page is a child of the desk, so moving it only changes its place inside the work area. It
  // starts 35 twips in and 30 down.
  canvas_ = new PageCanvas(desk_);
  canvas_->move(twipsToPixels(35), twipsToPixels(30));
  // One ToolWindow is made for each table entry marked toolWindow, parented to the desk like the
  // page.
  for (const PanelInfo& info : panelTable()) {
    if (!info.toolWindow) continue;
    auto* window = new ToolWindow(info.panel, desk_);
    window->translateTitle(lang_);
    panels_[size_t(info.panel)] = window;
    // Activating any tool window except the mouse box first restacks the panels and the page with
    // setpiczorder, then raises the activated window above them.
    connect(window, &ToolWindow::activated, this, [this](ToolWindow* w) {
      if (w->panel() != Panel::kMouseBox) setpiczorder();
      w->raise();
    });
    // Clicking the mouse box's title opens the bottom box.
    if (info.panel == Panel::kMouseBox) {
      connect(window, &ToolWindow::titleClicked, this,
              [this] { setPanelVisible(Panel::kBottomBox, true); });
    }
  }
  connect(desk_, &DeskTop::resized, this, &frmmain::Picture3Resize);
  // A click on the empty desk first asks the editor to finish its typing; when DoTxttemp refuses,
  // nothing moves. Otherwise the desk is laid out again and the editor's text box is hidden.
  connect(desk_, &DeskTop::clicked, this, [this] {
    if (editing_ && !editing_->DoTxttemp()) return;
    Picture3Resize();
    if (editing_) editing_->HideTxtTemp();
  });

  bottom_bar_ = new QWidget(central);
  bottom_bar_->setObjectName(QStringLiteral("picBottomBar"));
  txtcode_ = new QLineEdit(bottom_bar_);
  txtcode_->setObjectName(QStringLiteral("txtcode"));
  status_ = new QLabel(bottom_bar_);
  status_->setObjectName(QStringLiteral("statu"));
  status_->setTextFormat(Qt::PlainText);  // it shows the document's path
  // The close-document button `imgnote` 15 at the right end of the tab strip.
  close_doc_ = new QToolButton(tabs_);
  close_doc_->setObjectName(QStringLiteral("imgnote15"));
  close_doc_->setAutoRaise(true);
  close_doc_->setIcon(widgets::standardPicture(QStyle::SP_TitleBarCloseButton, *style()));
  close_doc_->setFixedSize(18, 18);
  close_doc_->setToolTip(lang::plainToolTip(lang_.GetLangText(QStringLiteral("Tip_CloseCurDoc"))));
  close_doc_->setEnabled(false);

  wbad_ = new dialogs::SafeTextBrowser(bottom_bar_);
  wbad_->setObjectName(QStringLiteral("wbad"));
  wbad_->setFrameShape(QFrame::NoFrame);
  wbad_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  // The page and the panels are picture boxes, which the skin leaves to their own drawing.
  skin::markPictureBox(*canvas_);
  // Null entries of panels_ are skipped.
  for (QWidget* panel : panels_) {
    if (panel) skin::markPictureBox(*panel);
  }

  // The window sees its keys before its controls do.
  qApp->installEventFilter(this);
}

// Null when the panel is missing or is not a ToolWindow.
ToolWindow* frmmain::toolWindow(Panel p) const { return qobject_cast<ToolWindow*>(panel(p)); }

bool frmmain::panelVisible(Panel p) const {
  // A ruler counts as shown only while the frame wants rulers and its widget is actually visible,
  // which is false while the main window is hidden. Other panels ask isHidden, so a panel not
  // hidden explicitly counts as shown before the window appears.
  if (p == Panel::kRulerV || p == Panel::kRulerH) return frame_.rulersVisible && panel(p)->isVisible();
  QWidget* w = panel(p);
  return w && !w->isHidden();
}

// The toolbar and tab strip choices are also written to frame_, so the next chgForm keeps them.
// Other panels only change their own visibility.
void frmmain::setPanelVisible(Panel p, bool visible) {
  if (QWidget* w = panel(p)) w->setVisible(visible);
  if (p == Panel::kToolBar) frame_.toolBarVisible = visible;
  if (p == Panel::kDocTab) frame_.tabStripVisible = visible;
}

// Reads back which bars are shown, lets chgFormLayout compute every strip in twips from the inner
// size and the ruler setting, then applies the strips to the widgets. It returns early when called
// before buildPanels has made the desk.
void frmmain::chgForm() {
  if (!desk_) return;
  QWidget* inner = centralWidget();
  frame_.toolBarVisible = !panel(Panel::kToolBar)->isHidden();
  frame_.tabStripVisible = !tabs_->isHidden();
  frame_.bottomBarVisible = !bottom_bar_->isHidden();
  chgFormLayout(frame_, {pixelsToTwips(inner->width()), pixelsToTwips(inner->height())},
                ShowRuler());
  bottom_bar_->setGeometry(pixelRect(frame_.bottomBar));
  layoutBottomBar();
  tabs_->setGeometry(pixelRect(frame_.tabStrip));
  // The close button is centred vertically and set 50 twips in from the right end of the tab
  // strip. Raising it keeps it above the tabs.
  close_doc_->move(tabs_->width() - close_doc_->width() - twipsToPixels(50),
                   (tabs_->height() - close_doc_->height()) / 2);
  close_doc_->raise();
  // The tab group buttons sit before the close button.
  int left = close_doc_->x();
  // Buttons are placed leftward with 2 pixels between them: "imgnote14" just left of the close
  // button, then "imgnote13" left of that. A missing button leaves no gap.
  for (const char* name : {"imgnote14", "imgnote13"}) {
    if (auto* button = tabs_->findChild<QToolButton*>(QLatin1String(name))) {
      left -= button->width() + 2;
      button->move(left, close_doc_->y());
      button->raise();
    }
  }
  panel(Panel::kToolBar)->setGeometry(pixelRect(frame_.toolBar));
  rulers_[0]->setGeometry(pixelRect(frame_.rulerTop));
  rulers_[1]->setGeometry(pixelRect(frame_.rulerLeft));
  desk_->setGeometry(pixelRect(frame_.workArea));
  // This comes after the geometry, so redrawRulers draws to the rulers' new sizes.
  for (PicturePanel* r : rulers_) r->setVisible(frame_.rulersVisible);
  if (frame_.rulersVisible) redrawRulers();
  // A window not shown yet is laid out again as it shows: its panels are painted then, once.
  if (isVisible()) emit panelsLaidOut();
  else panels_unpainted_ = true;
  tabsChanged();
}

// collect runs before the base show. A layout deferred while the window was hidden is announced
// here, and the rulers are drawn if redrawRulers was called while hidden.
void frmmain::showEvent(QShowEvent* event) {
  pictures_->collect();
  QMainWindow::showEvent(event);
  // std::exchange clears the flag as it reads it, so a later show emits nothing more.
  if (std::exchange(panels_unpainted_, false)) emit panelsLaidOut();
  if (rulers_unpainted_) redrawRulers();
}

// bottomBarLayout splits the bar in twips into the code box, the status label and the notice
// browser. The notice browser is made visible on every layout.
void frmmain::layoutBottomBar() {
  const BottomBarLayout b =
      bottomBarLayout({pixelsToTwips(bottom_bar_->width()), pixelsToTwips(bottom_bar_->height())});
  txtcode_->setGeometry(pixelRect(b.codeBox));
  status_->setGeometry(pixelRect(b.statusLabel));
  wbad_->setGeometry(pixelRect(b.noticeBrowser));
  wbad_->setVisible(true);
}

// Gathers each tool window's place and visibility, and the page's place, in twips into a
// DeskLayout. shell::Picture3Resize adjusts them in d, and only the new top-left corners are
// applied, so sizes stay as they are.
void frmmain::Picture3Resize() {
  if (!desk_) return;
  DeskLayout d;
  d.inner = {pixelsToTwips(desk_->width()), pixelsToTwips(desk_->height())};
  for (const PanelInfo& info : panelTable()) {
    if (QWidget* w = panel(info.panel); w && info.toolWindow) {
      d[info.panel] = twipRect(w->geometry());
      d.visible[size_t(info.panel)] = !w->isHidden();
    }
  }
  d.page = twipRect(canvas_->geometry());
  shell::Picture3Resize(d);
  for (const PanelInfo& info : panelTable()) {
    if (QWidget* w = panel(info.panel); w && info.toolWindow) {
      w->move(twipsToPixels(d[info.panel].left), twipsToPixels(d[info.panel].top));
    }
  }
  canvas_->move(twipsToPixels(d.page.left), twipsToPixels(d.page.top));
  redrawRulers();
  // The page takes the focus afterwards, so keys reach it after a desk click or a layout.
  canvas_->setFocus(Qt::OtherFocusReason);
}

// lower() puts a widget at the bottom of its siblings. Each panel in the sequence therefore goes
// under the ones before it, and the page, lowered last, ends up under all of them.
void frmmain::setpiczorder() {
  for (Panel p : piczorderSequence()) {
    if (QWidget* w = panel(p)) w->lower();
  }
  canvas_->lower();
}

// The tool boxes are shown or hidden from ToolWindowList_, then the frame is laid out again for
// the new set.
void frmmain::ShowToolBoxs() {
  shell::ShowToolBoxs(*this, ToolWindowList_);
  chgForm();
}

// Lays out the desk again. With an editor open, it also drops the editor's selection and hides its
// text box.
void frmmain::picreset() {
  Picture3Resize();
  if (!editing_) return;
  editing_->selection().ClearSel();
  editing_->HideTxtTemp();
}

TwipRect frmmain::pagePlace() const { return twipRect(canvas_->geometry()); }

// Draws both rulers from the page's place. With rulers off, or before buildPanels, it does
// nothing.
void frmmain::redrawRulers() {
  if (!frame_.rulersVisible || !desk_) return;
  // Hidden, the window draws its rulers once as it shows.
  if (!isVisible()) {
    rulers_unpainted_ = true;
    return;
  }
  rulers_unpainted_ = false;
  const TwipRect page = pagePlace();
  render::RulerGeometry top;
  top.lengthTwips = frame_.rulerTop.width;
  top.thicknessTwips = frame_.rulerTop.height;
  // The page's left edge is measured from the top ruler's own left. With workArea.left 400,
  // page.left 500 and rulerTop.left 300, the edge sits at 600.
  top.pageEdgeTwips = frame_.workArea.left + page.left - frame_.rulerTop.left;
  // Ruler 0 is the top ruler "RulerV".
  const render::RulerSkinPainter skin = [](QPainter& painter, int ruler) {
    skin::PanelSkins::PaintRulerSkin(painter, painter.device() ? QSize(painter.device()->width(), painter.device()->height()) : QSize(), ruler != 0);
  };
  const auto horizontal = render::ShowV(top, ruler_step_, lang_, skin);
  rulers_[0]->setPicture(horizontal.image);
  rulers_[0]->setToolTip(lang::plainToolTip(horizontal.toolTip));
  render::RulerGeometry left;
  left.lengthTwips = frame_.rulerLeft.height;
  left.thicknessTwips = frame_.rulerLeft.width;
  // The left ruler uses the page's top as it stands inside the desk.
  left.pageEdgeTwips = page.top;
  const auto vertical = render::showH(left, ruler_step_, lang_, skin);
  rulers_[1]->setPicture(vertical.image);
  rulers_[1]->setToolTip(lang::plainToolTip(vertical.toolTip));
}

// Keeps the document point under (x, y) fixed on screen. The page's place before the zoom and its
// size after the redraw go to keepPointUnderPointer, which returns the new top-left corner.
void frmmain::zoomAt(const ZoomStep& step, double x, double y) {
  // The zoom closes the editor: its typing is kept or let go first.
  if (editing_ && !editing_->DoTxttemp()) return;
  const TwipRect before = pagePlace();
  // Hiding the page moves the focus away; the page keeps its keys through a zoom.
  const bool hadFocus = canvas_->hasFocus();
  canvas_->hide();
  // A step that cannot change the factor leaves it as it is and shows its warning. The page is
  // still redrawn and placed again.
  if (step.changed()) {
    ZoomFactor_ = step.factor;
  } else {
    message(QStringLiteral("Msg_OprTips"), lang_.GetLangText(step.warningKey));
  }
  redraw();
  const TwipRect after = pagePlace();
  const TwipPoint topLeft = keepPointUnderPointer({before.left, before.top}, x, y,
                                                  {before.width, before.height},
                                                  {after.width, after.height});
  canvas_->move(twipsToPixels(topLeft.x), twipsToPixels(topLeft.y));
  if (editing_) editing_->HideTxtTemp();
  canvas_->show();
  if (hadFocus) canvas_->setFocus(Qt::OtherFocusReason);
  redrawRulers();
}

void frmmain::ZoomIn(double x, double y) {
  const TwipRect page = pagePlace();
  zoomAt(zoomInStep(ZoomFactor_, {page.width, page.height}), x, y);
}

void frmmain::ZoomOut(double x, double y) {
  const TwipRect page = pagePlace();
  zoomAt(zoomOutStep(ZoomFactor_, {page.width, page.height}), x, y);
}

// Clicks with the zoom pointer land here: "zoomout.ico" zooms out, "zoomin.ico" zooms in, and any
// other pointer does nothing.
void frmmain::ZoomOutIn(double x, double y) {
  const QString icon = pointerIconName();
  if (icon == QLatin1String("zoomout.ico")) ZoomOut(x, y);
  else if (icon == QLatin1String("zoomin.ico")) ZoomIn(x, y);
}

// Empty unless the tools exist and the mouse shows a custom pointer.
QString frmmain::pointerIconName() const {
  if (!tools_ || tools_->mouse().currentPointer() != editor::PointerKind::kCustom) return {};
  return QString::fromStdString(tools_->mouse().iconName());
}

bool frmmain::DocEditable() const { return settings_.DocEditable; }

// True while any receiver is connected to webPanelRequested.
bool frmmain::webPanelAttached() const {
  return isSignalConnected(QMetaMethod::fromSignal(&frmmain::webPanelRequested));
}

// Fits the page width into the desk width less the left box and the tool box. fitWidthFactor also
// gets the current x factor, and the result is used on both axes. picreset places the panels and
// clears the selection before the redraw.
void frmmain::ZoomAuto() {
  if (editing_ && !editing_->DoTxttemp()) return;
  canvas_->hide();
  const double available = pixelsToTwips(desk_->width()) -
                           pixelsToTwips(panel(Panel::kLeftBox)->width()) -
                           pixelsToTwips(panel(Panel::kToolBox)->width());
  const double pageWidth = settings_.PageWidth;
  const double factor = fitWidthFactor(available, pageWidth, ZoomFactor_.x);
  ZoomFactor_ = {factor, factor};
  picreset();
  redraw();
  canvas_->show();
}

void frmmain::MainWheelProc(int wheelDelta) {
  // The wheel area is the desk's top in window coordinates and its height, both in twips.
  const WheelArea area{pixelsToTwips(desk_->mapTo(this, QPoint(0, 0)).y()), pixelsToTwips(desk_->height())};
  // An empty result leaves the page where it is; otherwise only its vertical place changes.
  const auto top = wheelPageTop(wheelDelta, pagePlace(), area);
  if (!top) return;
  canvas_->move(canvas_->x(), twipsToPixels(*top));
  redrawRulers();
}

void frmmain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Each resize lays the frame out again after Qt's own handling.
  chgForm();
}

void frmmain::wheelEvent(QWheelEvent* event) {
  // Whole notches of 120; a fine-grained wheel adds up to them.
  wheel_rest_ += event->angleDelta().y();
  // Two deltas of 60 give one notch, on the second event. A delta of 250 gives two notches and
  // keeps 10; a delta of -130 gives one notch of -120 and keeps -10.
  while (wheel_rest_ >= 120 || wheel_rest_ <= -120) {
    const int notch = wheel_rest_ > 0 ? 120 : -120;
    MainWheelProc(notch);
    wheel_rest_ -= notch;
  }
  // The event is accepted even when no notch was completed.
  event->accept();
}

bool frmmain::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  // Only key presses and releases are looked at; every other event passes untouched.
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Keys for other windows pass through, and so does any key while a modal widget is open.
  if (!widget || widget->window() != this || QApplication::activeModalWidget()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Filters see an event once for every object it travels through; take it at its target: the
  // focus widget, or the window itself while none of its widgets has the focus.
  QWidget* focus = QApplication::focusWidget();
  if (widget != (focus && focus->window() == this ? focus : this)) return false;
  const int code = platform::windowsKeyCode(*key);
  // Ctrl turns the zoom tool round while it is held.
  if (code == platform::vk::kControl && !key->isAutoRepeat() &&
      pointerIconName().startsWith(QLatin1String("zoom"))) {
    // A press shows "zoomout.ico" and a release "zoomin.ico". Auto-repeat is ignored, and the
    // event still goes on to the control.
    tools_->SetMousePointer(type == QEvent::KeyPress ? QStringLiteral("zoomout.ico")
                                                     : QStringLiteral("zoomin.ico"));
  }
  // The window's own keys act on release, and never on auto-repeat.
  if (type == QEvent::KeyRelease && !key->isAutoRepeat()) {
    if (code == platform::vk::kEscape) {
      // Escape toggles the mouse tool box.
      setPanelVisible(Panel::kMouseToolBox, !panelVisible(Panel::kMouseToolBox));
    } else if (code == platform::vk::kOemTilde && key->modifiers() == Qt::ControlModifier) {
      // Ctrl with the tilde key steps the layer list to the next row, wrapping round. With 3 rows,
      // row 2 goes to 0, and no current row (-1) goes to 0. An empty or missing list changes
      // nothing.
      if (auto* layers = findChild<QListWidget*>(QStringLiteral("lstlayer")); layers && layers->count()) {
        layers->setCurrentRow((layers->currentRow() + 1) % layers->count());
      }
      // The switch can close the editor and give the page the focus while this release is still
      // on its way up from the editor: it ends here, or the page would take it as its own again.
      return true;
    }
  }
  // Every other key goes on to its control.
  return false;
}

}  // namespace cantivo::shell
