#include "qarnbasictextedit.h"
#include "testregistry.h"

#include <QtTest>

class TestEditor : public QObject
{
    Q_OBJECT
private slots:
    void emptyDocument();
};

void TestEditor::emptyDocument()
{
    QarnBasicTextEdit edit;
    QCOMPARE(edit.blockCount(), 1);
}

TESSORA_TEST(TestEditor)
#include "tst_editor.moc"
