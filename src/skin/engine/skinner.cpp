/*
 * Drives skinning for the whole process through one SkinEngine. SkinWindow attaches a SkinState to
 * a widget, swaps in the shared SkinStyle, turns on mouse tracking and installs the engine as
 * event filter; UnskinWindow undoes those steps from what the state saved. The filter turns mouse,
 * key, focus and enable events into look states in each SkinState and calls update so SkinStyle
 * paints them. Buttons go through ButtonFade, whose effects are blended into the shown picture on
 * a timer. An application-wide ShowFilter skins windows and pending hidden descendants as they are
 * shown. When the last state goes, stateGone resets bitmaps, pending list and filter.
 */
#include "skin/engine/skinner.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include "platform/files/program_folder.h"
#include "skin/engine/skin_state.h"
#include "skin/engine/skin_style.h"
#include "skin/painting/control_pictures.h"

namespace cantivo::skin {
namespace {

// Chooses which widgets get SkinStyle: the listed drawn kinds, plus, for kOther, line edits and
// sunken frames with a visible width, the same cases SkinStyle draws. Unlisted kinds, such as
// kList and kForm, keep their own style.
bool needsStyle(const QWidget& widget, WindowKind kind) {
  switch (kind) {
    case WindowKind::kButton:
    case WindowKind::kCombo:
    case WindowKind::kDriveList:
    case WindowKind::kCheckBox:
    case WindowKind::kOptionButton:
    case WindowKind::kProgressBar:
    case WindowKind::kHeader:
    case WindowKind::kGrid:
      return true;
    case WindowKind::kOther: {
      if (qobject_cast<const QLineEdit*>(&widget)) return true;
      const auto* frame = qobject_cast<const QFrame*>(&widget);
      return frame && frame->frameShadow() == QFrame::Sunken && frame->frameWidth() > 0;
    }
    default:
      return false;
  }
}

// The widget whose mouse events a header receives: its viewport.
QWidget* headerViewport(QWidget& header) {
  auto* view = qobject_cast<QHeaderView*>(&header);
  // Null for a widget that is not a QHeaderView, and callers then skip every viewport step.
  return view ? view->viewport() : nullptr;
}

// The first item, in index order, whose span holds x; -1 when none.
int headerHit(const QHeaderView& header, int x) {
  // The loop walks visual positions but returns logical indexes, skipping hidden sections. Both
  // edges are inclusive, so an x on the border between two sections goes to the one earlier in
  // visual order.
  for (int visual = 0; visual < header.count(); ++visual) {
    const int item = header.logicalIndex(visual);
    if (item < 0 || header.isSectionHidden(item)) continue;
    const int left = header.sectionViewportPosition(item);
    if (left <= x && x <= left + header.sectionSize(item)) return item;
  }
  return -1;
}

bool isSpace(QEvent* event) {
  auto* key = static_cast<QKeyEvent*>(event);
  // Auto-repeated events are ignored, so holding space gives the fade one press and one release.
  return key->key() == Qt::Key_Space && !key->isAutoRepeat();
}

QPoint mousePos(QEvent* event) { return static_cast<QMouseEvent*>(event)->position().toPoint(); }

bool leftHeld(QEvent* event) {
  // buttons() is the set held during the event, so a move while dragging counts; leftButton uses
  // button(), the one that caused a press or release.
  return static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton;
}

bool leftButton(QEvent* event) {
  return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
}

}  // namespace

SkinEngine& SkinEngine::instance() {
  // A function-local static: built on the first call and destroyed at program exit.
  static SkinEngine engine;
  return engine;
}

SkinEngine::SkinEngine() = default;

QString SkinEngine::skinFolder() const {
  return skin_folder_.isEmpty() ? platform::programPath(QStringLiteral("skins/default/pic/"))
                                : skin_folder_;
}

void SkinEngine::InitSkinBitmaps() { bitmaps_ = skin::InitSkinBitmaps(skinFolder()); }

int SkinEngine::SkinAttach(QWidget* widget) {
  // The strips are built once until stateGone clears ready_; SkinWindow makes the same check, so
  // either entry point works.
  if (!ready_) {
    ready_ = true;
    InitSkinBitmaps();
  }
  return SkinWindow(widget);
}

void SkinEngine::stateGone() {
  // Runs through the callback every SkinState is given. When the count reaches zero or below, the
  // engine goes back to unready: bitmaps dropped, pending list cleared and the application filter
  // removed, so the next skinning reads the files again.
  if (--count_ > 0) return;
  count_ = 0;
  bitmaps_ = {};
  when_shown_.clear();
  ready_ = false;
  if (app_filter_ && qApp) qApp->removeEventFilter(&show_filter_);
  app_filter_ = false;
}

int SkinEngine::SkinWindow(QWidget* widget) {
  // A widget counts as skinned exactly while it has a SkinState, so a second call returns 0;
  // picture boxes are never skinned.
  if (!widget || SkinState::of(widget)) return 0;
  const WindowKind kind = kindOf(*widget);
  if (kind == WindowKind::kPictureBox) return 0;
  if (!ready_) {
    ready_ = true;
    InitSkinBitmaps();
  }
  // Descendants first; windows among them are skinned when they are shown.
  if (kind == WindowKind::kForm) skinDescendants(*widget, *widget);
  // Each state adds one here and takes one away through its callback, which is how stateGone knows
  // the last one went.
  ++count_;
  auto* state = new SkinState(*widget, kind, [this] { stateGone(); });
  // One style is shared by all skinned widgets and parented to the application, so it outlives
  // unskinning. Being a QPointer, style_ turns null if the application deletes it, and it is then
  // made again.
  if (!style_) {
    style_ = new SkinStyle(*this);
    style_->setParent(qApp);
  }
  if (needsStyle(*widget, kind)) {
    // Only a style set on the widget itself (WA_SetStyle) is remembered; otherwise oldStyle stays
    // null, and unskinning passes null so the widget follows the application style again.
    state->hadOwnStyle = widget->testAttribute(Qt::WA_SetStyle);
    if (state->hadOwnStyle) state->oldStyle = widget->style();
    widget->setStyle(style_);
  }
  // Tracking lets moves without a pressed button reach the filter, which the hot looks need; the
  // old flag is kept for unskinning.
  if (tracksMouse(kind)) {
    state->oldMouseTracking = widget->hasMouseTracking();
    widget->setMouseTracking(true);
  }
  // A header receives its mouse through the viewport, so tracking and the filter go there. Its
  // looks are sized to the current section count.
  if (kind == WindowKind::kHeader) {
    if (QWidget* viewport = headerViewport(*widget)) {
      state->oldViewportTracking = viewport->hasMouseTracking();
      viewport->setMouseTracking(true);
      viewport->installEventFilter(this);
    }
    state->header.setItemCount(static_cast<QHeaderView*>(widget)->count());
  }
  if (kind == WindowKind::kButton) skinButton(*widget, *state);
  widget->installEventFilter(this);
  // The application filter is installed once after each reset, so shown windows and pending
  // descendants are noticed.
  if (!app_filter_ && qApp) {
    qApp->installEventFilter(&show_filter_);
    app_filter_ = true;
  }
  widget->update();
  return 1;
}

void SkinEngine::skinButton(QWidget& button, SkinState& state) {
  // The previous mask is saved before ensureButtonPictures replaces it with the button region.
  state.oldMask = button.mask();
  state.fade = ButtonFade(button.isEnabled());
  // The timer is a child of the state and is destroyed with it. Each tick asks the fade for its
  // next effects and applies them.
  state.fadeTimer = new QTimer(&state);
  state.fadeTimer->setInterval(ButtonFade::kTimerMs);
  connect(state.fadeTimer, &QTimer::timeout, &state, [this, &button, &state] {
    applyButtonEffects(button, state, state.fade.tick());
  });
  // pictureKey starts empty, so this first call renders; shown then starts as the picture of the
  // fade's current state.
  ensureButtonPictures(state, button);
  state.shown = state.pictures[size_t(state.fade.OLDSTATE)];
}

int SkinEngine::UnskinWindow(QWidget* widget) {
  SkinState* state = SkinState::of(widget);
  if (!state) return 0;
  // Forms unskin their descendants in this same window; widgets inside child windows stay skinned.
  if (state->kind == WindowKind::kForm) {
    const auto children = widget->findChildren<QWidget*>();
    for (QWidget* child : children) {
      if (!child->isWindow() && child->window() == widget) UnskinWindow(child);
    }
  }
  widget->removeEventFilter(this);
  // The style is put back only while it is still the skin's, so a style set by the application
  // meanwhile is left alone.
  if (widget->style() == style_) widget->setStyle(state->hadOwnStyle ? state->oldStyle.data() : nullptr);
  if (tracksMouse(state->kind)) widget->setMouseTracking(state->oldMouseTracking);
  if (state->kind == WindowKind::kHeader) {
    if (QWidget* viewport = headerViewport(*widget)) {
      viewport->removeEventFilter(this);
      viewport->setMouseTracking(state->oldViewportTracking);
    }
  }
  if (state->kind == WindowKind::kButton) {
    // An empty saved mask means the button had none, so clearMask is used instead of setMask.
    if (state->oldMask.isEmpty()) {
      widget->clearMask();
    } else {
      widget->setMask(state->oldMask);
    }
  }
  // Removing the state is what makes the widget count as unskinned.
  delete state;
  widget->update();
  return 1;
}

void SkinEngine::refresh(QWidget* widget) {
  if (!widget) return;
  // An unskinned widget gets a full SkinAttach. A skinned one only has the missing descendants in
  // its window skinned, since SkinWindow returns early for those already done.
  if (!SkinState::of(widget)) {
    SkinAttach(widget);
    return;
  }
  skinDescendants(*widget, *widget->window());
  widget->update();
}

void SkinEngine::reloadSkin() {
  // Nothing happens before the first skinning.
  if (!ready_) return;
  InitSkinBitmaps();
  for (QWidget* top : QApplication::allWidgets()) {
    SkinState* state = SkinState::of(top);
    if (!state) continue;
    if (state->kind == WindowKind::kButton) {
      // Clearing the key forces a re-render from the new strips. Because the size then differs as
      // well, the mask is set again and the current state is shown at full alpha.
      state->pictureKey = {};
      ensureButtonPictures(*state, *top);
    }
    top->update();
  }
}

void SkinEngine::ensureButtonPictures(SkinState& state, QWidget& button) {
  const auto* push = qobject_cast<QPushButton*>(&button);
  const SkinState::PictureKey key{button.size(), push ? push->text() : QString(), button.font(),
                                  button.hasFocus()};
  // Equal keys do nothing. A key that differs only in focus re-renders all four pictures but
  // leaves shown and the fade alone, so a running fade keeps blending toward the new pictures. Any
  // other change also ends the fade; a resize from 75x23 to 80x23, for example, sets a new mask
  // and replaces shown.
  if (key == state.pictureKey) return;
  const bool onlyFocus = key.size == state.pictureKey.size &&
                         key.caption == state.pictureKey.caption &&
                         key.font == state.pictureKey.font;
  const bool resized = key.size != state.pictureKey.size;
  state.pictureKey = key;
  state.pictures = RenderButtonStates(bitmaps_, key.size, key.caption, key.font, key.focused);
  // ButtonRegion takes only the size, so the mask is recomputed only when the size changes.
  if (resized) button.setMask(ButtonRegion(key.size));
  if (!onlyFocus) {
    // A new size, caption or font is a full repaint: the fade ends at full alpha.
    state.fade.repaint();
    if (state.fadeTimer) state.fadeTimer->stop();
    // A disabled button is forced to its disabled picture, whatever the fade last held.
    if (!button.isEnabled()) state.fade.OLDSTATE = kStateDisabled;
    state.shown = state.pictures[size_t(state.fade.OLDSTATE)];
  }
}

void SkinEngine::applyButtonEffects(QWidget& button, SkinState& state,
                                    const ButtonFade::Effects& effects) {
  if (effects.renderStates) ensureButtonPictures(state, button);
  // Paints are blended in order, each at its alpha, so later ones land over earlier ones. States
  // outside 0..3 are clamped, so 5 uses picture 3.
  for (const ButtonFade::Paint& paint : effects.paints) {
    int look = paint.state;
    // A disabled button always shows its disabled picture.
    if (!button.isEnabled()) {
      state.fade.OLDSTATE = kStateDisabled;
      look = kStateDisabled;
    }
    BlendOver(state.shown, state.pictures[size_t(std::clamp(look, 0, 3))], paint.alpha);
  }
  if (state.fadeTimer) {
    // The Qt timer follows the fade's flag. start is skipped while the timer is active because
    // calling it again would restart the interval.
    if (state.fade.timerRunning() && !state.fadeTimer->isActive()) state.fadeTimer->start();
    if (!state.fade.timerRunning()) state.fadeTimer->stop();
  }
  // Only a batch that painted something schedules a repaint.
  if (!effects.paints.empty()) button.update();
}

void SkinEngine::skinDescendants(QWidget& top, const QWidget& window) {
  // Widgets deleted while they waited (a closed dialog's hidden pages) are let go.
  when_shown_.removeIf([](const std::pair<const QObject* const&, QPointer<QWidget>&>& left) {
    return left.second.isNull();
  });
  // findChildren is recursive, so the whole subtree is visited. Widgets that are windows, or that
  // lie in another window, are left for the ShowFilter when that window is shown.
  const auto children = top.findChildren<QWidget*>();
  for (QWidget* child : children) {
    if (child->isWindow() || child->window() != &window) continue;
    // Children visible within the window are skinned now. Hidden, unskinned ones wait in
    // when_shown_ under their address, with a guarded pointer.
    if (child->isVisibleTo(&window)) {
      SkinWindow(child);
    } else if (!SkinState::of(child)) {
      when_shown_.insert(child, child);
    }
  }
}

void SkinEngine::skinOnShow(QWidget& widget) {
  const auto left = when_shown_.constFind(&widget);
  if (left == when_shown_.cend()) return;
  // Each entry is used once and erased. The widget is skinned only if the stored pointer still
  // points to it, so a new widget at a deleted one's address is not mistaken for it, and only
  // while its window is still skinned.
  const bool same = left.value() == &widget;
  when_shown_.erase(left);
  if (same && SkinState::of(widget.window())) SkinWindow(&widget);
}

bool SkinEngine::ShowFilter::eventFilter(QObject* watched, QEvent* event) {
  // Only show events are acted on, and none is consumed. A non-window widget is matched against
  // the pending list; a window is skinned while anything else is skinned, unless it already is.
  if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (!widget->isWindow()) {
    engine_.skinOnShow(*widget);
  } else if (engine_.SkinnedWindowCount() > 0 && !SkinState::of(widget)) {
    engine_.SkinWindow(widget);
  }
  return false;
}

bool SkinEngine::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  // A header's viewport carries the header's mouse.
  if (auto* header = qobject_cast<QHeaderView*>(widget->parentWidget());
      header && header->viewport() == widget) {
    SkinState* headerState = SkinState::of(header);
    if (headerState && headerState->kind == WindowKind::kHeader)
      return filterHeader(*header, *headerState, event);
  }
  SkinState* state = SkinState::of(widget);
  if (!state) return false;
  bool handled = false;
  switch (state->kind) {
    case WindowKind::kButton:
      handled = filterButton(*widget, *state, event);
      break;
    case WindowKind::kCombo:
    case WindowKind::kDriveList:
      filterCombo(*widget, *state, event);
      break;
    case WindowKind::kCheckBox:
    case WindowKind::kOptionButton:
      filterCheck(*widget, *state, event);
      break;
    case WindowKind::kList:
      handled = filterList(*widget, event);
      break;
    default:
      break;
  }
  // After a left release on any skinned widget, check boxes and option buttons under its parent go
  // back to normal, so no mark stays pressed or hot.
  if (event->type() == QEvent::MouseButtonRelease && leftButton(event)) RepaintChecksProc(*widget);
  return handled;
}

