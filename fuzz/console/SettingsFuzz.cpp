#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "NumberFormat.h"
#include "SettingsFile.h"

// The input as a settings file a user was mailed: written to a file of this
// process's own (the reader takes a path) and loaded. Whatever loads must
// save into a file that loads again, and from then on saving and loading
// change nothing: a real is rounded once, when it is first written, and not
// again. A file compared with itself differs nowhere.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string base = "/tmp/qt316-fuzz-settings-" + std::to_string(getpid());
  static const std::string input = base + "-in.ini", first = base + "-1.ini", second = base + "-2.ini";
  numfmt::SetDecimalSeparator(',');
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const settingsfile::LoadResult loaded = settingsfile::Load(input);
  if (!loaded.settings) return 0;
  if (!settingsfile::Compare(*loaded.settings, *loaded.settings).empty()) std::abort();

  std::remove(first.c_str());
  if (!settingsfile::Save(first, *loaded.settings)) std::abort();
  const settingsfile::LoadResult once = settingsfile::Load(first);
  if (!once.settings) std::abort();
  std::remove(second.c_str());
  if (!settingsfile::Save(second, *once.settings)) std::abort();
  const settingsfile::LoadResult twice = settingsfile::Load(second);
  if (!twice.settings || !(*twice.settings == *once.settings)) std::abort();
  return 0;
}
