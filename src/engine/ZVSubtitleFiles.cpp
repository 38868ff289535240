#include "engine/ZVSubtitleFiles.h"

#include "platform/AppTempFolder.h"
#include "platform/CharsetDetector.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUuid>

#include <algorithm>

namespace {

bool isWideUnicode(const QString &name)
{
    return name.startsWith(QLatin1String("UTF-16"), Qt::CaseInsensitive)
           || name.startsWith(QLatin1String("UTF-32"), Qt::CaseInsensitive);
}

std::optional<QStringConverter::Encoding> wideEncoding(const QString &name)
{
    const QString upper = name.toUpper();
    if (upper == QLatin1String("UTF-16LE"))
        return QStringConverter::Utf16LE;
    if (upper == QLatin1String("UTF-16BE"))
        return QStringConverter::Utf16BE;
    if (upper == QLatin1String("UTF-32LE"))
        return QStringConverter::Utf32LE;
    if (upper == QLatin1String("UTF-32BE"))
        return QStringConverter::Utf32BE;
    // Plain "UTF-16"/"UTF-32": Qt follows a mark when there is one.
    if (upper == QLatin1String("UTF-16"))
        return QStringConverter::Utf16;
    if (upper == QLatin1String("UTF-32"))
        return QStringConverter::Utf32;
    return std::nullopt;
}

bool recodeToUtf8(const QString &path, QStringConverter::Encoding from)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly) || in.size() > ZVSubtitleFiles::maxRecodeBytes)
        return false;
    QStringDecoder decoder(from);
    const QString text = decoder.decode(in.readAll());
    in.close();
    if (decoder.hasError())
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(text.toUtf8());
    return out.commit();
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char byte) {
        return static_cast<unsigned char>(byte) < 0x80;
    });
}

// The charset the filter reads a copy detected as UTF-8 or ASCII with. Detection sees a sample,
// and FFmpeg gives up on the first byte it cannot decode: a copy with other bytes further on is
// read as UTF-8, and one that is not valid UTF-8 is rewritten with what cannot be decoded
// replaced, so a few bad bytes cost a character each and not the whole job.
QString readableAsUtf8(const QString &copy, const QString &charset)
{
    QFile in(copy);
    if (!in.open(QIODevice::ReadOnly) || in.size() > ZVSubtitleFiles::maxRecodeBytes)
        return charset;
    const QByteArray bytes = in.readAll();
    in.close();
    if (isAscii(bytes))
        return charset;
    const QString utf8 = QStringLiteral("UTF-8");
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return utf8;
    QSaveFile out(copy);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(text.toUtf8());
        if (out.commit())
            return utf8;
    }
    return charset;
}

std::optional<QString> privateCopyPath(const QString &source)
{
    const std::optional<QString> folder = AppTempFolder::path();
    if (!folder)
        return std::nullopt;
    // Only a plain extension is kept; FFmpeg recognises the format by its content anyway.
    QString suffix = QFileInfo(source).suffix();
    suffix.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
    QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    return *folder + QLatin1Char('/') + name;
}

} // namespace

const QHash<QString, QString> &ZVSubtitleFiles::subtitleCharsetMap()
{
    static const QHash<QString, QString> map{
            {"UTF-8", "UTF-8"},
            {"UTF-8-SIG", "UTF-8"},
            {"UTF-16", "UTF-8"},
            {"UTF-32", "UTF-8"},
            {"windows-1252", "Windows-1252"},
            {"ascii", "ASCII"},
            {"Big5", "Big5"},
            {"GB2312", "GB18030"},
            {"EUC-TW", "EUC-TW"},
            {"HZ-GB-2312", "HZ-GB-2312"},
            {"ISO-2022-CN", "ISO-2022-CN-EXT"},
            {"EUC-JP", "EUC-JP"},
            {"SHIFT_JIS", "Shift_JIS"},
            {"CP932", "CP932"},
            {"ISO-8859-8", "ISO-8859-8"},
            {"ISO-8859-9", "ISO-8859-9"},
            {"ISO-2022-JP", "ISO-2022-JP-2"},
            {"CP949", "CP949"},
            {"EUC-KR", "EUC-KR"},
            {"ISO-2022-KR", "ISO-2022-KR"},
            {"KOI8-R", "KOI8-R"},
            {"MacCyrillic", "MacCyrillic"},
            {"IBM855", "IBM855"},
            {"IBM866", "IBM866"},
            {"ISO-8859-5", "ISO-8859-5"},
            {"windows-1251", "Windows-1251"},
            {"ISO-8859-2", "ISO-8859-2"},
            {"windows-1250", "Windows-1250"},
            {"ISO-8859-7", "ISO-8859-7"},
            {"windows-1253", "Windows-1253"},
            {"windows-1255", "Windows-1255"},
            {"TIS-620", "TIS-620"},
    };
    return map;
}

std::optional<QString> ZVSubtitleFiles::filterCharset(const QString &detectedName)
{
    if (detectedName.isEmpty() || isWideUnicode(detectedName))
        return std::nullopt;

    // The detector's names for rows of the table: Korean text comes back as "UHC", Western text
    // as "ISO-8859-1" although it is nearly always windows-1252.
    static const QHash<QString, QString> aliases{
            {"UHC", "CP949"},
            {"ISO-8859-1", "windows-1252"},
            {"MAC-CYRILLIC", "MacCyrillic"},
    };
    QString key = detectedName.toUpper();
    key = aliases.value(key, key);

    std::optional<QString> encoding;
    const auto &map = subtitleCharsetMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0) {
            encoding = it.value();
            break;
        }
    }
    if (!encoding)
        encoding = CharsetDetector::iconvCanRead(detectedName) ? detectedName
                                                               : QStringLiteral("UTF-8");

    // The name ends up inside a filter description: nothing but a plain token may get there, and
    // a name iconv cannot open would make FFmpeg refuse the whole subtitle.
    if (!isPlainCharsetName(*encoding) || !CharsetDetector::iconvCanRead(*encoding))
        return std::nullopt;
    return encoding;
}

bool ZVSubtitleFiles::isPlainCharsetName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return plain.match(name).hasMatch();
}

ZVPreparedSubtitle ZVSubtitleFiles::prepareExternalSubtitle(const QString &path)
{
    ZVPreparedSubtitle prepared{path, std::nullopt};
    // Without a private copy FFmpeg reads the file itself.
    const QString copy = privateCopyPath(path).value_or(QString());
    const bool copied = !copy.isEmpty() && QFile::copy(path, copy);
    if (copied) {
        prepared.path = copy;
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    const QString detected = CharsetDetector::detectFile(prepared.path);
    if (isWideUnicode(detected)) {
        // Only the private copy is ever rewritten; without one FFmpeg reads the marked file itself.
        if (copied) {
            if (const auto from = wideEncoding(detected))
                recodeToUtf8(copy, *from);
        }
        return prepared;
    }
    prepared.charset = filterCharset(detected);
    if (copied && prepared.charset
        && (*prepared.charset == QLatin1String("UTF-8")
            || *prepared.charset == QLatin1String("ASCII")))
        prepared.charset = readableAsUtf8(copy, *prepared.charset);
    return prepared;
}
