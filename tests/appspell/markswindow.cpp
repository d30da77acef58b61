#include "markswindow.h"

#include "apptestsupport.h"
#include "highlightdialog.h"
#include "modaldriver.h"
#include "spellprobe.h"
#include "spelltestsupport.h"

#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

void MarksWindow::closeWindows()
{
    closeWindow();
    twin.closeWindow();
}

void MarksWindow::trigger(const char *action)
{
    SpellProbe(*window).action(action)->trigger();
}

void MarksWindow::select(int anchor, int position)
{
    QTextCursor cursor = editor()->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    editor()->setTextCursor(cursor);
}

void MarksWindow::highlight(const QString &text)
{
    ModalDriver driver;
    bool answered = false;
    driver.handle([&answered, text](QWidget *window) {
        auto *dialog = qobject_cast<HighlightDialog *>(window);
        if (!dialog) {
            window->close();
            return;
        }
        answered = true;
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(text);
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    });
    trigger("actionHighlight");
    QVERIFY2(answered, "the Highlight dialog did not come up");
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(", ")));
}

void MarksWindow::checkSpelling()
{
    trigger("actionCheck_Spelling");
}

void MarksWindow::drop(int position, const QString &text)
{
    QTextCursor place(editor()->document());
    place.setPosition(position);
    editor()->ensureCursorVisible();
    dropAt(editor()->cursorRect(place).center(), text);
}

void MarksWindow::dropAt(const QPoint &at, const QString &text)
{
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor()->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor()->viewport(), &move);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor()->viewport(), &dropped);
}

QStringList MarksWindow::marks() const
{
    QStringList list;
    for (const QTextEdit::ExtraSelection &mark : editor()->markSelections())
        list << QStringLiteral("%1>%2").arg(mark.cursor.anchor()).arg(mark.cursor.position());
    return list;
}

// Every misspelled word of the text, in text order, by a check from
// scratch, the dictionaries asked afresh; the editor's marks are then
// those of the check.
QStringList MarksWindow::freshCheck()
{
    const QTextCursor kept = editor()->textCursor();
    SpellProbe(*window).forgetAnswers();
    editor()->setMarkSelections({});
    select(0, 0);
    checkSpelling();
    editor()->setTextCursor(kept);
    QStringList found = SpellProbe(*window).marks();
    std::sort(found.begin(), found.end());
    return found;
}

void MarksWindow::showWholeText()
{
    ::showWholeText(editor());
    QVERIFY(!SpellProbe(*window).realTimeSpelling()->hasQueued());
}

namespace {

QStringList spellingMarksIn(MainWindow &window, const TextRange &range)
{
    QStringList found;
    for (const QString &mark : SpellProbe(window).marks()) {
        const int start = mark.section(QLatin1Char('-'), 0, 0).toInt();
        if (mark.endsWith(QLatin1String(":m")) && start >= range.from && start < range.to)
            found << mark;
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

QStringList MarksWindow::spellingMarksWithin(const TextRange &range) const
{
    return spellingMarksIn(*window, range);
}

// The second window checks nothing by itself: its real-time spelling is
// off, which Check Spelling does not heed. It starts over the settings the
// first one uses.
QStringList MarksWindow::freshCheckWithin(const TextRange &range)
{
    if (!twin.window) {
        [this] { QVERIFY(twin.openWindow(WindowOptions().storedSettings())); }();
        SpellProbe(*twin.window).action("actionEnable_RT_Spelling")->setChecked(false);
    }
    SpellProbe probe(*twin.window);
    probe.ignoreWords() = SpellProbe(*window).ignoreWords();
    probe.userDictionaryWords() = SpellProbe(*window).userDictionaryWords();
    probe.activeDictionaries() = SpellProbe(*window).activeDictionaries();
    probe.spelling()->createSpellers();
    probe.forgetAnswers();
    probe.editor()->setDocumentText(editor()->joinedText());
    while (probe.editor()->isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QTextCursor selection(probe.editor()->document());
    selection.setPosition(range.from);
    selection.setPosition(qMin(range.to, probe.editor()->document()->characterCount() - 1), QTextCursor::KeepAnchor);
    probe.editor()->setTextCursor(selection);
    probe.action("actionCheck_Spelling")->trigger();
    return spellingMarksIn(*twin.window, range);
}

// What the screen shows of the view must be what the view draws afresh: no
// part of it left as it was before the text or the marks changed.
QString MarksWindow::screenFault() const
{
    QPlainTextEdit *view = editor();
    QWidget *viewport = view->viewport();
    const QPoint at = viewport->mapTo(window, QPoint(0, 0));
    const QImage shownPixels = QGuiApplication::primaryScreen()
                                   ->grabWindow(window->winId(), at.x(), at.y(), viewport->width(), viewport->height())
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
    const QImage freshPixels = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shownPixels.size() != freshPixels.size())
        return QStringLiteral("the screen shows %1x%2 of the view").arg(shownPixels.width()).arg(shownPixels.height());
    // The edge of a glyph can come out a shade apart in a repaint of part of
    // a line and in a drawing of the whole; what is left of an old mark or
    // of old text differs by far more.
    const auto apart = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) > 64 || qAbs(qGreen(a) - qGreen(b)) > 64 || qAbs(qBlue(a) - qBlue(b)) > 64;
    };
    for (int y = 0; y < freshPixels.height(); ++y) {
        const QRgb *onScreen = reinterpret_cast<const QRgb *>(shownPixels.constScanLine(y));
        const QRgb *drawn = reinterpret_cast<const QRgb *>(freshPixels.constScanLine(y));
        for (int x = 0; x < freshPixels.width(); ++x) {
            if (apart(onScreen[x], drawn[x]))
                return QStringLiteral("line %1 of the view on screen is not what the view draws").arg(y);
        }
    }
    return QString();
}

