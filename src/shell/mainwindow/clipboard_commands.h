#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "editor/clipboard/record_clipboard.h"

namespace cantivo::shell {

class frmmain;

// Copy, picture copy, voice copy and paste of records: the Edit menu's commands over the
// record clipboard, which lives as long as the window and is shared by all its documents.
class ClipboardCommands : public QObject {
  Q_OBJECT
 public:
  explicit ClipboardCommands(frmmain& window);

  editor::clipboard::RecordClipboard& RecordClipboard() { return clipboard_; }
  // Paste has records to add. The record clipboard is the program's own, never the system's.
  bool hasRecords() const { return !clipboard_.empty(); }

  void mnupop2FuZi(int index);  // 0 copy, 1 picture copy
  void mnupop2SBFuZi();         // voice copy
  void mnupop2ZhanTie();        // paste

  // The voice list question ("Msg_VoiceCopy", "1,2" shown); nullopt when cancelled (tests).
  void setVoiceQuestion(std::function<std::optional<QString>()> ask) { ask_voices_ = std::move(ask); }

 private:
  void CopySelData();
  void CopyToClipboard();
  std::optional<QString> askVoices();

  frmmain& window_;
  editor::clipboard::RecordClipboard clipboard_;
  std::function<std::optional<QString>()> ask_voices_;
};

void addClipboardCommands(frmmain& window);

// `PrePopMenu2` over the window's selection and record clipboard: the states of the record
// entries that the page's pop-up menu shares with the Edit menu.
editor::clipboard::PopMenu2State PrePopMenu2(frmmain& window);

}  // namespace cantivo::shell
