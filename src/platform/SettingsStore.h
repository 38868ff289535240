#pragma once

#include <QMutex>
#include <QSettings>
#include <QVariant>

#include <memory>

// The user defaults: one QSettings in a JSON file (~/.config/Zorvane/Zorvane.json) that keeps
// the kind of every value across restarts (integers stay integers, Booleans stay Booleans).
// Every write is synced to disk before it returns. Safe to use from any thread. A file that cannot
// be read is kept beside the new one as "Zorvane.json.broken", so that nothing is lost silently.
class SettingsStore
{
public:
    static SettingsStore &shared();

    QVariant value(const QString &key) const;
    bool contains(const QString &key) const;
    void setValue(const QString &key, const QVariant &value); // synced
    void remove(const QString &key);                          // synced
    // Writes without the explicit sync (the bookmark store saves at its own pace).
    void setValueUnsynced(const QString &key, const QVariant &value);
    void sync();
    QString fileName() const;

    static QSettings::Format jsonFormat();

private:
    SettingsStore();
    static std::unique_ptr<QSettings> open();

    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};
