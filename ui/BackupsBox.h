// The Backups box: a pilot's backups (or every pilot's), newest first, with Restore, Show
// folder and Close; what the buttons do is the behaviour's.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "behaviour/WindowBehaviour.h"

namespace Ui {
class TBackupsBox;
}

class TBackupsBox : public QDialog {
  Q_OBJECT

 public:
  // `rows` in UTF-8; `actions` must outlive the box.
  TBackupsBox(QWidget* parent, const std::vector<std::string>& rows,
              const quorvex::BackupsActions& actions);
  ~TBackupsBox() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Run(quorvex::Command command);
  // The row chosen, or none.
  std::optional<std::size_t> Chosen() const;

  std::unique_ptr<Ui::TBackupsBox> ui_;
  const quorvex::BackupsActions& actions_;
};
