#pragma once
// The link the user chose: USB, or a serial port at a baud rate. The link
// manager holds the one copy; the connection dialog shows it and writes the
// user's choice into it, start-up sets it from config.ini and the command
// line, and a search leaves in it the port and rate where it found the
// controller.

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

// The rates the link offers, in the order of the dialog's list and of the
// search.
inline constexpr int kLinkBaudRates[] = {9600, 19200, 38400, 57600, 115200};
inline constexpr int kDefaultLinkBaudIndex = 2;

// Where `baud` stands in kLinkBaudRates; -1 when the link does not offer it.
int LinkBaudIndex(int baud);

struct LinkSettings {
  bool serial = false;  // the serial link rather than USB
  QString portName;     // as Open takes it: /dev/ttyUSB0, COM3, a pseudo-terminal
  int baud = kLinkBaudRates[kDefaultLinkBaudIndex];

  bool operator==(const LinkSettings&) const = default;
};

// config.ini, section Communication: SerialEnable, SerialPortName, and the
// older index keys SerialComName (position in the port list) and
// SerialBaudrate (position in kLinkBaudRates). The port is kept by its name,
// since a port's position in the list differs between machines and over
// time; a file without the name key still selects by position in the list
// the system reports, which `ports` gives (asked only then: listing the
// ports asks the system about every device and slows the start). A missing
// file or key means the default.
LinkSettings ReadLinkSettings(const std::string& iniPath, const std::function<QStringList()>& ports);
// `listed` is the port list as the dialog shows it, which SerialComName
// counts in. False when the file cannot be written.
bool WriteLinkSettings(const std::string& iniPath, const LinkSettings& settings, const QStringList& listed);
