// Renders both windows, showing the sample pilot, to PNG files for the documentation, the
// report once more in a dark palette, and the Backups box over three backups of the sample.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include <fstream>
#include <iterator>
#include <vector>

#include "backup/Backup.h"
#include "os/Clock.h"
#include "pilot/PilotFile.h"
#include "ui/AboutBox.h"
#include "ui/MainWindow.h"

namespace {

// Three backups of the sample, a day apart, with the ratings it held then.
void MakeBackups(const std::string& root, const std::string& sample) {
  std::ifstream in(sample, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  constexpr std::size_t kRating = quorvex::kRatingOffset;
  const char ratings[] = {10, 12, bytes[kRating]};
  int day = 20;
  for (const char rating : ratings) {
    std::vector<char> then = bytes;
    then[kRating] = rating;
    std::ofstream(sample, std::ios::binary)
        .write(then.data(), static_cast<std::streamsize>(then.size()));
    quorvex::BackUpPilot(root, sample, {2026, 12, day++, 18, 30, 0});
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SAMPLE.plt SETTINGS.cfg OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  QApplication application(argc, argv);
  const QString sample = QString::fromLocal8Bit(argv[1]);
  const QString output = QString::fromLocal8Bit(argv[3]);
  // Beside the settings file, in the caller's scratch folder.
  const std::string settings = argv[2];
  const std::string backups = settings.substr(0, settings.find_last_of('/') + 1) + "backups";
  MakeBackups(backups, argv[1]);
  TForm1 form(argv[2], std::string(), quorvex::Surroundings{backups, {}, {}, {}});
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
    // File > Backups..., photographed once it shows, then closed.
    bool backupsBox = false;
    QTimer::singleShot(500, [&] {
      if (auto* shown = form.findChild<QDialog*>(QStringLiteral("BackupsBox"))) {
        backupsBox = shown->grab().save(output + QStringLiteral("/backups-box.png"));
        shown->reject();
      }
    });
    form.findChild<QAction*>(QStringLiteral("Backups1"))->trigger();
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
    status = edit && report && box && backupsBox && darkReport ? 0 : 1;
    QApplication::exit(status);
  });
  poll.start(50);
  QApplication::exec();
  return status;
}
