/*
 * Builds the bar buttons on FlatButton and fills each of its colour slots from named colours,
 * falling back to a fixed colour or the palette when a name is not found. The constructor sets
 * size, font and image, then applyColors. changeEvent reruns applyColors on every palette change,
 * because the plain style takes its colours from the palette.
 */
#include "kit/ActionBarButton.h"

#include "platform/NamedColors.h"
#include "kit/NamedImage.h"

#include <QEvent>

namespace {
// The named colour when NamedColors knows the name, else the fallback.
QColor named(const char *name, const QColor &fallback)
{
    return NamedColors::color(QString::fromLatin1(name)).value_or(fallback);
}
} // namespace

ActionBarButton::ActionBarButton(Style style, const QString &imageName, QWidget *parent)
    : FlatButton(parent)
    , m_style(style)
{
    setCursor(Qt::PointingHandCursor);
    setCornerRadius(6);
    setMinimumHeight(32);
    setMinimumWidth(96);
    if (imageName.isEmpty())
        setImagePosition(ImagePosition::NoImage);
    else
        setImage(NamedImage::pixmap(imageName, QSize(16, 16)));
    QFont titleFont = font();
    titleFont.setPixelSize(13);
    setFont(titleFont);
    applyColors();
}

void ActionBarButton::changeEvent(QEvent *event)
{
    FlatButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void ActionBarButton::applyColors()
{
    const QColor accent = named("ColorButton", QColor(0x34, 0x72, 0x9A));
    // Without a selected colour, the pressed colour is the accent itself, so the accent style's
    // active fill is then the accent darkened by 115, which divides its value by 1.15.
    const QColor pressed = named("ColorSelected", accent);
    if (m_style == Style::Accent) {
        setBorderWidth(0);
        setButtonColor(accent);
        setActiveButtonColor(pressed.darker(115));
        setTextColor(Qt::white);
        setActiveTextColor(Qt::white);
        setIconColor(Qt::white);
        setActiveIconColor(Qt::white);
        return;
    }
    const QColor text = palette().color(QPalette::WindowText);
    setBorderWidth(1);
    setBorderColor(named("ColorSlider", palette().color(QPalette::Mid)));
    setActiveBorderColor(pressed);
    setButtonColor(named("ColorTableCellBG", palette().color(QPalette::Button)));
    setActiveButtonColor(named("ColorMenuBG", palette().color(QPalette::Midlight)));
    setTextColor(text);
    setActiveTextColor(pressed);
    setIconColor(text);
    setActiveIconColor(pressed);
}
