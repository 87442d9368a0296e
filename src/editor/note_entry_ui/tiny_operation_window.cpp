/*
 * Shows the character before an inline editor's caret in a large label and lets the user change it
 * without the main text box: digit keys on the main block replace that character, and tool buttons
 * step the caret back or forward, delete it, or ask to close. Every change made here goes through
 * the editor and is announced with `editorChanged`, after which the label is rebuilt with
 * `Cursign`. The label text turns blue while the window has focus and black when it loses it.
 * Clicking the label gives the window focus, and a double click deletes.
 */
#include "editor/note_entry_ui/tiny_operation_window.h"
#include "core/lang/caption_translation.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/lang/language_service.h"
#include "platform/keys/windows_key_codes.h"

namespace cantivo::editor::note_entry_ui {
namespace {

constexpr double kLabelPoints = 20.25;
// The character that Shift with the key at `vk::k0 + 9` gives.
constexpr char32_t kSigma = U'\u03A3';

// The buttons show a text glyph and take no focus, so clicking one leaves keyboard focus where it
// was.
QToolButton* imageButton(QWidget* parent, const QString& name, const QString& glyph,
                         const QString& tip) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(glyph);
  button->setToolTip(lang::plainToolTip(tip));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// The character a key of the main block gives in the window, or 0.
char32_t keyCharacter(int keyCode, int shift) {
  namespace vk = platform::vk;
  // Key codes are counted up from `vk::k0`: `k0 + 3` gives '3'. Only the offsets 0 to 7 give
  // digits; 8 and 9 give letters.
  if (keyCode >= vk::k0 && keyCode <= vk::k0 + 7) return U'0' + char32_t(keyCode - vk::k0);
  if (keyCode == vk::k0 + 8) return U'o';
  // Only this key looks at Shift: with the shift bit set it gives the sigma, otherwise 'l'.
  if (keyCode == vk::k0 + 9) return (shift & platform::kShiftBit) ? kSigma : U'l';
  return 0;
}

}  // namespace

TinyOperationWindow::TinyOperationWindow(inline_editor::InlineEditor& editor,
                                         const lang::LanguageService& lang, QWidget* parent)
    : QWidget(parent), editor_(editor) {
  setObjectName(QStringLiteral("TinyOprContents"));
  // The window takes focus only by a click, so its key handling is active only after the user has
  // picked it.
  setFocusPolicy(Qt::ClickFocus);
  labcur_ = new QLabel(this);
  labcur_->setObjectName(QStringLiteral("labcur"));
  labcur_->setAlignment(Qt::AlignCenter);
  labcur_->setMinimumSize(40, 36);
  // Routes the label's mouse events through `eventFilter`, where a press focuses the window and a
  // double click deletes.
  labcur_->installEventFilter(this);
  previous_ = imageButton(this, QStringLiteral("imgnote0"), QStringLiteral("\u25C0"),
                          lang.GetLangText(QStringLiteral("Tip_Prev")));
  next_ = imageButton(this, QStringLiteral("imgnote1"), QStringLiteral("\u25B6"),
                      lang.GetLangText(QStringLiteral("Tip_Next")));
  delete_ = imageButton(this, QStringLiteral("imgnote2"), QStringLiteral("\u2715"),
                        lang.GetLangText(QStringLiteral("Tip_Delete")));
  close_ = imageButton(this, QStringLiteral("imgnote9"), QStringLiteral("\u2716"),
                       lang.GetLangText(QStringLiteral("Tip_Close")));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  buttons->addWidget(previous_);
  buttons->addWidget(next_);
  buttons->addWidget(delete_);
  // The stretch keeps the close button at the right edge, away from the three editing buttons.
  buttons->addStretch(1);
  buttons->addWidget(close_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  column->addWidget(labcur_, 1);
  column->addLayout(buttons);
  connect(previous_, &QToolButton::clicked, this, [this] { step(false); });
  connect(next_, &QToolButton::clicked, this, [this] { step(true); });
  connect(delete_, &QToolButton::clicked, this, [this] { deleteBefore(); });
  connect(close_, &QToolButton::clicked, this, &TinyOperationWindow::closeRequested);
  // The label starts black because the window does not have focus yet; `focusInEvent` turns it
  // blue.
  setLabelColour(Qt::black);
}

// Indices 0, 1, 2 and 9 are the image numbers of the buttons. Any other index gives null.
QToolButton* TinyOperationWindow::image(int index) const {
  switch (index) {
    case 0: return previous_;
    case 1: return next_;
    case 2: return delete_;
    case 9: return close_;
    default: return nullptr;
  }
}

void TinyOperationWindow::Cursign(const QString& fontName) {
  // `step` and `deleteBefore` pass an empty name, so they keep the font that the last non-empty
  // call set.
  if (!fontName.isEmpty()) fontName_ = fontName;
  QFont font(fontName_);
  font.setPointSizeF(kLabelPoints);
  labcur_->setFont(font);
  // The editor returns UTF-32 text, so the label converts it with `fromUcs4`.
  const std::u32string c = editor_.Cursign();
  labcur_->setText(QString::fromUcs4(c.data(), qsizetype(c.size())));
}

void TinyOperationWindow::setLabelColour(const QColor& colour) {
  QPalette pal = labcur_->palette();
  pal.setColor(QPalette::WindowText, colour);
  labcur_->setPalette(pal);
}

void TinyOperationWindow::deleteBefore() {
  // The label is refreshed even when the editor reports no change, so it always matches the caret.
  if (editor_.deleteBeforeCaret()) emit editorChanged();
  Cursign(QString());
}

void TinyOperationWindow::step(bool forward) {
  if (editor_.stepCaret(forward)) {
    // The step goes through the editor as its arrow key would, which refreshes the status.
    const int code = forward ? platform::vk::kDown : platform::vk::kUp;
    editor_.keyDown(code, 0);
    editor_.keyUp(code, 0, false);
    emit editorChanged();
  }
  Cursign(QString());
  // The buttons take no focus, so focus is set here to let the digit keys act right after a step.
  setFocus(Qt::OtherFocusReason);
}

void TinyOperationWindow::keyReleaseEvent(QKeyEvent* event) {
  // The main block's digits only; the numeric pad gives nothing here.
  const char32_t c = (event->modifiers() & Qt::KeypadModifier)
                         ? 0
                         : keyCharacter(platform::windowsKeyCode(*event),
                                        platform::shiftState(event->modifiers()));
  // Auto-repeated releases and keys with no character here go to the base class, so holding a key
  // replaces only once.
  if (!c || event->isAutoRepeat()) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  // The label shows the typed character straight away, even if the editor's replace reports no
  // change.
  labcur_->setText(QString::fromUcs4(&c, 1));
  if (editor_.replaceBeforeCaret(c)) emit editorChanged();
}

void TinyOperationWindow::focusInEvent(QFocusEvent* event) {
  setLabelColour(Qt::blue);
  QWidget::focusInEvent(event);
}

void TinyOperationWindow::focusOutEvent(QFocusEvent* event) {
  setLabelColour(Qt::black);
  QWidget::focusOutEvent(event);
}

bool TinyOperationWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == labcur_) {
    // The event still reaches the base filter below, so the label keeps its normal handling.
    if (event->type() == QEvent::MouseButtonPress) setFocus(Qt::MouseFocusReason);
    if (event->type() == QEvent::MouseButtonDblClick) deleteBefore();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace cantivo::editor::note_entry_ui
