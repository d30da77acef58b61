#include "apptestsupport.h"
#include "codecmenus.h"
#include "codecnames.h"
#include "encodingstate.h"
#include "testregistry.h"

#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

// The four encoding menus and the read and write codecs they set, on menus
// of their own: Read File Encoding, Write File Encoding and Convert, as the
// window's form makes them.
class TestCodecMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void entries();
    void menusMatch();
    void readMenusMoveTogether_data();
    void readMenusMoveTogether();
    void writeMenusMoveTogether();
    void defaultEntryStoresBareName();
    void sameCodecChangesNothing();
    void unknownNameClearsMarks();
    void filledOnFirstOpening_data();
    void filledOnFirstOpening();
    void choiceBeforeFirstOpening();
    void equateMarksReadCodec_data();
    void equateMarksReadCodec();
    void everyEntryOfBothPairs_data();
    void everyEntryOfBothPairs();
    void everyCodecReachableAtScaleTwo();
    void reopenedWhereItFirstOpened();

private:
    // The menus' owner, as the window owns the form's menus.
    std::unique_ptr<QWidget> owner;
    QMenu *readMenu = nullptr;
    QMenu *writeMenu = nullptr;
    QMenu *convertMenu = nullptr;
    std::unique_ptr<EncodingState> state;
    CodecMenus *codecs = nullptr;
};

namespace {

bool marked(const QAction *entry)
{
    return !entry->icon().isNull();
}

QList<int> markedPositions(const QMenu *menu)
{
    QList<int> positions;
    const QList<QAction *> entries = menu->actions();
    for (int i = 0; i < entries.size(); ++i) {
        if (marked(entries.at(i)))
            positions << i;
    }
    return positions;
}

// What a user's first look at a menu does: the menus fill on first showing.
QMenu *opened(QMenu *menu)
{
    emit menu->aboutToShow();
    return menu;
}

QStringList markedTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *entry : menu->actions()) {
        if (marked(entry))
            texts << entry->text();
    }
    return texts;
}

int positionOf(const QMenu *menu, const QString &text)
{
    const QList<QAction *> entries = menu->actions();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i)->text() == text)
            return i;
    }
    return -1;
}

// An entry the user can point at: its middle lies inside the open menu, the
// menu finds the entry there, and the point is on the screen.
bool canPointAt(const QMenu *menu, QAction *entry)
{
    const QPoint middle = menu->actionGeometry(entry).center();
    return menu->rect().contains(middle) && menu->actionAt(middle) == entry
        && menu->screen()->geometry().contains(menu->mapToGlobal(middle));
}

// Opens the menu and turns the mouse wheel down through it, noting each
// entry that could be pointed at on the way. The entries never seen.
QStringList entriesOutOfReach(QMenu *menu)
{
    ModalDriver driver; // the pop-up is this test's own
    menu->popup(QPoint(0, 0));
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, TestBudget::milliseconds()))
        return {QStringLiteral("<menu not shown>")};
    QStringList missing;
    if (!menu->screen()->geometry().contains(menu->geometry()))
        missing << QStringLiteral("<menu larger than the screen>");
    const QList<QAction *> entries = menu->actions();
    QSet<QAction *> seen;
    for (int turn = 0; turn <= entries.size() && seen.size() < entries.size(); ++turn) {
        for (QAction *entry : entries) {
            if (canPointAt(menu, entry))
                seen.insert(entry);
        }
        const QPoint middle = menu->rect().center();
        QWheelEvent wheel(middle, menu->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(menu, &wheel);
    }
    menu->hide();
    for (QAction *entry : entries) {
        if (!seen.contains(entry))
            missing << entry->text();
    }
    return missing;
}

} // namespace

void TestCodecMenus::initTestCase()
{
    QVERIFY2(!QPixmap(QStringLiteral(":/MainMenu/current_selection.png")).isNull(),
             "the check-mark image must be compiled in");
}

void TestCodecMenus::init()
{
    owner = std::make_unique<QWidget>();
    readMenu = new QMenu(QStringLiteral("Read File Encoding"), owner.get());
    writeMenu = new QMenu(QStringLiteral("Write File Encoding"), owner.get());
    convertMenu = new QMenu(QStringLiteral("Convert"), owner.get());
    state = std::make_unique<EncodingState>();
    codecs = new CodecMenus(*state, readMenu, writeMenu, convertMenu,
                            QPixmap(QStringLiteral(":/MainMenu/current_selection.png")), owner.get());
    // The window's wiring: a choice in a menu goes to the menus' own pair.
    for (QMenu *menu : {readMenu, codecs->convertFromMenu()})
        connect(menu, &QMenu::triggered, codecs, &CodecMenus::readEntryChosen);
    for (QMenu *menu : {writeMenu, codecs->convertToMenu()})
        connect(menu, &QMenu::triggered, codecs, &CodecMenus::writeEntryChosen);
}

