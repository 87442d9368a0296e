#pragma once

namespace cantivo::render::draw {

// Start-up and shut-down of the drawing layer, once per run of the program. The layer draws
// with Qt's font and image machinery, so it needs a running QGuiApplication.
//
// Starts the layer when it is not running; true when this call started it, false when it was
// already running. Throws DrawError "GDI+ Not Initialized" when there is no QGuiApplication.
bool InitGdip();
// Stops the layer when it runs and releases the fonts it has opened (before the application
// object goes away).
void TerminateGdip();
bool isGdipRunning();

}  // namespace cantivo::render::draw