// Every event is passed on to the widget, since false is returned. The fade decides the looks, and
// its effects are applied at once.
bool SkinEngine::filterButton(QWidget& button, SkinState& state, QEvent* event) {
  ButtonFade& fade = state.fade;
  switch (event->type()) {
    case QEvent::MouseMove:
      applyButtonEffects(button, state, fade.mouseMove(button.rect().contains(mousePos(event))));
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (leftButton(event)) applyButtonEffects(button, state, fade.press());
      break;
    case QEvent::MouseButtonRelease:
      if (leftButton(event)) applyButtonEffects(button, state, fade.release());
      break;
    case QEvent::Leave:
      applyButtonEffects(button, state, fade.leave());
      break;
    case QEvent::KeyPress:
      if (isSpace(event)) applyButtonEffects(button, state, fade.spaceDown());
      break;
    case QEvent::KeyRelease:
      if (isSpace(event)) applyButtonEffects(button, state, fade.spaceUp());
      break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      applyButtonEffects(button, state, fade.focusChanged());
      break;
    case QEvent::EnabledChange:
      applyButtonEffects(button, state, fade.enableChanged(button.isEnabled()));
      break;
    case QEvent::Resize:
    // Resize and font changes re-render directly, and ensureButtonPictures ignores them when the
    // key is unchanged. Caption changes are caught at paint time, when drawControl calls it too.
    case QEvent::FontChange:
      ensureButtonPictures(state, button);
      break;
    default:
      break;
  }
  return false;
}