void TestCodecMenus::cleanup()
{
    owner.reset();
    state.reset();
}

// Each menu holds every choice, its text also its data, in the same order;
// the mark starts on the default entry.
void TestCodecMenus::entries()
{
    const QStringList choices = state->choices();
    opened(readMenu);
    for (QMenu *menu : codecs->menus()) {
        const QList<QAction *> entries = menu->actions();
        QCOMPARE(entries.size(), choices.size());
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries.at(i)->text(), choices.at(i));
            QCOMPARE(entries.at(i)->data().toByteArray(), choices.at(i).toLatin1());
            QVERIFY(!entries.at(i)->isCheckable());
        }
        QCOMPARE(entries.at(1)->text(), state->defaultChoice());
        QCOMPARE(markedPositions(menu), QList<int>{1});
    }
}

void TestCodecMenus::menusMatch()
{
    QCOMPARE(codecs->readMenu(), readMenu);
    QCOMPARE(codecs->writeMenu(), writeMenu);
    QCOMPARE(codecs->convertFromMenu()->title(), QStringLiteral("From Encoding"));
    QCOMPARE(codecs->convertToMenu()->title(), QStringLiteral("To Encoding"));
    const QList<QAction *> convert = convertMenu->actions();
    QCOMPARE(convert.size(), 2);
    QCOMPARE(convert.at(0)->menu(), codecs->convertFromMenu());
    QCOMPARE(convert.at(1)->menu(), codecs->convertToMenu());
}

void TestCodecMenus::readMenusMoveTogether_data()
{
    QTest::addColumn<bool>("fromConvertMenu");
    QTest::newRow("Read File Encoding") << false;
    QTest::newRow("From Encoding") << true;
}

void TestCodecMenus::readMenusMoveTogether()
{
    QFETCH(bool, fromConvertMenu);
    QMenu *read = opened(readMenu);
    QMenu *from = codecs->convertFromMenu();
    QMenu *chosenMenu = fromConvertMenu ? from : read;
    const int position = positionOf(chosenMenu, QStringLiteral("ISO-8859-2"));
    QVERIFY(position > 1);

    chosenMenu->actions().at(position)->trigger();
    QCOMPARE(state->readCodec(), QByteArray("ISO-8859-2"));
    QCOMPARE(markedPositions(read), QList<int>{position});
    QCOMPARE(markedPositions(from), QList<int>{position});
    // A read choice never moves a write mark.
    QCOMPARE(state->writeCodec(), state->localeCodec());
    QCOMPARE(markedPositions(writeMenu), QList<int>{1});
    QCOMPARE(markedPositions(codecs->convertToMenu()), QList<int>{1});
}

void TestCodecMenus::writeMenusMoveTogether()
{
    QMenu *to = opened(codecs->convertToMenu());
    const int position = positionOf(to, QStringLiteral("Shift_JIS"));
    QVERIFY(position > 1);
    to->actions().at(position)->trigger();
    QCOMPARE(state->writeCodec(), QByteArray("Shift_JIS"));
    QCOMPARE(markedPositions(writeMenu), QList<int>{position});
    QCOMPARE(markedPositions(to), QList<int>{position});
    QCOMPARE(state->readCodec(), state->localeCodec());
    QCOMPARE(markedPositions(readMenu), QList<int>{1});

    writeMenu->actions().at(0)->trigger();
    QCOMPARE(state->writeCodec(), QByteArray("UTF-8"));
    QCOMPARE(markedPositions(to), QList<int>{0});
}

void TestCodecMenus::defaultEntryStoresBareName()
{
    QMenu *read = opened(readMenu);
    read->actions().at(positionOf(read, QStringLiteral("KOI8-R")))->trigger();
    QCOMPARE(state->readCodec(), QByteArray("KOI8-R"));
    read->actions().at(1)->trigger();
    QCOMPARE(state->readCodec(), state->localeCodec());
    QCOMPARE(markedPositions(read), QList<int>{1});
}

void TestCodecMenus::sameCodecChangesNothing()
{
    if (state->localeCodec() != "UTF-8")
        QSKIP("needs a UTF-8 locale");
    QMenu *read = opened(readMenu);
    // "UTF-8" already is the codec: the mark stays on the default entry.
    read->actions().at(0)->trigger();
    QCOMPARE(state->readCodec(), QByteArray("UTF-8"));
    QCOMPARE(markedPositions(read), QList<int>{1});
}

