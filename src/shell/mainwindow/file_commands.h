#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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

}  // namespace cantivo::shell
