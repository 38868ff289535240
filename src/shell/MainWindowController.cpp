#include "shell/MainWindowController.h"

#include "screens/ConvertVideoViewController.h"
#include "shell/MainViewController.h"

MainWindowController::MainWindowController(QWidget *parent)
    : QMainWindow(parent)
    , m_mainViewController(new MainViewController(this))
{
    setCentralWidget(m_mainViewController);
    auto *convertVideo = new ConvertVideoViewController;
    m_mainViewController->setPage(MainViewController::rowOfTaskType(ZVTaskType::ConvertVideo),
                                  convertVideo,
                                  convertVideo);
    setWindowTitle(qtTrId("Menu.Title.Window.Main"));
    setMinimumSize(960, 640);
    resize(1080, 720);
}
