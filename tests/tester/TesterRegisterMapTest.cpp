// The tester's window shows the controller's register map as the map names
// it: every register has its place, each under its own address, and no list
// names a register the map does not have.
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "AppPaths.h"
#include "CFtdi.h"
#include "PortSettings.h"
#include "TesterWindow.h"
#include "controller/RegisterMap.h"

namespace map = controller::modbus;

class TesterRegisterMapTest : public QObject {
  Q_OBJECT
 private slots:
  void everyRegisterOfTheMapHasItsPlace() {
    QTemporaryDir dir;
    apppaths::SetConfigDirOverride(dir.path());
    CFtdi ftdi;
    TFComSettings settings;
    tester::TFMain window(ftdi, settings);

    // Lists name one register per item: its address, six spaces, its name.
    const QRegularExpression itemShape("^(\\d+)      (\\S+)$");
    QSet<QString> listed;
    for (const QComboBox* list : window.findChildren<QComboBox*>()) {
      for (int i = 0; i < list->count(); ++i) {
        const auto m = itemShape.match(list->itemText(i));
        if (!m.hasMatch()) continue;
        const auto reg = static_cast<std::uint16_t>(m.captured(1).toUInt());
        const map::Family* f = map::Find(reg);
        QVERIFY2(f, qPrintable(list->objectName() + ": " + list->itemText(i) + " is no register of the map"));
        QVERIFY2((reg - f->first) % f->words == 0, qPrintable(list->itemText(i) + " names the high word of a register"));
        QCOMPARE(m.captured(2), QString::fromStdString(f->Name((reg - f->first) / f->words)));
        listed.insert(m.captured(2));
      }
    }
    // A register of its own row shows its address and its name as labels.
    QSet<QString> labels;
    for (const QLabel* l : window.findChildren<QLabel*>()) labels.insert(l->text());
    for (const map::Family& f : map::kMap) {
      for (int axis = 0; axis < f.axes; ++axis) {
        const QString name = QString::fromStdString(f.Name(axis));
        const bool ownRow = labels.contains(name) && labels.contains(QString::number(f.Address(axis)));
        QVERIFY2(listed.contains(name) || ownRow, qPrintable(name + " has no place in the window"));
      }
    }
    apppaths::SetConfigDirOverride({});
  }
};

QTEST_MAIN(TesterRegisterMapTest)
#include "TesterRegisterMapTest.moc"
