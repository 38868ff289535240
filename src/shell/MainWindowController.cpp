#include "shell/MainWindowController.h"

#include "shell/MainViewController.h"

MainWindowController::MainWindowController(QWidget *parent)
    : QMainWindow(parent)
    , m_mainViewController(new MainViewController(this))
{
    setCentralWidget(m_mainViewController);
    setWindowTitle(qtTrId("Menu.Title.Window.Main"));
    setMinimumSize(960, 640);
    resize(1080, 720);
}
