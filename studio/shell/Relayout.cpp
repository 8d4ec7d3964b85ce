#include "Relayout.h"

#include <QLayout>
#include <QWidget>

void RelayoutWindow(QWidget* window) {
  // Forget every cached size, the widgets' and the layouts', then let the
  // window's layout ask again: it reaches hidden pages too.
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->isWindow()) continue;
    w->updateGeometry();
    if (QLayout* l = w->layout()) l->invalidate();
  }
  if (QLayout* l = window->layout()) {
    l->invalidate();
    l->activate();
  }
}
