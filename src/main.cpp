#include "shell/AppDelegate.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppDelegate::configureApplication(app);
    AppDelegate delegate;

    // Files handed over by the desktop ("zorvane %F"); they wait for the main window.
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Media files to open."));
    parser.parse(QCoreApplication::arguments());
    delegate.openDocuments(parser.positionalArguments());

    delegate.applicationDidFinishLaunching();
    return app.exec();
}
