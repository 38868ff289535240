#include "platform/SingleInstance.h"
#include "shell/AppDelegate.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppDelegate::configureApplication(app);

    // Files handed over by the desktop ("zorvane %F").
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Media files to open."));
    parser.parse(QCoreApplication::arguments());
    const QStringList files = parser.positionalArguments();

    // A running Zorvane takes the files; this launch then has nothing more to do.
    SingleInstance instance;
    if (instance.handOver(files))
        return 0;
    instance.listen();

    AppDelegate delegate;
    delegate.listenForHandOvers(instance);
    // They wait for the main window.
    delegate.openDocuments(files);
    delegate.applicationDidFinishLaunching();
    return app.exec();
}
