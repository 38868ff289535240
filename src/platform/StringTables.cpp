/*
 * Installs a translator for each .qm file in the :/i18n resource folder, in name order. A table
 * that fails to load is deleted; the rest are owned by the application.
 */
#include "platform/StringTables.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

void installStringTables(QCoreApplication &app)
{
    const QDir dir(QStringLiteral(":/i18n"));
    const QStringList tables = dir.entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QString &name : tables) {
        auto *translator = new QTranslator(&app);
        if (translator->load(dir.filePath(name)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}
