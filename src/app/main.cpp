#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

#include "platform/files/program_folder.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Cantivo");

  QString error;
  if (!cantivo::platform::seedProgramFolder(&error)) {
    QMessageBox::critical(nullptr, "Cantivo", error);
    return 1;
  }

  QMainWindow window;
  window.setWindowTitle("Cantivo");
  auto* page = new QLabel(&window);
  page->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(page);
  window.statusBar()->showMessage(cantivo::platform::programFolder());
  window.resize(1024, 768);
  window.show();
  return app.exec();
}
