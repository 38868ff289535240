#include "platform/AppLauncher.h"

#include "platform/Console.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

void tell(const AppLauncher::Outcome &outcome, bool opened)
{
    if (outcome)
        outcome(opened);
}

// Runs an opener and tells its exit status: the openers return only once they have handed the
// item over, and fail with a status of their own when nothing could take it. False when the
// program is not installed or could not be started.
bool runOpener(const QString &program,
               const QStringList &arguments,
               const AppLauncher::Outcome &outcome)
{
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        return false;
    // Not owned by anything that ends with a window: an opener that hands over to a program
    // staying in the foreground must outlive it.
    auto *process = new QProcess;
    process->setProgram(executable);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process,
                     &QProcess::finished,
                     process,
                     [process, program, outcome](int exitCode, QProcess::ExitStatus status) {
                         const bool opened = status == QProcess::NormalExit && exitCode == 0;
                         if (!opened)
                             Console::line(program + QStringLiteral(" failed with status "),
                                           QString::number(exitCode));
                         process->deleteLater();
                         tell(outcome, opened);
                     });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

} // namespace

AppLauncher::Outcome AppLauncher::onFailure(const std::function<void()> &failed)
{
    if (!failed)
        return {};
    return [failed](bool opened) {
        if (!opened)
            failed();
    };
}

std::optional<QString> AppLauncher::desktopEntryPath(const QString &desktopEntryId) const
{
    if (desktopEntryId.isEmpty() || desktopEntryId.contains(QLatin1Char('/')))
        return std::nullopt;
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                                desktopEntryId + QStringLiteral(".desktop"));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool AppLauncher::launch(const QString &desktopEntryPath,
                         const QStringList &localFiles,
                         const Outcome &outcome)
{
    QStringList arguments{QStringLiteral("launch"), desktopEntryPath};
    if (!localFiles.isEmpty()) {
        // Absolute paths after "--": a name that starts with a dash stays a file.
        arguments << QStringLiteral("--");
        for (const QString &file : localFiles)
            arguments << QFileInfo(file).absoluteFilePath();
    }
    if (runOpener(QStringLiteral("gio"), arguments, outcome))
        return true;
    tell(outcome, false);
    return false;
}

bool AppLauncher::openUrl(const QUrl &url, const Outcome &outcome)
{
    if (!url.isValid() || url.isEmpty()) {
        tell(outcome, false);
        return false;
    }
    const QString address = url.toString(QUrl::FullyEncoded);
    if (runOpener(QStringLiteral("xdg-open"), {address}, outcome)
        || runOpener(QStringLiteral("gio"), {QStringLiteral("open"), address}, outcome))
        return true;
    // Neither opener is installed: the toolkit's own handler, whose answer is all there is.
    const bool opened = QDesktopServices::openUrl(url);
    tell(outcome, opened);
    return opened;
}

bool AppLauncher::revealFile(const QString &path, const Outcome &outcome)
{
    const QFileInfo file(path);
    if (path.isEmpty()) {
        tell(outcome, false);
        return false;
    }
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface()
        && bus.interface()->isServiceRegistered(service).value()) {
        QDBusMessage show
                = QDBusMessage::createMethodCall(service,
                                                 QStringLiteral("/org/freedesktop/FileManager1"),
                                                 service,
                                                 QStringLiteral("ShowItems"));
        show << QStringList{QUrl::fromLocalFile(file.absoluteFilePath()).toString()} << QString();
        if (bus.call(show, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage) {
            tell(outcome, true);
            return true;
        }
    }
    return openUrl(QUrl::fromLocalFile(file.absolutePath()), outcome);
}
