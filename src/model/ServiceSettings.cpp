/*
 * Reads each service setting from ZVDefaults and falls back to the built-in default when the
 * stored text is missing or only whitespace. Addresses also lose every trailing slash, so callers
 * can append paths that start with one. Identifiers and other texts are only trimmed.
 */
#include "model/ServiceSettings.h"

#include "model/ZVDefaults.h"

namespace {

QString readText(const QString &key, const QString &defaultValue)
{
    const std::optional<QString> stored = ZVDefaults::readString(key);
    // A stored value is used trimmed; a value of only spaces counts as empty and gives the
    // default, so a blank setting is never returned.
    return stored && !stored->trimmed().isEmpty() ? stored->trimmed() : defaultValue;
}

QString readAddress(const QString &key, const QString &defaultValue)
{
    QString address = readText(key, defaultValue);
    // Every trailing slash is removed, not just one: a stored value ending in two slashes loses
    // both. A stored value made only of slashes ends up empty.
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

} // namespace

// The servers, websites and store are read as addresses, with trailing slashes removed; the ids,
// the mail address and the companion store page are read as plain text.
QString ServiceSettings::reportServer()
{
    return readAddress(SettingsKey::ReportServerAddress,
                       QStringLiteral("https://report.zorvane.example"));
}

QString ServiceSettings::apiServer()
{
    return readAddress(SettingsKey::ApiServerAddress, QStringLiteral("https://api.zorvane.example"));
}

QString ServiceSettings::appStoreId()
{
    return readText(SettingsKey::AppStoreId, QStringLiteral("1000000001"));
}

QString ServiceSettings::website()
{
    return readAddress(SettingsKey::WebsiteAddress, QStringLiteral("https://www.zorvane.example"));
}

QString ServiceSettings::websiteChina()
{
    return readAddress(SettingsKey::WebsiteAddressChina,
                       QStringLiteral("https://cn.zorvane.example"));
}

QString ServiceSettings::supportEmail()
{
    return readText(SettingsKey::SupportEmailAddress, QStringLiteral("support@zorvane.example"));
}

QString ServiceSettings::companionPlayerStorePage()
{
    return readText(SettingsKey::CompanionPlayerStorePage,
                    QStringLiteral("https://store.zorvane.example/apps/companion-player"));
}

QString ServiceSettings::companionPlayerEntryId()
{
    return readText(SettingsKey::CompanionPlayerEntryId, QStringLiteral("app.companion.player"));
}

QString ServiceSettings::companionPlayerProEntryId()
{
    return readText(SettingsKey::CompanionPlayerProEntryId,
                    QStringLiteral("app.companion.player.pro"));
}

QString ServiceSettings::companionPlayerWebsiteEntryId()
{
    return readText(SettingsKey::CompanionPlayerWebsiteEntryId,
                    QStringLiteral("app.companion.website.player"));
}

QString ServiceSettings::analyticsAppSecret()
{
    return readText(SettingsKey::AnalyticsAppSecret,
                    QStringLiteral("5d1c7a40-3e8b-4f62-9a07-c2b8e41f6d93"));
}

QString ServiceSettings::storeAddress()
{
    return readAddress(SettingsKey::StoreAddress, QStringLiteral("https://store.zorvane.example"));
}

QString ServiceSettings::storePage(const QString &storeId)
{
    // storeAddress has no trailing slash, so the result has exactly one slash before "app",
    // followed directly by the id as given.
    return storeAddress() + QStringLiteral("/app/id") + storeId;
}

QString ServiceSettings::recorderEntryId()
{
    return readText(SettingsKey::RecorderEntryId, QStringLiteral("app.companion.recorder"));
}

QString ServiceSettings::recorderStoreId()
{
    return readText(SettingsKey::RecorderStoreId, QStringLiteral("1000000101"));
}
