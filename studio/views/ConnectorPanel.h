#pragma once
// "QTR316 connectors": a picture of the controller's connectors and the
// signal on every terminal. Drawn with vector shapes and text at the
// screen's own resolution, so it stays sharp on high-DPI screens. It has no
// behaviour.

#include <QColor>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <vector>

class TFDevSignals : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 761;
  static constexpr int kHeight = 425;

  // One connector: where it sits, its caption and its terminals in order.
  struct Connector {
    QRect box;
    QString title;
    QColor band;
    QStringList pins;
  };

  explicit TFDevSignals(QWidget* parent = nullptr);
  // Every connector as the picture shows it.
  static std::vector<Connector> Connectors();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
};
