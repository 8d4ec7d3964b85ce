/*
 * Stores the link choice in the ini file's Communication section and reads it back.
 * ReadLinkSettings prefers the stored port name and lists the system's ports only when no name is
 * stored. It maps the stored rate position back to a rate, falling back to the default position
 * when the stored one is out of range. WriteLinkSettings writes both the position keys and the
 * port name, so older readers that only know the position keys still find a port and rate.
 */
#include "LinkSettings.h"

#include <iterator>

#include "IniFile.h"

namespace {

constexpr char kSection[] = "Communication";

}  // namespace

int LinkBaudIndex(int baud) {
  for (int i = 0; i < static_cast<int>(std::size(kLinkBaudRates)); ++i)
    if (kLinkBaudRates[i] == baud) return i;
  return -1;
}

LinkSettings ReadLinkSettings(const std::string& iniPath, const std::function<QStringList()>& listPorts) {
  const IniFile ini(iniPath);
  LinkSettings s;
  s.serial = ini.ReadBool(kSection, "SerialEnable", false);
  s.portName = QString::fromStdString(ini.ReadString(kSection, "SerialPortName", ""));
  if (s.portName.isEmpty()) {
    // Without a name the position picks the port; one outside the list
    // leaves the list's first port, as the dialog's list opens on it.
    const long index = ini.ReadInteger(kSection, "SerialComName", 0);
    const QStringList ports = listPorts();
    // When the system lists no ports, value(0) gives an empty name.
    s.portName = index >= 0 && index < ports.size() ? ports[static_cast<int>(index)] : ports.value(0);
  }
  const long baud = ini.ReadInteger(kSection, "SerialBaudrate", kDefaultLinkBaudIndex);
  const bool offered = baud >= 0 && baud < static_cast<long>(std::size(kLinkBaudRates));
  // A stored 7 is out of range, so position 2 (38400) is used.
  s.baud = kLinkBaudRates[offered ? baud : kDefaultLinkBaudIndex];
  return s;
}

bool WriteLinkSettings(const std::string& iniPath, const LinkSettings& settings, const QStringList& listed) {
  IniFile ini(iniPath);
  ini.WriteBool(kSection, "SerialEnable", settings.serial);
  const int index = listed.indexOf(settings.portName);
  // A port not in the dialog's list is stored as position 0; the name key written below still
  // keeps the real port.
  ini.WriteInteger(kSection, "SerialComName", index >= 0 ? index : 0);
  const int baud = LinkBaudIndex(settings.baud);
  // 115200 is stored as 4; a rate not offered, such as 14400, gives -1 and is stored as the
  // default position 2.
  ini.WriteInteger(kSection, "SerialBaudrate", baud >= 0 ? baud : kDefaultLinkBaudIndex);
  ini.WriteString(kSection, "SerialPortName", settings.portName.toStdString());
  return ini.Save();
}
