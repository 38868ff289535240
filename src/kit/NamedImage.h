#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

// The application's own images, by name, from the resource folder ":/images/<name>.svg". They are
// drawn at the asked logical size for the screen's pixel ratio. A missing image gives a null
// pixmap.
class NamedImage
{
public:
    static QPixmap pixmap(const QString &name, const QSize &size);
    // The image in one colour: its alpha is the shape.
    static QPixmap tinted(const QString &name, const QSize &size, const QColor &color);
};
