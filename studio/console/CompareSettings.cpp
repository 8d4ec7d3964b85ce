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
  resize(560, 420);
  Label_CompareSummary = new QLabel(this);
  Label_CompareSummary->setObjectName("Label_CompareSummary");
  Label_CompareSummary->setWordWrap(true);
  Grid_Differences = new QTableWidget(0, 4, this);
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
  connect(Btn_LoadCompared, &QPushButton::clicked, this, [this] {
    close();
    emit loadRequested(path_);
  });
  RetranslateUi();
}

void TFCompareSettings::ShowDifferences(const QString& path, const std::vector<settingsfile::Difference>& diff) {
  path_ = path;
  count_ = static_cast<int>(diff.size());
  Grid_Differences->setRowCount(count_);
  for (int r = 0; r < count_; ++r) {
    const auto& d = diff[static_cast<std::size_t>(r)];
    const QString cells[] = {QString::fromStdString(d.group), QString::fromStdString(d.key),
                             QString::fromStdString(d.fileValue), QString::fromStdString(d.currentValue)};
    for (int c = 0; c < 4; ++c) Grid_Differences->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
  Grid_Differences->resizeColumnsToContents();
  RetranslateUi();
  show();
  raise();
}

void TFCompareSettings::RetranslateUi() {
  setWindowTitle(tr("Porównanie ustawień"));
  Grid_Differences->setHorizontalHeaderLabels({tr("Grupa"), tr("Parametr"), tr("W pliku"), tr("W sterowniku")});
  const QString file = QFileInfo(path_).fileName();
  Label_CompareSummary->setText(
      count_ == 0 ? tr("Plik %1 zawiera te same ustawienia co sterownik.").arg(file)
                  : tr("Wczytanie pliku %1 zmieni %n parametr(ów) na stronie. Nic nie zostanie wysłane do "
                       "sterownika, dopóki nie naciśniesz „Zapisz”.", nullptr, count_)
                        .arg(file));
  Btn_LoadCompared->setText(tr("Wczytaj plik"));
  Btn_CloseCompare->setText(tr("Zamknij"));
}

void TFCompareSettings::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}
