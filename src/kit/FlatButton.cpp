/*
 * Draws a two-state button: a rounded fill and border, a tinted icon that can crossfade to an
 * alternate image, a title and a blurred glow. Every colour setter stores a colour and calls
 * animateState, which hands the current state's colours to five ColorTransition objects whose
 * changed signal repaints the button. Mouse and Space share beginPress, setMouseInside and
 * endPress: a press flips the state at once, leaving undoes it, and release emits clicked.
 * paintEvent paints the surface, focus ring, glow and content in that order.
 */
#include "kit/FlatButton.h"

#include "kit/ColorTransition.h"
#include "kit/FocusRing.h"
#include "platform/NamedColors.h"

#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace {

// std::round rounds halves away from zero, so 7.5 becomes 8 and -7.5 becomes -8.
qreal roundHalfAway(qreal v)
{
    return std::round(v);
}

// The image's alpha as the shape, filled with the tint, at the device pixel ratio.
QImage tintedMask(const QPixmap &image, const QSizeF &size, const QColor &tint, qreal dpr)
{
    // The buffer is sized in device pixels while painting stays in logical units, so the mask
    // stays sharp on high-DPI screens.
    QImage out((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRectF(QPointF(0, 0), size), image, QRectF(image.rect()));
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRectF(QPointF(0, 0), size), tint);
    return out;
}

// Three passes of a separable box blur come close enough to a Gaussian for a soft glow.
void boxBlur(QImage &image, int radius)
{
    if (radius < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    // One buffer long enough for a row or a column; each line is copied into it first, so the
    // writes made in place never feed later sums.
    std::vector<QRgb> line(std::max(w, h));
    auto blurLine = [&](auto at, int length) {
        for (int i = 0; i < length; ++i)
            line[i] = at(i);
        const int window = 2 * radius + 1;
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](QRgb c, int sign) {
            sum[0] += sign * qAlpha(c);
            sum[1] += sign * qRed(c);
            sum[2] += sign * qGreen(c);
            sum[3] += sign * qBlue(c);
        };
        // Samples past either end count as transparent black, so the blur fades toward the edges.
        auto sample = [&](int i) { return (i < 0 || i >= length) ? QRgb(0) : line[i]; };
        for (int i = -radius; i <= radius; ++i)
            add(sample(i), 1);
        for (int i = 0; i < length; ++i) {
            // Each output is the window average; then the window slides one place, adding the
            // sample that enters on the right and removing the one that leaves on the left. With
            // radius 2 the window is 5 samples wide.
            at(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(sample(i + radius + 1), 1);
            add(sample(i - radius), -1);
        }
    };
    // Each pass blurs every row, then every column; the pixels are read as 32-bit values, as
    // paintGlow's premultiplied ARGB32 image provides.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            blurLine([row](int i) -> QRgb & { return row[i]; }, w);
        }
        for (int x = 0; x < w; ++x) {
            blurLine(
                    [&image, x](int i) -> QRgb & {
                        return reinterpret_cast<QRgb *>(image.scanLine(i))[x];
                    },
                    h);
        }
    }
}

} // namespace

FlatButton::Layout FlatButton::layoutFor(const QSizeF &bounds,
                                         const QSizeF &iconSize,
                                         const QSizeF &titleSize,
                                         ImagePosition position)
{
    const qreal w = bounds.width();
    const qreal h = bounds.height();
    const qreal iw = iconSize.width();
    const qreal ih = iconSize.height();
    const qreal tw = titleSize.width();
    const qreal th = titleSize.height();
    // gx and gy split the space left beside or above the content into thirds; the icon sits one
    // third in from its side.
    const qreal gx = roundHalfAway((w - (iw + tw)) / 3);
    const qreal gy = roundHalfAway((h - (ih + th)) / 3);

    QPointF icon(0, 0);
    QPointF title;
    switch (position) {
    case ImagePosition::ImageLeft:
        // Example: 100x30 bounds, a 16x16 icon and a 40x15 title give gx = round(44/3) = 15, the
        // icon at (15, 7) and the title at (54, 8), 6 units from the right edge.
        icon = {gx, roundHalfAway((h - ih) / 2)};
        title = {w - tw - 6, roundHalfAway((h - th) / 2)};
        break;
    case ImagePosition::ImageRight:
        icon = {w - iw - gx, roundHalfAway((h - ih) / 2)};
        title = {2, roundHalfAway((h - th) / 2)};
        break;
    case ImagePosition::ImageBelow:
        icon = {roundHalfAway((w - iw) / 2), h - gy - ih};
        title = {roundHalfAway((w - tw) / 2), 2};
        break;
    case ImagePosition::ImageAbove:
        icon = {roundHalfAway((w - iw) / 2), gy};
        title = {roundHalfAway((w - tw) / 2), h - th - 2};
        break;
    // NoImage, and any position not listed above, centres the title and leaves the icon rectangle
    // at the origin.
    default:
        title = {roundHalfAway((w - tw) / 2), roundHalfAway((h - th) / 2)};
        break;
    }
    return {QRectF(icon, iconSize), QRectF(title, titleSize)};
}

