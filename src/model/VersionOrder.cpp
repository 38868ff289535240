/*
 * Orders version texts by walking both texts in step, one run of digits or of non-digits at a
 * time. It also checks the short numeric form that servers send.
 */
#include "model/VersionOrder.h"

#include <QStringList>

#include <algorithm>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The run of digits or of other characters that starts at index.
QStringView runAt(const QString &text, qsizetype index)
{
    // The character at index, which must lie inside text, decides the run's kind. The run extends
    // while later characters have the same kind, so "10.2" gives "10", then ".", then "2".
    const bool digits = isAsciiDigit(text.at(index));
    qsizetype end = index + 1;
    while (end < text.size() && isAsciiDigit(text.at(end)) == digits)
        ++end;
    return QStringView(text).mid(index, end - index);
}

QStringView withoutLeadingZeros(QStringView digits)
{
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits = digits.mid(1);
    return digits;
}

} // namespace

int VersionOrder::compare(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const QStringView runA = runAt(a, i);
        const QStringView runB = runAt(b, j);
        i += runA.size();
        j += runB.size();
        // Only two digit runs compare as numbers. A digit run against a non-digit run compares as
        // text, so "1" against "a" is decided by character codes.
        if (isAsciiDigit(runA.front()) && isAsciiDigit(runB.front())) {
            // Compared as numbers of any length: fewer significant digits is smaller.
            const QStringView numberA = withoutLeadingZeros(runA);
            const QStringView numberB = withoutLeadingZeros(runB);
            // After stripping, "007" becomes "7" and "12" keeps two digits, so 7 orders before 12.
            // Equal lengths then compare digit by digit, which matches numeric order. Leading
            // zeros never matter, so "1.01" equals "1.1".
            if (numberA.size() != numberB.size())
                return numberA.size() < numberB.size() ? -1 : 1;
            if (const int order = numberA.compare(numberB); order != 0)
                return order < 0 ? -1 : 1;
        } else if (const int order = runA.compare(runB); order != 0) {
            return order < 0 ? -1 : 1;
        }
    }
    // Text left over after equal runs puts the longer text after the shorter: "1.2" orders before
    // "1.2.1".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

bool VersionOrder::isShortDottedVersion(const QString &text)
{
    // 39 characters is four runs of nine digits plus three dots, so any longer text is refused
    // before splitting.
    if (text.size() > 39)
        return false;
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() > 4)
        return false;
    return std::all_of(parts.cbegin(), parts.cend(), [](const QString &part) {
        // Empty parts are refused, so "1..2", ".5" and a trailing dot all fail. At most nine
        // digits keeps each part within a 32-bit integer.
        return !part.isEmpty() && part.size() <= 9
               && std::all_of(part.cbegin(), part.cend(), isAsciiDigit);
    });
}
