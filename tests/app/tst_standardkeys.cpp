#include "standardkeys.h"
#include "testregistry.h"

#include <QAction>
#include <QtTest>

// An action gives up the keys that other actions hold, and only those.
class TestStandardKeys : public QObject
{
    Q_OBJECT

private slots:
    void dropTaken_data();
    void dropTaken();
};

namespace {

// "Ctrl+G; F3" as a list of keys; "" as none.
QList<QKeySequence> keys(const QString &text)
{
    QList<QKeySequence> list;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        list.append(QKeySequence(part.trimmed()));
    return list;
}

} // namespace

void TestStandardKeys::dropTaken_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QString>("kept");

    QTest::newRow("one of two taken") << "Ctrl+G; F3" << QStringList{"Ctrl+G"} << "F3";
    QTest::newRow("taken as another's second key") << "Ctrl+G; F3" << QStringList{"Ctrl+L; F3"} << "Ctrl+G";
    QTest::newRow("none taken") << "Ctrl+G; F3" << QStringList{"Ctrl+L", ""} << "Ctrl+G; F3";
    QTest::newRow("all taken") << "Ctrl+G; F3" << QStringList{"F3", "Ctrl+G"} << "";
    // A key held only by the action itself is not taken from it.
    QTest::newRow("none besides itself") << "Ctrl+G; F3" << QStringList{} << "Ctrl+G; F3";
}

void TestStandardKeys::dropTaken()
{
    QFETCH(QString, own);
    QFETCH(QStringList, others);
    QFETCH(QString, kept);

    QObject owner;
    auto *action = new QAction(&owner);
    action->setShortcuts(keys(own));
    QList<QAction *> actions{action};
    for (const QString &held : others) {
        auto *other = new QAction(&owner);
        other->setShortcuts(keys(held));
        actions.append(other);
    }
    StandardKeys::dropTaken(action, actions);
    QCOMPARE(action->shortcuts(), keys(kept));
    for (int i = 0; i < others.size(); ++i)
        QCOMPARE(actions.at(i + 1)->shortcuts(), keys(others.at(i)));
}

TESSORA_TEST(TestStandardKeys)
#include "tst_standardkeys.moc"
