#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Names of the in-process notifications and the one main-thread centre that carries them.
namespace ZVNotificationName {
inline const QString VideoFormatEdited = QStringLiteral("kNotificationVideoFormatEdited");
inline const QString AudioFormatEdited = QStringLiteral("kNotificationAudioFormatEdited");
inline const QString VideoCompressEdited = QStringLiteral("kNotificationVideoCompressEdited");
inline const QString FormatGroupChanged = QStringLiteral("kNotificationFormatGroupChanged");
inline const QString DeviceFormatGroupChanged = QStringLiteral("kNotificationDeviceFormatGroupChanged");
inline const QString AudioFormatGroupChanged = QStringLiteral("kNotificationAudioFormatGroupChanged");
inline const QString SocialFormatGroupChanged = QStringLiteral("kNotificationSocialFormatGroupChanged");
inline const QString VideoGeneralFormatEdited = QStringLiteral("kNotificationVideoGeneralFormatEdited");
inline const QString AudioGeneralFormatEdited = QStringLiteral("kNotificationAudioGeneralFormatEdited");
} // namespace ZVNotificationName

// Keys of a notification's user info.
namespace ZVNotificationKey {
// The page (task type, as its raw value) a Modify All choice was made for: only that page's
// screen applies it.
inline const QString TargetPage = QStringLiteral("targetPage");
} // namespace ZVNotificationKey

class ZVNotificationCenter : public QObject
{
    Q_OBJECT
public:
    static ZVNotificationCenter &defaultCenter();

    // Delivers synchronously to the observers; call on the main thread.
    void post(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});

signals:
    void posted(const QString &name, const QVariant &object, const QVariantMap &userInfo);

private:
    ZVNotificationCenter() = default;
};
