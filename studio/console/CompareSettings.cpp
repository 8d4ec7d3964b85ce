/*
 * Dialog that lists settingsfile::Comparison rows as group, key, file value, page value and
 * controller value. A page or controller cell whose row differs from the file is set in bold.
 * ShowDifferences fills the table and counts the differing rows, then RetranslateUi builds the
 * summary from those counts, so the summary follows a language change. The load button closes the
 * dialog and emits loadRequested with the stored path; the dialog itself loads nothing.
 */
#include "CompareSettings.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFCompareSettings::TFCompareSettings(QWidget* parent) : QDialog(parent) {
  setObjectName("TFCompareSettings");
  resize(660, 420);
  Label_CompareSummary = new QLabel(this);
  Label_CompareSummary->setObjectName("Label_CompareSummary");
  Label_CompareSummary->setWordWrap(true);
  // Five read-only columns; ShowDifferences fills five cells per row and RetranslateUi sets five
  // headers.
  Grid_Differences = new QTableWidget(0, 5, this);
  Grid_Differences->setObjectName("Grid_Differences");
  Grid_Differences->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_Differences->verticalHeader()->hide();
  Grid_Differences->horizontalHeader()->setStretchLastSection(true);
  Btn_LoadCompared = new QPushButton(this);
  Btn_LoadCompared->setObjectName("Btn_LoadCompared");
  Btn_CloseCompare = new QPushButton(this);
  Btn_CloseCompare->setObjectName("Btn_CloseCompare");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Btn_LoadCompared);
  buttons->addWidget(Btn_CloseCompare);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_CompareSummary);
  layout->addWidget(Grid_Differences, 1);
  layout->addLayout(buttons);
  connect(Btn_CloseCompare, &QPushButton::clicked, this, &QDialog::close);
  // Closes first, then emits path_, which holds the path from the last ShowDifferences call.
  connect(Btn_LoadCompared, &QPushButton::clicked, this, [this] {
    close();
    emit loadRequested(path_);
  });
  RetranslateUi();
}

void TFCompareSettings::ShowDifferences(const QString& path, const std::vector<settingsfile::Comparison>& rows,
                                        bool controllerKnown) {
  path_ = path;
  controllerKnown_ = controllerKnown;
  // The counters restart on each call, so a reused dialog does not add earlier comparisons.
  fromPage_ = fromController_ = 0;
  Grid_Differences->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const auto& d = rows[static_cast<std::size_t>(r)];
    // Each true flag adds 1: rows whose differsFromPage is true, false, true give fromPage_ = 2.
    fromPage_ += d.differsFromPage;
    fromController_ += d.differsFromController;
    // Without a controller read, the column shows a placeholder. fromController_ still counts, but
    // RetranslateUi ignores it while controllerKnown_ is false.
    const QString controller = controllerKnown ? QString::fromStdString(d.controllerValue) : tr("nieodczytane");
    const QString cells[] = {QString::fromStdString(d.group), QString::fromStdString(d.key),
                             QString::fromStdString(d.fileValue), QString::fromStdString(d.pageValue), controller};
    for (int c = 0; c < 5; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      // The side that differs from the file stands out.
      if ((c == 3 && d.differsFromPage) || (c == 4 && d.differsFromController)) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      Grid_Differences->setItem(r, c, item);
    }
  }
  Grid_Differences->resizeColumnsToContents();
  // Rebuilds the summary with the new counts and file name. raise brings an already open dialog to
  // the front.
  RetranslateUi();
  show();
  raise();
}

void TFCompareSettings::RetranslateUi() {
  setWindowTitle(tr("Porównanie ustawień"));
  Grid_Differences->setHorizontalHeaderLabels(
      {tr("Grupa"), tr("Parametr"), tr("W pliku"), tr("Na stronie"), tr("W sterowniku")});
  // Only the file name, without its folder, goes into the summary.
  const QString file = QFileInfo(path_).fileName();
  // %n selects the plural form by fromPage_, and arg(file) fills %1.
  const QString page = fromPage_ == 0
                           ? tr("Plik %1 zawiera te same ustawienia co strona „Konfiguracja”.").arg(file)
                           : tr("Wczytanie pliku %1 zmieni %n parametr(ów) na stronie „Konfiguracja”.", nullptr,
                                fromPage_)
                                 .arg(file);
  // Three cases: controller not read, no differing rows, or n rows that differ.
  const QString controller =
      !controllerKnown_     ? tr("Ustawień sterownika nie odczytano, więc nie porównano z nimi pliku.")
      : fromController_ == 0 ? tr("Sterownik ma te same ustawienia co plik.")
                             : tr("Sterownik ma inne wartości %n parametr(ów) niż plik.", nullptr, fromController_);
  Label_CompareSummary->setText(page + " " + controller + " " +
                                tr("Nic nie zostanie wysłane do sterownika, dopóki nie naciśniesz „Zapisz”."));
  Btn_LoadCompared->setText(tr("Wczytaj plik"));
  Btn_CloseCompare->setText(tr("Zamknij"));
}

void TFCompareSettings::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}