void SkinEngine::setComboState(QWidget& combo, SkinState& state, int look) {
  // Repaints only on a real change, so mouse moves inside a combo do not repaint it every time.
  if (state.OLDSTATE == look) return;
  state.OLDSTATE = look;
  combo.update();
}

void SkinEngine::filterCombo(QWidget& combo, SkinState& state, QEvent* event) {
  const auto* box = qobject_cast<QComboBox*>(&combo);
  // Drive lists and non-editable combos react over their whole area; editable combos react only
  // over the arrow.
  const bool wholeBox = state.kind == WindowKind::kDriveList || (box && !box->isEditable());
  auto overArrow = [&](QPoint p) {
    const int w = combo.width(), h = combo.height();
    // The arrow zone covers kScrollBarWidth + 1 columns ending two pixels from the right, and rows
    // 2 to h - 2. If w were 100 and kScrollBarWidth 17, x would run from 81 to 98.
    return p.x() >= w - kScrollBarWidth - 2 && p.x() <= w - 2 && p.y() > 1 && p.y() <= h - 2;
  };
  switch (event->type()) {
    case QEvent::MouseMove: {
      state.MOUSEFLAG = 1;
      const int look = leftHeld(event) ? kStatePressed : kStateHot;
      setComboState(combo, state, wholeBox || overArrow(mousePos(event)) ? look : kStateNormal);
      break;
    }
    case QEvent::MouseButtonPress:
      if (leftButton(event) && (wholeBox || overArrow(mousePos(event))))
        setComboState(combo, state, kStatePressed);
      break;
    case QEvent::MouseButtonRelease:
      // A release inside the combo gives hot, one outside gives normal; at paint time an open
      // popup still forces pressed.
      if (leftButton(event))
        setComboState(combo, state,
                      combo.rect().contains(mousePos(event)) ? kStateHot : kStateNormal);
      break;
    case QEvent::Leave:
      state.MOUSEFLAG = 0;
      setComboState(combo, state, kStateNormal);
      break;
    case QEvent::Move:
    case QEvent::Resize:
      // Moving or resizing resets the look, since the last pointer position no longer matches the
      // widget.
      setComboState(combo, state, kStateNormal);
      break;
    default:
      break;
  }
}

