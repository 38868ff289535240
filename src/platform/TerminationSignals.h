#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into the normal quit: the main loop ends and the clean-up that
// hangs on aboutToQuit runs, as when the user quits from the menu. The handler only writes the
// signal's number into a pipe; everything else happens on the main thread. One at a time.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
};
