/*
 * Checks a window for text the user cannot read. For each visible, non-window widget under a root,
 * it compares the room the style gives the widget's text with the size the font needs, and reports
 * every text that does not fit. Shown picks the widgets, and Clipped dispatches each by type to a
 * check. Each check fills a style option as the widget's own painting would, asks the style for
 * the content rectangle, and appends a line built by Line. Unreadable instead walks up to the
 * widget that paints the background and reports enabled texts whose Contrast with it is below 4.5.
 */
#include "FitCheck.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <cmath>

namespace fitcheck {
namespace {

// Uses the nearest object name found walking up from the widget itself, stopping below the window.
// For example, an unnamed label inside a group box named "box" in window "win" gives "QLabel box
// in win".
QString Name(const QWidget* w) {
  QString path;
  for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
    if (!p->objectName().isEmpty()) {
      path = p->objectName();
      break;
    }
  return QString("%1 %2 in %3").arg(w->metaObject()->className(), path.isEmpty() ? "(unnamed)" : path,
                                     w->window()->objectName());
}

// Texts are cut to 60 characters so one long message does not swamp the report.
QString Line(const QWidget* w, const QString& text, QSize need, QSize room) {
  return QString("%1: \"%2\" needs %3x%4, has %5x%6")
      .arg(Name(w), text.left(60))
      .arg(need.width())
      .arg(need.height())
      .arg(room.width())
      .arg(room.height());
}

// Equal size counts as a fit; both width and height must fit.
bool Fits(QSize need, QSize room) { return need.width() <= room.width() && need.height() <= room.height(); }

// The room a text takes as the painter lays it out, in whole pixels. Glyph
// advances are fractional; the last pixel of an advance is the glyph's side
// bearing, not ink, so a fraction over is no cut.
QSize TextSize(const QWidget* w, const QString& text, int flags = Qt::TextShowMnemonic) {
  // Rounds down, so a text measured at 80.4 pixels fits an 80-pixel room.
  const QSizeF s = QFontMetricsF(w->font()).size(flags, text);
  return QSize(static_cast<int>(std::floor(s.width())), static_cast<int>(std::floor(s.height())));
}

// The widgets a user sees in `root`'s window: shown, not hidden by a parent,
// and not windows of their own.
QList<QWidget*> Shown(QWidget* root) {
  QList<QWidget*> out;
  for (QWidget* w : root->findChildren<QWidget*>())
    if (!w->isWindow() && w->isVisibleTo(root->window()) && w->width() > 0 && w->height() > 0) out << w;
  return out;
}

void CheckLabel(QLabel* l, QStringList& out) {
  // A label that scales its contents to its size cannot clip text, so it is skipped.
  if (l->text().isEmpty() || l->hasScaledContents()) return;
  // The label's margin is taken off each of the four sides of its contents rectangle.
  const QRect room = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
  QSize need;
  if (l->wordWrap()) {
    // Wrapped, the text needs the height it takes at this width.
    need = QSize(room.width(), l->heightForWidth(l->width()) - (l->height() - room.height()));
  } else {
    need = TextSize(l, l->text(), Qt::TextShowMnemonic | Qt::TextExpandTabs);
    // Font metrics on markup would measure the tags, so rich text uses the size hint less the
    // label's frame and margins.
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
      need = l->sizeHint() - (l->size() - room.size());
  }
  if (!Fits(need, room.size())) out << Line(l, l->text(), need, room.size());
}

void CheckButton(QAbstractButton* b, QStringList& out) {
  if (b->text().isEmpty()) return;
  // The option mirrors what the button paints, so the style returns the same content rectangle it
  // draws into.
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  opt.icon = b->icon();
  opt.iconSize = b->iconSize();
  QStyle::SubElement contents;
  if (qobject_cast<QCheckBox*>(b)) contents = QStyle::SE_CheckBoxContents;
  else if (qobject_cast<QRadioButton*>(b)) contents = QStyle::SE_RadioButtonContents;
  else if (auto* p = qobject_cast<QPushButton*>(b)) {
    contents = QStyle::SE_PushButtonContents;
    if (p->isFlat()) opt.features |= QStyleOptionButton::Flat;
  } else {
    // Tool buttons and any other button kinds fall here and are not checked.
    return;  // tool buttons show icons
  }
  const QRect room = b->style()->subElementRect(contents, &opt, b);
  QSize need = TextSize(b, b->text());
  // Adds the icon's width plus a 4-pixel gap to the text's width.
  if (!b->icon().isNull()) need.rwidth() += b->iconSize().width() + 4;
  if (!Fits(need, room.size())) out << Line(b, b->text(), need, room.size());
}

void CheckGroupBox(QGroupBox* g, QStringList& out) {
  if (g->title().isEmpty()) return;
  QStyleOptionGroupBox opt;
  opt.initFrom(g);
  opt.text = g->title();
  opt.lineWidth = 1;
  opt.textAlignment = g->alignment();
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
  // The title's rectangle must lie inside the group box; the reported need is its bottom-right
  // corner plus one.
  const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
  if (!g->rect().contains(label)) out << Line(g, g->title(), QSize(label.right() + 1, label.bottom() + 1), g->size());
}

void CheckTabs(QTabBar* t, QStringList& out) {
  const QSize need = t->sizeHint();
  // Horizontal tab bars are checked on width, vertical ones on height.
  const bool horizontal = t->shape() == QTabBar::RoundedNorth || t->shape() == QTabBar::RoundedSouth ||
                          t->shape() == QTabBar::TriangularNorth || t->shape() == QTabBar::TriangularSouth;
  if (horizontal ? need.width() > t->width() : need.height() > t->height()) {
    QStringList texts;
    for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
    out << Line(t, texts.join(" | "), need, t->size());
  }
}

void CheckLineEdit(QLineEdit* e, QStringList& out) {
  const QString text = e->displayText();
  if (text.isEmpty()) return;
  QStyleOptionFrame opt;
  opt.initFrom(e);
  opt.rect = e->rect();
  // The frame width comes from the style only when the edit draws a frame.
  opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
  opt.midLineWidth = 0;
  opt.state |= QStyle::State_Sunken;
  // The line edit keeps two pixels each side of its text.
  const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins()).adjusted(2, 0, -2, 0);
  const QSize need = TextSize(e, text, 0);
  if (Fits(need, room.size())) return;
  // A status field may show a long text's beginning with the whole text in
  // its tool tip.
  if (need.height() <= room.height() && e->toolTip() == e->text() && e->cursorPosition() == 0) return;
  out << Line(e, text, need, room.size());
}

void CheckComboBox(QComboBox* c, QStringList& out) {
  // An editable combo's line edit is one of the shown widgets, so CheckLineEdit measures it
  // instead.
  if (c->isEditable() || c->currentText().isEmpty()) return;  // its line edit is checked
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = false;
  opt.frame = c->hasFrame();
  opt.currentText = c->currentText();
  opt.subControls = QStyle::SC_All;
  // The edit field is the part of a combo box that shows the current text.
  const QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
  QSize need = TextSize(c, c->currentText(), 0);
  if (!c->itemIcon(c->currentIndex()).isNull()) need.rwidth() += c->iconSize().width() + 4;
  if (!Fits(need, room.size())) out << Line(c, c->currentText(), need, room.size());
}

double Luminance(const QColor& c) {
  // Turns each 0–1 channel into linear light (the sRGB curve, with 0.03928 as the threshold) and
  // weights the channels. The result runs from 0 (black) to 1 (white).
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

QStringList Clipped(QWidget* root) {
  QStringList out;
  for (QWidget* w : Shown(root)) {
    if (auto* l = qobject_cast<QLabel*>(w)) CheckLabel(l, out);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) CheckButton(b, out);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) CheckGroupBox(g, out);
    else if (auto* t = qobject_cast<QTabBar*>(w)) CheckTabs(t, out);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) CheckLineEdit(e, out);
    else if (auto* c = qobject_cast<QComboBox*>(w)) CheckComboBox(c, out);
  }
  return out;
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  // For black on white: (1 + 0.05) / (0 + 0.05) = 21. Equal colours give 1. The order of the two
  // arguments does not matter.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QStringList Unreadable(QWidget* root) {
  QStringList out;
  for (QWidget* w : Shown(root)) {
    // Disabled controls are dimmed on purpose; text-less ones have nothing
    // to read.
    if (!w->isEnabled()) continue;
    QString text;
    if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
    else if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->displayText();
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
    if (text.isEmpty()) continue;
    const QPalette& p = w->palette();
    // The ground the text lies on: the widget's own fill, else its parent's.
    const QWidget* ground = w;
    // Climbs until a widget that fills its own background, a line edit, or the window, which is
    // where the text's background comes from.
    while (ground->parentWidget() && !ground->autoFillBackground() && !qobject_cast<const QLineEdit*>(ground) &&
           !ground->isWindow())
      ground = ground->parentWidget();
    // A push button paints its own face.
    const QColor back = qobject_cast<QPushButton*>(w) && !static_cast<QPushButton*>(w)->isFlat()
                            ? p.color(QPalette::Button)
                            : ground->palette().color(ground->backgroundRole());
    const QColor fore = p.color(w->foregroundRole());
    const double ratio = Contrast(fore, back);
    // 4.5 is the WCAG minimum contrast for normal-size text; each failing text gets one line with
    // both colours and the ratio to two decimals.
    if (ratio < 4.5)
      out << QString("%1: \"%2\" %3 on %4, contrast %5")
                 .arg(Name(w), text.left(40), fore.name(), back.name())
                 .arg(ratio, 0, 'f', 2);
  }
  return out;
}

}  // namespace fitcheck
