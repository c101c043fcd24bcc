#include "ui/MainWindow.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QStringList>
#include <QTabBar>
#include <QTimer>
#include <array>
#include <utility>

#include "pilot/OsFile.h"
#include "pilot/Paths.h"
#include "pilot/Settings.h"
#include "ui/AboutBox.h"
#include "ui/Contacts.h"
#include "ui/DesignedGeometry.h"
#include "ui/Messages.h"
#include "ui/Resources.h"
#include "ui/Windows1252.h"
#include "ui/ui_MainWindow.h"

using namespace quorvex;

namespace {

const QString kProgramTitle = QStringLiteral("Quorvex");
// The open dialog's refusals, also of a file given from outside.
const QString kCannotWriteMessage =
    QStringLiteral("\nThis file cannot be opened for writing.\nChoose another file.");
const QString kNotFoundMessage =
    QStringLiteral("\nFile not found.\nPlease verify the correct file name was given.");
constexpr int kTimerIntervalMs = 500;
constexpr int kClientWidth = 544;
constexpr int kClientHeight = 314;
constexpr QPoint kDesignedPosition{470, 99};
// Where the pages begin inside the tab widget, and their size: 5 pixels of border all round
// but for the tabs above.
constexpr QRect kPageArea{5, 26, 534, 284};
constexpr int kRatingRowHeight = 16;

// The dialogs' filters. A pattern in both letter cases, since a native dialog matches them as
// written and players keep files named ACE.PLT beside ace.plt.
const QStringList kPilotFilters = {QStringLiteral("Pilot File (*.[pP][lL][tT])"),
                                   QStringLiteral("All Files (*)")};
const QStringList kTextFilters = {QStringLiteral("Text Files (*.[tT][xX][tT])"),
                                  QStringLiteral("All Files (*)")};

QString HelpText() {
  const std::array<QString, 26> lines = {
      QStringLiteral("Quorvex - ver. 1.0"),
      QString(),
      QString::fromLatin1(AuthorMailAddress),
      QString(),
      QStringLiteral("This one should be very easy to use..."),
      QStringLiteral("You can change the name and rating of the pilot "),
      QStringLiteral("and save that to the plt file."),
      QString(),
      QStringLiteral("How to view the pilots mission score:"),
      QStringLiteral("1. Load a plt file."),
      QStringLiteral("2. Hit any of the Get Mission Scores buttons."),
      QStringLiteral("3. Tada!"),
      QString(),
      QStringLiteral("If the GET CUSTOM ONLY box is checked the "),
      QStringLiteral("program ignores the missions used by XvT. That "),
      QStringLiteral("is missions 1-7 for training, 1-11 for Melee and "),
      QStringLiteral("1-16 for Combat."),
      QString(),
      QStringLiteral("If the SKIP EMPTY MISSIONS is checked then "),
      QStringLiteral("missions with 0 score AND 0 time are not shown."),
      QString(),
      QStringLiteral("Credits:"),
      QStringLiteral("              Quellin - Helped me understand XvT "),
      QStringLiteral("              pilot files. He also tested the proram."),
      QStringLiteral("              His help was very usefull.\t"),
      QString(),
  };
  return QStringList(lines.begin(), lines.end()).join(QLatin1Char('\n'));
}

// Paths travel through the pilot library as the file system's narrow names, with the system's
// own separators (Qt's dialogs give "/" everywhere).
std::string NarrowPath(const QString& path) {
  return QFile::encodeName(QDir::toNativeSeparators(path)).toStdString();
}
QString WidePath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// Qt's own dialog keeps whatever was typed into its name field from one showing to the next;
// the field shows `name` and nothing else. A native dialog only takes a name to preselect.
void SetNameField(QFileDialog* dialog, const QString& name) {
  if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
    for (auto* view : dialog->findChildren<QAbstractItemView*>()) view->clearSelection();
    edit->setText(name);
  } else if (!name.isEmpty()) {
    dialog->selectFile(name);
  }
}

// The dialog is kept for the next use, hidden; a completion list it opened must not stay on
// screen without it.
void HidePopupsWith(QFileDialog* dialog) {
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
      // The list is a window of its own, with no parent to hide it along.
      if (QCompleter* completer = edit->completer()) completer->popup()->hide();
    }
  });
}

