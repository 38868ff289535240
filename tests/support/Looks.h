#pragma once

#include "platform/NamedColors.h"

#include <QApplication>
#include <QPalette>

namespace zvtest {

// The palette of a dark desktop theme: the application follows it into its dark look.
inline QPalette darkPalette()
{
    // The shades of the bevels (Light, Mid, Dark ...) follow from the button colour, as a
    // theme's do.
    QPalette palette(QColor(0x33, 0x37, 0x3C), QColor(0x2A, 0x2E, 0x33));
    const QColor text(0xE6, 0xE8, 0xEA);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(0x1E, 0x21, 0x25));
    palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x2A, 0x2E));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    QColor placeholder = text;
    placeholder.setAlpha(128);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    return palette;
}

// Puts the application in the light or dark look for its lifetime; widgets made inside it take
// that look from the start.
class LookScope
{
public:
    explicit LookScope(bool dark)
        : m_original(QApplication::palette())
    {
        if (dark)
            QApplication::setPalette(darkPalette());
    }
    ~LookScope() { QApplication::setPalette(m_original); }
    LookScope(const LookScope &) = delete;
    LookScope &operator=(const LookScope &) = delete;

    static bool isDark()
    {
        return NamedColors::currentAppearance() == NamedColors::Appearance::Dark;
    }

private:
    QPalette m_original;
};

} // namespace zvtest
