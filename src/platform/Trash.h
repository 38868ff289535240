#pragma once

#include <QString>

#include <functional>
#include <optional>

// Moves items to the user's freedesktop trash and reports a move only when it really happened:
// the item has left its place and its path in the trash is absolute. Anything else leaves the
// item where it was and prints a console line.
class Trash
{
public:
    // The system step: moves the item and tells the path it now has in the trash.
    using Mover = std::function<bool(const QString &path, QString *pathInTrash)>;

    Trash();
    explicit Trash(Mover mover);

    // The item's path in the trash, or none when it stayed in place.
    std::optional<QString> moveToTrash(const QString &path) const;

private:
    Mover m_mover;
};
