/*
 * Keeps the text of every info-level Qt message in a mutex-guarded list and passes every message
 * on to the handler that was installed before. The constructor empties the list and installs the
 * handler, keeping the previous one. The destructor puts that one back, so captures must not
 * overlap. The queries read a copy of the list taken under the lock.
 */
#include "support/ConsoleCapture.h"

#include <QMutex>
#include <QtGlobal>

namespace zvtest {

namespace {
QMutex captureMutex;
QStringList captured;
QtMessageHandler previousHandler = nullptr;

void captureHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtInfoMsg) {
        // Messages may arrive from any thread, so appends share the one mutex with lines() and
        // clear().
        QMutexLocker lock(&captureMutex);
        captured.append(message);
    }
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

ConsoleCapture::ConsoleCapture()
{
    clear();
    previousHandler = qInstallMessageHandler(captureHandler);
}

ConsoleCapture::~ConsoleCapture()
{
    qInstallMessageHandler(previousHandler);
}

QStringList ConsoleCapture::lines() const
{
    QMutexLocker lock(&captureMutex);
    return captured;
}

bool ConsoleCapture::hasLineStartingWith(const QString &prefix) const
{
    const QStringList all = lines();
    return std::any_of(
            all.cbegin(), all.cend(), [&](const QString &l) { return l.startsWith(prefix); });
}

bool ConsoleCapture::anyLineContains(const QString &text) const
{
    return lines().join(QLatin1Char('\n')).contains(text);
}

void ConsoleCapture::clear()
{
    QMutexLocker lock(&captureMutex);
    captured.clear();
}

} // namespace zvtest
