#pragma once

#include <QMainWindow>

// The main window; its content is the main screen.
class MainWindowController : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindowController(QWidget *parent = nullptr);
};
