#pragma once

#include <QString>

// Addresses and identities of the build. Each is a setting with a built-in default; the default
// addresses use a reserved domain that never resolves, so nothing leaves the machine until a real
// address is configured.
namespace SettingsKey {
inline const QString ReportServerAddress = QStringLiteral("ReportServerAddress");
inline const QString ApiServerAddress = QStringLiteral("ApiServerAddress");
inline const QString AppStoreId = QStringLiteral("AppStoreId");
inline const QString WebsiteAddress = QStringLiteral("WebsiteAddress");
inline const QString WebsiteAddressChina = QStringLiteral("WebsiteAddressChina");
inline const QString SupportEmailAddress = QStringLiteral("SupportEmailAddress");
inline const QString CompanionPlayerStorePage = QStringLiteral("CompanionPlayerStorePage");
inline const QString CompanionPlayerEntryId = QStringLiteral("CompanionPlayerEntryId");
inline const QString CompanionPlayerProEntryId = QStringLiteral("CompanionPlayerProEntryId");
inline const QString CompanionPlayerWebsiteEntryId
        = QStringLiteral("CompanionPlayerWebsiteEntryId");
inline const QString StoreAddress = QStringLiteral("StoreAddress");
inline const QString RecorderEntryId = QStringLiteral("RecorderEntryId");
inline const QString RecorderStoreId = QStringLiteral("RecorderStoreId");
inline const QString AnalyticsAppSecret = QStringLiteral("AnalyticsAppSecret");
} // namespace SettingsKey

// Typed reads of those settings; an absent, empty or non-text value gives the default.
class ServiceSettings
{
public:
    // Scheme and host, without a trailing slash.
    static QString reportServer();
    // The server of the configuration document and the version check.
    static QString apiServer();
    // The application's numeric store identifier, in decimal digits.
    static QString appStoreId();
    static QString website();
    static QString websiteChina();
    static QString supportEmail();
    static QString companionPlayerStorePage();
    // Desktop-entry ids of the companion player's three editions.
    static QString companionPlayerEntryId();
    static QString companionPlayerProEntryId();
    static QString companionPlayerWebsiteEntryId();
    static QString analyticsAppSecret();
    // The application store's web site, and an application's product page on it.
    static QString storeAddress();
    static QString storePage(const QString &storeId);
    // The companion screen recorder: its desktop-entry id and its store id.
    static QString recorderEntryId();
    static QString recorderStoreId();
};
