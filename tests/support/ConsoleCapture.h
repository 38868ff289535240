#pragma once

#include <QString>
#include <QStringList>

namespace zvtest {

// Collects the program's console lines while it exists (one at a time); other messages pass on.
// Make it inside the test run (initTestCase or a test): the runner installs its own handler first.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture &) = delete;
    ConsoleCapture &operator=(const ConsoleCapture &) = delete;

    QStringList lines() const;
    bool hasLineStartingWith(const QString &prefix) const;
    bool anyLineContains(const QString &text) const;
    void clear();
};

} // namespace zvtest
