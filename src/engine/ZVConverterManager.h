#pragma once

#include "model/ZVDefaultFormat.h"
#include "model/ZVTargetFormat.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The conversion engine: the preset catalogue, and (as the engine grows) the task lists, probing,
// the command-line builders and the FFmpeg sessions.
class ZVConverterManager : public QObject
{
    Q_OBJECT
public:
    static ZVConverterManager &shared();

    // An engine over another catalogue file; the application uses shared().
    explicit ZVConverterManager(const QString &catalogPath, QObject *parent = nullptr);

    static QString defaultCatalogPath() { return QStringLiteral(":/DefaultFormats.plist"); }
    // Reads and decodes a catalogue; the empty catalogue when any step fails.
    static ZVDefaultFormat loadDefaultFormat(const QString &path);

    ZVFormatGroups formatTemplateDict;
    QStringList videoFormatGroupList;
    QStringList audioFormatGroupList;
    QStringList deviceFormatGroupList;
    QStringList socialFormatGroupList;
    const ZVDefaultFormat &defaultFormat() const { return m_defaultFormat; }

    QString mediaInfoFolder() const;
    QString mergedVideoFolder() const;

    void loadFormats();
    std::optional<ZVTargetFormat> findFormat(const QString &group, const QString &id) const;

private:
    ZVDefaultFormat m_defaultFormat;
};
