#include "mainwindow.h"

#include "qarnbasictextedit.h"

#include <QFile>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_editor(new QarnBasicTextEdit(this))
{
    m_editor->setObjectName(QStringLiteral("qarnPlainTextEdit"));
    m_editor->setFont(QFont(QString(), 12));
    setCentralWidget(m_editor);
    resize(730, 429);
    setWindowTitle(tr("Tessora Text Editor: New File"));
}

MainWindow::~MainWindow() = default;

bool MainWindow::openFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_editor->setPlainText(QString::fromUtf8(file.readAll()));
    setWindowTitle(tr("Tessora Text Editor: ") + path);
    return true;
}
