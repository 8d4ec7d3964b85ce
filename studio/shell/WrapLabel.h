#pragma once
// A label whose text wraps and which asks its layout for the height the
// wrapped text takes at its present width, so a long message grows its row
// instead of being cut. (A plain word-wrapping label asks for the height at
// a guessed width, and layouts of main windows ignore height-for-width.)

#include <QLabel>

class WrapLabel : public QLabel {
 public:
  explicit WrapLabel(const QString& text = {}, QWidget* parent = nullptr);

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
