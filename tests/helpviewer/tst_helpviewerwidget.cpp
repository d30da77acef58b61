// The viewer widget itself: construction, page path, meta-object.
#include "helpviewertestaccess.h"
#include "testregistry.h"

#include <QtTest>

class TestHelpViewerWidget : public QObject
{
    Q_OBJECT

private slots:
    void newViewer();
    void pagePath_data();
    void pagePath();
    void metaObjectOrder();
    void casts();
};

void TestHelpViewerWidget::newViewer()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    QCOMPARE(access.pagePath(), QStringLiteral("root/Contents"));
    QCOMPARE(access.pageName(), QStringLiteral("Contents"));
    QCOMPARE(viewer.textCursor().charFormat().fontPointSize(), 12.0);
    QVERIFY(viewer.isReadOnly());
    QCOMPARE(viewer.wordWrapMode(), QTextOption::WordWrap);
    QVERIFY(viewer.textInteractionFlags() & Qt::LinksAccessibleByMouse);
    QVERIFY(viewer.textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(!(viewer.textInteractionFlags() & Qt::TextEditable));
    QVERIFY(viewer.testAttribute(Qt::WA_MouseTracking));
    QCOMPARE(access.rootFrame(), viewer.document()->rootFrame());
    QCOMPARE(access.pressedPosition(), -1);
    QVERIFY(access.pressedAnchor().isEmpty());
}

void TestHelpViewerWidget::pagePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("trailing slash") << "root/Contents/Intro/" << "Intro";
    QTest::newRow("plain") << "root/Contents/Intro" << "Intro";
    QTest::newRow("no slash") << "Page" << "Page";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("slash only") << "/" << "";
}

void TestHelpViewerWidget::pagePath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    viewer.setPagePath(path);
    QCOMPARE(access.pagePath(), path);
    QCOMPARE(access.pageName(), name);
    viewer.setDefaultPagePath();
    QCOMPARE(access.pagePath(), QStringLiteral("root/Contents"));
    QCOMPARE(access.pageName(), QStringLiteral("Contents"));
}

void TestHelpViewerWidget::metaObjectOrder()
{
    const QMetaObject &meta = TessoraHelpViewer::staticMetaObject;
    QCOMPARE(QByteArray(meta.className()), QByteArray("TessoraHelpViewer"));
    QCOMPARE(meta.superClass(), &QTextEdit::staticMetaObject);
    const QList<QByteArray> expected = {
        "focusLost()", "focusSet()", "boldStatus(bool)", "italicStatus(bool)",
        "underlineStatus(bool)", "strikeoutStatus(bool)", "subscriptStatus(bool)",
        "superscriptStatus(bool)", "codeStatus(bool)", "alignStatus(Qt::Alignment)",
        "addProjectImage(QUrl,QString)",
        "addHyperlinkAnchor(TessoraHelpData::IndexedAnchors)",
        "findAndReplaceProjectImage(QUrl,QString)", "addEditImage(QUrl)",
        "gotoBookmark(QString)", "externalSignal(QString)", "positionBookmark(QString)",
        "addImage(QUrl)", "animateImage()", "changeAlignment(Qt::Alignment)", "refreshView()",
        "textCursorChanged()"};
    QCOMPARE(meta.methodCount() - meta.methodOffset(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        QCOMPARE(method.methodSignature(), expected.at(i));
        QCOMPARE(method.methodType(), i < 16 ? QMetaMethod::Signal : QMetaMethod::Slot);
        if (i >= 16)
            QCOMPARE(method.access(), i < 20 ? QMetaMethod::Public : QMetaMethod::Private);
    }
}

void TestHelpViewerWidget::casts()
{
    TessoraHelpViewer viewer;
    QCOMPARE(viewer.qt_metacast("TessoraHelpViewer"), static_cast<void *>(&viewer));
    QCOMPARE(viewer.qt_metacast("TessoraRTFEditData"),
             static_cast<void *>(static_cast<TessoraRTFEditData *>(&viewer)));
    QCOMPARE(viewer.qt_metacast("QTextEdit"),
             static_cast<void *>(static_cast<QTextEdit *>(&viewer)));
}

TESSORA_TEST(TestHelpViewerWidget)
#include "tst_helpviewerwidget.moc"
