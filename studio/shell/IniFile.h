#pragma once
// Windows-style INI files (config.ini, kvc_config.ini, settings files). The
// file is read whole when opened and written whole by Save(), so nothing holds
// it open; sections and keys keep their order and a changed key is replaced
// in place, as the Windows profile functions do.
//
// Reads follow the Windows rules: a missing file, section or key, or a value
// that does not convert, yields the caller's default. Booleans are 1 and 0.

#include <memory>
#include <string>

class IniFile {
 public:
  explicit IniFile(std::string path);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // True when the file existed and could be read.
  bool Loaded() const { return loaded_; }
  const std::string& Path() const { return path_; }

  std::string ReadString(const char* section, const char* key, const std::string& def) const;
  long ReadInteger(const char* section, const char* key, long def) const;
  bool ReadBool(const char* section, const char* key, bool def) const;
  bool HasKey(const char* section, const char* key) const;

  void WriteString(const char* section, const char* key, const std::string& value);
  void WriteInteger(const char* section, const char* key, long value);
  void WriteBool(const char* section, const char* key, bool value);

  // Writes the file back, replacing it whole; false when it cannot be
  // written (the old file is then left as it was).
  bool Save();

 private:
  std::string path_;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool loaded_ = false;
};
