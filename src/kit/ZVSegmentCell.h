#pragma once

#include <QPainterPath>
#include <QStringList>
#include <QWidget>

// A segmented control drawn in the application's colours: the selected segment in the accent,
// the others in the cell colour; the first segment is rounded on its left side, the last on its
// right side, the ones between are plain. One segment at a time is selected; clicking an enabled
// segment, or moving to one with the arrow keys, selects it and emits segmentClicked.
class ZVSegmentCell : public QWidget
{
    Q_OBJECT
public:
    explicit ZVSegmentCell(QWidget *parent = nullptr);

    void setSegmentCount(int count);
    int segmentCount() const { return int(m_labels.size()); }
    void setLabel(const QString &label, int segment);
    QString label(int segment) const;
    void setSegmentEnabled(bool enabled, int segment);
    bool isSegmentEnabled(int segment) const;
    // -1 selects none; an index out of range is ignored.
    void setSelectedSegment(int segment);
    int selectedSegment() const { return m_selected; }

    QRectF segmentFrame(int segment) const;
    // The filled background of a segment with the given frame; one segment alone counts as the
    // first.
    static QPainterPath segmentShape(int segment, int count, const QRectF &frame);

    QSize sizeHint() const override;

signals:
    void segmentClicked(int segment);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int segmentAt(const QPointF &point) const;

    QStringList m_labels;
    QList<bool> m_enabled;
    int m_selected = -1;
};