void TestCodecMenus::unknownNameClearsMarks()
{
    codecs->setReadCodec("windows-1250");
    codecs->setReadCodec("no-such-codec");
    QCOMPARE(state->readCodec(), QByteArray("windows-1250"));
    QVERIFY(markedPositions(readMenu).isEmpty());
    QVERIFY(markedPositions(codecs->convertFromMenu()).isEmpty());
    QCOMPARE(markedPositions(writeMenu), QList<int>{1});
}

void TestCodecMenus::filledOnFirstOpening_data()
{
    QTest::addColumn<int>("menuIndex");
    QTest::newRow("Read File Encoding") << 0;
    QTest::newRow("From Encoding") << 1;
    QTest::newRow("Write File Encoding") << 2;
    QTest::newRow("To Encoding") << 3;
}

// The menus are built when first shown, not at start; whichever opens first
// fills all four, each codec listed and the default marked.
void TestCodecMenus::filledOnFirstOpening()
{
    QFETCH(int, menuIndex);
    const QList<QMenu *> menus = codecs->menus();
    for (QMenu *menu : menus)
        QVERIFY(menu->actions().isEmpty());

    QMenu *first = menus.at(menuIndex);
    opened(first);
    const int expected = availableCodecNames().size() + 1
        - (availableCodecNames().contains("System") ? 1 : 0);
    for (QMenu *menu : menus) {
        QCOMPARE(menu->actions().size(), expected);
        QCOMPARE(markedPositions(menu), QList<int>{1});
    }
    // A second opening adds nothing.
    opened(first);
    QCOMPARE(first->actions().size(), expected);
}

// The read and write choices work before any menu was opened, and the first
// opening shows the mark where the choice put it.
void TestCodecMenus::choiceBeforeFirstOpening()
{
    codecs->setReadCodec("ISO-8859-2");
    codecs->setWriteCodec("KOI8-R");
    QCOMPARE(state->readCodec(), QByteArray("ISO-8859-2"));
    QCOMPARE(state->writeCodec(), QByteArray("KOI8-R"));

    QMenu *read = opened(readMenu);
    QMenu *to = opened(codecs->convertToMenu());
    QCOMPARE(markedPositions(read), QList<int>{positionOf(read, QStringLiteral("ISO-8859-2"))});
    QCOMPARE(markedPositions(codecs->convertFromMenu()), markedPositions(read));
    QCOMPARE(markedPositions(to), QList<int>{positionOf(to, QStringLiteral("KOI8-R"))});

    // A name no entry carries still clears the marks and keeps the codec.
    QWidget freshOwner;
    EncodingState freshState;
    CodecMenus fresh(freshState, new QMenu(&freshOwner), new QMenu(&freshOwner), new QMenu(&freshOwner),
                     QPixmap(QStringLiteral(":/MainMenu/current_selection.png")));
    fresh.setWriteCodec("no-such-codec");
    QCOMPARE(freshState.writeCodec(), freshState.localeCodec());
    QVERIFY(markedPositions(opened(fresh.convertToMenu())).isEmpty());
}

// `readWith` empty: the locale's codec. `marked` empty: the entry of the
// codec read with.
void TestCodecMenus::equateMarksReadCodec_data()
{
    QTest::addColumn<QByteArray>("readWith");
    QTest::addColumn<bool>("withoutLocaleEntry");
    QTest::addColumn<QString>("marked");

    QTest::newRow("codec") << QByteArray("ISO-8859-1") << false << QString();
    QTest::newRow("locale codec") << QByteArray() << false << QString();
    // A locale codec may have no entry of its own ("System" has none): the
    // default entry stands for it.
    QTest::newRow("locale codec, no own entry") << QByteArray() << true << QStringLiteral("<default>");
    QTest::newRow("no entry") << QByteArray("no-such-codec") << false << QStringLiteral("<none>");
}

// EQUATE: the write codec becomes the read one, marked in both write menus.
void TestCodecMenus::equateMarksReadCodec()
{
    QFETCH(QByteArray, readWith);
    QFETCH(bool, withoutLocaleEntry);
    QFETCH(QString, marked);
    if (readWith.isNull())
        readWith = state->localeCodec();
    const QString localeEntry = QString::fromLatin1(state->localeCodec());
    if (marked.isEmpty() && !state->choices().contains(QString::fromLatin1(readWith)))
        QSKIP("the locale's codec has no entry of its own here");
    codecs->setWriteCodec("UTF-16BE");
    for (QMenu *menu : {writeMenu, codecs->convertToMenu()}) {
        for (QAction *entry : menu->actions()) {
            if (withoutLocaleEntry && entry->text() == localeEntry)
                menu->removeAction(entry);
        }
    }

    codecs->equateWriteCodec(readWith);
    QCOMPARE(state->writeCodec(), readWith);
    const QStringList expected = marked == QLatin1String("<none>") ? QStringList()
        : marked == QLatin1String("<default>")                     ? QStringList{state->defaultChoice()}
                                                                   : QStringList{QString::fromLatin1(readWith)};
    QCOMPARE(markedTexts(writeMenu), expected);
    QCOMPARE(markedTexts(codecs->convertToMenu()), expected);
    QCOMPARE(markedPositions(readMenu), QList<int>{1});
}

