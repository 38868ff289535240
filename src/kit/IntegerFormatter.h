#pragma once

#include <QValidator>

// Admits only a whole decimal number, optionally signed and surrounded by blanks. An empty text is
// acceptable, so that a cleared field can still finish editing; a lone sign may be typed on the
// way to a number but does not finish editing.
class IntegerFormatter : public QValidator
{
    Q_OBJECT
public:
    explicit IntegerFormatter(QObject *parent = nullptr)
        : QValidator(parent)
    {}

    State validate(QString &input, int &pos) const override;
};
