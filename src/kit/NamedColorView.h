#pragma once

#include <QWidget>

// A view that fills itself with a named colour, looked up at every paint so that it follows the
// application's appearance. A name without a colour leaves the view unpainted.
class NamedColorView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)
public:
    explicit NamedColorView(const QString &colorName, QWidget *parent = nullptr);

    QString colorName() const { return m_colorName; }
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_colorName;
    qreal m_cornerRadius = 0;
};
