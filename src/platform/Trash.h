#pragma once

#include <QString>

#include <functional>
#include <optional>

// Moves items to the user's freedesktop trash and reports a move only when it really happened:
// the item has left its place and its path in the trash is absolute. Anything else leaves the
// item where it was and prints a console line. The system step always ends: it gives up on any
// error but a record name already taken, so it may run on any thread.
class Trash
{
public:
    // The system step: moves the item and tells the path it now has in the trash.
    using Mover = std::function<bool(const QString &path, QString *pathInTrash)>;

    Trash();
    explicit Trash(Mover mover);

    // The item's path in the trash, or none when it stayed in place.
    std::optional<QString> moveToTrash(const QString &path) const;

    // The user's own trash, inside the data folder the system step reads once per process.
    static QString homeTrashFolder();

private:
    Mover m_mover;
};
