#include "AppPaths.h"

#include "AppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace apppaths {
namespace {
QString g_override;
}

QString ConfigDir() {
  if (!g_override.isEmpty()) return g_override;
  // A folder named by the environment wins over both rules: a portable setup
  // on a stick, or a test run that must not touch the build folder.
  const QString fromEnv = qEnvironmentVariable("QT316_CONFIG_DIR");
  if (!fromEnv.isEmpty()) {
    QDir().mkpath(fromEnv);
    return fromEnv;
  }
  const QString exeDir = QCoreApplication::applicationDirPath();
  if (QFileInfo(exeDir).isWritable()) return exeDir;
  const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/QT316";
  QDir().mkpath(user);
  return user;
}

QString ConfigFile(const QString& name) { return QDir(ConfigDir()).filePath(name); }

std::string ConfigIniPath() { return ConfigFile(appinfo::kConfigIni).toStdString(); }

void SetConfigDirOverride(const QString& dir) { g_override = dir; }

}  // namespace apppaths
