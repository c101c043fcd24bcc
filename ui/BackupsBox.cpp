/*
 * Builds the box from its design table, fills the list and passes button clicks and double-clicks
 * through Run to the caller's actions. The box changes no backup itself: it hands over the
 * position of the chosen row, which matches the caller's own list because the rows are added in
 * the order given and never sorted here.
 */
#include "ui/BackupsBox.h"

#include <QListWidget>
#include <QPushButton>

#include "ui/DesignedWidgets.h"
#include "ui/Readability.h"
#include "ui/Resources.h"
#include "ui/ui_BackupsBox.h"

TBackupsBox::TBackupsBox(QWidget* parent, const std::vector<std::string>& rows,
                         const quorvex::BackupsActions& actions)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TBackupsBox>()),
      actions_(actions) {
  ui_->setupUi(this);
  const quorvex::WindowDesign& design = quorvex::BackupsBoxDesign();
  quorvex::ApplyDesign(this, design);
  setFixedSize(size());
  setWindowIcon(quorvex::ProgramIcon());
  quorvex::KeepTextReadable(this, design);
  quorvex::NameForScreenReaders(this, design);
  for (const std::string& row : rows) ui_->BackupList->addItem(QString::fromStdString(row));
  // Nothing to restore, nothing to press.
  ui_->RestoreButton->setEnabled(!rows.empty());
  // Enter comes to the default button, Restore, from the list too.
  connect(ui_->BackupList, &QListWidget::itemDoubleClicked, this,
          [this] { Run(quorvex::Command::RestoreBackup); });
  quorvex::ConnectCommands(
      this, design,
      [this](quorvex::Command command, std::optional<quorvex::MissionCategory>) { Run(command); });
}

// Defined here, where the generated Ui class is complete; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
TBackupsBox::~TBackupsBox() = default;

std::optional<std::size_t> TBackupsBox::Chosen() const {
  const int row = ui_->BackupList->currentRow();
  // Qt gives -1 when no row is current, as in an empty list; cast unchecked, it would become a
  // huge index.
  if (row < 0) return std::nullopt;
  return static_cast<std::size_t>(row);
}

void TBackupsBox::Run(quorvex::Command command) {
  switch (command) {
    case quorvex::Command::RestoreBackup:
      // The box closes only if Restore returns true; otherwise it stays open with the same row
      // chosen.
      if (actions_.Restore(Chosen())) accept();
      break;
    case quorvex::Command::ShowBackupFolder:
      actions_.ShowFolder(Chosen());
      break;
    case quorvex::Command::CloseBackups:
      reject();
      break;
    default:
      break;
  }
}

void TBackupsBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  quorvex::CentreOnOwnersScreen(this);
  // The list takes the keyboard, and with it its first row becomes the chosen one.
  ui_->BackupList->setFocus();
}
