#include "platform/LocalFileName.h"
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
    // The arguments come decoded; a name that is no UTF-8 is carried with its own bytes, so that
    // it is never taken for a file whose name merely looks the same.
    QList<QByteArray> rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QByteArray(argv[i]);
    const QList<QUrl> files
            = LocalFileName::argumentUrls(parser.positionalArguments(), rawArguments);

    // A running Zorvane takes the files; this launch then has nothing more to do.
    SingleInstance instance;
    if (instance.handOver(files))
        return 0;
    instance.listen();

    AppDelegate delegate;
    delegate.listenForHandOvers(instance);
    // They wait for the main window.
    delegate.openDocumentUrls(files);
    delegate.applicationDidFinishLaunching();
    return app.exec();
}
