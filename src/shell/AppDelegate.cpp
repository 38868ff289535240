#include "shell/AppDelegate.h"

#include "kit/FileDialogFolderChooser.h"
#include "model/ComUtil.h"
#include "platform/StringTables.h"
#include "shell/MainWindowController.h"

#include <QApplication>

void AppDelegate::configureApplication(QApplication &app)
{
    QApplication::setOrganizationName(QStringLiteral("Zorvane"));
    QApplication::setApplicationName(QStringLiteral("Zorvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zorvane"));
    QApplication::setApplicationVersion(QStringLiteral(ZV_APP_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("zorvane"));
    installStringTables(app);
}

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
{}

AppDelegate::~AppDelegate()
{
    if (m_folderChooser)
        ComUtil::setFolderChooser(nullptr);
    delete m_mainWindow;
}

void AppDelegate::applicationDidFinishLaunching()
{
    m_mainWindow = new MainWindowController;
    m_mainWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    m_folderChooser = std::make_unique<FileDialogFolderChooser>(m_mainWindow);
    ComUtil::setFolderChooser(m_folderChooser.get());
    m_mainWindow->show();
}
