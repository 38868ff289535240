/*
 * Scans the trimmed text once: an optional leading sign, then only ASCII digits.
 */
#include "kit/IntegerFormatter.h"

QValidator::State IntegerFormatter::validate(QString &input, int &) const
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return Acceptable;
    int i = 0;
    if (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-'))
        ++i;
    // A lone sign such as "-" is Intermediate.
    if (i == text.size())
        return Intermediate;
    for (; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return Invalid;
    }
    return Acceptable;
}
