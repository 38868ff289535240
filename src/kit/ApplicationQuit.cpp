/*
 * Counts the living ApplicationQuit guards; the quit counts as begun while at least one exists,
 * and the static checks refuse files and modal dialogs during it.
 */
#include "kit/ApplicationQuit.h"

#include "platform/Console.h"

#include <QDialog>
#include <QStringList>

namespace {
int s_quits = 0;
} // namespace

ApplicationQuit::ApplicationQuit()
{
    ++s_quits;
}

ApplicationQuit::~ApplicationQuit()
{
    --s_quits;
}

bool ApplicationQuit::hasBegun()
{
    return s_quits > 0;
}

bool ApplicationQuit::refusesFiles(const QList<QUrl> &files)
{
    if (!hasBegun())
        return false;
    // An empty list during a quit is still refused, with no console line.
    if (files.isEmpty())
        return true;
    QStringList names;
    for (const QUrl &file : files)
        names << file.toDisplayString(QUrl::PreferLocalFile);
    Console::line(QStringLiteral("Files not opened, the application is quitting: "),
                  names.join(QStringLiteral(", ")));
    return true;
}

int ApplicationQuit::execModal(QDialog &dialog)
{
    if (hasBegun())
        return QDialog::Rejected;
    return dialog.exec();
}
