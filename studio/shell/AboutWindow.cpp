/*
 * Builds the About dialog: a drawn product mark, a read-only text pane filled each time the dialog
 * is shown, a clickable site label and a close button that accepts the dialog. LinkLabel opens its
 * own text as a web address on a left-button release and takes the highlight colour while the
 * mouse is over it. Translatable texts are set in RetranslateUi, which runs once at construction
 * and again on every language change. The descriptive lines are appended by FormShow, called from
 * showEvent.
 */
#include "AboutWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include "AppInfo.h"

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Only the left button emits Activated and opens the address; the signal goes out before the
  // address is opened, and the base handler runs for every button.
  if (event->button() == Qt::LeftButton) {
    emit Activated(text());
    QDesktopServices::openUrl(QUrl(text()));
  }
  QLabel::mouseReleaseEvent(event);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
  setCursor(Qt::PointingHandCursor);
  QPalette p = palette();
  // The hover colour comes from the label's own Highlight role, so it follows the current style.
  p.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
  setPalette(p);
  QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
  unsetCursor();
  QPalette p = palette();
  // The normal colour is fetched again from the application palette for this widget instead of
  // being saved on entry.
  p.setColor(QPalette::WindowText, QApplication::palette(this).color(QPalette::WindowText));
  setPalette(p);
  QLabel::leaveEvent(event);
}

namespace {

// The product mark drawn at run time, so the window needs no image file.
QPixmap ProductMark() {
  // The square starts transparent so that the corners outside the rounded shape (2-pixel inset,
  // 14-pixel radius) stay see-through.
  QPixmap pm(96, 96);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0, 102, 153));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(pm.rect().adjusted(2, 2, -2, -2), 14, 14);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(22);
  p.setFont(f);
  p.drawText(pm.rect(), Qt::AlignCenter, "QTR\n316");
  return pm;
}

}  // namespace

TFInfo::TFInfo(QWidget* parent) : QDialog(parent) {
  setObjectName("TFInfo");
  Info = new QTextEdit(this);
  Info->setObjectName("Info");
  Info->setReadOnly(true);
  Info->setFrameShape(QFrame::NoFrame);
  Info->setFont(QFont("Calibri", 13));
  Info->setMinimumSize(420, 220);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(ProductMark());
  Image1->setAlignment(Qt::AlignTop);
  siteLabel_ = new QLabel(this);
  Label_WWW = new LinkLabel(this);
  Label_WWW->setObjectName("Label_WWW");
  Label_WWW->setText(appinfo::kWebSite);
  BitBtn1 = new QPushButton(this);
  BitBtn1->setObjectName("BitBtn1");

  auto* top = new QHBoxLayout;
  top->addWidget(Image1);
  // Stretch factor 1 gives the text pane all the extra width beside the mark.
  top->addWidget(Info, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(siteLabel_);
  bottom->addWidget(Label_WWW);
  // The stretch pushes the close button to the right edge, away from the link.
  bottom->addStretch();
  bottom->addWidget(BitBtn1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(bottom);
  // With SetFixedSize the dialog keeps the layout's size hint and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  // Sets the title and button text before the first showing; changeEvent repeats this on every
  // language change.
  RetranslateUi();
}

void TFInfo::RetranslateUi() {
  setWindowTitle(tr("O programie"));
  // This text is not passed through tr, so it is the same in every language.
  siteLabel_->setText("site: ");
  BitBtn1->setText(tr("Zamknij"));
}

void TFInfo::showEvent(QShowEvent* event) {
  // The text is appended before the base class handles the show.
  FormShow();
  QDialog::showEvent(event);
}

void TFInfo::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

// The lines are appended at every showing, so a second showing repeats them.
void TFInfo::FormShow() {
  Info->append(tr("ZAR316-EV wersja: ", "IDS_3") + appinfo::kVersion);
  Info->append(" ");
  Info->append(tr("Oprogramowanie ZAR316-EV słuzy do konfiguracji oraz programowania 4-osiowego kontrolera "
                  "ruchu QTR316 dedykowanego do kontroli napędów krokowych i serwo w trybie KROK-KIERUNEK.",
                  "IDS_4"));
  Info->append(" ");
  // %1 is filled with the same address that the link label shows and opens.
  Info->append(tr("Najnowsze wersje oprogramowania znajdują się na stronie %1", "IDS_1").arg(appinfo::kWebSite));
}
