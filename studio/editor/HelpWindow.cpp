/*
 * Shows the help page in a text browser, beside an index of its entries, with a search box above.
 * The page is loaded lazily by Load, which ShowAt and SearchReturn call, and a successful load
 * fills the index from the page's level-3 headings. Every move, whether from the index, a link in
 * the page or a search, goes through GoTo. GoTo sets the browser's source with the anchor as
 * fragment and then selects the matching index entry. Typing filters the index by entry name;
 * Enter goes to an entry or falls back to a text search.
 */
#include "HelpWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "AppPaths.h"

namespace {

constexpr const char* kHelpFileName = "kvl_help.html";

// The text of an index entry up to the kind in brackets: "SET (komenda)"
// names SET.
QString TitleOf(const QString& indexText) { return indexText.section(" (", 0, 0).trimmed(); }

}  // namespace

TFKvcHelp::TFKvcHelp(QWidget* parent) : QWidget(parent, Qt::Window), file_(HelpFilePath()) {
  setObjectName("TFKvcHelp");
  setWindowTitle("QTR316 help");
  resize(900, 611);

  auto* v = new QVBoxLayout(this);
  auto* searchRow = new QHBoxLayout;
  auto* searchLabel = new QLabel(tr("Szukaj:"), this);
  Edit_Search = new QLineEdit(this);
  Edit_Search->setObjectName("Edit_Search");
  Edit_Search->setPlaceholderText(tr("komenda, rejestr lub słowo z opisu; Enter przechodzi do hasła"));
  Edit_Search->setClearButtonEnabled(true);
  searchLabel->setBuddy(Edit_Search);
  searchRow->addWidget(searchLabel);
  searchRow->addWidget(Edit_Search, 1);
  v->addLayout(searchRow);

  auto* split = new QSplitter(Qt::Horizontal, this);
  ListBox_Index = new QListWidget(split);
  ListBox_Index->setObjectName("ListBox_Index");
  Browser = new QTextBrowser(split);
  Browser->setObjectName("Browser");
  // Links are followed here, so that every move goes through GoTo and the
  // index follows it.
  Browser->setOpenLinks(false);
  split->addWidget(ListBox_Index);
  split->addWidget(Browser);
  split->setStretchFactor(1, 1);
  split->setSizes({230, 670});
  v->addWidget(split, 1);

  Label_Status = new QLabel(this);
  Label_Status->setObjectName("Label_Status");
  Label_Status->setWordWrap(true);
  v->addWidget(Label_Status);

  connect(Edit_Search, &QLineEdit::textChanged, this, &TFKvcHelp::FilterIndex);
  connect(Edit_Search, &QLineEdit::returnPressed, this, &TFKvcHelp::SearchReturn);
  connect(ListBox_Index, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { GoTo(item->data(Qt::UserRole).toString()); });
  connect(ListBox_Index, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { GoTo(item->data(Qt::UserRole).toString()); });
  connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    // The page links only within itself.
    if (url.hasFragment()) GoTo(url.fragment());
  });
}

QString TFKvcHelp::HelpFilePath() { return apppaths::DataFile(kHelpFileName); }

void TFKvcHelp::SetHelpFile(const QString& path) {
  file_ = path;
  // Clearing loaded_ makes the next Load read the new file; until then the index keeps the old
  // entries.
  loaded_ = false;
}

bool TFKvcHelp::Load() {
  if (loaded_) return true;
  // A missing file puts its message in both the browser and the status line and empties the index.
  // loaded_ stays false, so the next call tries again.
  if (!QFileInfo(file_).isFile()) {
    const QString message =
        tr("Nie znaleziono pliku pomocy %1. Plik powstaje przy budowaniu programu i musi leżeć obok programu: "
           "zbuduj program ponownie (./run.sh) albo zainstaluj go razem z plikiem %2.")
            .arg(QDir::toNativeSeparators(file_), QString(kHelpFileName));
    Browser->setPlainText(message);
    Label_Status->setText(message);
    ListBox_Index->clear();
    return false;
  }
  Browser->setSource(QUrl::fromLocalFile(file_));
  // A file that exists but gives an empty document counts as not loaded.
  loaded_ = !Browser->document()->isEmpty();
  if (!loaded_) {
    const QString message = tr("Nie udało się odczytać pliku pomocy %1: sprawdź, czy plik jest czytelny, albo "
                               "zbuduj program ponownie.")
                                .arg(QDir::toNativeSeparators(file_));
    Browser->setPlainText(message);
    Label_Status->setText(message);
    return false;
  }
  Label_Status->clear();
  FillIndex();
  return true;
}

