#pragma once

#include "document/records/record_ports.h"

namespace cantivo::document {

class UndoCommands;
struct OpenDocument;

// Snapshots of the current document through the program's undo commands.
class DocumentUndoRecorder : public UndoRecorder {
 public:
  DocumentUndoRecorder(const UndoCommands& commands, OpenDocument& document)
      : commands_(commands), document_(document) {}
  bool undoSave() override;

 private:
  const UndoCommands& commands_;
  OpenDocument& document_;
};

}  // namespace cantivo::document
