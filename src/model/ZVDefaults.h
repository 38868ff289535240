#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Typed access to the user defaults by key. A value of another kind than asked for reads as the
// default; every write is on disk before the call returns.
class ZVDefaults
{
public:
    static double readDouble(const QString &key);
    static void writeDouble(double value, const QString &key);
    static qint64 readInt(const QString &key, qint64 defaultValue);
    static void writeInt(qint64 value, const QString &key);
    static bool readBool(const QString &key, bool defaultValue);
    static void writeBool(bool value, const QString &key);
    static std::optional<QString> readString(const QString &key);
    static void writeString(const std::optional<QString> &value, const QString &key);
    static std::optional<QVariant> readObject(const QString &key);
    static void writeValue(const std::optional<QVariant> &value, const QString &key);
};
