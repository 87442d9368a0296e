#pragma once

namespace cantivo::document {

// Snapshots kept per working copy: snapshot n lives in slot n mod kUndoRing.
inline constexpr int kUndoRing = 20;

constexpr int snapshotSlot(int snapshotNumber) { return snapshotNumber % kUndoRing; }

// The undo bookkeeping of one open document.
struct UndoState {
  int UndoPosition = 0;     // number of the next snapshot to write
  int UndoTop = 0;          // highest position Redo may reach
  int highestWritten = -1;  // highest snapshot number written so far, abandoned states included
  bool undoEnabled = false;
  bool redoEnabled = false;

  // The oldest snapshot the ring still holds for this document.
  int floor() const {
    const int oldest = highestWritten - (kUndoRing - 1);
    return oldest > 0 ? oldest : 0;
  }

  bool operator==(const UndoState&) const = default;
};

// What Undo has to do with the files, decided before anything is loaded.
struct UndoStep {
  bool storeCurrent = false;  // keep the current state as snapshot storeNumber first
  int storeNumber = 0;
};

// The state changes of the three commands, without any file work. The callers copy files
// in between and report whether the copy worked.
namespace undo_rules {

// After the working copy was (or was not) copied into snapshot UndoPosition.
void afterSnapshot(UndoState& s, bool copied);

// The plan of one Undo; nothing when Undo is disabled. Does not change the state.
bool planUndo(const UndoState& s, UndoStep& step);
// Applies a planned Undo once its store step (if any) succeeded; UndoPosition is then the
// snapshot to load.
void applyUndo(UndoState& s, const UndoStep& step);

// Moves one step on; returns the snapshot to load, or -1 when Redo only disabled itself
// (or was disabled already).
int applyRedo(UndoState& s);

}  // namespace undo_rules

}  // namespace cantivo::document