// Qt's own save dialog stays open when the chosen file's folder is missing. A native one has
// closed by then, so the caller opens it again.
class SaveFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void accept() override {
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && !FolderExists(files.first())) {
      ShowMissingFolder(files.first());
      if (findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) != nullptr) return;
    }
    QFileDialog::accept();
  }

  static bool FolderExists(const QString& file) { return QFileInfo(file).absoluteDir().exists(); }

  static void ShowMissingFolder(const QString& file) {
    ShowInformation(file +
                    QStringLiteral("\nThis folder does not exist.\nCheck the name and try again."));
  }
};

}  // namespace

TForm1::TForm1(std::string cfgFileName, std::string startFile, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TForm1>()),
      cfgFileName_(std::move(cfgFileName)),
      startFile_(std::move(startFile)) {
  PrepareWindowResources();
  ui_->setupUi(this);
  setWindowIcon(ProgramIcon());
  ui_->centralwidget->setFixedSize(kClientWidth, kClientHeight);
  setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  PlaceOnScreen();
  PlacePages(ui_->tabs, kPageArea);
  ui_->tabs->tabBar()->setFont(QFont(QStringLiteral("Liberation Sans"), 8));
  for (const std::string_view name : RatingNames) ui_->RatingBox->addItem(FromWindows1252(name));
  SetListRowHeight(ui_->RatingBox, kRatingRowHeight);
  ui_->RatingBox->setCurrentIndex(-1);
  ui_->Memo2->setPlainText(HelpText());
  ui_->Memo1->installEventFilter(this);
  setAcceptDrops(true);

  SetOpenDialogFolder(DesignedDialogFolder());

  connect(ui_->LoadPilot1, &QAction::triggered, this, &TForm1::LoadPilot1Click);
  connect(ui_->SavePilot1, &QAction::triggered, this, &TForm1::SavePilot1Click);
  connect(ui_->Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
  connect(ui_->About1, &QAction::triggered, this, &TForm1::About1Click);
  connect(ui_->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(ui_->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(ui_->Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
  connect(ui_->Button10, &QPushButton::clicked, this, &TForm1::Button10Click);
  connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(ui_->Button17, &QPushButton::clicked, this, &TForm1::Button17Click);
  connect(ui_->Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
  connect(ui_->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);

  // The timer runs from the window's creation; its ticks come once a message loop runs.
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kTimerIntervalMs);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  Timer1->start();

  FormCreate();
}

TForm1::~TForm1() {
  FormDestroy();
}

void TForm1::PlaceOnScreen() {
  // Whole on screen even where the designed place would push it off (a small or scaled one).
  const QScreen* shownOn = screen();
  move(shownOn != nullptr ? PositionOnScreen(kDesignedPosition, frameGeometry().size(),
                                             shownOn->availableGeometry())
                          : kDesignedPosition);
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The frame is known once the window exists on screen; place it again with the frame.
  if (!placedWithFrame_) {
    placedWithFrame_ = true;
    PlaceOnScreen();
  }
}

void TForm1::FormCreate() {
  QCoreApplication::setApplicationName(kProgramTitle);
  RunGuarded([&] {
    const Settings first =
        LoadSettings(cfgFileName_, ui_->RTCheck->isChecked(), ui_->RMCheck->isChecked());
    ApplySettings(first);
    EnterDirectory(first.Directory);
    const Settings second =
        LoadSettings(cfgFileName_, ui_->RTCheck->isChecked(), ui_->RMCheck->isChecked());
    ApplySettings(second);
    SetOpenDialogFolder(second.Directory);
    AutoLoadBlocked = false;
  });
}

void TForm1::FormDestroy() {
  hide();
  RunGuarded([&] {
    SaveSettings(cfgFileName_, openDialogFolder_, ui_->RTCheck->isChecked(),
                 ui_->RMCheck->isChecked());
  });
}

void TForm1::Timer1Timer() {
  if (!PilotLoaded && !AutoLoadBlocked) LoadPilotLoop(std::exchange(startFile_, {}));
}

void TForm1::LoadPilot1Click() {
  LoadPilotLoop({});
}

void TForm1::LoadPilotLoop(std::string given) {
  // Each Yes starts the command afresh; a loop, so that any number of them costs no stack.
  for (;;) {
    if (LoadPilotOnce(given) != LoadResult::NotLoaded) return;
    given.clear();
    if (!AskYesOrAbort(QStringLiteral("No pilot file loaded! Load one now?"))) {
      close();
      return;
    }
  }
}

TForm1::LoadResult TForm1::LoadPilotOnce(const std::string& given) {
  PilotLoaded = false;
  AutoLoadBlocked = true;
  std::string fileName;
  bool chosen = false;
  const bool settled = RunGuarded([&] {
    const Settings stored =
        LoadSettings(cfgFileName_, ui_->RTCheck->isChecked(), ui_->RMCheck->isChecked());
    ApplySettings(stored);
    SetOpenDialogFolder(stored.Directory);
    chosen = given.empty() ? ChooseOpenFile(fileName) : TakeGivenFile(given, fileName);
    if (!chosen) return;
    SaveSettings(cfgFileName_, FolderOfFile(fileName), ui_->RTCheck->isChecked(),
                 ui_->RMCheck->isChecked());
  });
  if (!settled) return LoadResult::Stopped;
  if (!chosen) return LoadResult::NotLoaded;

  // Read into a copy, so that the shown pilot, the record and the file Save Pilot writes
  // stay one pilot when the load fails.
  PilotRecord loaded = pilot_;
  const unsigned failed = ReadPilotFile(fileName, loaded);
  if (failed > 0) {
    ShowInformation(QString::number(failed) + QStringLiteral(" Errors while loading file!"));
    return LoadResult::NotLoaded;
  }
  pilot_ = loaded;
  loadedFileName_ = fileName;
  setWindowTitle(kProgramTitle + QStringLiteral(" - ") + WidePath(fileName));
  PilotLoaded = true;
  ui_->PilotName->setText(FromWindows1252(NameText(pilot_.Name)));
  ui_->RatingBox->setCurrentIndex(RatingEntry(pilot_.Rating));
  return LoadResult::Loaded;
}

// The dialogs are made when first needed: they cost more to build than the rest of the window.
QFileDialog* TForm1::MakeDialog(const QString& name, QFileDialog::AcceptMode mode,
                                const QStringList& filters) {
  QFileDialog* dialog =
      mode == QFileDialog::AcceptSave ? new SaveFileDialog(this) : new QFileDialog(this);
  dialog->setObjectName(name);
  dialog->setAcceptMode(mode);
  dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
  dialog->setNameFilters(filters);
  dialog->setOption(QFileDialog::HideNameFilterDetails);
  HidePopupsWith(dialog);
  return dialog;
}

QFileDialog* TForm1::OpenDialog() {
  if (OpenDialog1 == nullptr) {
    OpenDialog1 = MakeDialog(QStringLiteral("OpenDialog1"), QFileDialog::AcceptOpen, kPilotFilters);
  }
  return OpenDialog1;
}

QFileDialog* TForm1::SaveDialog() {
  if (SaveDialog2 == nullptr) {
    SaveDialog2 = MakeDialog(QStringLiteral("SaveDialog2"), QFileDialog::AcceptSave, kTextFilters);
  }
  return SaveDialog2;
}

bool TForm1::ChooseOpenFile(std::string& fileName) {
  QFileDialog* dialog = OpenDialog();
  dialog->setDirectory(WidePath(openDialogFolder_));
  // The file chosen last: by its name where the dialog starts in its folder.
  const bool sameFolder = DialogFolder(FolderOfFile(openDialogFileName_)) == openDialogFolder_;
  SetNameField(dialog, sameFolder ? QFileInfo(WidePath(openDialogFileName_)).fileName()
                                  : WidePath(openDialogFileName_));
  for (;;) {
    if (dialog->exec() != QDialog::Accepted) return false;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty()) return false;
    fileName = NarrowPath(files.first());
    // Both loading and saving open the file for writing; refuse one that cannot be.
    if (CanOpenPilotFile(fileName)) break;
    ShowInformation(files.first() + kCannotWriteMessage);
  }
  openDialogFileName_ = fileName;
  // From now on the dialog belongs in the chosen file's folder; the end stores that one.
  SetOpenDialogFolder(FolderOfFile(fileName));
  return true;
}

bool TForm1::TakeGivenFile(const std::string& given, std::string& fileName) {
  // Refused as the dialog refuses such a file; the caller goes on as after a cancel.
  if (!CanOpenPilotFile(given)) {
    const QString shown = WidePath(given);
    ShowInformation(os::Exists(given) ? shown + kCannotWriteMessage : shown + kNotFoundMessage);
    return false;
  }
  fileName = given;
  openDialogFileName_ = given;
  SetOpenDialogFolder(FolderOfFile(given));
  return true;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() == 1 && urls.first().isLocalFile()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() != 1 || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  const std::string fileName = NarrowPath(urls.first().toLocalFile());
  // After the drop has ended: the dialogs and boxes that may follow have loops of their own.
  QTimer::singleShot(0, this, [this, fileName] { FormDragDrop(fileName); });
}

void TForm1::FormDragDrop(const std::string& fileName) {
  LoadPilotLoop(fileName);
}

void TForm1::ApplySettings(const Settings& settings) {
  ui_->RTCheck->setChecked(settings.CustomOnly);
  ui_->RMCheck->setChecked(settings.SkipEmpty);
}

void TForm1::SetOpenDialogFolder(const std::string& folder) {
  openDialogFolder_ = DialogFolder(folder);
}

void TForm1::SavePilot1Click() {
  const auto name = NameBytes(ToWindows1252(ui_->PilotName->text()));
  // A typed text that names no entry selects none, and keeps the stored rating.
  const int entry = ui_->RatingBox->findText(ui_->RatingBox->currentText(), Qt::MatchExactly);
  const std::uint8_t rating = RatingToSave(entry, pilot_.Rating);
  pilot_.Name = name;
  pilot_.Rating = rating;
  // Before any pilot was loaded there is no file: the empty name opens nothing and the save
  // fails every step.
  const unsigned failed = WritePilotFields(loadedFileName_, name, rating);
  if (failed > 0) {
    ShowInformation(QString::number(failed) + QStringLiteral(" Errors while saving file!"));
    PilotLoaded = false;
  }
}

void TForm1::Exit1Click() {
  QCoreApplication::exit(0);
}

void TForm1::About1Click() {
  // Made on first use, like the file dialogs; it holds nothing that could change meanwhile.
  if (AboutBox == nullptr) {
    AboutBox = new TAboutBox(this);
    AboutBox->setObjectName(QStringLiteral("AboutBox"));
  }
  AboutBox->exec();
}

void TForm1::ShowReport(MissionCategory category) {
  ui_->tabs->setCurrentWidget(ui_->MissionViewPage);
  const auto lines =
      BuildMissionReport(pilot_, category, ui_->RTCheck->isChecked(), ui_->RMCheck->isChecked());
  ui_->Memo1->setPlainText(MemoTextFromBytes(JoinReportLines(lines)));
}

void TForm1::Button2Click() {
  ShowReport(MissionCategory::RebelTraining);
}
void TForm1::Button3Click() {
  ShowReport(MissionCategory::RebelMelee);
}
void TForm1::Button6Click() {
  ShowReport(MissionCategory::RebelCombat);
}
void TForm1::Button10Click() {
  ShowReport(MissionCategory::ImperialTraining);
}
void TForm1::Button1Click() {
  ShowReport(MissionCategory::ImperialMelee);
}
void TForm1::Button17Click() {
  ShowReport(MissionCategory::ImperialCombat);
}

void TForm1::Button5Click() {
  QFileDialog* dialog = SaveDialog();
  dialog->setDirectory(QDir::currentPath());
  SetNameField(dialog, QString());
  QStringList files;
  for (;;) {
    if (dialog->exec() != QDialog::Accepted) return;
    files = dialog->selectedFiles();
    if (files.isEmpty()) return;
    if (SaveFileDialog::FolderExists(files.first())) break;
    // Only a native dialog gets here, after it has told the player: again, with that name.
    dialog->selectFile(files.first());
  }
  const std::string path = NarrowPath(files.first());
  RunGuarded([&] {
    const std::string text = MemoBytesFromText(ui_->Memo1->document()->toRawText());
    SaveReportText(SplitReportText(text), path);
  });
}

void TForm1::Button4Click() {
  ui_->Memo1->clear();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Enter does not start a new line in the report.
  if (watched == ui_->Memo1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}
