/*
 * Each typed setting is a getter and setter pair generated by one of four macros, reading through
 * ZVDefaults with a per-key default and writing the given value back under the same key. Integer
 * settings with an allowed range pass through readClamped on the way out, while their setters
 * store whatever they receive. The left menu's titles are translated on the first call and kept
 * for the rest of the process.
 */
#include "model/ZVSettings.h"

#include "model/ZVDefaults.h"

#include <algorithm>

namespace {

QString readText(const QString &key, const QString &defaultValue)
{
    return ZVDefaults::readString(key).value_or(defaultValue);
}

// A stored value outside the range the preferences allow would stall a queue or a preview; it
// reads as the nearest value inside it.
qint64 readClamped(const QString &key, qint64 defaultValue, qint64 minimum, qint64 maximum)
{
    // Example: defaultPreviewDuration stored as 0 reads as 10 and stored as 1000 reads as 300; the
    // default 30 is also clamped, so it comes back unchanged.
    return std::clamp(ZVDefaults::readInt(key, defaultValue), minimum, maximum);
}

} // namespace

// Arguments are the getter and setter names, the SettingsKey constant and the default; the clamped
// form adds the inclusive minimum and maximum.
#define ZV_INT_SETTING(getter, setter, key, def) \
    qint64 ZVSettings::getter() { return ZVDefaults::readInt(SettingsKey::key, def); } \
    void ZVSettings::setter(qint64 value) { ZVDefaults::writeInt(value, SettingsKey::key); }
#define ZV_CLAMPED_INT_SETTING(getter, setter, key, def, minimum, maximum) \
    qint64 ZVSettings::getter() { return readClamped(SettingsKey::key, def, minimum, maximum); } \
    void ZVSettings::setter(qint64 value) { ZVDefaults::writeInt(value, SettingsKey::key); }
#define ZV_BOOL_SETTING(getter, setter, key, def) \
    bool ZVSettings::getter() { return ZVDefaults::readBool(SettingsKey::key, def); } \
    void ZVSettings::setter(bool value) { ZVDefaults::writeBool(value, SettingsKey::key); }
#define ZV_TEXT_SETTING(getter, setter, key, def) \
    QString ZVSettings::getter() { return readText(SettingsKey::key, def); } \
    void ZVSettings::setter(const QString &value) { ZVDefaults::writeString(value, SettingsKey::key); }

// Queue limits read within 1 to 5 for video tasks (default 2) and 1 to 10 for audio tasks (default
// 5); the default formats are preset keys in group-id form.
ZV_INT_SETTING(selectedMenuItem, setSelectedMenuItem, SelectedMenuItem, 0)
ZV_BOOL_SETTING(isIRM, setIsIRM, IsIRM, false)
ZV_TEXT_SETTING(defaultTargetFolder, setDefaultTargetFolder, DefaultTargetFolder, QString())
ZV_INT_SETTING(convertedFileAccount, setConvertedFileAccount, ConvertedFileAccount, 0)
ZV_BOOL_SETTING(keepTimestamp, setKeepTimestamp, KeepTimestamp, false)
ZV_BOOL_SETTING(deleteConvertOriginalFile, setDeleteConvertOriginalFile, DeleteConvertOriginalFile, false)
ZV_CLAMPED_INT_SETTING(defaultPreviewDuration, setDefaultPreviewDuration, DefaultPreviewDuration,
                       30, 10, 300)
ZV_CLAMPED_INT_SETTING(defaultMaximumRunningVideoTasks, setDefaultMaximumRunningVideoTasks,
                       DefaultMaximumRunningVideoTasks, 2, 1, 5)
ZV_BOOL_SETTING(deleteCompressOriginalFile, setDeleteCompressOriginalFile, DeleteCompressOriginalFile, false)
ZV_INT_SETTING(defaultCompressStrategy, setDefaultCompressStrategy, DefaultCompressStrategy, 0)
ZV_INT_SETTING(defaultCompressMode, setDefaultCompressMode, DefaultCompressMode, 0)
ZV_CLAMPED_INT_SETTING(defaultMaximumRunningAudioTasks, setDefaultMaximumRunningAudioTasks,
                       DefaultMaximumRunningAudioTasks, 5, 1, 10)
ZV_TEXT_SETTING(defaultVideoFormat, setDefaultVideoFormat, DefaultVideoFormat, QStringLiteral("MP4-0"))
ZV_BOOL_SETTING(ratingWithLike, setRatingWithLike, RatingWithLike, false)
ZV_TEXT_SETTING(defaultAudioFormat, setDefaultAudioFormat, DefaultAudioFormat, QStringLiteral("MP3-0"))

const QStringList &leftMenuTitles()
{
    // qtTrId is resolved at the first call, so a language switched later leaves these titles in
    // the earlier language.
    static const QStringList titles{
        qtTrId("LeftMenu.Main.Title.ConvertVideo"),
        qtTrId("LeftMenu.Main.Title.CompressVideo"),
        qtTrId("LeftMenu.Main.Title.MergeVideo"),
        qtTrId("LeftMenu.Main.Title.ConvertAudio"),
        qtTrId("LeftMenu.Main.Title.RecordVideo"),
        qtTrId("LeftMenu.Main.Title.Toolbox"),
    };
    return titles;
}
