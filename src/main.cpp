#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "shell/AppDelegate.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppDelegate::configureApplication(app);
    // SIGTERM, SIGINT and SIGHUP quit like the menu does: sessions end, temporary files go.
    TerminationSignals terminationSignals;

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
