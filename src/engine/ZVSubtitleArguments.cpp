/*
 * Builds the subtitle part of an FFmpeg command from the subtitle menu choice. subtitleOptions
 * decodes the menu index through decodeSelection, has ZVSubtitleFiles prepare an external file,
 * and passes the outcome to subtitleArguments, which either copies internal streams with the
 * container's codec, overlays a bitmap stream, or burns text in with the subtitles filter. Paths
 * inside filters are escaped twice, once per parsing level. joinPictureFilters is run afterwards
 * on the video and subtitle lists so that the picture filters end up in one chain.
 */
#include "engine/ZVSubtitleArguments.h"

#include "engine/ZVSubtitleFiles.h"

namespace {

// Appended to every subtitles filter, so burned-in text is always drawn at this size.
const QString kForceStyle = QStringLiteral(":force_style='FontSize=22'");

// Puts a backslash before each character found in special; the reserve covers the worst case,
// where every character gains one.
QString escaped(const QString &text, QStringView special)
{
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (special.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

} // namespace

std::optional<QString> ZVSubtitleArguments::subtitleCodec(const QString &containerExtension)
{
    // Case is ignored; mkv gives srt, mp4 and mov give mov_text, and any other container gives no
    // codec.
    const QString ext = containerExtension.toLower();
    if (ext == QLatin1String("mkv"))
        return QStringLiteral("srt");
    if (ext == QLatin1String("mp4") || ext == QLatin1String("mov"))
        return QStringLiteral("mov_text");
    return std::nullopt;
}

ZVSubtitleSelection
ZVSubtitleArguments::decodeSelection(const std::optional<ZVSubtitleChoice> &choice)
{
    using Kind = ZVSubtitleSelection::Kind;
    // No choice gives a default-constructed selection.
    if (!choice)
        return {};
    const qint64 n = choice->internalSubs.size();
    const qint64 s = choice->selectedSubtitleTrack;

    // The menu: [all (text-only sources)], none, separator, the streams, the files.
    qint64 firstStream = 2;
    if (n > 0 && !choice->hasBitmapSub) {
        if (s == 0)
            return {Kind::AllInternal, -1, false, {}};
        firstStream = 3;
    }
    if (n > 0 && s >= firstStream && s < firstStream + n) {
        const int k = int(s - firstStream);
        // The bitmap flag is set only when the source has a bitmap stream and the chosen one is
        // such a stream.
        return {Kind::Internal, k, choice->hasBitmapSub && choice->internalSubs[k].isBitmap, {}};
    }
    // Example: s = 6, firstStream 3, n = 2 give the second file; indexes below the streams fail
    // the next test and fall to the default.
    const qint64 external = s - firstStream - n;
    if (s >= firstStream + n && external < choice->externalSubs.size()) {
        const QString &path = choice->externalSubs[int(external)].path;
        // A listed file with an empty path selects nothing.
        if (!path.isEmpty())
            return {Kind::External, -1, false, path};
    }
    return {};
}

QStringList ZVSubtitleArguments::subtitleOptions(const std::optional<ZVSubtitleChoice> &choice,
                                                 const QString &sourcePath,
                                                 const QString &codec)
{
    using Kind = ZVSubtitleSelection::Kind;
    const ZVSubtitleSelection selection = decodeSelection(choice);
    switch (selection.kind) {
    case Kind::None:
        // noInternal set gives an empty list, so no subtitle stream is mapped.
        return subtitleArguments(codec, sourcePath, false, -1, true, std::nullopt, std::nullopt);
    case Kind::AllInternal:
        return subtitleArguments(codec, sourcePath, false, -1, false, std::nullopt, std::nullopt);
    case Kind::Internal:
        return subtitleArguments(codec,
                                 sourcePath,
                                 selection.isBitmap,
                                 selection.internalIndex,
                                 false,
                                 std::nullopt,
                                 std::nullopt);
    case Kind::External: {
        const ZVPreparedSubtitle prepared
                = ZVSubtitleFiles::prepareExternalSubtitle(selection.externalPath);
        return subtitleArguments(
                codec, sourcePath, false, -1, false, prepared.path, prepared.charset);
    }
    }
    return {};
}

QStringList ZVSubtitleArguments::subtitleArguments(const QString &codec,
                                                   const QString &sourcePath,
                                                   bool isBitmap,
                                                   int internalIndex,
                                                   bool noInternal,
                                                   const std::optional<QString> &externalPath,
                                                   const std::optional<QString> &charset)
{
    if (externalPath) {
        QString filter
                = QStringLiteral("subtitles=") + escapeFilterPath(*externalPath) + kForceStyle;
        // The charset is added only when ZVSubtitleFiles accepts it as a plain name.
        if (charset && ZVSubtitleFiles::isPlainCharsetName(*charset))
            filter += QStringLiteral(":charenc=") + *charset;
        return {QStringLiteral("-vf"), filter};
    }
    if (noInternal)
        return {};
    // Index -1 copies every subtitle stream; "?" lets a source without any still convert.
    if (internalIndex == -1)
        return {QStringLiteral("-map"), QStringLiteral("0:s?"), QStringLiteral("-c:s"), codec};
    if (isBitmap)
        return {QStringLiteral("-filter_complex"),
                QStringLiteral("[0:v:0][0:s:%1]overlay").arg(internalIndex)};
    return {QStringLiteral("-vf"),
            QStringLiteral("subtitles=") + escapeFilterPath(sourcePath) + QStringLiteral(":si=")
                    + QString::number(internalIndex) + kForceStyle};
}

QString ZVSubtitleArguments::escapeFilterPath(const QString &path)
{
    // Blanks are escaped too: both levels drop unescaped blanks at the ends of a value. "=" is
    // escaped so that a path never reads as "key=value".
    const QString optionValue = escaped(path, u"\\':= \t\r\n");
    return escaped(optionValue, u"\\'[],; \t\r\n");
}

void ZVSubtitleArguments::joinPictureFilters(QStringList &videoArguments,
                                             QStringList &subtitleArguments)
{
    // Only a two-item list (a "-vf" or "-filter_complex" pair) is joined; a stream-copy list or an
    // empty one stays as it is.
    if (subtitleArguments.size() != 2)
        return;
    // The video options hold no paths, so "-vf" there is always the option itself.
    const qsizetype vf = videoArguments.indexOf(QStringLiteral("-vf"));
    if (vf < 0 || vf + 1 >= videoArguments.size())
        return;
    const QString videoChain = videoArguments[vf + 1];
    if (subtitleArguments[0] == QLatin1String("-vf")) {
        // The subtitle filter goes first, so text is burned in before the video chain scales, pads
        // or crops the picture.
        videoArguments[vf + 1] = subtitleArguments[1] + QLatin1Char(',') + videoChain;
        subtitleArguments.clear();
    } else if (subtitleArguments[0] == QLatin1String("-filter_complex")) {
        subtitleArguments[1] += QLatin1Char(',') + videoChain;
        // The video chain now runs inside the complex graph after the overlay, so the separate -vf
        // pair is removed.
        videoArguments.remove(vf, 2);
    }
}
