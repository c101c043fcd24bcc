// One start of a window, offscreen, ending at its first paint: "form" is the program's main
// window with a settings file present, "bare" a plain QMainWindow of the same size, and
// "controls" a QMainWindow holding only the designed controls, with none of the program.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <cstring>
#include <memory>

#include "ui/MainWindow.h"
#include "ui/Resources.h"
#include "ui/ui_MainWindow.h"

namespace {

// Ends the loop at the window's first paint.
class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) QCoreApplication::exit(0);
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  const bool form = argc == 3 && std::strcmp(argv[1], "form") == 0;
  const bool controls = argc == 2 && std::strcmp(argv[1], "controls") == 0;
  if (!form && !controls && !(argc == 2 && std::strcmp(argv[1], "bare") == 0)) {
    std::fprintf(stderr, "usage: %s form SETTINGS.cfg | controls | bare\n", argv[0]);
    return 2;
  }
  QApplication application(argc, argv);
  std::unique_ptr<QMainWindow> window;
  Ui::TForm1 design;
  if (form) {
    window = std::make_unique<TForm1>(argv[2]);
  } else if (controls) {
    quorvex::PrepareWindowResources();
    window = std::make_unique<QMainWindow>();
    design.setupUi(window.get());
  } else {
    window = std::make_unique<QMainWindow>();
    window->menuBar()->addMenu(QStringLiteral("File"));
    window->setFixedSize(544, 314 + window->menuBar()->sizeHint().height());
  }
  FirstPaint probe;
  window->installEventFilter(&probe);
  window->show();
  return QApplication::exec();
}
