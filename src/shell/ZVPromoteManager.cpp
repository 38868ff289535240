/*
 * Holds the toolbox's companion list in a single instance created on the first call to shared().
 * The constructor builds each entry from a 64-pixel image, texts looked up by translation key, the
 * identifiers used to find an installed copy, and a store link tagged with the toolbox campaign.
 * The list's order is the toolbox's row order.
 */
#include "shell/ZVPromoteManager.h"

#include "kit/NamedImage.h"
#include "model/ServiceSettings.h"

#include <QUrlQuery>

namespace {

const QString kProviderToken = QStringLiteral("zorvane");

PromoteContent entry(const char *key,
                     const QString &imageName,
                     const QString &appName,
                     const QStringList &bundleID,
                     const QString &storeId)
{
    // The keys are built from the entry's key, so "Player" looks up Promote.Title.Player and
    // Promote.Description.Player.
    const QByteArray title = QByteArrayLiteral("Promote.Title.") + key;
    const QByteArray description = QByteArrayLiteral("Promote.Description.") + key;
    return {NamedImage::pixmap(imageName, QSize(64, 64)),
            qtTrId(title.constData()),
            qtTrId(description.constData()),
            appName,
            bundleID,
            ZVPromoteManager::storeLink(storeId, QStringLiteral("convert_toolbox"))};
}

} // namespace

ZVPromoteManager &ZVPromoteManager::shared()
{
    // A function-local static: it is constructed once, and its initialisation is thread-safe under
    // C++11 rules.
    static ZVPromoteManager manager;
    return manager;
}

QString ZVPromoteManager::storeLink(const QString &storeId, const QString &campaign)
{
    QUrl page(ServiceSettings::storePage(storeId));
    // The query is built fresh, and setQuery replaces any query the store page address already
    // had.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("pt"), kProviderToken);
    query.addQueryItem(QStringLiteral("ct"), campaign);
    query.addQueryItem(QStringLiteral("mt"), QStringLiteral("12"));
    // The items keep insertion order. With campaign convert_toolbox, the query ends in
    // ct=convert_toolbox&mt=12, percent-encoded as FullyEncoded requires.
    page.setQuery(query);
    return page.toString(QUrl::FullyEncoded);
}

ZVPromoteManager::ZVPromoteManager()
{
    // Only the first entry lists two identifiers for an installed copy. The recorder's identifier
    // and store id come from ServiceSettings; the rest are fixed here.
    m_promoteContents = {
            entry("Player",
                  QStringLiteral("promote_player"),
                  QStringLiteral("Companion Player"),
                  {ServiceSettings::companionPlayerProEntryId(),
                   ServiceSettings::companionPlayerEntryId()},
                  QStringLiteral("1000000201")),
            entry("Recorder",
                  QStringLiteral("promote_recorder"),
                  QStringLiteral("Companion Recorder"),
                  {ServiceSettings::recorderEntryId()},
                  ServiceSettings::recorderStoreId()),
            entry("Downloader",
                  QStringLiteral("promote_downloader"),
                  QStringLiteral("Companion Downloader"),
                  {QStringLiteral("app.companion.downloader")},
                  QStringLiteral("1000000301")),
            entry("Editor",
                  QStringLiteral("promote_editor"),
                  QStringLiteral("Companion Editor"),
                  {QStringLiteral("app.companion.editor")},
                  QStringLiteral("1000000401")),
            entry("Photos",
                  QStringLiteral("promote_photos"),
                  QStringLiteral("Companion Photos"),
                  {QStringLiteral("app.companion.photos")},
                  QStringLiteral("1000000501")),
            entry("Voice",
                  QStringLiteral("promote_voice"),
                  QStringLiteral("Companion Voice"),
                  {QStringLiteral("app.companion.voice")},
                  QStringLiteral("1000000601")),
            entry("Cleaner",
                  QStringLiteral("promote_cleaner"),
                  QStringLiteral("Companion Cleaner"),
                  {QStringLiteral("app.companion.cleaner")},
                  QStringLiteral("1000000701")),
            entry("Pdf",
                  QStringLiteral("promote_pdf"),
                  QStringLiteral("Companion PDF"),
                  {QStringLiteral("app.companion.pdf")},
                  QStringLiteral("1000000801")),
    };
}
