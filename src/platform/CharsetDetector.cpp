/*
 * Names a text's character set in stages: byte-order marks first, then the zero-byte pattern of
 * unmarked UTF-16, and only then libuchardet. detectFile passes detect at most sampleBytes from
 * the start of the file. iconvCanRead opens an iconv conversion to UTF-8 and closes it at once,
 * only to learn whether the name is accepted.
 */
#include "platform/CharsetDetector.h"

#include <QFile>

#include <iconv.h>
#include <uchardet.h>

namespace {

QString unicodeByBom(const QByteArray &bytes)
{
    // UTF-32LE is tested before UTF-16LE because its mark starts with the same bytes, FF FE.
    if (bytes.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)))
        return QStringLiteral("UTF-32LE");
    if (bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return QStringLiteral("UTF-32BE");
    if (bytes.startsWith("\xFF\xFE"))
        return QStringLiteral("UTF-16LE");
    if (bytes.startsWith("\xFE\xFF"))
        return QStringLiteral("UTF-16BE");
    return {};
}

// Text in UTF-16 without a mark has a zero in nearly every other byte (the high byte of Latin
// text, the line breaks of any script); other text has almost none.
QString utf16ByZeros(const QByteArray &bytes)
{
    const qsizetype pairs = bytes.size() / 2;
    // Below 8 pairs (16 bytes) the counts are too few to judge.
    if (pairs < 8)
        return {};
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        evenZeros += bytes[i] == '\0';
        oddZeros += bytes[i + 1] == '\0';
    }
    // For example, 100 pairs with 40 odd zeros and 2 even zeros give 400 >= 300 and 40 < 100, so
    // UTF-16LE.
    if (oddZeros * 10 >= pairs * 3 && evenZeros * 20 < pairs)
        return QStringLiteral("UTF-16LE");
    if (evenZeros * 10 >= pairs * 3 && oddZeros * 20 < pairs)
        return QStringLiteral("UTF-16BE");
    return {};
}

} // namespace

QString CharsetDetector::detect(const QByteArray &bytes)
{
    if (const QString unicode = unicodeByBom(bytes); !unicode.isEmpty())
        return unicode;
    if (const QString wide = utf16ByZeros(bytes); !wide.isEmpty())
        return wide;
    if (bytes.isEmpty())
        return {};

    uchardet_t detector = uchardet_new();
    QString name;
    // A nonzero return leaves the name empty; the detector is freed either way.
    if (uchardet_handle_data(detector, bytes.constData(), size_t(bytes.size())) == 0) {
        uchardet_data_end(detector);
        name = QString::fromLatin1(uchardet_get_charset(detector));
    }
    uchardet_delete(detector);
    return name;
}

QString CharsetDetector::detectFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return detect(file.read(sampleBytes));
}

bool CharsetDetector::iconvCanRead(const QString &name)
{
    if (name.isEmpty())
        return false;
    const iconv_t cd = iconv_open("UTF-8", name.toLatin1().constData());
    if (cd == iconv_t(-1))
        return false;
    iconv_close(cd);
    return true;
}
