#include "shell/AppDelegate.h"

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
    delete m_mainWindow;
}

void AppDelegate::applicationDidFinishLaunching()
{
    m_mainWindow = new MainWindowController;
    m_mainWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    m_mainWindow->show();
}
