/*
 * Shows the shortcut-key dialog: a key box and two reset buttons drive a ShortcutKeyEditor, and
 * every result goes through showText into the box. Each window activation re-reads the current
 * command's key, so the command must be set through showFor before the window is shown.
 */
#include "editor/shortcut_keys_ui/frm_qkey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "core/lang/caption_translation.h"
#include "core/lang/language_service.h"
#include "platform/keys/windows_key_codes.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::editor {

using dialogs::TwipsRect;
using lang::LangKey;

ShortcutKeyBox::ShortcutKeyBox(QWidget* parent) : QLineEdit(parent) {
  // With input methods off and the box read-only, a key never types into the box; only the
  // released key's code is reported.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setReadOnly(true);
}

void ShortcutKeyBox::keyPressEvent(QKeyEvent* event) { event->accept(); }

void ShortcutKeyBox::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
  // A held key reports one release, not one per repeat.
  if (event->isAutoRepeat()) return;
  emit keyReleased(platform::windowsKeyCode(*event));
}

void ShortcutKeyBox::inputMethodEvent(QInputMethodEvent* event) { event->accept(); }

frmQKey::frmQKey(const lang::LanguageService& lang, ShortcutKeyTable& table, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), lang_(lang), editor_(table) {
  setObjectName("frmQKey");
  // Sizes are given in twips and divided into pixels.
  setFixedSize(3900 / dialogs::kTwipsPerPixel, 1500 / dialogs::kTwipsPerPixel);
  lang::SetDesignKey(*this, LangKey("ShortcutKeys"), dialogs::WidgetCaptionAccess());

  txtkey = new ShortcutKeyBox(this);
  txtkey->setObjectName("txtkey");
  txtkey->setGeometry(TwipsRect(120, 120, 3660, 400));
  Command2 = new QPushButton(this);
  Command2->setObjectName("Command2");
  lang::SetDesignKey(*Command2, LangKey("ResetCurSkey"), dialogs::WidgetCaptionAccess());
  Command2->setGeometry(TwipsRect(120, 720, 1740, 450));
  Command1 = new QPushButton(this);
  Command1->setObjectName("Command1");
  lang::SetDesignKey(*Command1, LangKey("ResetAllSkeys"), dialogs::WidgetCaptionAccess());
  Command1->setGeometry(TwipsRect(2040, 720, 1740, 450));

  connect(txtkey, &ShortcutKeyBox::keyReleased, this, [this](int code) { showText(editor_.keyReleased(code)); });
  connect(Command2, &QPushButton::clicked, this, [this] {
    txtkey->clear();
    showText(editor_.resetCurrent());
  });
  connect(Command1, &QPushButton::clicked, this, [this] { showText(editor_.resetAll()); });
  dialogs::ApplyLangToForm(*this, lang_);
}

void frmQKey::showFor(int k, const QPoint& pos) {
  // Set before showing, since the activation that showing brings reads the command.
  editor_.setCommand(k);
  move(pos);
  QWidget::show();
  raise();
  activateWindow();
  txtkey->setFocus();
  // An already active window gets no new activation.
  if (isActiveWindow()) Form_Activate();
}

void frmQKey::Form_Activate() {
  txtkey->clear();
  showText(editor_.activate());
}

bool frmQKey::event(QEvent* event) {
  // Every activation clears the box and shows the command's key anew.
  if (event->type() == QEvent::WindowActivate) Form_Activate();
  return QWidget::event(event);
}

void frmQKey::showText(const ShortcutKeyText& text) {
  if (text.textKey.empty()) {
    txtkey->clear();
    return;
  }
  QString shown = lang_.GetLangText(QString::fromStdString(text.textKey));
  // Example: the key "SCKeyIs" with letter 'S' shows that key's text followed by ":S".
  if (text.letter) {
    shown += QLatin1Char(':');
    shown += QLatin1Char(text.letter);
  }
  txtkey->setText(shown);
}

}  // namespace cantivo::editor
