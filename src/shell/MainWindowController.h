#pragma once

#include <QMainWindow>

class MainViewController;

// The main window; its content is the main screen.
class MainWindowController : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindowController(QWidget *parent = nullptr);

    MainViewController *mainViewController() const { return m_mainViewController; }

private:
    MainViewController *m_mainViewController;
};
