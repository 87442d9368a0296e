/*
 * Maps the index of a main-window image button to its action and, for the buttons that close tool
 * windows, to the window they close; imgnoteTabAction carries out only the three actions that work
 * on the open-document list and leaves the rest to its caller.
 */
#include "document/open/img_note.h"

#include "document/open/open_documents.h"

namespace cantivo::document {

ImgNoteAction imgnoteAction(int index) {
  using A = ImgNoteAction;
  switch (index) {
    case 0: return A::kPreviousSymbol;
    case 1: return A::kNextSymbol;
    case 2: return A::kDeleteBeforeCaret;
    // Each of these indices also has its window in toolWindowOf, so the two switches must be kept
    // in step.
    case 3: case 6: case 7: case 9: case 10: case 11: case 12: case 20: case 24:
      return A::kCloseToolWindow;
    case 4: return A::kEndPrintPreview;
    case 8: return A::kSaveShortcutKeys;
    case 13: return A::kPreviousTabGroup;
    case 14: return A::kNextTabGroup;
    case 15: return A::kCloseDocument;
    case 16: return A::kEditorOk;
    case 17: return A::kEditorCancel;
    case 18: return A::kBold;
    case 19: return A::kItalic;
    case 21: return A::kToggleToolWindow6;
    case 22: return A::kOpenGalleryFolder;
    case 23: return A::kRereadSymbolLibrary;
    case 25: return A::kDeletePage;
    case 26: return A::kAddPageAfter;
    case 27: return A::kAddPageBefore;
    // Indices below 0 or above 27 fall here too.
    default: return A::kNone;  // 5 included: it has no action
  }
}

ToolWindow toolWindowOf(int index) {
  using W = ToolWindow;
  switch (index) {
    case 3: return W::kSpecialSymbols;
    case 6: return W::kToolBox;
    case 7: return W::kSymbolLibrary;
    case 9: return W::kTinyOperation;
    case 10: return W::kResources;
    case 11: return W::kBeat;
    case 12: return W::kPitchChange;
    case 20: return W::kProperties;
    case 24: return W::kMouseInput;
    default: return W::kNone;
  }
}

bool imgnoteTabAction(OpenDocuments& docs, int index) {
  switch (imgnoteAction(index)) {
    case ImgNoteAction::kPreviousTabGroup: docs.previousTabGroup(); return true;
    case ImgNoteAction::kNextTabGroup: docs.nextTabGroup(); return true;
    case ImgNoteAction::kCloseDocument: docs.RemoveFileFromList(); return true;
    // False tells the caller that the action, if there is one, is its own to carry out.
    default: return false;
  }
}

}  // namespace cantivo::document
