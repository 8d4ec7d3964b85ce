#pragma once
// Finds text a window cannot show whole: a label, button, check box, group
// box title, tab, line edit or combo box whose text is wider (or, wrapped,
// taller) than the room its widget gives it, and state colours whose text
// is hard to read on their background.

#include <QColor>
#include <QString>
#include <QStringList>

class QWidget;

namespace fitcheck {

// One line per clipped text of the widgets `root` shows, with the room the
// text needs and the room it has. A line edit whose tool tip holds its whole
// text and which shows the text's beginning counts as whole: that is how a
// one-line status field shows a long message.
QStringList Clipped(QWidget* root);

// One line per widget under `root` whose own background (a state colour)
// and text colour differ too little in luminance to be read.
QStringList Unreadable(QWidget* root);

// The WCAG contrast ratio of two colours (1 to 21).
double Contrast(const QColor& a, const QColor& b);

}  // namespace fitcheck
