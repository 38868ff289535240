#pragma once

#include <QList>
#include <QUrl>

class QDialog;

// Whether the application has begun to quit. The quit runs the window's events while it waits
// for its sessions to end, so anything still reaching the application then must neither start
// new work, which would outlive the clean-up, nor open a dialog, which would hold the quit until
// someone answered it.
class ApplicationQuit
{
public:
    // The quit has begun, for as long as this lives.
    ApplicationQuit();
    ~ApplicationQuit();
    ApplicationQuit(const ApplicationQuit &) = delete;
    ApplicationQuit &operator=(const ApplicationQuit &) = delete;

    static bool hasBegun();
    // True when files come once the quit has begun; a console line names them.
    static bool refusesFiles(const QList<QUrl> &files);
    // Runs the dialog modally and returns its result; every modal dialog of the application goes
    // through here. Once the quit has begun the dialog does not open: QDialog::Rejected.
    static int execModal(QDialog &dialog);
};