FlatButton::FlatButton(QWidget *parent)
    : QAbstractButton(parent)
    , m_background(new ColorTransition(this))
    , m_border(new ColorTransition(this))
    , m_icon(new ColorTransition(this))
    , m_alternateIcon(new ColorTransition(this))
    , m_glow(new ColorTransition(this))
{
    // Any colour step on any of the five transitions repaints the whole button.
    for (ColorTransition *t : {m_background, m_border, m_icon, m_alternateIcon, m_glow})
        connect(t, &ColorTransition::changed, this, qOverload<>(&QWidget::update));
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    // The glow gets a transparent value at once, so it has a colour even when animateState skips
    // it for a zero radius or opacity.
    m_glow->animateTo(Qt::transparent, 0);
    // Built in code, the button shows its off colours from the start.
    animateState(false);
}

FlatButton::FlatButton(const QString &title, QWidget *parent)
    : FlatButton(parent)
{
    setText(title);
}

FlatButton::~FlatButton() = default;

void FlatButton::setImage(const QPixmap &image)
{
    m_image = image;
    updateGeometry();
    update();
}

void FlatButton::setAlternateImage(const QPixmap &image)
{
    m_alternateImage = image;
    animateState(m_on);
}

void FlatButton::setImagePosition(ImagePosition position)
{
    m_imagePosition = position;
    updateGeometry();
    update();
}

void FlatButton::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    animateState(on);
}

void FlatButton::setMomentary(bool momentary)
{
    m_momentary = momentary;
    animateState(m_on);
}

void FlatButton::setGlowRadius(qreal radius)
{
    m_glowRadius = radius;
    animateState(m_on);
}

void FlatButton::setGlowOpacity(float opacity)
{
    m_glowOpacity = opacity;
    animateState(m_on);
}

void FlatButton::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void FlatButton::setBorderWidth(qreal width)
{
    m_borderWidth = width;
    update();
}

// Shared by every colour setter: the new colour takes effect through a transition to the current
// state's colours.
void FlatButton::setColor(QColor &field, const QColor &color)
{
    field = color;
    animateState(m_on);
}

void FlatButton::setBorderColor(const QColor &c)
{
    setColor(m_borderColor, c);
}
void FlatButton::setActiveBorderColor(const QColor &c)
{
    setColor(m_activeBorderColor, c);
}
void FlatButton::setButtonColor(const QColor &c)
{
    setColor(m_buttonColor, c);
}
void FlatButton::setActiveButtonColor(const QColor &c)
{
    setColor(m_activeButtonColor, c);
}
void FlatButton::setIconColor(const QColor &c)
{
    setColor(m_iconColor, c);
}
void FlatButton::setActiveIconColor(const QColor &c)
{
    setColor(m_activeIconColor, c);
}
void FlatButton::setTextColor(const QColor &c)
{
    setColor(m_textColor, c);
}
void FlatButton::setActiveTextColor(const QColor &c)
{
    setColor(m_activeTextColor, c);
}

void FlatButton::removeAnimations()
{
    // Only the button's own surface and the glow; the icons finish their transitions.
    m_background->stop();
    m_border->stop();
    m_glow->stop();
}

