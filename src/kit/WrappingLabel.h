#pragma once

#include <QLabel>

class QTextLayout;

// A plain-text label whose lines break between words and, where one word is longer than a line
// (a long file name), inside that word, so no part of the text is ever cut off. Its height is
// measured at no more than its maximum width: a layout that offers a wider row still learns the
// height the label will really take.
class WrappingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WrappingLabel(const QString &text = QString(), QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Lays the text out in lines of the given width; the height they take.
    qreal layOut(QTextLayout &layout, qreal lineWidth) const;
    int extraWidth() const;
    int extraHeight() const;
};
