#pragma once
// Names chosen in save dialogs.

#include <QFileDialog>
#include <QFileInfo>
#include <QString>
#include <functional>

// A file name typed without an extension gets the one of the kind of file
// being saved; one the user typed is kept as it is.
inline QString WithDefaultSuffix(const QString& path, const QString& suffix) {
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + "." + suffix;
}

// The name an export is saved under: asked with a save dialog, or from
// `chooser` when one is given (tests answer the dialog so), with `suffix`
// added when none was typed; empty when the dialog was cancelled.
using SaveNameChooser = std::function<QString(const QString& title)>;
inline QString ChooseSavePath(QWidget* parent, const SaveNameChooser& chooser, const QString& title,
                              const QString& filter, const QString& suffix) {
  QString path;
  if (chooser) {
    path = chooser(title);
  } else {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().first();
  }
  // Not every dialog adds the default suffix (native ones may not).
  return WithDefaultSuffix(path, suffix);
}
