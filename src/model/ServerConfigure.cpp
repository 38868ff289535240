/*
 * Decodes the configuration document by checking the keys in turn and returning the first problem
 * as text; the document value is returned only when every check passes.
 */
#include "model/ServerConfigure.h"

#include "model/VersionOrder.h"

#include <QJsonObject>

std::variant<ServerConfigure, QString> ServerConfigure::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return QStringLiteral("The configuration document is not a JSON object.");
    const QJsonObject object = value.toObject();
    const QJsonValue supportVob = object.value(QStringLiteral("supportVob"));
    // A missing "supportVob" gets its own message, separate from one that has the wrong type.
    if (supportVob.isUndefined())
        return QStringLiteral("The configuration document has no \"supportVob\".");
    if (!supportVob.isBool())
        return QStringLiteral("The configuration document's \"supportVob\" is not a Boolean.");

    ServerConfigure configure;
    configure.supportVob = supportVob.toBool();
    const QJsonValue version = object.value(QStringLiteral("version"));
    // A version text must be one to four dot-separated digit runs, so "2.5.1" passes and
    // "2.5-beta" is refused. A JSON number is refused as well, while an absent or null version
    // leaves the field empty.
    if (version.isString()) {
        if (!VersionOrder::isShortDottedVersion(version.toString()))
            return QStringLiteral("The configuration document's \"version\" is not a version.");
        configure.version = version.toString();
    } else if (!version.isUndefined() && !version.isNull())
        return QStringLiteral("The configuration document's \"version\" is not a text.");
    return configure;
}
