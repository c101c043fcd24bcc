// Renders both windows, showing the sample pilot, to PNG files for the documentation.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "ui/AboutBox.h"
#include "ui/MainWindow.h"

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SAMPLE.plt SETTINGS.cfg OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  QApplication application(argc, argv);
  const QString sample = QString::fromLocal8Bit(argv[1]);
  const QString output = QString::fromLocal8Bit(argv[3]);
  TForm1 form(argv[2]);
  form.show();
  int status = 1;
  // Choose the sample in the open dialog the window shows by itself, then photograph.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* dialog = form.findChild<QFileDialog*>(QStringLiteral("OpenDialog1"));
        dialog && dialog->isVisible()) {
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(sample);
      QMetaObject::invokeMethod(dialog, "accept");
      return;
    }
    if (!form.PilotLoaded) return;
    poll.stop();
    const bool edit = form.grab().save(output + QStringLiteral("/main-window.png"));
    form.findChild<QPushButton*>(QStringLiteral("Button6"))->click();
    const bool report = form.grab().save(output + QStringLiteral("/mission-view.png"));
    TAboutBox about(&form);
    about.show();
    const bool box = about.grab().save(output + QStringLiteral("/about-box.png"));
    about.hide();
    status = edit && report && box ? 0 : 1;
    QApplication::exit(status);
  });
  poll.start(50);
  QApplication::exec();
  return status;
}
