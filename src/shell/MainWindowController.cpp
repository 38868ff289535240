#include "shell/MainWindowController.h"

MainWindowController::MainWindowController(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(qtTrId("Menu.Title.Window.Main"));
    setMinimumSize(960, 640);
    resize(1080, 720);
}
