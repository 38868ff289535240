#pragma once

class QCoreApplication;

// Loads every compiled English string table from the resources, so that qtTrId() resolves the
// dotted keys. A key missing from every table shows as itself.
void installStringTables(QCoreApplication &app);
