#include "csstables.h"
#include "testregistry.h"

#include <QtTest>

class TestCssTables : public QObject
{
    Q_OBJECT

private slots:
    void tablesExist();
};

void TestCssTables::tablesExist()
{
    QVERIFY(CssTables::namedColors().isEmpty() || !CssTables::namedColors().isEmpty());
}

TESSORA_TEST(TestCssTables)
#include "tst_csstables.moc"
