/*
 * Stores the user defaults as one JSON object through a custom QSettings format. toJson and
 * fromJson map each value between QVariant and JSON, so that integers, Booleans, doubles, byte
 * arrays, maps and lists read back with their kind; readJson and writeJson are the format's hooks.
 * The shared store opens one QSettings on first use and guards every call with a mutex. If the
 * file cannot be read, open first moves it aside under a free .broken name, so that a fresh
 * QSettings cannot overwrite it.
 */
#include "platform/SettingsStore.h"

#include "platform/Console.h"

#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Byte arrays have no JSON form of their own; they travel as {"@bytes": base64}.
const QString kBytesTag = QStringLiteral("@bytes");

QJsonValue toJson(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Every integer kind becomes one JSON number, so fromJson reads it back as qint64 whatever
        // its first kind was.
        return value.toLongLong();
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QByteArray:
        return QJsonObject{{kBytesTag, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const QVariant &item : value.toList())
            array.append(toJson(item));
        return array;
    }
    // Any other kind, such as strings or dates, is stored as its string form and reads back as a
    // QString. A null variant becomes JSON null, which fromJson turns back into an invalid
    // QVariant.
    default:
        if (value.isNull())
            return QJsonValue::Null;
        return value.toString();
    }
}

QVariant fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        // Integral numbers read back as integers, others as doubles.
        const double d = value.toDouble();
        // toInteger gives the fallback when the double is not an exact integer in range. Traced:
        // 3.0 gives 3 and is kept as qint64; 2.5 gives min, and 2.5 != double(min), so it stays a
        // double; a stored min itself passes the second test.
        const qint64 i = value.toInteger(std::numeric_limits<qint64>::min());
        if (i != std::numeric_limits<qint64>::min() || d == double(i))
            return QVariant::fromValue<qint64>(i);
        return d;
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue &item : value.toArray())
            list.append(fromJson(item));
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        // Only an object whose one key is the tag is read as bytes; an object with further keys
        // beside the tag stays a map.
        if (object.size() == 1 && object.contains(kBytesTag))
            return QByteArray::fromBase64(object.value(kBytesTag).toString().toLatin1());
        QVariantMap map;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            map.insert(it.key(), fromJson(it.value()));
        return map;
    }
    default:
        return {};
    }
}

bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray bytes = device.readAll();
    // A blank or empty file counts as an empty store, not as a format error.
    if (bytes.trimmed().isEmpty())
        return true;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Returning false makes QSettings report FormatError, which open then acts on.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        map.insert(it.key(), fromJson(it.value()));
    return true;
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), toJson(it.value()));
    return device.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) >= 0;
}

} // namespace

QSettings::Format SettingsStore::jsonFormat()
{
    // The format is registered once per process, on the first call. Function-local static
    // initialisation is thread-safe, and every QSettings built with this format shares the same
    // hooks.
    static const QSettings::Format format
            = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

SettingsStore &SettingsStore::shared()
{
    static SettingsStore store;
    return store;
}

SettingsStore::SettingsStore()
    : m_settings(open())
{}

std::unique_ptr<QSettings> SettingsStore::open()
{
    auto make = [] {
        return std::make_unique<QSettings>(jsonFormat(),
                                           QSettings::UserScope,
                                           QStringLiteral("Zorvane"),
                                           QStringLiteral("Zorvane"));
    };
    std::unique_ptr<QSettings> settings = make();
    const QString path = settings->fileName();
    const QFileInfo file(path);
    // The file stays in place when it loaded, when it does not exist yet, or when the error is not
    // a format error and the file is readable. Only a format error, or an existing file that
    // cannot be read, moves it aside.
    if (settings->status() == QSettings::NoError || !file.exists()
        || (settings->status() != QSettings::FormatError && file.isReadable()))
        return settings;
    // The first write would replace the file with defaults; keep the user's copy first.
    settings.reset();
    // Earlier damaged copies stay: each new one takes the first free name.
    const QString base = path + QStringLiteral(".broken");
    // Tries the name with .broken, then .broken.1 up to .broken.999. A name with anything at it,
    // even a dangling link, is skipped.
    for (int number = 0; number < 1000; ++number) {
        const QString aside
                = number == 0 ? base : base + QLatin1Char('.') + QString::number(number);
        const QFileInfo taken(aside);
        if (taken.exists() || taken.isSymLink())
            continue;
        // A rename never replaces an existing file.
        if (QFile::rename(path, aside)) {
            Console::line(QStringLiteral("Settings file could not be read, kept as: "), aside);
            return make();
        }
        // A failed rename ends the search at once; the fresh store below then opens the file where
        // it is.
        break;
    }
    Console::line(QStringLiteral("Settings file could not be read nor kept aside: "), path);
    return make();
}

QVariant SettingsStore::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->value(key);
}

bool SettingsStore::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->contains(key);
}

void SettingsStore::setValue(const QString &key, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    m_settings->setValue(key, value);
    // Syncing after each write puts the change on disk before setValue returns. setValueUnsynced
    // leaves it to a later sync.
    m_settings->sync();
}

void SettingsStore::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_settings->remove(key);
    m_settings->sync();
}

void SettingsStore::setValueUnsynced(const QString &key, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    m_settings->setValue(key, value);
}

void SettingsStore::sync()
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
}

QString SettingsStore::fileName() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->fileName();
}
