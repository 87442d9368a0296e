#pragma once

namespace cantivo::document {

// What each small image button of the main window (`imgnote`) does when released.
enum class ImgNoteAction {
  kNone,
  kPreviousSymbol,       // 0: caret one left, key 38 through the editor
  kNextSymbol,           // 1: caret one right, key 40
  kDeleteBeforeCaret,    // 2
  kCloseToolWindow,      // 3, 6, 7, 9, 10, 11, 12, 20, 24 (see toolWindowOf)
  kEndPrintPreview,      // 4
  kSaveShortcutKeys,     // 8
  kPreviousTabGroup,     // 13
  kNextTabGroup,         // 14
  kCloseDocument,        // 15
  kEditorOk,             // 16
  kEditorCancel,         // 17
  kBold,                 // 18
  kItalic,               // 19
  kToggleToolWindow6,    // 21: the tool window of index 6 of the window menu
  kOpenGalleryFolder,    // 22
  kRereadSymbolLibrary,  // 23
  kDeletePage,           // 25
  kAddPageAfter,         // 26
  kAddPageBefore,        // 27
};

// The tool windows that image buttons close.
enum class ToolWindow {
  kNone,
  kSpecialSymbols,
  kToolBox,
  kSymbolLibrary,
  kTinyOperation,
  kResources,
  kBeat,
  kPitchChange,
  kProperties,
  kMouseInput,
};

ImgNoteAction imgnoteAction(int index);
ToolWindow toolWindowOf(int index);

// The image buttons that act on the open documents, done on the list; other actions are the
// main window's. Returns false for an index that is not one of them.
class OpenDocuments;
bool imgnoteTabAction(OpenDocuments& docs, int index);

}  // namespace cantivo::document
