#ifndef DOCUMENTLOAD_H
#define DOCUMENTLOAD_H

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

class QElapsedTimer;
class QTextDocument;

// Puts a text into a plain-text document a slice at a time: the first part
// at once, so that the view can show it, and the rest between events, each
// turn of work short enough that a key pressed meanwhile waits about a
// frame. Every slice ends after a line break (or with the text), so that no
// paragraph of the document is ever half in. While the rest goes in, the
// document's undo stack records nothing and the document stays as modified
// as it was: the loaded text is one state, with no undo step.
//
// It also gives every paragraph of the text its layout object as the
// paragraph goes in, without laying it out. When the widest paragraph it
// has laid out gets narrower, which typing in a wrapped line soon makes
// happen, QPlainTextEdit's layout looks for the widest again over every
// paragraph's layout object, making one for each paragraph that has none:
// on the first keys typed after a large file opened, a second or two and a
// hundred megabytes in one key.
class DocumentLoad : public QObject
{
    Q_OBJECT

public:
    // How many characters and lines the first part and each slice hold at
    // most, whichever limit comes first, each ending after a line break
    // (a line longer than the limit goes in whole). A paragraph costs the
    // document some microseconds to make: a slice of short lines is kept
    // short in time by its lines.
    static constexpr int firstPartLength = 1 << 20;
    static constexpr int firstPartLines = 1 << 16;
    static constexpr int sliceLength = 1 << 18;
    static constexpr int sliceLines = 1 << 11;

    // `endShown` tells whether the view shows the end of the document.
    DocumentLoad(QTextDocument *document, const std::function<bool()> &endShown, QObject *parent = nullptr);

    // Replaces the document's text by the first part of `text` (the whole
    // of a short one) and puts the rest in once the events queued meanwhile
    // have been handled. A load still going on stops first. Returns where
    // the first part ends in `text`.
    int start(const QString &text);
    // Stops a load, leaving the document as far as it got.
    void stop();
    // Puts the rest of the text in at once, each paragraph with its layout
    // object, telling `progress` after each slice how many of the characters
    // still to go in when it began are in, and of how many.
    using Progress = std::function<void(int done, int total)>;
    void finish(const Progress &progress);
    // Whether part of the text is still to go in.
    bool isLoading() const { return loading; }
    // Where the paragraphs still waiting for their layout objects start, or
    // -1 once every paragraph of the whole text has one.
    int pendingLayoutsFrom() const { return layoutWalkPosition; }

signals:
    // A later part of the text is about to go in: every text cursor on the
    // document is moved along as each of its paragraphs goes in.
    void aboutToAppend();
    // A later part of the text, from `from` up to `to`, went in at the
    // document's end, which was at `at`.
    void appended(int from, int to, int at);
    // The last of those parts has gone in.
    void finished();

protected:
    void customEvent(QEvent *event) override;

private:
    static int partEnd(const QString &text, int from, int length, int lines);
    static int sliceStart(const QString &text, int from, int end);
    bool cutRest(const QElapsedTimer &clock);
    void appendSlice();
    bool giveLayouts(const QElapsedTimer *clock);
    void goOnSoon();
    void goOn();
    void followChange(int from, int removed, int added);

    QTextDocument *document;
    std::function<bool()> endShown;
    bool loading = false;
    // The text being loaded, as far as it is not cut into `slices`, and its
    // length.
    QString rest;
    int textLength = 0;
    // Where the text still to go in starts, and where its part cut into
    // `slices` starts: the text beyond is in `slices`, the next one last.
    int restFrom = 0;
    int cutFrom = 0;
    QVector<QString> slices;
    // Where the paragraphs that still wait for their layout objects start,
    // or -1 once none does.
    int layoutWalkPosition = -1;
    // How long the last slice took to go in, with its paragraphs' layouts.
    qint64 lastSliceNs = 0;
    bool asked = false;
    // Set while finish() puts the rest in: the turns between events wait.
    bool finishing = false;
};

#endif // DOCUMENTLOAD_H
