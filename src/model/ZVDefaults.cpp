/*
 * Reads and writes single settings through the shared SettingsStore. Each reader checks the stored
 * QVariant's type id, so only a value of the requested kind is returned.
 */
#include "model/ZVDefaults.h"

#include "platform/SettingsStore.h"

namespace {

// Only these four integer type ids count; a double or a numeric string is not an integer here.
bool isInteger(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

double ZVDefaults::readDouble(const QString &key)
{
    const QVariant v = SettingsStore::shared().value(key);
    // Integers widen to double; anything else, including a missing key, reads as 0, since this
    // reader takes no default.
    if (isInteger(v) || v.metaType().id() == QMetaType::Double)
        return v.toDouble();
    return 0;
}

void ZVDefaults::writeDouble(double value, const QString &key)
{
    SettingsStore::shared().setValue(key, value);
}

qint64 ZVDefaults::readInt(const QString &key, qint64 defaultValue)
{
    const QVariant v = SettingsStore::shared().value(key);
    // A stored double is not accepted, e.g. 3.0 gives defaultValue.
    return isInteger(v) ? v.toLongLong() : defaultValue;
}

void ZVDefaults::writeInt(qint64 value, const QString &key)
{
    // Stored explicitly as qint64 so it reads back as LongLong, which isInteger accepts.
    SettingsStore::shared().setValue(key, QVariant::fromValue<qint64>(value));
}

bool ZVDefaults::readBool(const QString &key, bool defaultValue)
{
    const QVariant v = SettingsStore::shared().value(key);
    return v.metaType().id() == QMetaType::Bool ? v.toBool() : defaultValue;
}

void ZVDefaults::writeBool(bool value, const QString &key)
{
    SettingsStore::shared().setValue(key, value);
}

std::optional<QString> ZVDefaults::readString(const QString &key)
{
    const QVariant v = SettingsStore::shared().value(key);
    if (v.metaType().id() == QMetaType::QString)
        return v.toString();
    return std::nullopt;
}

void ZVDefaults::writeString(const std::optional<QString> &value, const QString &key)
{
    // An absent value removes the key, so a later readString gives nullopt.
    if (value)
        SettingsStore::shared().setValue(key, *value);
    else
        SettingsStore::shared().remove(key);
}

std::optional<QVariant> ZVDefaults::readObject(const QString &key)
{
    const QVariant v = SettingsStore::shared().value(key);
    // Any valid variant is returned whatever its type; only an invalid one gives nullopt.
    if (!v.isValid())
        return std::nullopt;
    return v;
}

void ZVDefaults::writeValue(const std::optional<QVariant> &value, const QString &key)
{
    // An invalid variant counts as no value and removes the key.
    if (value && value->isValid())
        SettingsStore::shared().setValue(key, *value);
    else
        SettingsStore::shared().remove(key);
}
