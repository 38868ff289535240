/*
 * A single process-wide centre turns each post into its posted signal, which connected observers
 * receive.
 */
#include "model/ZVNotifications.h"

ZVNotificationCenter &ZVNotificationCenter::defaultCenter()
{
    static ZVNotificationCenter center;
    return center;
}

void ZVNotificationCenter::post(const QString &name,
                                const QVariant &object,
                                const QVariantMap &userInfo)
{
    emit posted(name, object, userInfo);
}
