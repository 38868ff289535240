#pragma once

#include "platform/FileIdentity.h"

#include <QString>

#include <optional>

class QProcess;

// Makes the process started next by `process` die with this application, even when the
// application is killed outright and has no chance to end it, and makes it the leader of a
// process group of its own, so that whatever it starts (a wrapper script's FFmpeg) is ended with
// it. Call before start(), and startedInOwnGroup() right after it. The thread that starts the
// process must outlive it (the kernel ties the child to that thread).
void dieWithApplication(QProcess &process);
// Also sets the group from this side, so that a signal sent before the child came to it reaches
// the group.
void startedInOwnGroup(const QProcess &process);

// Sends the signal to every process of the group that the process leaderPid leads, or to that
// process alone when it has no group (yet). Safe after the leader has ended: the group's id is
// not handed out again while a member lives.
void signalProcessGroup(qint64 leaderPid, int signal);

// Once the leader has ended: kills what is left of its group (a wrapper's program that it did
// not wait for). The group's id stays taken while a member lives, so this reaches no other process.
void endGroupLeftovers(qint64 leaderPid);

// Stops every process of the group with SIGSTOP and waits, at most timeoutMs, until each one is
// stopped (or has ended). A stopped process has no system call in flight: the files it holds open
// stay as they are until it is continued. The caller must then continue or kill the group.
void stopProcessGroup(qint64 leaderPid, int timeoutMs);

// The identity of the file at path when a process of that group holds it open, or none.
std::optional<FileIdentity> fileHeldByProcessGroup(qint64 leaderPid, const QString &path);
