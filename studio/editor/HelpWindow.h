#pragma once
// The language help window: the help page generated at build time, an index
// of its entries and a search box. The page lies beside the executable.

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;

class TFKvcHelp : public QWidget {
  Q_OBJECT

 public:
  explicit TFKvcHelp(QWidget* parent = nullptr);

  // Where the page is looked for: beside the running program.
  static QString HelpFilePath();
  // Another page, for tests; it is loaded on the next ShowAt.
  void SetHelpFile(const QString& path);

  // Shows the window at the entry with that anchor, or at the top when the
  // anchor is empty or unknown.
  void ShowAt(const QString& anchor);
  // The anchor of the entry last gone to, empty at the top.
  QString CurrentAnchor() const;
  bool Loaded() const { return loaded_; }

 private:
  bool Load();
  void FillIndex();
  void FilterIndex(const QString& text);
  void SearchReturn();
  void GoTo(const QString& anchor);
  void SelectCurrentInIndex();

  QString file_;
  bool loaded_ = false;
  QLineEdit* Edit_Search;
  QListWidget* ListBox_Index;
  QTextBrowser* Browser;
  QLabel* Label_Status;
};
