#pragma once

#include <QLabel>

// A label whose text sits in the vertical middle of whatever height it is given, shown as plain
// text.
class VerticalAlignTextFieldCell : public QLabel
{
    Q_OBJECT
public:
    explicit VerticalAlignTextFieldCell(QWidget *parent = nullptr)
        : VerticalAlignTextFieldCell(QString(), parent)
    {}
    explicit VerticalAlignTextFieldCell(const QString &text, QWidget *parent = nullptr)
        : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
};
