#include "IniFile.h"

#include <SimpleIni.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "NumberFormat.h"

namespace {
// Paths arrive as UTF-8 (QString::toStdString). Made into a path as such, a
// folder like /home/łukasz is found on every system, also where the narrow
// file functions expect another code page.
std::filesystem::path FsPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
}  // namespace

struct IniFile::Impl {
  CSimpleIniA ini;
};

IniFile::IniFile(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
  impl_->ini.SetUnicode(true);
  impl_->ini.SetMultiKey(false);
  impl_->ini.SetSpaces(false);
  // A folder or device in the file's place reads as a missing file.
  std::error_code ec;
  if (std::filesystem::is_regular_file(FsPath(path_), ec)) {
    std::ifstream in(FsPath(path_), std::ios::binary);
    if (in) {
      const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      loaded_ = !in.bad() && impl_->ini.LoadData(text) >= 0;
    }
  }
  if (!loaded_) impl_->ini.Reset();
}

IniFile::~IniFile() = default;

std::string IniFile::ReadString(const char* section, const char* key, const std::string& def) const {
  const char* v = impl_->ini.GetValue(section, key, nullptr);
  return v ? std::string(v) : def;
}

long IniFile::ReadInteger(const char* section, const char* key, long def) const {
  const char* v = impl_->ini.GetValue(section, key, nullptr);
  long out = 0;
  return v && numfmt::ParseInt(v, out) ? out : def;
}

bool IniFile::ReadBool(const char* section, const char* key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::HasKey(const char* section, const char* key) const {
  return impl_->ini.GetValue(section, key, nullptr) != nullptr;
}

void IniFile::WriteString(const char* section, const char* key, const std::string& value) {
  impl_->ini.SetValue(section, key, value.c_str());
}

void IniFile::WriteInteger(const char* section, const char* key, long value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const char* section, const char* key, bool value) {
  WriteInteger(section, key, value ? 1 : 0);
}

// The text goes to a temporary file beside the INI file, which is renamed over
// it only when whole: a full disk or a refused write leaves the old settings.
bool IniFile::Save() {
  std::string text;
  if (impl_->ini.Save(text, false) < 0) return false;
  const std::filesystem::path temp = FsPath(path_ + ".saving");
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  const bool written = out.good();
  out.close();
  const bool closed = !out.fail();
  std::error_code ec;
  if (written && closed) std::filesystem::rename(temp, FsPath(path_), ec);
  if (!written || !closed || ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}
