#pragma once

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "platform/StringTables.h"
#include "support/CheckedStep.h"

namespace zvtest {

// Points HOME and the XDG folders at a fresh temporary folder so that no test touches the
// user's settings, trash or caches. Must run before the application object exists.
// A child process started by a test passes ZV_TEST_HOME to share its parent's folder.
inline QString isolateEnvironment()
{
    static QTemporaryDir home;
    QByteArray root = qgetenv("ZV_TEST_HOME");
    if (root.isEmpty()) {
        root = home.path().toUtf8();
        qputenv("ZV_TEST_HOME", root);
    }
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    const QString runtime = QString::fromUtf8(root) + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QString::fromUtf8(root);
}

} // namespace zvtest

#define ZV_TEST_MAIN(TestClass) \
    int main(int argc, char **argv) \
    { \
        zvtest::isolateEnvironment(); \
        QStandardPaths::setTestModeEnabled(true); \
        QApplication app(argc, argv); \
        app.setOrganizationName(QStringLiteral("Zorvane")); \
        app.setApplicationName(QStringLiteral("Zorvane")); \
        installStringTables(app); \
        TestClass tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }
