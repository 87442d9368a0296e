/*
 * Sits between the page canvas and the page mouse rules held in `mouse_`. `eventFilter` takes the
 * canvas's mouse and key events, turns positions from canvas pixels into twips and modifiers into
 * shift flags, and passes them to `mouse_`. `mouse_` calls back through the `PageMouseHost`
 * methods here, which act on the main window: pointer, zoom, panning, mini toolbar, popup, record
 * operations and selection drawing. Two images, `marks_` and `spare_`, take turns as the canvas
 * picture, and `painted_` remembers what the shown picture was made from so an unchanged selection
 * is not painted again. `pressed_`, `lastPress_`, `pressBefore_` and `doubleClicked_` match each
 * release, drag and double click to a press the canvas actually got.
 */
#include "shell/mainwindow/page_tools.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>

#include <utility>

#include "document/records/undo_recorder.h"
#include "document/schema/document_schema.h"
#include "platform/db/database.h"
#include "editor/pagemouse/band_select.h"
#include "editor/pagemouse_ui/frm_sellayer.h"
#include "editor/selection/selection_commit.h"
#include "editor/selection_records/selection_records.h"
#include "platform/keys/windows_key_codes.h"
#include "render/selection/selection_drawing.h"
#include "shell/mainwindow/frm_main.h"
#include "shell/mainwindow/page_pointers.h"
#include "shell/mainwindow/tool_window.h"

namespace cantivo::shell {
namespace {

// Canvas pixels to page-picture coordinates (twips at the zoom) and back.
float toPage(double pixels) { return static_cast<float>(pixels * kScreenTwipsPerPixel); }

// Only Shift and Control count; Alt and other modifiers are dropped. Shift+Ctrl gives both bits
// ORed together.
int shiftOf(Qt::KeyboardModifiers m) {
  int shift = 0;
  if (m & Qt::ShiftModifier) shift |= editor::kShiftState;
  if (m & Qt::ControlModifier) shift |= editor::kCtrlState;
  return shift;
}

}  // namespace

// `mouse_` gets the window's selection and this object as its host. Click focus means the canvas
// takes keys only after a click. Mouse tracking lets moves with no button held reach `MouseMove`.
// The installed filter sees the canvas's events before the canvas does.
PageTools::PageTools(frmmain& window) : QObject(&window), window_(window), mouse_(window.editing().selection(), *this) {
  PageCanvas* canvas = window_.canvas();
  canvas->setFocusPolicy(Qt::ClickFocus);
  canvas->setMouseTracking(true);
  canvas->installEventFilter(this);
}

bool PageTools::DocEditable() const { return window_.DocEditable(); }
int PageTools::currentPage() const { return window_.CurrentPage(); }

editor::PageZoom PageTools::zoom() const {
  return {static_cast<float>(window_.zoomFactor().x), static_cast<float>(window_.zoomFactor().y)};
}

void PageTools::setCanvasPointer(editor::PointerKind kind, const std::string& iconName) {
  window_.canvas()->setCursor(canvasCursor(kind, QString::fromStdString(iconName)));
}

void PageTools::inputToolChanged(bool active) {
  window_.editing().context().inputToolActive = active;
}

void PageTools::ZoomOutIn(float x, float y) { window_.ZoomOutIn(x, y); }

// Moves the canvas widget itself by the offsets converted from twips to pixels; a positive `dx`
// moves it right.
void PageTools::panCanvas(float dx, float dy) {
  PageCanvas* canvas = window_.canvas();
  canvas->move(canvas->x() + twipsToPixels(dx), canvas->y() + twipsToPixels(dy));
}

void PageTools::redrawRulers() { window_.redrawRulers(); }

bool PageTools::miniToolbarVisible() const { return window_.panelVisible(Panel::kMouseToolBox); }

// `x` and `y` are twips relative to the canvas, so the canvas's own position is added to place the
// toolbar.
void PageTools::moveMiniToolbar(float x, float y) {
  PageCanvas* canvas = window_.canvas();
  window_.panel(Panel::kMouseToolBox)->move(canvas->x() + twipsToPixels(x),
                                            canvas->y() + twipsToPixels(y));
}

// The toolbar is positioned before it is shown, and raised so it sits above sibling widgets.
void PageTools::showMiniToolbar(float x, float y) {
  moveMiniToolbar(x, y);
  window_.setPanelVisible(Panel::kMouseToolBox, true);
  window_.panel(Panel::kMouseToolBox)->raise();
}

// Canvas-relative twips become global screen coordinates, which `QMenu::popup` expects.
void PageTools::showRecordPopup(float x, float y) {
  QMenu* popup = window_.commands().menu(QStringLiteral("mnupop2"));
  if (!popup) return;
  window_.commands().refresh();  // `PrePopMenu2`: the items' states for this selection
  popup->popup(window_.canvas()->mapToGlobal(QPoint(twipsToPixels(x), twipsToPixels(y))));
}

void PageTools::commitEditor() { window_.editing().commit(); }

// The operation reads `DocEditable` from the context, so it is copied in first.
void PageTools::readcurrecord(float x, float y, int shift) {
  PageEditing& editing = window_.editing();
  editing.context().DocEditable = DocEditable();
  editing.withRecords([&](document::RecordOperations& ops) { ops.readcurrecord(x, y, shift); });
}

void PageTools::mnupop2BianJi() { window_.editing().mnupop2BianJi(); }

// The selection is cleared first, so it ends up empty when there is no working copy, after Cancel,
// or when the area is only copied. `band` holds two corners, [0],[1] and [2],[3]. Ctrl copies the
// area instead of selecting it. Shift asks for a layer scope: Cancel or no layer selects nothing,
// and a copy-only scope copies. A plain band selects with no scope.
void PageTools::getselect(int shift) {
  db::Database* db = window_.editing().workingCopy();
  editor::SelectionSet& selection = window_.editing().selection();
  selection.ClearSel();
  if (!db) return;
  const auto band = selection.band();
  const QRectF area(QPointF(band[0], band[1]), QPointF(band[2], band[3]));
  if (shift == document::kCtrlMask) {
    copyAreaToClipboard(area);
    return;
  }
  std::optional<editor::LayerScope> scope;
  if (shift == document::kShiftMask) {
    scope = askLayerScope();
    if (scope && scope->copyOnly()) {
      copyAreaToClipboard(area);
      return;
    }
    if (!scope || !scope->anyLayer()) return;
  }
  // An exception from the query or from the selection is logged and goes no further.
  try {
    db::Recordset cursor(*db, document::memTable(), db::Query().top(1));
    editor::selectByBand(cursor, selection, {band[0], band[1], band[2], band[3]}, zoom(),
                         currentPage(), scope);
  } catch (const std::exception& e) {
    qWarning("cantivo: band selection failed: %s", e.what());
  }
}

void PageTools::bandSelected() { showSelectionInProperties(); }

// With nothing selected, the panel is not read and no signal is sent.
void PageTools::showSelectionInProperties() {
  PageEditing& editing = window_.editing();
  const std::vector<editor::SelRecordId> ids = editing.selection().selectedIds();
  if (ids.empty()) return;
  editing.withRecords([&](document::RecordOperations& ops) { ops.readSelectionPanel(ids); });
  emit window_.propertiesPanelChanged();
}

// A question set through `setScopeQuestion` replaces the dialog entirely. The four layer labels
// are read in this order, and the dialog opens on the current layer. Its scope is read after
// `exec` whatever button closed it.
std::optional<editor::LayerScope> PageTools::askLayerScope() {
  if (scope_question_) return scope_question_();
  QStringList names;
  for (const char* key : {"TitlePart", "NotePart", "WordPart", "MorePart"}) {
    names << window_.language().GetLangText(QLatin1String(key));
  }
  editor::frmSellayer dialog(window_.language(), names, window_.editing().context().CurrentLayer, &window_);
  dialog.exec();
  return dialog.scope();
}

// `normalized` gives a band dragged up or left a positive width and height. The result is false
// when there is no renderer, no working copy, or the copy fails.
bool PageTools::copyAreaToClipboard(const QRectF& areaTwips) {
  PageRenderer* renderer = window_.pageRenderer();
  db::Database* db = window_.editing().workingCopy();
  return renderer && db && renderer->copyArea(db, currentPage(), areaTwips.normalized());
}

// If `marks_` is the image the canvas shows (same cache key), the two buffers swap, so painting
// never goes into a shared image, which would be copied first. A new image is made only when the
// page size changed.
QImage& PageTools::canvasPicture(const QImage& page) {
  if (window_.canvas()->Piczoom().cacheKey() == marks_.cacheKey()) std::swap(marks_, spare_);
  // The canvas picture takes the page's size: the marks are drawn over a copy of the page.
  if (marks_.size() != page.size()) marks_ = QImage(page.size(), page.format());
  return marks_;
}

// Marks are placed for the current page and zoom. The repaint is skipped only when the shown
// picture, the page and the marks all match `painted_`.
void PageTools::DrawSelection() {
  const QImage page = window_.pageImage();
  if (page.isNull()) return;
  const editor::SelectionMarks marks =
      editor::PlaceSelectionMarks(window_.editing().selection(), currentPage(), zoom());
  // The canvas shows these marks over this page already: painting them again changes no pixel.
  const QImage& shown = window_.canvas()->Piczoom();
  if (painted_ && !shown.isNull() && shown.cacheKey() == painted_->picture && painted_->page == page.cacheKey() &&
      painted_->marks == marks)
    return;
  QImage& picture = canvasPicture(page);
  editor::PaintSelectionMarks(picture, page, marks);
  window_.canvas()->setPageImage(picture);
  canvasShows(picture, page, marks);
}

// Any caller that sets the canvas picture can report it here. Without marks or images, `painted_`
// is dropped, so the next `DrawSelection` paints again.
void PageTools::canvasShows(const QImage& picture, const QImage& page, std::optional<editor::SelectionMarks> marks) {
  if (marks && !picture.isNull() && !page.isNull()) {
    painted_ = Painted{picture.cacheKey(), page.cacheKey(), std::move(*marks)};
  } else {
    painted_.reset();
  }
}

// The band is drawn into the same buffer pair. The shown picture no longer holds just the
// selection, so `painted_` is dropped.
void PageTools::DrawRubberBand(float left, float top, float right, float bottom) {
  const QImage page = window_.pageImage();
  if (page.isNull()) return;
  QImage& picture = canvasPicture(page);
  editor::DrawRubberBand(window_.editing().selection(), picture, page, left, top, right, bottom);
  window_.canvas()->setPageImage(picture);
  painted_.reset();
}

// `written` stays true unless the lambda runs and `ApplySelMove` reports a failure; only a failure
// shows the error. The undo recorder lives for this one change.
void PageTools::ApplySelMove() {
  PageEditing& editing = window_.editing();
  bool written = true;
  editing.withRecords([&](document::RecordOperations& ops) {
    document::DocumentUndoRecorder undo(editing.undoCommands(), window_.documents().current());
    editor::RecordSelectionStore store(ops, undo, editing);
    written = editor::ApplySelMove(editing.selection(), store);
  });
  if (!written) window_.showErrorKey(QStringLiteral("Err_RecordChgFail"));
}

void PageTools::deleteSelected() {
  PageEditing& editing = window_.editing();
  editing.context().DocEditable = DocEditable();
  editing.withRecords([](document::RecordOperations& ops) { ops.cmddelrecord(); });
}

// Out-of-range layers and a missing list leave the list untouched; otherwise the row is selected
// and checked.
void PageTools::selectCurrentLayer() {
  auto* layers = window_.findChild<QListWidget*>(QStringLiteral("lstlayer"));
  const int layer = window_.editing().context().CurrentLayer;
  if (!layers || layer < 0 || layer >= layers->count()) return;
  layers->setCurrentRow(layer);
  layers->item(layer)->setCheckState(Qt::Checked);
}

// Uses the press before the double click, that is, the first click. Example: an interval of 400, a
// first press at 1000 and a double click at 1250 give 250 < 400, so true. With no earlier press,
// or an older one, the result is false.
bool PageTools::firstClickSeen(const QMouseEvent& dblClick) const {
  if (!pressBefore_) return false;
  const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  return dblClick.timestamp() - *pressBefore_ < interval;
}

// Only events of the canvas are handled; all others pass on untouched.
bool PageTools::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_.canvas()) return false;
  // Filters see the input of a disabled widget too: a page shut for a walk takes none.
  if (event->isInputEvent() && !window_.canvas()->isEnabled()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      const float x = toPage(e->position().x());
      const float y = toPage(e->position().y());
      const int shift = shiftOf(e->modifiers());
      if (event->type() == QEvent::MouseMove) {
        // Only buttons pressed on the canvas drag on it.
        Qt::MouseButtons held = e->buttons() & pressed_;
        if (doubleClicked_) held &= ~Qt::LeftButton;
        mouse_.MouseMove(ruleButtons(held), shift, x, y);
      } else if (event->type() == QEvent::MouseButtonPress) {
        // Each left press shifts the times: presses at 1000 and then 1300 leave `pressBefore_`
        // 1000 and `lastPress_` 1300. A fresh press also ends any double click.
        pressed_ |= e->button();
        if (e->button() == Qt::LeftButton) {
          pressBefore_ = lastPress_;
          lastPress_ = e->timestamp();
          doubleClicked_ = false;
        }
        // Only buttons that `ruleButtons` maps to nonzero reach `MouseDown`; focus moves to the
        // canvas so key events follow the click.
        if (const int button = ruleButtons(e->button())) {
          window_.canvas()->setFocus(Qt::MouseFocusReason);
          mouse_.MouseDown(button, shift, x, y);
        }
      } else {
        // `pressedHere` is read before the bit is cleared. Releasing the double click's left
        // button clears `doubleClicked_` and is swallowed.
        const bool pressedHere = pressed_.testFlag(e->button());
        pressed_ &= ~e->button();
        const bool ended = e->button() == Qt::LeftButton && doubleClicked_;
        if (e->button() == Qt::LeftButton) doubleClicked_ = false;
        // A click begun outside the page opens and commits nothing on it.
        if (!pressedHere || ended) return true;
        if (const int button = ruleButtons(e->button())) mouse_.MouseUp(button, shift, x, y);
      }
      // Mouse presses, releases and moves are consumed, so the canvas's own handlers never see
      // them.
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      // The second press of a double click comes as the double click itself.
      auto* e = static_cast<QMouseEvent*>(event);
      // Double clicks of other buttons go to the canvas untouched.
      if (e->button() != Qt::LeftButton) return false;
      // The double click counts as the second press: its release must match `pressed_`, and the
      // times shift as in a press.
      pressed_ |= Qt::LeftButton;
      pressBefore_ = lastPress_;
      lastPress_ = e->timestamp();
      doubleClicked_ = true;
      // The canvas opens the record of its own double clicks.
      return !firstClickSeen(*e);
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* e = static_cast<QKeyEvent*>(event);
      // Keys go to `mouse_` as key codes with the platform's shift state; a release also passes
      // its auto-repeat flag.
      const int code = platform::windowsKeyCode(*e);
      const int shift = platform::shiftState(e->modifiers());
      if (event->type() == QEvent::KeyPress) {
        mouse_.KeyDown(code, shift);
      } else {
        mouse_.KeyUp(code, shift, e->isAutoRepeat());
      }
      // Only the four arrow keys are consumed; all other keys and `FocusIn` reach the canvas too.
      return code == editor::kKeyLeft || code == editor::kKeyUp || code == editor::kKeyRight ||
             code == editor::kKeyDown;
    }
    case QEvent::FocusIn:
      mouse_.GotFocus();
      return false;
    default:
      return false;
  }
}

}  // namespace cantivo::shell
