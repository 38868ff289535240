#pragma once

#include <QPixmap>
#include <QWidget>

// Shows an image filling the whole view with its aspect kept, cropped evenly on the long side.
class AspectFillImageView : public QWidget
{
    Q_OBJECT
public:
    explicit AspectFillImageView(QWidget *parent = nullptr);

    void setImage(const QPixmap &image);
    QPixmap image() const { return m_image; }
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
    qreal m_cornerRadius = 0;
};
