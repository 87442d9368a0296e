#pragma once

#include <QGuiApplication>

namespace cantivo::bench {

// One GUI application for a benchmark run. It is never destroyed: tearing it down after main()
// has returned, behind the drawing layer's per-thread font cache, corrupts the heap.
inline QGuiApplication& benchApplication()
{
    static QGuiApplication* app = nullptr;
    if (!app) {
        static int argc = 1;
        static char name[] = "cantivo_bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QGuiApplication(argc, argv);
    }
    return *app;
}

}  // namespace cantivo::bench
