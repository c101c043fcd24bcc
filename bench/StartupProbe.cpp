// One start of a window, closed once its first frame is complete: "form" is the program's main
// window with a settings file present, "bare" a plain QMainWindow of the same size with the
// same menu bar, and "design" a QMainWindow built as designed (the controls with their fonts,
// texts, colours and names), with none of what the program does. Prints when the window was built,
// when its first paint began, when that frame was finished and flushed to the backing store, and
// when the window was closed.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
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

// Watches the window: its first paint event begins the frame; the end of the window-system
// event (expose or update request) during which it was painted ends it, the backing store
// flushed. Then the window is closed as a player would, which ends the loop.
class FrameProbe : public QApplication {
 public:
  using QApplication::QApplication;
  void Watch(QWidget* window) { window_ = window; }

  bool notify(QObject* receiver, QEvent* event) override {
    if (window_ == nullptr || framed_) return QApplication::notify(receiver, event);
    if (receiver == window_ && event->type() == QEvent::Paint && paint_ == 0) paint_ = Now();
    const bool frameEvent =
        receiver == static_cast<QObject*>(window_->windowHandle()) &&
        (event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest);
    const bool result = QApplication::notify(receiver, event);
    if (frameEvent && paint_ != 0) {
      framed_ = true;
      std::printf("paint %lld\nframe %lld\n", paint_, Now());
      QTimer::singleShot(0, window_, [this] {
        std::printf("close %lld\n", Now());
        std::fflush(stdout);
        window_->close();
      });
    }
    return result;
  }

 private:
  QWidget* window_ = nullptr;
  long long paint_ = 0;
  bool framed_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  const bool form = argc == 3 && std::strcmp(argv[1], "form") == 0;
  const bool designOnly = argc == 2 && std::strcmp(argv[1], "design") == 0;
  if (!form && !designOnly && !(argc == 2 && std::strcmp(argv[1], "bare") == 0)) {
    std::fprintf(stderr, "usage: %s form SETTINGS.cfg | design | bare\n", argv[0]);
    return 2;
  }
  FrameProbe application(argc, argv);
  std::unique_ptr<QMainWindow> window;
  Ui::TForm1 design;
  if (form) {
    quorvex::PrepareWindowResources();
    window = std::make_unique<TForm1>(argv[2]);
  } else if (designOnly) {
    window = std::make_unique<QMainWindow>();
    quorvex::BuildDesignedWindow(window.get(), design);
  } else {
    // The program's menu bar, and nothing else.
    window = std::make_unique<QMainWindow>();
    QMenu* file = window->menuBar()->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Load Pilot"));
    file->addAction(QStringLiteral("Save Pilot"));
    file->addAction(QStringLiteral("Exit"));
    window->menuBar()->addMenu(QStringLiteral("Info"))->addAction(QStringLiteral("About"));
    window->setFixedSize(544, 314 + window->menuBar()->sizeHint().height());
  }
  std::printf("built %lld\n", Now());
  application.Watch(window.get());
  window->show();
  return QApplication::exec();
}
