// Renders both windows, showing the sample pilot, to PNG files for the documentation, and
// the report once more in a dark palette.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPalette>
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
    // The report in a dark theme's palette (KDE's Breeze Dark), where it must stay readable.
    QPalette dark = QApplication::palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      dark.setColor(group, QPalette::Window, QColor(42, 46, 50));
      dark.setColor(group, QPalette::WindowText, QColor(252, 252, 252));
      dark.setColor(group, QPalette::Base, QColor(27, 30, 32));
      dark.setColor(group, QPalette::AlternateBase, QColor(35, 38, 41));
      dark.setColor(group, QPalette::Text, QColor(252, 252, 252));
      dark.setColor(group, QPalette::Button, QColor(49, 54, 59));
      dark.setColor(group, QPalette::ButtonText, QColor(252, 252, 252));
      dark.setColor(group, QPalette::Highlight, QColor(61, 174, 233));
      dark.setColor(group, QPalette::Link, QColor(29, 153, 243));
    }
    QApplication::setPalette(dark);
    QApplication::processEvents();
    const bool darkReport = form.grab().save(output + QStringLiteral("/dark-mission-view.png"));
    status = edit && report && box && darkReport ? 0 : 1;
    QApplication::exit(status);
  });
  poll.start(50);
  QApplication::exec();
  return status;
}
