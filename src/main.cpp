#include "shell/AppDelegate.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppDelegate::configureApplication(app);
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    return app.exec();
}
