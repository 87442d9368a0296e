#pragma once

namespace cantivo::shell {

class frmmain;

// The Window menu: items 0 to 9 show or hide their tool windows.
void addWindowCommands(frmmain& window);

// The close images of the tool windows that have none of their own (`imgnote` 3, 6, 7, 10, 12,
// 20, 24): each hides its window as its Window menu item does. Called once the windows are filled.
void addToolWindowCloseImages(frmmain& window);

// The images that act on the window rather than close it: `imgnote` 8 in the mouse-input window
// writes the shortcut-key table, `imgnote` 21 in the bottom symbol bar shows or hides the left
// symbol library as its Window menu item does. Called after the close images.
void addWindowImages(frmmain& window);

}  // namespace cantivo::shell