void SkinEngine::filterCheck(QWidget& check, SkinState& state, QEvent* event) {
  // Unlike setComboState, this sets the look and repaints even when the look is unchanged.
  auto set = [&](int look) {
    state.OLDSTATE = look;
    check.update();
  };
  switch (event->type()) {
    case QEvent::MouseMove:
      state.MOUSEFLAG = 1;
      set(leftHeld(event) ? kStatePressed : kStateHot);
      break;
    case QEvent::MouseButtonPress:
      if (leftButton(event)) set(kStatePressed);
      break;
    case QEvent::KeyPress:
      if (isSpace(event)) set(kStatePressed);
      break;
    case QEvent::MouseButtonRelease:
      if (leftButton(event)) set(kStateNormal);
      break;
    case QEvent::KeyRelease:
      if (isSpace(event)) set(kStateNormal);
      break;
    case QEvent::Leave:
      state.MOUSEFLAG = 0;
      set(kStateNormal);
      break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      if (state.kind == WindowKind::kOptionButton) set(kStateNormal);
      break;
    default:
      break;
  }
}

bool SkinEngine::filterHeader(QWidget& headerWidget, SkinState& state, QEvent* event) {
  auto& header = static_cast<QHeaderView&>(headerWidget);
  HeaderLooks& looks = state.header;
  // The count is refreshed on every event, since sections may be added after skinning. Hit tests
  // use viewport coordinates.
  looks.setItemCount(header.count());
  switch (event->type()) {
    case QEvent::MouseMove:
      looks.mouseMove(headerHit(header, mousePos(event).x()), leftHeld(event));
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (leftButton(event)) looks.press(headerHit(header, mousePos(event).x()));
      break;
    case QEvent::MouseButtonRelease:
      if (leftButton(event)) {
        looks.release(header.viewport()->rect().contains(mousePos(event)));
        RepaintChecksProc(header);
      }
      break;
    case QEvent::Leave:
      looks.leave();
      break;
    default:
      // Other events return here without repainting the viewport.
      return false;
  }
  header.viewport()->update();
  return false;
}

