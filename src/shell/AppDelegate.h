#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class FileDialogFolderChooser;
class QApplication;
#include "shell/MainWindowController.h"

// Sets the application up, shows the main window and tears down at quit.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    // Identity and string tables; call right after the application object exists.
    static void configureApplication(QApplication &app);

    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    MainWindowController *mainWindow() const { return m_mainWindow; }

private:
    QPointer<MainWindowController> m_mainWindow;
    // Asks for access to an output folder that no stored grant covers.
    std::unique_ptr<FileDialogFolderChooser> m_folderChooser;
};