void TestCodecMenus::everyEntryOfBothPairs_data()
{
    QTest::addColumn<bool>("write");
    QTest::newRow("read pair") << false;
    QTest::newRow("write pair") << true;
}

// Every entry of both menus of a pair, the last one included, sets the codec
// its data names and moves the mark in both menus to its position.
void TestCodecMenus::everyEntryOfBothPairs()
{
    QFETCH(bool, write);
    QMenu *menu = opened(write ? writeMenu : readMenu);
    QMenu *twin = write ? codecs->convertToMenu() : codecs->convertFromMenu();
    QMenu *other = write ? readMenu : writeMenu;
    const QString defaultText = state->defaultChoice();
    const int count = menu->actions().size();
    QCOMPARE(twin->actions().size(), count);

    for (QMenu *chosen : {menu, twin}) {
        for (int i = count - 1; i >= 0; --i) {
            QAction *entry = chosen->actions().at(i);
            const QByteArray before = write ? state->writeCodec() : state->readCodec();
            entry->trigger();
            const QByteArray codec = write ? state->writeCodec() : state->readCodec();
            const QByteArray expected = entry->text() == defaultText ? state->localeCodec()
                                                                     : entry->data().toByteArray();
            QCOMPARE(codec, expected);
            if (codec != before) {
                QCOMPARE(markedPositions(menu), QList<int>{i});
                QCOMPARE(markedPositions(twin), QList<int>{i});
            }
            QCOMPARE(markedPositions(other), QList<int>{1});
        }
    }
}

// With a scale factor of two the hundred codecs are taller than the screen:
// every entry of every encoding menu must still come into view (by
// scrolling) where the mouse can choose it, in the same order.
void TestCodecMenus::everyCodecReachableAtScaleTwo()
{
    // The factor is read once, when the application starts: the function
    // runs again in a child process started with it.
    if (qEnvironmentVariable("QT_SCALE_FACTOR") != QLatin1String("2")) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("-class"), QStringLiteral("TestCodecMenus"),
                     QStringLiteral("everyCodecReachableAtScaleTwo")});
        QVERIFY(child.waitForFinished(TestBudget::milliseconds()));
        const QString output = QString::fromLocal8Bit(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                     && output.contains(QStringLiteral("PASS   : TestCodecMenus::everyCodecReachableAtScaleTwo")),
                 qPrintable(output));
        return;
    }
    for (QMenu *menu : codecs->menus()) {
        opened(menu);
        QCOMPARE(menu->devicePixelRatioF(), 2.0);
        const QStringList missing = entriesOutOfReach(menu);
        QVERIFY2(missing.isEmpty(), qPrintable(menu->title() + QStringLiteral(": ") + missing.join(QStringLiteral(", "))));
    }
}

// A submenu scrolled far down and closed opens again where it opened the
// first time, at its top: Qt places a submenu by where its first entry
// stands, which was off its top while it stayed scrolled.
void TestCodecMenus::reopenedWhereItFirstOpened()
{
    QMenu file(QStringLiteral("File"));
    file.addAction(QStringLiteral("New"));
    file.addMenu(writeMenu);
    const auto openWriteMenu = [&] {
        file.popup(QPoint(0, 0));
        if (!QTest::qWaitFor([&] { return file.isVisible(); }, TestBudget::milliseconds()))
            return QRect();
        file.setActiveAction(writeMenu->menuAction());
        QTest::keyClick(&file, Qt::Key_Right);
        if (!QTest::qWaitFor([&] { return writeMenu->isVisible(); }, TestBudget::milliseconds()))
            return QRect();
        return writeMenu->geometry();
    };
    const QRect first = openWriteMenu();
    QVERIFY(first.isValid());
    const QPoint middle = writeMenu->rect().center();
    const int firstTop = writeMenu->actionGeometry(writeMenu->actions().first()).top();
    for (int turn = 0; turn < writeMenu->actions().size(); ++turn) {
        QWheelEvent wheel(middle, writeMenu->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(writeMenu, &wheel);
    }
    // It did scroll: its first entry went up out of sight.
    QVERIFY(writeMenu->actionGeometry(writeMenu->actions().first()).top() < firstTop);
    file.hide();
    QTRY_VERIFY(!writeMenu->isVisible());
    QCOMPARE(openWriteMenu(), first);
    file.hide();
}

TESSORA_TEST(TestCodecMenus)
#include "tst_codecmenus.moc"
