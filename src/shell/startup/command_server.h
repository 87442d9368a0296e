#pragma once

#include <QString>
#include <QStringList>

#include "shell/startup/command_line.h"

namespace cantivo::shell {

// What serving a command line drives in the main window.
class CommandHost {
 public:
  virtual ~CommandHost() = default;
  // The inline editor's gate; false when the user keeps editing.
  virtual bool DoTxttemp() = 0;
  // Brings the window to the front.
  virtual void raiseWindow() = 0;
  // Opens a document file in a new tab and shows it; false (already reported) when it failed.
  virtual bool openDocumentPath(const QString& path) = 0;
  // A new untitled document, shown.
  virtual bool openUntitled() = 0;
  // The start dialog of recent files; true when it opened a document.
  virtual bool OpenRecentFile() = 0;
  // Whether a document is open (the start dialog's New or Open may have opened one).
  virtual bool hasOpenDocument() const = 0;
  // A "NOTAX://" link (the text after it): a score or UI package of the online library.
  virtual void serveLink(const QString& link) = 0;
};

// Serves the command line of start-up.
void serveStartupCommandLine(const CommandLine& cl, CommandHost& host);

// Command lines handed over by later starts. While the window is not ready (start-up, a modal
// dialog) they are queued and served, in order, once it is.
class CommandLineReceiver {
 public:
  explicit CommandLineReceiver(CommandHost& host) : host_(host) {}

  void receive(const QString& text);
  // Ready: serves what was queued.
  void setReady(bool ready);
  bool ready() const { return ready_; }
  const QStringList& queued() const { return queue_; }

 private:
  void serve(const QString& text);

  CommandHost& host_;
  bool ready_ = false;
  bool serving_ = false;
  QStringList queue_;
};

}  // namespace cantivo::shell
