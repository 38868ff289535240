#pragma once

#include <QTest>

// QVERIFY and QCOMPARE in a helper leave only the helper. A test function calls such a helper
// through ZV_STEP, which leaves the test function as well when the helper failed, so that the
// test never goes on to read what did not arrive.
#define ZV_STEP(...) \
    do { \
        __VA_ARGS__; \
        if (QTest::currentTestFailed()) \
            return; \
    } while (false)
