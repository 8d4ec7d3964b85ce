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

}  // namespace apppaths
