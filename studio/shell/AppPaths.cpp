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
  // An installed program never writes into its bin folder, even when run by
  // root, who may write anywhere: its data folder beside bin says it is one.
  const QString exeDir = QCoreApplication::applicationDirPath();
  const bool installed = QFileInfo(QDir(exeDir).filePath("../share/qt316")).isDir();
  if (!installed && QFileInfo(exeDir).isWritable()) return exeDir;
  const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/QT316";
  QDir().mkpath(user);
  return user;
}

QString ConfigFile(const QString& name) { return QDir(ConfigDir()).filePath(name); }

std::string ConfigIniPath() { return ConfigFile(appinfo::kConfigIni).toStdString(); }

void SetConfigDirOverride(const QString& dir) { g_override = dir; }

QString DataFile(const QString& name) { return DataFileBeside(QCoreApplication::applicationDirPath(), name); }

QString DataFileBeside(const QString& exeDir, const QString& name) {
  const QDir dir(exeDir);
  const QString beside = dir.filePath(name);
  if (QFileInfo::exists(beside)) return beside;
  const QString installed = QDir::cleanPath(dir.filePath("../share/qt316/" + name));
  return QFileInfo::exists(installed) ? installed : beside;
}

}  // namespace apppaths