void FlatButton::animateState(bool on)
{
    // A transition whose target does not change is left alone by animateTo; stopping first still
    // ends its running animation, so it shows its target at once.
    removeAnimations();
    const double duration = on ? m_onAnimationDuration : m_offAnimationDuration;
    m_background->animateTo(on ? m_activeButtonColor : m_buttonColor, duration);
    m_border->animateTo(on ? m_activeBorderColor : m_borderColor, duration);
    // The title colour switches at once; only the fill, border, icons and glow are animated.
    m_titleColor = on ? m_activeTextColor : m_textColor;
    if (!m_alternateImage.isNull()) {
        // With an alternate image the two icons crossfade: the normal one fades out while the
        // alternate fades in with the active icon colour.
        m_icon->animateTo(on ? QColor(Qt::transparent) : m_iconColor, duration);
        m_alternateIcon->animateTo(on ? m_activeIconColor : QColor(Qt::transparent), duration);
    } else {
        m_icon->animateTo(on ? m_activeIconColor : m_iconColor, duration);
    }
    // The glow follows the active icon colour, and only when it would be visible.
    if (m_glowRadius > 0 && m_glowOpacity > 0)
        m_glow->animateTo(on ? m_activeIconColor : QColor(Qt::transparent), duration);
    update();
}

void FlatButton::flip()
{
    setOn(!m_on);
}

void FlatButton::beginPress()
{
    if (!isEnabled())
        return;
    m_mouseInside = true;
    m_mouseDown = true;
    flip();
}

void FlatButton::endPress()
{
    if (!m_mouseDown)
        return;
    m_mouseDown = false;
    // A momentary button flips back before emitting, so it reports the state it had before the
    // press; a toggle reports its new state.
    if (m_momentary)
        flip();
    emit clicked(m_on);
}

void FlatButton::setMouseInside(bool inside)
{
    if (inside == m_mouseInside)
        return;
    m_mouseInside = inside;
    if (!m_mouseDown)
        return;
    // While pressed, leaving the button flips the state back to what it was before the press.
    flip();
    // Leaving abandons the press: a later return or release does nothing.
    if (!inside)
        m_mouseDown = false;
}

void FlatButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    beginPress();
}

void FlatButton::mouseMoveEvent(QMouseEvent *event)
{
    // Drags with the left button track whether the pointer is still inside, so dragging off the
    // button undoes the press.
    if (event->buttons() & Qt::LeftButton)
        setMouseInside(rect().contains(event->position().toPoint()));
}

void FlatButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Updating the inside flag first means a release outside, already undone, emits nothing.
    setMouseInside(rect().contains(event->position().toPoint()));
    endPress();
}

void FlatButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    setMouseInside(true);
}

void FlatButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    setMouseInside(false);
}

void FlatButton::keyPressEvent(QKeyEvent *event)
{
    // Space presses like the mouse; its auto-repeat presses are swallowed, and every other key
    // goes to QAbstractButton.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        beginPress();
        return;
    }
    if (event->key() == Qt::Key_Space)
        return;
    QAbstractButton::keyPressEvent(event);
}

void FlatButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space) {
        // Only the real release of Space ends the press.
        if (!event->isAutoRepeat())
            endPress();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void FlatButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        // A disabled button is not a mouse target, so clicks reach the widget behind it.
        setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled());
        // Disabling the button mid-press undoes the flip and drops the press without emitting
        // clicked.
        if (!isEnabled() && m_mouseDown) {
            m_mouseDown = false;
            flip();
        }
        update();
    }
    // The title's size feeds sizeHint, so a new font changes the hint.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

FlatButton::Layout FlatButton::currentLayout() const
{
    const QFontMetricsF metrics(font());
    const QSizeF title(metrics.horizontalAdvance(text()), metrics.height());
    if (m_image.isNull()) {
        // A title alone sits in the middle, whatever side an image would have taken.
        return layoutFor(QSizeF(size()), QSizeF(0, 0), title, ImagePosition::NoImage);
    }
    return layoutFor(QSizeF(size()), m_image.deviceIndependentSize(), title, m_imagePosition);
}

QSize FlatButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const QSizeF title(metrics.horizontalAdvance(text()), metrics.height());
    const QSizeF icon = m_image.isNull() ? QSizeF(0, 0) : m_image.deviceIndependentSize();
    const bool stacked = m_imagePosition == ImagePosition::ImageAbove
                         || m_imagePosition == ImagePosition::ImageBelow;
    const qreal w = stacked ? std::max(icon.width(), title.width()) : icon.width() + title.width();
    const qreal h
            = stacked ? icon.height() + title.height() : std::max(icon.height(), title.height());
    // Example: a 16x16 icon beside a 50x16 title gives 66x16 of content, hinted as 98x30: 32 units
    // of horizontal padding, 12 vertical, and at least 30 high.
    return QSize(qCeil(w) + 32, std::max(30, qCeil(h) + 12));
}

