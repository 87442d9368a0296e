// cantivo_mark_gallery marks.png [message.png]: draws the controls into the pictures.
#include <QApplication>
#include <QLabel>
#include <QPixmap>

#include "core/lang/language_service.h"
#include "skin/engine/skinner.h"
#include "widgets/dialogs/frm_show_msg.h"
#include "widgets/owner_drawn/owner_drawn_mark.h"

using namespace cantivo;

// The form picture goes to argv[1], and argv[2], if given, receives the skinned message box. Exits
// with 2 without arguments and 1 if any save fails.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  // The CANTIVO_SHARE environment variable overrides the built-in share folder.
  const QString share = qEnvironmentVariable("CANTIVO_SHARE", QStringLiteral(CANTIVO_SHARE_DIR));
  const QString pic = share + QStringLiteral("/skins/default/pic/");

  QWidget form;
  form.resize(560, 200);
  QPalette palette = form.palette();
  palette.setBrush(QPalette::Window, QPixmap(pic + "formbg.gif").scaled(form.size()));
  form.setPalette(palette);
  form.setAutoFillBackground(true);
  const char* heads[] = {"enabled", "disabled", "enabled, clear", "disabled, clear"};
  // Even columns are enabled and odd columns disabled. Columns 2 and 3 use back style 0, matching
  // their "clear" headings.
  for (int col = 0; col < 4; ++col) {
    auto* head = new QLabel(QLatin1String(heads[col]), &form);
    head->setGeometry(10 + 135 * col, 5, 130, 18);
    for (int value = 0; value < 3; ++value) {
      auto* check = new widgets::owCheck(&form);
      check->setGeometry(10 + 135 * col, 28 + 24 * value, 130, 20);
      check->setCaption(QStringLiteral("&Check %1").arg(value));
      check->setValue(value);
      check->setBackStyle(col >= 2 ? 0 : 1);
      check->setEnabledValue(col % 2 == 0);
    }
    for (int value = 0; value < 2; ++value) {
      auto* option = new widgets::owOptionButton(&form);
      option->setGeometry(10 + 135 * col, 110 + 24 * value, 130, 20);
      // Group 10 + col * 2 + value gives every option button a different group: column 0 uses 10
      // and 11, column 1 uses 12 and 13.
      option->setGroup(10 + col * 2 + value);
      option->setCaption(QStringLiteral("&Option %1").arg(value));
      option->setValue(value);
      option->setBackStyle(col >= 2 ? 0 : 1);
      option->setEnabledValue(col % 2 == 0);
    }
  }
  auto* aligned = new widgets::owCheck(&form);
  aligned->setGeometry(10, 165, 260, 20);
  aligned->setCaption(QStringLiteral("Right aligned"));
  aligned->setAlignment(1);
  form.show();
  // Focus is set after show so the focused look appears in the grab.
  aligned->setFocus();
  // Pending layout and paint events run here so that grab() captures the drawn controls.
  QApplication::processEvents();
  bool ok = form.grab().save(QString::fromLocal8Bit(argv[1]));

  if (argc > 2) {
    lang::LanguageService lang;
    lang.LoadLanguageFile(share + QStringLiteral("/lang/English/language.ini"));
    dialogs::DialogMailbox mailbox;
    mailbox.number = 1;
    mailbox.text = QStringLiteral("Keep a copy of the export options");
    dialogs::frmshowmsg box(mailbox, lang);
    box.setMessage(QStringLiteral("The page was exported."));
    box.show();
    // The skin is attached after the box is shown, and events are processed again before grabbing.
    // The skin is detached once the picture is saved.
    skin::SkinEngine::instance().setSkinFolder(pic);
    skin::SkinEngine::instance().SkinAttach(&box);
    QApplication::processEvents();
    // Keeps a failure from the first picture.
    ok = box.grab().save(QString::fromLocal8Bit(argv[2])) && ok;
    skin::SkinEngine::instance().UnskinWindow(&box);
  }
  return ok ? 0 : 1;
}
