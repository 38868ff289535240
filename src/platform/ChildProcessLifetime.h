#pragma once

class QProcess;

// Makes the process started next by `process` die with this application, even when the
// application is killed outright and has no chance to end it. Call before start(). The thread that
// starts the process must outlive it (the kernel ties the child to that thread).
void dieWithApplication(QProcess &process);
