#pragma once
// Names chosen in save dialogs.

#include <QFileInfo>
#include <QString>

// A file name typed without an extension gets the one of the kind of file
// being saved; one the user typed is kept as it is.
inline QString WithDefaultSuffix(const QString& path, const QString& suffix) {
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + "." + suffix;
}
