#include "Retranslator.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>

namespace retranslate {

bool NotingCatalogue::LoadEnglish(const QString& resource) { return englishTexts_.load(resource); }

QString NotingCatalogue::translate(const char* context, const char* sourceText, const char* disambiguation,
                                   int n) const {
  if (!sourceText || !*sourceText) return {};
  const QString answer = english_ ? englishTexts_.translate(context, sourceText, disambiguation, n) : QString();
  const QString shownSource = QString::fromUtf8(sourceText);
  const Source source{context, sourceText, disambiguation};
  QMutexLocker lock(&mutex_);
  // Both forms are noted, so that a text is found whichever language it
  // was shown in.
  for (const QString& shown : {shownSource, answer}) {
    if (shown.isEmpty()) continue;
    auto& sources = noted_[shown];
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
  }
  return answer;
}

QString NotingCatalogue::Again(const QString& shown, const QList<QByteArray>& contexts) const {
  std::vector<Source> sources;
  {
    QMutexLocker lock(&mutex_);
    const auto found = noted_.find(shown);
    if (found == noted_.end()) return {};
    // A copy: translating below notes texts again.
    sources = found->second;
  }
  // The same word may mean one thing in one window and another elsewhere
  // ("Zapisz": save a file, write to the controller): the innermost class
  // that has it decides.
  for (const QByteArray& context : contexts) {
    std::vector<Source> own;
    for (const Source& s : sources)
      if (s.context == context) own.push_back(s);
    if (!own.empty()) {
      sources = std::move(own);
      break;
    }
  }
  QString result;
  for (const Source& s : sources) {
    QString text = QCoreApplication::translate(s.context.constData(), s.text.constData(),
                                               s.disambiguation.isEmpty() ? nullptr : s.disambiguation.constData());
    // One shown text from several sources that now part ways: which one the
    // widget meant is unknown, so it is left as it is.
    if (!result.isEmpty() && text != result) return {};
    result = std::move(text);
  }
  return result;
}

namespace {

// The classes `w` and the widgets around it are made of, innermost first:
// the contexts its texts were most likely translated in.
QList<QByteArray> ContextsOf(const QObject* w) {
  QList<QByteArray> out;
  for (; w; w = w->parent())
    for (const QMetaObject* m = w->metaObject(); m && m != &QObject::staticMetaObject; m = m->superClass())
      if (!out.contains(m->className())) out << m->className();
  return out;
}

// Renews the texts of one widget.
struct Renewer {
  const NotingCatalogue& c;
  QList<QByteArray> contexts;

  template <typename Get, typename Set>
  void Renew(Get get, Set set) const {
    const QString shown = get();
    if (shown.isEmpty()) return;
    const QString again = c.Again(shown, contexts);
    if (!again.isEmpty() && again != shown) set(again);
  }

  void Action(QAction* a) const {
    Renew([a] { return a->text(); }, [a](const QString& t) { a->setText(t); });
    Renew([a] { return a->toolTip(); }, [a](const QString& t) { a->setToolTip(t); });
    Renew([a] { return a->statusTip(); }, [a](const QString& t) { a->setStatusTip(t); });
  }

  void Widget(QWidget* w) const {
    Renew([w] { return w->windowTitle(); }, [w](const QString& t) { w->setWindowTitle(t); });
    Renew([w] { return w->toolTip(); }, [w](const QString& t) { w->setToolTip(t); });
    Renew([w] { return w->statusTip(); }, [w](const QString& t) { w->setStatusTip(t); });
    for (QAction* a : w->actions()) Action(a);
    if (auto* label = qobject_cast<QLabel*>(w)) {
      Renew([label] { return label->text(); }, [label](const QString& t) { label->setText(t); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      Renew([button] { return button->text(); }, [button](const QString& t) { button->setText(t); });
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      Renew([group] { return group->title(); }, [group](const QString& t) { group->setTitle(t); });
    } else if (auto* menu = qobject_cast<QMenu*>(w)) {
      Action(menu->menuAction());
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      // Only the hint; the text is the user's.
      Renew([edit] { return edit->placeholderText(); }, [edit](const QString& t) { edit->setPlaceholderText(t); });
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) {
        Renew([tabs, i] { return tabs->tabText(i); }, [tabs, i](const QString& t) { tabs->setTabText(i, t); });
        Renew([tabs, i] { return tabs->tabToolTip(i); }, [tabs, i](const QString& t) { tabs->setTabToolTip(i, t); });
      }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      if (combo->isEditable()) return;  // what is typed there is the user's
      for (int i = 0; i < combo->count(); ++i)
        Renew([combo, i] { return combo->itemText(i); }, [combo, i](const QString& t) { combo->setItemText(i, t); });
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
      // Headers only: the cells hold values.
      for (int i = 0; i < table->columnCount(); ++i)
        if (QTableWidgetItem* h = table->horizontalHeaderItem(i)) Item(h);
      for (int i = 0; i < table->rowCount(); ++i)
        if (QTableWidgetItem* h = table->verticalHeaderItem(i)) Item(h);
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
      if (QTreeWidgetItem* header = tree->headerItem())
        for (int col = 0; col < header->columnCount(); ++col)
          Renew([header, col] { return header->text(col); }, [header, col](const QString& t) { header->setText(col, t); });
    }
  }

  void Item(QTableWidgetItem* h) const {
    Renew([h] { return h->text(); }, [h](const QString& t) { h->setText(t); });
  }
};

}  // namespace

void RenewTexts(QWidget* root, const NotingCatalogue& catalogue) {
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) Renewer{catalogue, ContextsOf(w)}.Widget(w);
}

}  // namespace retranslate
