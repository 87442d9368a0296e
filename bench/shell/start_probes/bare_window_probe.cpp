// The yardstick of a start: a bare Qt program that shows one maximized main window and ends
// when it has painted.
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
    cantivo::bench::ExitAfterFirstPaint watch;
    page->installEventFilter(&watch);
    window.showMaximized();
    QApplication::exec();
    return 1;  // never painted
}
