/*
 * Tracks in one flag whether the drawing layer is started. It refuses to start without a
 * QGuiApplication and releases cached fonts when it stops.
 */
#include "render/draw/gdip_startup.h"

#include "render/draw/draw_error.h"
#include "render/draw/text_font.h"

#include <QGuiApplication>

namespace cantivo::render::draw {

namespace {
// The layer runs on the UI thread only.
bool running = false;
constexpr int kNotInitialised = 18;
}  // namespace

bool InitGdip()
{
    if (running)
        return false;
    // A plain QCoreApplication, or no application at all, fails this cast and throws status 18
    // while the flag stays false.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw DrawError(kNotInitialised);
    running = true;
    return true;
}

void TerminateGdip()
{
    if (!running)
        return;
    TextFont::releaseCachedFonts();
    running = false;
}

bool isGdipRunning() { return running; }

}  // namespace cantivo::render::draw
