#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "platform/net/http_client.h"

namespace cantivo::shell {

class frmmain;

// What the File menu asks of the user through file dialogs; tests put their answers in.
struct FileDialogs {
  // Title, filters, the filter chosen (1-based, in and out) and the proposed name; empty when
  // cancelled.
  std::function<QString(const QString& title, const QStringList& filters, int* filterIndex,
                        const QString& proposedName)>
      save;
  // Title and filters; empty when cancelled.
  std::function<QString(const QString& title, const QStringList& filters)> open;
};

// The File menu's commands: New, Open, Save, Save As (documents, metafiles and page
// pictures), Close, Preview, Print, Exit.
void addFileCommands(frmmain& window);

// Replaces the file dialogs of the window's File menu.
void setFileDialogs(frmmain& window, FileDialogs dialogs);

// `OpenTxtScoreFile`: opens a text score file (at least 256 characters of a text form) as a
// new untitled document; false when nothing was opened. With interactive off, a document of
// a newer format opens without a message.
bool OpenTxtScoreFile(frmmain& window, const QString& path, bool interactive = true);

// `DownLoadJP`: fetches a score in text form from the online library and opens it as a new
// untitled document. Only addresses of the configured library are asked for; a failure, a
// time-out or a reply that is no text form says "Err_NetworkError" and opens nothing; with no
// library set up it says so ("Err_NoOnlineLibrary") and where the setting lives.
bool DownLoadJP(frmmain& window, const QString& url);

// Time-outs of the window's downloads (tests shorten the waits); the size caps stay.
void setDownloadLimits(frmmain& window, const platform::net::HttpLimits& limits);

}  // namespace cantivo::shell
