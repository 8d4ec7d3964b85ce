#pragma once
// Small helpers shared by every window: reading a bounded real from an edit
// box, filtering keys of numeric boxes, state colours of boxes and lamps, and
// marking a line of a text box.

#include <QColor>
#include <QLabel>
#include <QString>

#include "Colors.h"

class QLineEdit;
class QTextEdit;
class QWidget;

QColor ToQColor(colors::Rgb c);

// A box that only shows a value: a label framed like a sunken field, as
// tall as a line edit, on the field's ground and in its text colour (the
// palette's Base and Text, as SetBackground and ClearBackground use them).
// The live values change with every poll reply; a read-only line edit cost
// several times as much to repaint, and an opaque box repaints nothing
// beneath it. Its height is fixed; give it a fixed width too, or each new
// text redoes the layout around it.
class ValueBox : public QLabel {
 public:
  static constexpr int kTextIndent = 2;  // between the frame and the text, as in a line edit
  explicit ValueBox(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};

// The background of a box or lamp. One place decides how a background is
// painted so every window looks and tests the same. The state colours are
// fixed while the text colour comes from the user's palette, so the text is
// given a colour of its own that reads on `c` (dark on the light state
// colours even when the desktop's palette has light text).
void SetBackground(QWidget* w, const QColor& c);
// Black or white, whichever reads better on `ground`.
QColor TextColourOn(const QColor& ground);
// A grey for text that is shown but not current, still readable on `ground`.
QColor DimTextOn(const QColor& ground);
// The colour of an error text on the window's ground: a dark red on a light
// window, a light red on a dark one.
QColor ErrorTextOn(const QColor& ground);
// The same for a warning: dark orange on light, orange on dark.
QColor WarningTextOn(const QColor& ground);
QColor Background(const QWidget* w);
// The box's normal background (window colour for edits, the field's ground
// for a ValueBox).
void ClearBackground(QWidget* w);

// Shows `text` in a box that displays a live value; false when it was shown
// already. A line edit repaints on every setText, even of the same text, and
// the live boxes are refreshed twenty times a second whether or not a value
// changed.
bool ShowText(QLineEdit* box, const QString& text);
bool ShowText(QLabel* box, const QString& text);

// Reads a real from `edit` with both "," and "." taken as the decimal mark.
// A value above `upper` or below `lower` is replaced by that bound and the box
// turns orange; the accepted value is written back as the shortest text that
// reads as the same float, so reading the box again gives the same bits (a
// box that rounded to 5 digits would send 1234.6 the second time).
// Text that is no number turns the box light red, warns the user and returns
// false with `out` unchanged.
bool ReadEditFloat(QLineEdit* edit, float& out, float upper, float lower);

// The key filter of numeric boxes: digits, either decimal sign, signs, the
// exponent letter, backspace, Enter, Ctrl+C and Ctrl+V pass unchanged;
// anything else gives 0, which swallows the key. "." passes on a ","
// system too: the readers take either sign, and a "." typed on an English
// keyboard must not vanish (12.5 would become 125).
QChar FilterNumberKey(QChar key);
// Applies FilterNumberKey to every key typed into `w`.
void InstallNumberKeyFilter(QWidget* w);

// A lamp: `on` when the low byte of `state` is not zero, else `off`.
void SetLed(QWidget* shape, const QColor& on, const QColor& off, int state);

// Gives line `line` (0-based) of `edit` the background `c`.
void MarkEditLine(QTextEdit* edit, int line, const QColor& c);