bool SkinEngine::filterList(QWidget& list, QEvent* event) {
  if (event->type() != QEvent::Paint) return false;
  // The list's own paint first, then the skin's frames over it.
  static_cast<QObject&>(list).event(event);
  QPainter p(&list);
  const int w = list.width(), h = list.height();
  const QColor frame = QColor::fromRgb(toQRgb(FrameColor(bitmaps_, list.isEnabled())));
  p.setPen(frame);
  // With a one-pixel pen, drawRect(0, 0, w - 1, h - 1) covers columns 0 to w - 1, so the outer
  // line is the border and the white one sits just inside it.
  p.drawRect(0, 0, w - 1, h - 1);
  p.setPen(Qt::white);
  p.drawRect(1, 1, w - 3, h - 3);
  return true;
}

void SkinEngine::RepaintChecksProc(QWidget& released) {
  // A widget with no parent uses itself. findChildren is recursive, so marks anywhere below are
  // reset.
  QWidget* parent = released.parentWidget() ? released.parentWidget() : &released;
  const auto children = parent->findChildren<QWidget*>();
  for (QWidget* child : children) {
    SkinState* state = SkinState::of(child);
    if (!state) continue;
    if (state->kind == WindowKind::kCheckBox || state->kind == WindowKind::kOptionButton) {
      state->OLDSTATE = kStateNormal;
      child->update();
    }
  }
}

// Both calls go through the single engine; AttachSkin also builds the strips on first use.
void cSkinner::AttachSkin(QWidget* widget) { SkinEngine::instance().SkinAttach(widget); }

void cSkinner::DetachSkin(QWidget* widget) { SkinEngine::instance().UnskinWindow(widget); }

}  // namespace cantivo::skin
