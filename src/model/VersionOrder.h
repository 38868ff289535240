#pragma once

#include <QString>

// The order of version texts: runs of digits compare by their value, other runs as text, so
// "1.2.10" is above "1.2.9"; a text that is a prefix of the other comes first.
class VersionOrder
{
public:
    // Negative, zero or positive as a orders before, with or after b.
    static int compare(const QString &a, const QString &b);
    // A version as servers may send it: one to four dot-separated runs of at most nine digits.
    static bool isShortDottedVersion(const QString &text);
};
