#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// The application's named colours, each with a light and a dark value. Surfaces look a colour up
// each time they paint, so they follow a change of the application's palette. A name that is not
// registered yields no colour, and the surface then stays unpainted.
class NamedColors
{
public:
    enum class Appearance { Light, Dark };

    static std::optional<QColor> color(const QString &name);
    static std::optional<QColor> color(const QString &name, Appearance appearance);

    // Dark when the application palette's window colour is dark.
    static Appearance currentAppearance();
    static QStringList names();
};
