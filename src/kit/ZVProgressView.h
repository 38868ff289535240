#pragma once

#include <QWidget>

// A task row's progress ring: set progressValue (0 empty, 1 full) and the ring redraws.
class ZVProgressView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double progressValue READ progressValue WRITE setProgressValue)
public:
    explicit ZVProgressView(QWidget *parent = nullptr);

    double progressValue() const { return m_progressValue; }
    void setProgressValue(double value);

    QSize sizeHint() const override { return QSize(44, 44); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_progressValue = 0.0;
};
