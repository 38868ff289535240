#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

class ColorTransition;

// The application's own push and toggle button, painted entirely by itself: a rounded, bordered
// background, a tinted icon (the image's alpha is the shape, the tint its colour), an optional
// second icon for the on state, the title and an optional glow. It animates between the normal
// colours (off) and the active colours (on) and tracks the mouse itself: a press turns it on,
// releasing inside turns a momentary button off again and emits clicked(); leaving while pressed
// abandons the press. A disabled button is drawn at half opacity and lets clicks fall through to
// whatever lies behind it.
class FlatButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(bool momentary READ momentary WRITE setMomentary)
    Q_PROPERTY(double onAnimationDuration READ onAnimationDuration WRITE setOnAnimationDuration)
    Q_PROPERTY(double offAnimationDuration READ offAnimationDuration WRITE setOffAnimationDuration)
    Q_PROPERTY(qreal glowRadius READ glowRadius WRITE setGlowRadius)
    Q_PROPERTY(float glowOpacity READ glowOpacity WRITE setGlowOpacity)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(QColor activeBorderColor READ activeBorderColor WRITE setActiveBorderColor)
    Q_PROPERTY(QColor buttonColor READ buttonColor WRITE setButtonColor)
    Q_PROPERTY(QColor activeButtonColor READ activeButtonColor WRITE setActiveButtonColor)
    Q_PROPERTY(QColor iconColor READ iconColor WRITE setIconColor)
    Q_PROPERTY(QColor activeIconColor READ activeIconColor WRITE setActiveIconColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor activeTextColor READ activeTextColor WRITE setActiveTextColor)
    Q_PROPERTY(ImagePosition imagePosition READ imagePosition WRITE setImagePosition)
    Q_PROPERTY(bool on READ isOn WRITE setOn)

public:
    enum class ImagePosition {
        NoImage = 0,
        ImageOnly = 1,
        ImageLeft = 2,
        ImageRight = 3,
        ImageBelow = 4,
        ImageAbove = 5,
        ImageOverlaps = 6,
        ImageLeading = 7,
        ImageTrailing = 8,
    };
    Q_ENUM(ImagePosition)

    struct Layout
    {
        QRectF icon;
        QRectF title;
    };
    // Where the icon and the title go inside a button of the given size (y grows downwards).
    static Layout layoutFor(const QSizeF &bounds,
                            const QSizeF &iconSize,
                            const QSizeF &titleSize,
                            ImagePosition position);

    explicit FlatButton(QWidget *parent = nullptr);
    explicit FlatButton(const QString &title, QWidget *parent = nullptr);
    ~FlatButton() override;

    void setImage(const QPixmap &image);
    QPixmap image() const { return m_image; }
    void setAlternateImage(const QPixmap &image);
    QPixmap alternateImage() const { return m_alternateImage; }
    ImagePosition imagePosition() const { return m_imagePosition; }
    void setImagePosition(ImagePosition position);

    bool isOn() const { return m_on; }
    // Changes the state and animates to its colours; nothing when the state is already that.
    void setOn(bool on);

    bool momentary() const { return m_momentary; }
    void setMomentary(bool momentary);
    double onAnimationDuration() const { return m_onAnimationDuration; }
    void setOnAnimationDuration(double seconds) { m_onAnimationDuration = seconds; }
    double offAnimationDuration() const { return m_offAnimationDuration; }
    void setOffAnimationDuration(double seconds) { m_offAnimationDuration = seconds; }
    qreal glowRadius() const { return m_glowRadius; }
    void setGlowRadius(qreal radius);
    float glowOpacity() const { return m_glowOpacity; }
    void setGlowOpacity(float opacity);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);

    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    QColor activeBorderColor() const { return m_activeBorderColor; }
    void setActiveBorderColor(const QColor &color);
    QColor buttonColor() const { return m_buttonColor; }
    void setButtonColor(const QColor &color);
    QColor activeButtonColor() const { return m_activeButtonColor; }
    void setActiveButtonColor(const QColor &color);
    QColor iconColor() const { return m_iconColor; }
    void setIconColor(const QColor &color);
    QColor activeIconColor() const { return m_activeIconColor; }
    void setActiveIconColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QColor activeTextColor() const { return m_activeTextColor; }
    void setActiveTextColor(const QColor &color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void animateState(bool on);
    void removeAnimations();
    void flip();
    void beginPress();
    void endPress();
    void setMouseInside(bool inside);
    Layout currentLayout() const;
    void paintContent(QPainter &painter, const Layout &layout) const;
    void paintGlow(QPainter &painter, const Layout &layout) const;
    void paintFocusRing(QPainter &painter) const;
    void setColor(QColor &field, const QColor &color);

    ColorTransition *m_background;
    ColorTransition *m_border;
    ColorTransition *m_icon;
    ColorTransition *m_alternateIcon;
    ColorTransition *m_glow;
    QColor m_titleColor;

    QPixmap m_image;
    QPixmap m_alternateImage;
    ImagePosition m_imagePosition = ImagePosition::ImageLeft;

    bool m_on = false;
    bool m_mouseDown = false;
    bool m_mouseInside = false;
    bool m_momentary = true;
    double m_onAnimationDuration = 0.0;
    double m_offAnimationDuration = 0.1;
    qreal m_glowRadius = 0.0;
    float m_glowOpacity = 0.0f;
    qreal m_cornerRadius = 4.0;
    qreal m_borderWidth = 1.0;
    QColor m_borderColor = QColor(Qt::darkGray);
    QColor m_activeBorderColor = QColor(Qt::white);
    QColor m_buttonColor = QColor(Qt::white);
    QColor m_activeButtonColor = QColor(Qt::white);
    QColor m_iconColor = QColor(Qt::gray);
    QColor m_activeIconColor = QColor(Qt::black);
    QColor m_textColor = QColor(Qt::gray);
    QColor m_activeTextColor = QColor(Qt::gray);
};
