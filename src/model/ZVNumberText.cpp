/*
 * Both readers convert the text to UTF-8, drop one leading plus and let std::from_chars parse the
 * rest, accepting the number only when it spans every remaining byte.
 */
#include "model/ZVNumberText.h"

#include <charconv>
#include <cmath>

namespace {

// from_chars refuses a leading '+', which the C library accepts; strip exactly one.
const char *afterPlus(const char *begin, const char *end)
{
    // "+5" gives "5"; a lone "+", "++5" and "+-5" give nullptr, so the caller rejects them.
    if (begin != end && *begin == '+') {
        const char *next = begin + 1;
        if (next == end || *next == '+' || *next == '-')
            return nullptr;
        return next;
    }
    return begin;
}

} // namespace

namespace ZVNumberText {

std::optional<qint64> wholeInteger(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    const char *end = bytes.constData() + bytes.size();
    const char *start = afterPlus(bytes.constData(), end);
    if (!start || start == end)
        return std::nullopt;
    qint64 value = 0;
    const auto result = std::from_chars(start, end, value, 10);
    // Overflow such as "9223372036854775808" sets an error, and trailing bytes such as "5 " leave
    // ptr short of end; both give nullopt.
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

std::optional<double> wholeDouble(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    const char *end = bytes.constData() + bytes.size();
    const char *start = afterPlus(bytes.constData(), end);
    if (!start || start == end)
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(start, end, value, std::chars_format::general);
    // from_chars reads "inf" and "nan" as numbers, which the finiteness check turns away.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace ZVNumberText
