#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "IniFile.h"

// The input as config.ini: written to a file of this process's own (IniFile
// reads only from a path), opened, read the way the studio reads it, then
// changed, saved and opened again: what was written must read back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/qt316-fuzz-ini-" + std::to_string(getpid()) + ".ini";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  IniFile ini(path);
  ini.ReadInteger("Settings", "DecimalPoint", 3);
  ini.ReadString("Panel", "M1", "M1");
  ini.ReadBool("Settings", "Fuzz", false);
  ini.HasKey("", "");
  if (!ini.Loaded()) return 0;

  ini.WriteInteger("Settings", "DecimalPoint", -12345);
  ini.WriteString("Panel", "M1", "Oś Ż");
  if (!ini.Save()) return 0;
  IniFile again(path);
  if (!again.Loaded() || again.ReadInteger("Settings", "DecimalPoint", 0) != -12345 ||
      again.ReadString("Panel", "M1", "") != "Oś Ż")
    std::abort();
  return 0;
}
