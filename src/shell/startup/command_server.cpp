#include "shell/startup/command_server.h"

namespace cantivo::shell {

void serveStartupCommandLine(const CommandLine& cl, CommandHost& host) {
  switch (cl.kind) {
    case CommandLine::Kind::kDocument:
      // A file that cannot be opened is reported; the user still gets a document to work on.
      if (!host.openDocumentPath(cl.path)) host.openUntitled();
      return;
    case CommandLine::Kind::kLink:
      if (!cl.scoreLink) host.openUntitled();
      host.serveLink(cl.link);
      return;
    case CommandLine::Kind::kEmpty:
      // New and Open of the start dialog report false yet may have opened a document.
      if (!host.OpenRecentFile() && !host.hasOpenDocument()) host.openUntitled();
      return;
  }
}

void CommandLineReceiver::receive(const QString& text) {
  queue_.append(text);
  if (ready_ && !serving_) setReady(true);
}

void CommandLineReceiver::setReady(bool ready) {
  ready_ = ready;
  if (serving_) return;
  serving_ = true;
  // A dialog opened while serving one text makes the window not ready; the rest waits.
  while (ready_ && !queue_.isEmpty()) serve(queue_.takeFirst());
  serving_ = false;
}

void CommandLineReceiver::serve(const QString& text) {
  if (!host_.DoTxttemp()) return;
  host_.raiseWindow();
  if (text.size() < kMinReceivedLength) return;
  const CommandLine cl = parseCommandLine(text);
  if (cl.kind == CommandLine::Kind::kDocument) {
    host_.openDocumentPath(cl.path);
  } else if (cl.kind == CommandLine::Kind::kLink && (cl.scoreLink || cl.uiLink)) {
    host_.serveLink(cl.link);
  }
}

}  // namespace cantivo::shell
