#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// One promoted companion application.
struct PromoteContent
{
    QPixmap image;
    QString title;       // localised
    QString description; // localised
    QString appName;
    QStringList bundleID; // desktop-entry ids it may be installed under, the preferred first
    QString url;          // its store page, opened when it is not installed
};
