// One start of a window, offscreen, closed at its first paint: "form" is the program's main
// window with a settings file present, "bare" a plain QMainWindow of the same size, and
// "controls" a QMainWindow holding only the designed controls, with none of the program.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ui/MainWindow.h"
#include "ui/Resources.h"
#include "ui/ui_MainWindow.h"

namespace {

long long Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// At the window's first paint, prints the time and closes the window as a player would, which
// ends the loop when it is the last one; prints the time of the close too. steady_clock is
// the system's monotonic clock, shared with the process that started this one.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget* window) : window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      std::printf("paint %lld\n", Now());
      QTimer::singleShot(0, window_, [this] {
        std::printf("close %lld\n", Now());
        std::fflush(stdout);
        window_->close();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
  bool painted_ = false;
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
    quorvex::PrepareWindowResources();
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
  std::printf("built %lld\n", Now());
  FirstPaint probe(window.get());
  window->installEventFilter(&probe);
  window->show();
  return QApplication::exec();
}
