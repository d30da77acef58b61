#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QMainWindow>

class QarnBasicTextEdit;

// Minimal main window: holds the editor and opens UTF-8 files.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    bool openFile(const QString &path);
    QarnBasicTextEdit *editor() const { return m_editor; }

private:
    QarnBasicTextEdit *m_editor;
};

#endif // MAINWINDOW_H
