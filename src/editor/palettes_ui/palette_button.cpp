/*
 * A tool button that remembers which one mouse button holds it and reports press and release with
 * that button's rule number, the Shift/Ctrl bit mask and the screen position. Two helpers lay out
 * a grid of these buttons and give each one its picture. A press by a second button while one is
 * held is ignored, and only the release of the held button ends the hold. A disabled button still
 * ends the hold but emits no release.
 */
#include "editor/palettes_ui/palette_button.h"

#include <QMouseEvent>

#include "editor/palettes_ui/palette_pictures.h"
#include "platform/keys/windows_key_codes.h"
#include "widgets/picture_queue/picture_queue.h"

namespace cantivo::editor::palettes_ui {
namespace {

// Other buttons map to 0, which both the press and the release handler ignore.
int ruleButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

int shiftState(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= platform::kShiftBit;
  if (modifiers & Qt::ControlModifier) shift |= platform::kCtrlBit;
  return shift;
}

}  // namespace

PaletteButton::PaletteButton(const QString& control, int index, QWidget* parent)
    : QToolButton(parent), index_(index) {
  setObjectName(control + QString::number(index));
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
}

void PaletteButton::mousePressEvent(QMouseEvent* event) {
  const int button = ruleButton(event->button());
  if (button == 0 || held_ != 0) return;
  held_ = button;
  setDown(true);
  emit pressed(index_, button, event->globalPosition().toPoint());
  event->accept();
}

void PaletteButton::mouseReleaseEvent(QMouseEvent* event) {
  if (ruleButton(event->button()) != held_ || held_ == 0) return;
  const int button = held_;
  held_ = 0;
  setDown(false);
  event->accept();
  if (!isEnabled()) return;
  emit released(index_, button, shiftState(event->modifiers()), event->globalPosition().toPoint());
}

std::vector<PaletteButton*> addPaletteButtons(QWidget* window, std::span<const int> buttons, int columns,
                                              QRect area, const QString& pictureFolder,
                                              widgets::PictureQueue* pictures) {
  std::vector<PaletteButton*> made;
  // Rows round up, so 7 buttons in 3 columns give 3 rows; with no buttons rows is 0 and h falls
  // back to the area height, which keeps the division from being by zero.
  const int rows = (static_cast<int>(buttons.size()) + columns - 1) / columns;
  const int w = area.width() / columns;
  const int h = rows > 0 ? area.height() / rows : area.height();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    auto* button = new PaletteButton(QStringLiteral("imgss"), buttons[i], window);
    const int row = static_cast<int>(i) / columns;
    const int column = static_cast<int>(i) % columns;
    button->setGeometry(area.left() + column * w, area.top() + row * h, w, h);
    // This leaves a 3-pixel margin on each side, so a 30x30 cell gets a 24x24 icon.
    const QSize picture(w - 6, h - 6);
    button->setIconSize(picture);
    setButtonPicture(button, buttons[i], picture, pictureFolder, pictures);
    button->show();
    made.push_back(button);
  }
  return made;
}

void setButtonPicture(QAbstractButton* button, int index, QSize size, const QString& pictureFolder,
                      widgets::PictureQueue* pictures) {
  // Without a queue the picture is painted on this thread before the call returns. The painting
  // lambda captures index, size and folder by value, so it does not depend on this call's frame.
  if (!pictures) {
    button->setIcon(QIcon(paintButtonPicture(index, size, pictureFolder)));
    return;
  }
  pictures->add(
      button, [index, size, pictureFolder] { return paintButtonImage(index, size, pictureFolder); },
      [button](const QImage& image) { button->setIcon(QIcon(QPixmap::fromImage(image))); });
}

}  // namespace cantivo::editor::palettes_ui
