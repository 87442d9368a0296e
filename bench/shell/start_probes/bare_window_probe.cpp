// The yardstick of a start: a bare Qt program that shows one maximized main window and ends
// when it has painted. Its size before maximizing is the program's own, so on a display without a
// window manager (where maximizing does nothing) both paint a window of the same size.
#include <QApplication>
#include <QMainWindow>
#include <QWidget>

#include "shell/start_probes/first_paint.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* page = new QWidget(&window);
    window.setCentralWidget(page);
    window.resize(1024, 768);
    cantivo::bench::ExitAfterFirstPaint watch;
    page->installEventFilter(&watch);
    window.showMaximized();
    QApplication::exec();
    return 1;  // never painted
}
