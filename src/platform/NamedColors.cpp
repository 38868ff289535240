/*
 * Maps a colour name to one of two fixed ARGB values, chosen by whether the application palette
 * currently looks light or dark. A lookup scans a compile-time table by name, and names() lists
 * that table in the order it is declared. The one-argument color() works out the appearance again
 * on every call, so no state is cached and a palette change shows on the next lookup.
 */
#include "platform/NamedColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace {

// One row of the table. The name is compared as Latin-1 text, and both values are full ARGB, so an
// entry may carry alpha, as the HUD background does.
struct Entry
{
    const char *name;
    QRgb light;
    QRgb dark;
};

// One calm palette: cool neutral greys and a single steel-blue accent that sits beside the
// progress ring's sage green.
constexpr std::array kEntries{
        Entry{"ColorMainBG", qRgb(0xF3, 0xF5, 0xF7), qRgb(0x1D, 0x20, 0x24)},
        Entry{"ColorTableCellBG", qRgb(0xFF, 0xFF, 0xFF), qRgb(0x27, 0x2B, 0x30)},
        Entry{"ColorLeftMenuBG", qRgb(0xE8, 0xEC, 0xEF), qRgb(0x18, 0x1B, 0x1E)},
        Entry{"ColorMenuBG", qRgb(0xEE, 0xF1, 0xF4), qRgb(0x23, 0x27, 0x2B)},
        Entry{"ColorHeaderFooterBG", qRgb(0xF9, 0xFA, 0xFB), qRgb(0x21, 0x25, 0x29)},
        // White text reads on both accents in either look.
        Entry{"ColorSelected", qRgb(0x3A, 0x7C, 0xA5), qRgb(0x3A, 0x7C, 0xA5)},
        Entry{"ColorButton", qRgb(0x34, 0x72, 0x9A), qRgb(0x34, 0x72, 0x9A)},
        Entry{"ColorSlider", qRgb(0xC8, 0xD8, 0xE4), qRgb(0x3B, 0x4A, 0x56)},
        // Secondary text and the borders of small controls, readable on every background above.
        Entry{"ColorSecondaryText", qRgb(0x5C, 0x66, 0x70), qRgb(0xA3, 0xAD, 0xB7)},
        Entry{"ColorControlBorder", qRgb(0x7A, 0x86, 0x91), qRgb(0x7E, 0x8A, 0x95)},
        Entry{"ColorProgressFill", qRgb(0xDC, 0xE2, 0xE7), qRgb(0x3A, 0x41, 0x48)},
        Entry{"ColorHUDBG", qRgba(0x26, 0x2B, 0x30, 0xEB), qRgba(0x0E, 0x10, 0x13, 0xEB)},
        Entry{"ColorMenuGradientStart", qRgb(0x3A, 0x7C, 0xA5), qRgb(0x2F, 0x6A, 0x8F)},
        Entry{"ColorMenuGradientEnd", qRgb(0x2F, 0x6A, 0x8F), qRgb(0x3A, 0x7C, 0xA5)},
        Entry{"ColorAlbumBG", qRgb(0xE2, 0xE7, 0xEB), qRgb(0x30, 0x36, 0x3C)},
        Entry{"ColorCompressBeforeBG", qRgb(0xF0, 0xF2, 0xF4), qRgb(0x2A, 0x2F, 0x34)},
        Entry{"ColorCompressAfterBG", qRgb(0xE7, 0xF0, 0xF6), qRgb(0x26, 0x34, 0x41)},
};

} // namespace

std::optional<QColor> NamedColors::color(const QString &name)
{
    return color(name, currentAppearance());
}

// A linear scan in which the first entry whose name matches wins; a name that is not in the table
// falls through to no colour.
std::optional<QColor> NamedColors::color(const QString &name, Appearance appearance)
{
    for (const Entry &entry : kEntries) {
        if (name == QLatin1String(entry.name)) {
            // Any appearance other than Dark takes the light value.
            const QRgb rgba = appearance == Appearance::Dark ? entry.dark : entry.light;
            // fromRgba keeps the alpha byte: qRgb entries are opaque, and qRgba entries keep their
            // own alpha.
            return QColor::fromRgba(rgba);
        }
    }
    return std::nullopt;
}

NamedColors::Appearance NamedColors::currentAppearance()
{
    // Without a QGuiApplication there is no palette to ask, so the light values are used.
    if (!qGuiApp)
        return Appearance::Light;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 1, and a window colour at exactly 0.5 counts as light.
    return window.lightnessF() < 0.5 ? Appearance::Dark : Appearance::Light;
}

QStringList NamedColors::names()
{
    QStringList result;
    for (const Entry &entry : kEntries)
        result.append(QLatin1String(entry.name));
    return result;
}
