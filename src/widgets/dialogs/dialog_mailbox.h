#pragma once

#include <QString>

namespace cantivo::dialogs {

// The three values through which the shared dialogs take their input and give their result.
// The main window owns the one mailbox and passes it to every dialog it shows; a value that
// a caller does not set keeps what the previous dialog left there.
struct DialogMailbox {
  QString text;       // in: caption / prompt; out: "OK" or "Cancel"
  qint16 number = 0;  // in: value shown; out: the number typed or the check box state
  QString string;     // in: value shown; out: the text typed
};

inline constexpr char kMailboxOk[] = "OK";
inline constexpr char kMailboxCancel[] = "Cancel";

}  // namespace cantivo::dialogs
