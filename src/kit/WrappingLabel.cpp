/*
 * Lays plain text out with QTextLayout in lines of a given width, breaking inside a word when it
 * must, and uses that one layout for both height-for-width and painting, so the measured height is
 * the painted one. sizeHint asks heightForWidth at the one-line text width, capped by the maximum
 * width; paintEvent places the laid-out block vertically in the contents area.
 */
#include "kit/WrappingLabel.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

WrappingLabel::WrappingLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

qreal WrappingLabel::layOut(QTextLayout &layout, qreal lineWidth) const
{
    // Only the horizontal alignment goes to the layout; paintEvent applies the vertical one.
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setFont(font());
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A width below 1, from a widget narrower than its margins, is raised to 1.
        line.setLineWidth(std::max<qreal>(1, lineWidth));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

int WrappingLabel::extraWidth() const
{
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right() + 2 * margin();
}

int WrappingLabel::extraHeight() const
{
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom() + 2 * margin();
}

int WrappingLabel::heightForWidth(int width) const
{
    QTextLayout layout(text());
    // Offered 800 with a maximum width of 400 and 20 of margins, the lines are laid out 380 wide.
    const int lineWidth = std::min(width, maximumWidth()) - extraWidth();
    return int(std::ceil(layOut(layout, lineWidth))) + extraHeight();
}

QSize WrappingLabel::sizeHint() const
{
    // As wide as the text on one line, up to the maximum width.
    const int natural = int(std::ceil(fontMetrics().horizontalAdvance(text()))) + extraWidth();
    const int width = std::min(natural, maximumWidth());
    return QSize(width, heightForWidth(width));
}

QSize WrappingLabel::minimumSizeHint() const
{
    // Four average characters wide and one line tall, plus the margins.
    return QSize(extraWidth() + fontMetrics().averageCharWidth() * 4,
                 fontMetrics().lineSpacing() + extraHeight());
}

void WrappingLabel::paintEvent(QPaintEvent *)
{
    const QRect area
            = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    QTextLayout layout(text());
    const qreal height = layOut(layout, area.width());
    qreal top = area.top();
    // Top alignment is the default; centre and bottom shift the block by the free height.
    if (alignment() & Qt::AlignVCenter)
        top += (area.height() - height) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += area.height() - height;
    QPainter painter(this);
    painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    layout.draw(&painter, QPointF(area.left(), top));
}
