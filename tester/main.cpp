// QT316_Modbus: the Modbus RTU register tester.
//   QT316_Modbus [--port PATH [--baud RATE]]
// With --port it connects at start-up (a converter's device path, or the
// pseudo-terminal of qtr316sim --modbus-pty).
#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QScreen>
#include <cstdio>

#include "CFtdi.h"
#include "PortSettings.h"
#include "TesterWindow.h"
#include "NumberFormat.h"
#include "Translations.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("QTR316 DivuruRarezo");
  // The desktop finds the menu entry, and with it the icon, by this name.
  QApplication::setDesktopFileName("pl.qtr316.QT316_Modbus");
  numfmt::SetDecimalSeparator(QLocale::system().decimalPoint().at(0).toLatin1());

  QCommandLineParser cli;
  cli.setApplicationDescription("Modbus RTU register tester for the QTR316 controller.");
  cli.addHelpOption();
  QCommandLineOption port("port", "Connect at start-up to the serial device PATH.", "PATH");
  QCommandLineOption baud("baud", "Baud rate: 9600, 19200, 38400, 57600, 115200, 256000 or 512000.", "RATE");
  cli.addOption(port);
  cli.addOption(baud);
  cli.process(app);

  // The language the studio's settings chose (config.ini is shared), set
  // before the windows build their texts.
  translations::SetEnglishCatalogue(":/i18n/qt316_modbus_en.qm");
  translations::SetLanguage(translations::Resolve(translations::ReadChoice()));

  CFtdi ftdi;
  TFComSettings settings;
  tester::TFMain window(ftdi, settings);
  // As large as it was made for, but never larger than the screen.
  window.resize(QSize(1280, 960).boundedTo(window.screen()->availableSize() * 9 / 10));
  window.show();  // reads config.ini and fills the converter list
  if (cli.isSet(port)) {
    const int rate = cli.isSet(baud) ? cli.value(baud).toInt() : settings.BaudRate();
    if (!settings.Choose(cli.value(port), rate)) {
      std::fprintf(stderr, "QT316_Modbus: --baud needs one of 9600, 19200, 38400, 57600, 115200, 256000, 512000 (got \"%s\")\n",
                   qPrintable(cli.value(baud)));
      return 2;
    }
    window.ConnectClick();
  } else if (cli.isSet(baud)) {
    std::fprintf(stderr, "QT316_Modbus: --baud goes with --port PATH\n");
    return 2;
  }
  return app.exec();
}