void FlatButton::paintContent(QPainter &painter, const Layout &layout) const
{
    const qreal dpr = devicePixelRatioF();
    if (!m_image.isNull()) {
        // An invalid or fully transparent tint draws nothing, which is how a crossfaded icon
        // disappears.
        const QColor iconTint = m_icon->presented();
        if (iconTint.isValid() && iconTint.alpha() > 0)
            painter.drawImage(layout.icon.topLeft(),
                              tintedMask(m_image, layout.icon.size(), iconTint, dpr));
        const QColor alternateTint = m_alternateIcon->presented();
        // The alternate image draws over the normal one in the same rectangle, sized from the
        // normal image's layout.
        if (!m_alternateImage.isNull() && alternateTint.isValid() && alternateTint.alpha() > 0)
            painter.drawImage(layout.icon.topLeft(),
                              tintedMask(m_alternateImage, layout.icon.size(), alternateTint, dpr));
    }
    if (!text().isEmpty() && m_titleColor.isValid()) {
        painter.setPen(m_titleColor);
        painter.setFont(font());
        painter.drawText(layout.title, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
    }
}

void FlatButton::paintGlow(QPainter &painter, const Layout &layout) const
{
    const QColor glow = m_glow->presented();
    if (m_glowRadius <= 0 || m_glowOpacity <= 0 || !glow.isValid() || glow.alpha() == 0)
        return;
    // The buffer is padded by twice the glow radius on every side, so the blur can spread past the
    // button's edges.
    const int pad = qCeil(m_glowRadius * 2);
    const qreal dpr = devicePixelRatioF();
    QImage shadow((QSizeF(size() + QSize(2 * pad, 2 * pad)) * dpr).toSize(),
                  QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(dpr);
    shadow.fill(Qt::transparent);
    {
        QPainter p(&shadow);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(pad, pad);
        // The icon and title are drawn into the buffer, then recoloured to the glow colour through
        // their alpha, so the glow takes the shape of the content.
        paintContent(p, layout);
        p.resetTransform();
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shadow.rect(), glow);
    }
    // The blur radius is half the glow radius in device pixels, at least 1; a radius of 4 at ratio
    // 2 blurs by 4 pixels in each of three passes.
    boxBlur(shadow, std::max(1, qRound(m_glowRadius * dpr / 2)));
    painter.save();
    // The glow opacity, clamped to 0..1, multiplies whatever opacity the painter already has,
    // including a disabled button's half opacity.
    painter.setOpacity(painter.opacity() * std::clamp(double(m_glowOpacity), 0.0, 1.0));
    // Drawn back by the pad, so the blurred shape lines up with the button's own content.
    painter.drawImage(QPointF(-pad, -pad), shadow);
    painter.restore();
}

void FlatButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);

    const QRectF bounds = rect();
    // The outline is inset by half the border width so the stroke stays inside the widget; a width
    // of 1 and a radius of 6 give a 0.5 inset and a 5.5 radius.
    const qreal inset = m_borderWidth / 2;
    QPainterPath outline;
    outline.addRoundedRect(bounds.adjusted(inset, inset, -inset, -inset),
                           std::max<qreal>(0, m_cornerRadius - inset),
                           std::max<qreal>(0, m_cornerRadius - inset));
    const QColor background = m_background->presented();
    if (background.isValid())
        painter.fillPath(outline, background);
    const QColor border = m_border->presented();
    if (border.isValid() && m_borderWidth > 0)
        painter.strokePath(outline, QPen(border, m_borderWidth));

    // Shown once the focus has moved by keyboard, as the platform's focus frames are; under the
    // icon and the title, which an image-only button places at its very edge.
    if (FocusRing::isShown(this))
        paintFocusRing(painter);
    const Layout layout = currentLayout();
    // The glow goes beneath the content, which is then painted sharp on top.
    paintGlow(painter, layout);
    paintContent(painter, layout);
}

void FlatButton::paintFocusRing(QPainter &painter) const
{
    FocusRing::paint(painter, QRectF(rect()), m_cornerRadius);
}
