#include "apptestsupport.h"
#include "programstate.h"
#include "storedview.h"
#include "testregistry.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QToolBar>
#include <QtTest>

// The window's stored size, place, tool bars and font, on a plain main
// window.
class TestStoredView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void storedGeometry_data();
    void storedGeometry();
    void defaultsFromFirstRestore();
};

namespace {

const QSize startSize(640, 480);

void makeWindow(QMainWindow &window)
{
    QToolBar *tools = window.addToolBar(QStringLiteral("tools"));
    tools->setObjectName(QStringLiteral("tools"));
    window.setCentralWidget(new QWidget);
    window.resize(startSize);
}

QString key(const char *group, const char *name)
{
    return settingsGroups.value(QLatin1String(group)) + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

void TestStoredView::initTestCase()
{
    useProgramSettings();
}

void TestStoredView::init()
{
    QSettings().clear();
}

void TestStoredView::storedGeometry_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<bool>("kept");
    QTest::newRow("usable") << QRect(10, 40, 560, 420) << true;
    QTest::newRow("too small to use") << QRect(20, 20, 93, 177) << false;
    QTest::newRow("wide but too low") << QRect(20, 20, 900, 120) << false;
    // Brought back onto the screen, as large as it was.
    QTest::newRow("off every screen") << QRect(30000, 30000, 700, 400) << true;
    QTest::newRow("not a geometry") << QRect() << false;
}

// A stored geometry that would bring the window up too small to use, or
// where no screen shows it, gives way to the window's own.
void TestStoredView::storedGeometry()
{
    QFETCH(QRect, stored);
    QFETCH(bool, kept);
    QByteArray geometry = QByteArrayLiteral("\x01\xD9\xD0\xCB garbage");
    if (stored.isValid()) {
        QWidget other;
        other.setGeometry(stored);
        geometry = other.saveGeometry();
    }
    QSettings().setValue(key("mainwindow", "geometry"), geometry);

    QMainWindow window;
    makeWindow(window);
    StoredView view(&window, {});
    view.restore(window.font());

    QCOMPARE(window.size(), kept ? stored.size() : startSize);
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().intersects(window.frameGeometry()));
}

// What the store lacks comes from the window and the font as the first
// restore found them, upright and of normal weight, not as they are by the
// time of a later one.
void TestStoredView::defaultsFromFirstRestore()
{
    QMainWindow window;
    makeWindow(window);
    StoredView view(&window, {QStringLiteral("DejaVu Sans")});
    QFont editorFont(QStringLiteral("DejaVu Sans Mono"), 13, QFont::Bold, true);
    QFont font = view.restore(editorFont);
    QCOMPARE(font.family(), editorFont.family());
    QCOMPARE(font.pointSize(), 13);
    QCOMPARE(font.weight(), int(QFont::Normal));
    QCOMPARE(font.style(), QFont::StyleNormal);
    QVERIFY(QFont::substitutes(editorFont.family()).contains(QStringLiteral("DejaVu Sans"), Qt::CaseInsensitive));

    window.resize(700, 520);
    window.findChild<QToolBar *>(QStringLiteral("tools"))->hide();
    font = view.restore(QFont(QStringLiteral("DejaVu Serif"), 17));
    QCOMPARE(window.size(), startSize);
    QVERIFY(!window.findChild<QToolBar *>(QStringLiteral("tools"))->isHidden());
    QCOMPARE(font.family(), editorFont.family());
    QCOMPARE(font.pointSize(), 13);
}

TESSORA_TEST(TestStoredView)
#include "tst_storedview.moc"
