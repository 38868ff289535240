#pragma once

#include "shell/PromoteContent.h"

#include <QList>

// The fixed list of companion applications that the toolbox shows, built once on first use with
// its texts localised then.
class ZVPromoteManager
{
public:
    static ZVPromoteManager &shared();

    const QList<PromoteContent> &promoteContents() const { return m_promoteContents; }

    // A store page with the campaign items of a link from this application.
    static QString storeLink(const QString &storeId, const QString &campaign);

private:
    ZVPromoteManager();

    QList<PromoteContent> m_promoteContents;
};