// The index is read from the page itself: every heading that carries an
// entry's anchor. Section anchors and the top are not entries.
void TFKvcHelp::FillIndex() {
  ListBox_Index->clear();
  for (QTextBlock b = Browser->document()->begin(); b.isValid(); b = b.next()) {
    // Only level-3 headings can be entries. Within one, the first fragment that carries an anchor
    // name gives the entry's anchor, and the heading's whole text becomes the item's text.
    if (b.blockFormat().headingLevel() != 3) continue;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QStringList names = it.fragment().charFormat().anchorNames();
      if (names.isEmpty()) continue;
      auto* item = new QListWidgetItem(b.text(), ListBox_Index);
      item->setData(Qt::UserRole, names.first());
      break;
    }
  }
  // Reapplies the current search text, so a filter typed before the load still holds.
  FilterIndex(Edit_Search->text());
}

void TFKvcHelp::FilterIndex(const QString& text) {
  const QString wanted = text.trimmed();
  for (int i = 0; i < ListBox_Index->count(); ++i) {
    QListWidgetItem* item = ListBox_Index->item(i);
    // An empty filter shows every entry. Otherwise the match is case-insensitive against the name
    // only, so "SET (komenda)" stays shown for "se" but is hidden for "komenda".
    item->setHidden(!wanted.isEmpty() && !TitleOf(item->text()).contains(wanted, Qt::CaseInsensitive));
  }
  Label_Status->clear();
}

// Enter: the entry of that name, else the first entry whose name holds the
// text, else the next place in the page where the text occurs.
void TFKvcHelp::SearchReturn() {
  const QString wanted = Edit_Search->text().trimmed();
  if (wanted.isEmpty() || !Load()) return;
  QListWidgetItem* first = nullptr;
  // Hidden items are skipped, so only entries that pass the current filter count. An exact name
  // match wins; otherwise the first visible item is taken.
  for (int i = 0; i < ListBox_Index->count(); ++i) {
    QListWidgetItem* item = ListBox_Index->item(i);
    if (item->isHidden()) continue;
    if (TitleOf(item->text()) == wanted) {
      first = item;
      break;
    }
    if (!first) first = item;
  }
  if (first) {
    GoTo(first->data(Qt::UserRole).toString());
    return;
  }
  // find continues from the browser's cursor. On a miss, the cursor moves to the top and the
  // search runs once more, so it wraps round once.
  if (Browser->find(wanted)) return;
  QTextCursor start(Browser->document());
  Browser->setTextCursor(start);
  if (Browser->find(wanted)) return;
  Label_Status->setText(tr("Nie znaleziono „%1” w pomocy: sprawdź pisownię albo wybierz hasło ze spisu.").arg(wanted));
}

void TFKvcHelp::GoTo(const QString& anchor) {
  QUrl url = QUrl::fromLocalFile(file_);
  // An empty anchor loads the page without a fragment, that is, at the top.
  if (!anchor.isEmpty()) url.setFragment(anchor);
  Browser->setSource(url);
  SelectCurrentInIndex();
}

void TFKvcHelp::SelectCurrentInIndex() {
  const QString anchor = CurrentAnchor();
  // The list's signals are held back while its selection is made to follow the page.
  const QSignalBlocker block(ListBox_Index);
  ListBox_Index->clearSelection();
  for (int i = 0; i < ListBox_Index->count(); ++i) {
    QListWidgetItem* item = ListBox_Index->item(i);
    if (item->data(Qt::UserRole).toString() != anchor) continue;
    ListBox_Index->setCurrentItem(item);
    ListBox_Index->scrollToItem(item);
    break;
  }
}

// There is no anchor before a successful load.
QString TFKvcHelp::CurrentAnchor() const { return loaded_ ? Browser->source().fragment() : QString(); }

void TFKvcHelp::ShowAt(const QString& anchor) {
  show();
  raise();
  activateWindow();
  // The window is shown even when the load fails, so that its message is seen.
  if (!Load()) return;
  GoTo(anchor);
}
