#include "support/TestMain.h"

#include "kit/ActionBarButton.h"
#include "kit/FlatButton.h"
#include "kit/ZVProgressLabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb rgb)
{
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb))
           + 0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                ++count;
        }
    }
    return count;
}

} // namespace

// Keyboard focus drawn on the project's own buttons, and the progress percentage readable on a
// light row.
class tst_FocusAndContrast : public QObject
{
    Q_OBJECT
private slots:
    void buttonsShowKeyboardFocus_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("flat button with a title") << 0;
        QTest::newRow("action bar button") << 1;
        QTest::newRow("accent action bar button") << 2;
        QTest::newRow("image-only toggle") << 3;
    }

    void buttonsShowKeyboardFocus()
    {
        QFETCH(int, kind);
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *before = new FlatButton(QStringLiteral("Before"), &window);
        FlatButton *button = nullptr;
        switch (kind) {
        case 0:
            button = new FlatButton(QStringLiteral("Open"), &window);
            break;
        case 1:
            button = new ActionBarButton(ActionBarButton::Style::Plain, QString(), &window);
            button->setText(QStringLiteral("Delete All"));
            break;
        case 2:
            button = new ActionBarButton(ActionBarButton::Style::Accent, QString(), &window);
            button->setText(QStringLiteral("Start All"));
            break;
        default: {
            button = new FlatButton(&window);
            QPixmap box(20, 20);
            box.fill(Qt::transparent);
            QPainter painter(&box);
            painter.drawRect(2, 2, 15, 15);
            painter.end();
            button->setImagePosition(FlatButton::ImagePosition::ImageOnly);
            button->setBorderWidth(0);
            button->setButtonColor(Qt::transparent);
            button->setImage(box);
            button->setFixedSize(24, 24);
            break;
        }
        }
        row->addWidget(before);
        row->addWidget(button);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QImage unfocused = button->grab().toImage();

        QTest::keyClick(before, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), button);
        const QImage focused = button->grab().toImage();
        // A ring around the button: at least its perimeter's worth of pixels changed.
        QVERIFY2(differingPixels(unfocused, focused) >= button->width() + button->height(),
                 qPrintable(QString::number(differingPixels(unfocused, focused))));

        QTest::keyClick(button, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(differingPixels(unfocused, button->grab().toImage()), 0);
    }

    void percentageReadsOnWhite_data()
    {
        QTest::addColumn<double>("progress");
        QTest::newRow("0%") << 0.0;
        QTest::newRow("50%") << 0.5;
        QTest::newRow("100%") << 1.0;
    }

    void percentageReadsOnWhite()
    {
        QFETCH(double, progress);
        constexpr int kScale = 4;
        QImage image(44 * kScale, 44 * kScale, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            ZVProgressLabel::drawRingProgress(&painter,
                                              QRectF(image.rect()),
                                              ZVProgressLabel::ResizingBehavior::AspectFit,
                                              progress);
        }
        // The middle of the ring, where only the text is drawn.
        double best = 1;
        for (int y = 16 * kScale; y < 31 * kScale; ++y) {
            for (int x = 10 * kScale; x < 34 * kScale; ++x)
                best = std::max(best, contrast(image.pixel(x, y), qRgb(255, 255, 255)));
        }
        QVERIFY2(best >= 4.5, qPrintable(QString::number(best)));
    }
};

ZV_TEST_MAIN(tst_FocusAndContrast)
#include "tst_FocusAndContrast.moc"
