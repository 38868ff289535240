#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class HttpClient;
struct HttpReply;

// Asks the API server whether a newer version exists. It shows nothing: the result goes to the
// caller's completion, once, on the main thread. Main thread only.
class UpdateChecker : public QObject
{
    Q_OBJECT
public:
    // success: the server reported a newer version, text is then that version (may be missing).
    // Otherwise text is a message for the user.
    using Completion = std::function<void(bool success, const std::optional<QString> &text)>;

    static UpdateChecker &shared();

    // The API server's address, without a trailing slash.
    static QString apiURL();
    static QString appId();
    static QString currentAppVersion();
    // The application's disk image on the maker's web site.
    static QString downloadPageURL();
    // The version the user chose not to be told about again.
    static std::optional<QString> ignoreVersion();
    // Stores the text and saves; nothing leaves the setting as it is.
    static void setIgnoreVersion(const std::optional<QString> &version);

    void requestLatestVersion(Completion completion);
    static void handleVersionResponse(const HttpReply &reply, const Completion &completion);

private:
    UpdateChecker();

    HttpClient *m_httpClient;
};
