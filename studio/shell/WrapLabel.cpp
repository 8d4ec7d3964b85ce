#include "WrapLabel.h"

#include <QResizeEvent>

WrapLabel::WrapLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setWordWrap(true);
  // Any width will do: the height follows it.
  setMinimumWidth(1);
}

QSize WrapLabel::minimumSizeHint() const {
  QSize s = QLabel::minimumSizeHint();
  if (width() > 0) s.setHeight(heightForWidth(width()));
  return s;
}

QSize WrapLabel::sizeHint() const {
  QSize s = QLabel::sizeHint();
  if (width() > 0) s.setHeight(heightForWidth(width()));
  return s;
}

void WrapLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  // A new width may need another number of lines.
  if (event->size().width() != event->oldSize().width()) updateGeometry();
}
