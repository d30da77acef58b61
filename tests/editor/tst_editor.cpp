#include "qarnbasictextedit.h"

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

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
