#ifndef CODECMENUS_H
#define CODECMENUS_H

#include <QIcon>
#include <QList>
#include <QObject>

class EncodingState;
class QAction;
class QByteArray;
class QMenu;
class QPixmap;
class QWidget;

// The four encoding menus. Read File Encoding and From Encoding choose the
// read codec, Write File Encoding and To Encoding the write codec; the two
// menus of a pair hold the same entries in the same order, and the entry of
// the chosen codec carries the mark in both. The entries are made when a
// menu is first opened, or a codec first chosen.
class CodecMenus : public QObject
{
    Q_OBJECT

public:
    // Adds From Encoding and To Encoding to `convertMenu`.
    CodecMenus(EncodingState &state, QMenu *readMenu, QMenu *writeMenu, QMenu *convertMenu,
               const QPixmap &mark, QObject *parent = nullptr);

    QMenu *readMenu() const { return read; }
    QMenu *convertFromMenu() const { return from; }
    QMenu *writeMenu() const { return write; }
    QMenu *convertToMenu() const { return to; }
    QList<QMenu *> menus() const { return {read, from, write, to}; }

    // A name no entry shows clears the pair's marks and keeps the codec.
    void setReadCodec(const QByteArray &name);
    void setWriteCodec(const QByteArray &name);
    // An entry chosen in a menu of the read (write) pair: its data names
    // the codec.
    void readEntryChosen(const QAction *entry);
    void writeEntryChosen(const QAction *entry);
    // The write codec becomes the one read with, and the write pair marks
    // it; the locale codec may have no entry of its own, only the default one.
    void equateWriteCodec(const QByteArray &readWith);
    // Runs To Encoding modally over the middle of `window`: without a
    // position, QMenu::exec() opens at the screen's corner, far from the
    // document the choice is about.
    void popUpConvertToMenu(const QWidget *window);

private:
    void fill();
    static void scrollToTop(QMenu *menu);
    void setCodec(const QByteArray &name, QByteArray (EncodingState::*current)() const,
                  bool (EncodingState::*choose)(const QByteArray &), QMenu *menu, QMenu *twin);
    void markPair(QMenu *menu, QMenu *twin, const QString &text, const QString &fallback);

    EncodingState &state;
    QMenu *read;
    QMenu *from;
    QMenu *write;
    QMenu *to;
    QIcon mark;
    bool filled = false;
};

#endif // CODECMENUS_H
