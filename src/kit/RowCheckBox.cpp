#include "kit/RowCheckBox.h"

#include <QApplication>
#include <QEvent>

RowCheckBox::RowCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    takeApplicationColors();
}

void RowCheckBox::takeApplicationColors()
{
    // The style fills the box with Base and draws its frame from Window.
    const QPalette application = QApplication::palette(this);
    QPalette own = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::AlternateBase})
            own.setBrush(group, role, application.brush(group, role));
    }
    setPalette(own);
}

void RowCheckBox::changeEvent(QEvent *event)
{
    QCheckBox::changeEvent(event);
    // A new light or dark palette brings new colours to keep.
    if (event->type() == QEvent::ApplicationPaletteChange)
        takeApplicationColors();
}
