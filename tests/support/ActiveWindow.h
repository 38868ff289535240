#pragma once

#include <QApplication>
#include <QSize>
#include <QTest>
#include <QWidget>

namespace zvtest {

// Shows the window at the size as the active window, which takes the keys as a user's window
// does; whether it became active.
inline bool showActive(QWidget &window, const QSize &size)
{
    window.resize(size);
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

} // namespace zvtest
