#pragma once
// Where the studio keeps its INI files: beside the executable, as users of the
// Windows program expect, unless that folder is not writable (an installed
// program); then in the per-user configuration folder. QT316_CONFIG_DIR in the
// environment names another folder.

#include <QString>
#include <string>

namespace apppaths {

QString ConfigDir();
// ConfigDir() + name, e.g. ConfigFile("qtr316sim.state").
QString ConfigFile(const QString& name);
// The path of config.ini, as the INI reader takes it.
std::string ConfigIniPath();
// Tests point the studio at a folder of their own. An empty text restores the
// normal rule.
void SetConfigDirOverride(const QString& dir);

// A file the program reads but never writes (the language help): beside the
// executable in a build folder, in ../share/qt316/ of an installed program.
// When neither holds it, the path beside the executable, so that a message
// names one place to look.
QString DataFile(const QString& name);
// The same rule for a program in `exeDir`.
QString DataFileBeside(const QString& exeDir, const QString& name);

}  // namespace apppaths
