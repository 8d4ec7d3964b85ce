#include <QApplication>
#include <QLabel>
#include <QTimer>

// The classic smallest widgets program: one window showing one line of text.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window("Hello");
  window.show();
  QTimer::singleShot(0, &app, &QCoreApplication::quit);
  return app.exec();
}
