#pragma once
// Lays a window out again after its texts changed everywhere at once (a new
// language). Qt forwards a size change only from shown widgets, so the pages
// of a tab widget that are not in front would keep the sizes of the old
// texts, and show the new ones cut when brought forward.

class QWidget;

void RelayoutWindow(QWidget* window);
