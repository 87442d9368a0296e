#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "render/fontcheck/font_check.h"
#include "widgets/dialogs/frm_show_msg.h"

namespace cantivo::busy {
class BusyPanel;
}

namespace cantivo::render {

// The notice of missing fonts: the message dialog with its option box unticked and disabled.
std::unique_ptr<dialogs::frmshowmsg> makeFontReplaceDialog(dialogs::DialogMailbox& mailbox,
                                                           const lang::LanguageService& lang,
                                                           const QString& caption,
                                                           const QString& text, QWidget* owner);

// The font check's messages as the main window shows them.
class QtFontCheckHost : public FontCheckHost {
 public:
  QtFontCheckHost(QWidget* owner, const lang::LanguageService& lang,
                  dialogs::DialogMailbox& mailbox, busy::BusyPanel* busy = nullptr);

  void ShowMsg(const QString& key) override;
  void HideMsg() override;
  void showFontReplace(const QString& caption, const QString& text) override;
  void showEditLocked() override;

 private:
  QPointer<QWidget> owner_;
  const lang::LanguageService& lang_;
  dialogs::DialogMailbox& mailbox_;
  busy::BusyPanel* busy_;
};

}  // namespace cantivo::render
