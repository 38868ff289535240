#pragma once

#include <QList>
#include <QUrl>

// How a drop zone hands files to its screen. The URLs are already of the screen's kind;
// someRefused tells that files were left out on the way.
class TaskDropViewDelegate
{
public:
    virtual ~TaskDropViewDelegate() = default;
    virtual void addFiles(const QList<QUrl> &urls, bool someRefused) = 0;
    // Whether the screen is loading files; its zone takes no drop meanwhile.
    virtual bool isLoading() const = 0;
};
