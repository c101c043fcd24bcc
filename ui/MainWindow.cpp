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
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QStringList>
#include <QTextDocument>
#include <QTimer>
#include <array>
#include <utility>

#include "behaviour/Contacts.h"
#include "text/Windows1252.h"
#include "ui/AboutBox.h"
#include "ui/BackupsBox.h"
#include "ui/DesignedGeometry.h"
#include "ui/DesignedWidgets.h"
#include "ui/Messages.h"
#include "ui/Readability.h"
#include "ui/Resources.h"
#include "ui/Windows1252.h"
#include "ui/ui_MainWindow.h"
#include "ui/ui_MissionView.h"

using namespace quorvex;

namespace {

QRect ToQRect(const Rect& rect) {
  return {rect.Left, rect.Top, rect.Width, rect.Height};
}

// The dialogs' filters. A pattern in both letter cases, since a native dialog matches them as
// written and players keep files named ACE.PLT beside ace.plt.
const QStringList kPilotFilters = {QStringLiteral("Pilot File (*.[pP][lL][tT])"),
                                   QStringLiteral("All Files (*)")};
const QStringList kTextFilters = {QStringLiteral("Text Files (*.[tT][xX][tT])"),
                                  QStringLiteral("All Files (*)")};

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
    ShowInformation(WidePath(MissingFolderMessage(NarrowPath(file))));
  }
};

}  // namespace

void quorvex::BuildDesignedWindow(QMainWindow* window, Ui::TForm1& ui) {
  PrepareWindowResources();
  ui.setupUi(window);
  window->setWindowIcon(ProgramIcon());
  const WindowDesign& design = MainWindowDesign();
  ApplyDesign(window, design);
  ApplyMenuDesign(window);
  ui.centralwidget->setFixedSize(design.ClientWidth, design.ClientHeight);
  window->setFixedSize(design.ClientWidth,
                       design.ClientHeight + window->menuBar()->sizeHint().height());
  PlacePages(ui.tabs, ToQRect(FindControl(design, "EditSelectPage")->Place));
  KeepTextReadable(window, design);
  NameForScreenReaders(window, design);
}

void quorvex::BuildMissionView(QMainWindow* window, Ui::TForm1& ui, Ui::TMissionView& page) {
  page.setupUi(ui.MissionViewPage);
  const WindowDesign& design = MainWindowDesign();
  ApplyDesignWithin(window, ui.MissionViewPage, design);
  KeepTextReadable(ui.MissionViewPage, design);
  NameForScreenReaders(ui.MissionViewPage, design);
}

