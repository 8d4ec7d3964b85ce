#pragma once
// Where the studio keeps its INI files: beside the executable, as users of the
// Windows program expect, unless that folder is not writable (an installed
// program); then in the per-user configuration folder.

#include <QString>

namespace apppaths {

QString ConfigDir();
// ConfigDir() + name, e.g. ConfigFile("config.ini").
QString ConfigFile(const QString& name);
// Tests point the studio at a folder of their own. An empty text restores the
// normal rule.
void SetConfigDirOverride(const QString& dir);

}  // namespace apppaths