TForm1::TForm1(std::string cfgFileName, std::string startFile, quorvex::Surroundings around,
               QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      behaviour_(*this, std::move(cfgFileName), std::move(startFile), std::move(around)),
      ui_(std::make_unique<Ui::TForm1>()) {
  BuildDesignedWindow(this, *ui_);
  PlaceOnScreen();
  setAcceptDrops(true);
  const CommandRunner run = [this](Command command, std::optional<MissionCategory> category) {
    Run(command, category);
  };
  ConnectCommands(this, MainWindowDesign(), run);
  ConnectMenuCommands(this, run);
  connect(ui_->tabs, &QTabWidget::currentChanged, this, [this](int index) {
    if (ui_->tabs->widget(index) == ui_->MissionViewPage) MissionView();
  });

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
  const Rect designed = *MainWindowDesign().Position;
  const QSize frame = frameGeometry().size();
  Rect place{designed.Left, designed.Top, frame.width(), frame.height()};
  if (const QScreen* shownOn = screen()) {
    const QRect area = shownOn->availableGeometry();
    place = quorvex::PlaceOnScreen(place, {area.x(), area.y(), area.width(), area.height()});
  }
  move(place.Left, place.Top);
}

Ui::TMissionView& TForm1::MissionView() {
  if (!missionView_) {
    missionView_ = std::make_unique<Ui::TMissionView>();
    BuildMissionView(this, *ui_, *missionView_);
    // Children made on a page that is shown already stay hidden until told.
    for (QWidget* control :
         ui_->MissionViewPage->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      control->show();
    }
    ConnectCommands(ui_->MissionViewPage, MainWindowDesign(),
                    [this](Command command, std::optional<MissionCategory> category) {
                      Run(command, category);
                    });
  }
  return *missionView_;
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // A new palette (a theme switched while the program runs) is read again.
  if (event->type() == QEvent::PaletteChange) KeepTextReadable(this, MainWindowDesign());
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
  QCoreApplication::setApplicationName(QString::fromLatin1(kProgramTitle));
  behaviour_.FormCreate();
}

void TForm1::FormDestroy() {
  hide();
  behaviour_.FormDestroy();
}

void TForm1::Timer1Timer() {
  behaviour_.Timer1Timer();
}

void TForm1::Run(Command command, std::optional<MissionCategory> category) {
  if (behaviour_.Run(command, category)) return;
  if (command == Command::Exit) Exit1Click();
  if (command == Command::About) About1Click();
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
  QTimer::singleShot(0, this, [this, fileName] { behaviour_.FormDragDrop(fileName); });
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

std::optional<std::string> TForm1::ChooseOpenFile(const std::string& folder,
                                                  const std::string& name) {
  QFileDialog* dialog = OpenDialog();
  dialog->setDirectory(WidePath(folder));
  SetNameField(dialog, WidePath(name));
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
  return NarrowPath(dialog->selectedFiles().first());
}

std::optional<std::string> TForm1::ChooseSaveFile(const std::string& folder,
                                                  const std::string& name) {
  QFileDialog* dialog = SaveDialog();
  dialog->setDirectory(WidePath(folder));
  SetNameField(dialog, WidePath(name));
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
  return NarrowPath(dialog->selectedFiles().first());
}

// Texts carry file names, which are in the file system's encoding.
void TForm1::ShowInformation(const std::string& text) {
  quorvex::ShowInformation(WidePath(text));
}

void TForm1::ShowError(const std::string& text) {
  ShowErrorBox(WidePath(text));
}

bool TForm1::AskYesOrAbort(const std::string& text) {
  return quorvex::AskYesOrAbort(WidePath(text));
}

bool TForm1::AskYesOrNo(const std::string& text) {
  return quorvex::AskYesOrNo(WidePath(text));
}

void TForm1::SetTitle(const std::string& title) {
  setWindowTitle(WidePath(title));
}

void TForm1::CloseWindow() {
  close();
}

bool TForm1::CustomOnly() {
  return ui_->RTCheck->isChecked();
}

void TForm1::SetCustomOnly(bool checked) {
  ui_->RTCheck->setChecked(checked);
}

bool TForm1::SkipEmpty() {
  return ui_->RMCheck->isChecked();
}

void TForm1::SetSkipEmpty(bool checked) {
  ui_->RMCheck->setChecked(checked);
}

std::string TForm1::PilotName() {
  return ToWindows1252(ui_->PilotName->text());
}

std::optional<char32_t> TForm1::PilotNameUnheld() {
  return FirstUnheld(Utf16Of(ui_->PilotName->text()));
}

void TForm1::SetPilotName(const std::string& name) {
  ui_->PilotName->setText(FromWindows1252(name));
}

std::string TForm1::RatingText() {
  return ToWindows1252(ui_->RatingBox->currentText());
}

void TForm1::SetRatingEntry(int entry) {
  ui_->RatingBox->setCurrentIndex(entry);
}

std::string TForm1::ReportText() {
  // A page not made yet holds no report.
  if (!missionView_) return {};
  return MemoBytesFromText(missionView_->Memo1->document()->toRawText());
}

void TForm1::SetReportText(const std::string& text) {
  MissionView().Memo1->setPlainText(MemoTextFromBytes(text));
}

void TForm1::ShowBackups(const std::vector<std::string>& rows, const BackupsActions& actions) {
  TBackupsBox box(this, rows, actions);
  box.setObjectName(QStringLiteral("BackupsBox"));
  box.exec();
}

void TForm1::ShowMissionView() {
  ui_->tabs->setCurrentWidget(ui_->MissionViewPage);
}
