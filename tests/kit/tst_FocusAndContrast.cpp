#include "support/ColorContrast.h"
#include "support/TestMain.h"

#include "formats/EditVideoFormatVC.h"
#include "formats/FormatRightMenuTable.h"
#include "formats/SelectFormatVC.h"
#include "formats/VideoFormatView.h"
#include "kit/ActionBarButton.h"
#include "kit/ColorTransition.h"
#include "kit/FlatButton.h"
#include "kit/NamedColorView.h"
#include "kit/RowCheckBox.h"
#include "kit/ZVProgressLabel.h"
#include "platform/NamedColors.h"
#include "shell/ToolboxTableCellView.h"
#include "shell/ZVPromoteManager.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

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

// Waits until the button's colour transitions have come to rest; whether they did.
bool waitUntilResting(FlatButton *button)
{
    return QTest::qWaitFor(
            [button] {
                const QList<ColorTransition *> transitions
                        = button->findChildren<ColorTransition *>();
                return std::none_of(transitions.begin(), transitions.end(), [](ColorTransition *t) {
                    return t->isRunning();
                });
            },
            30000);
}

// The button once its colour transitions have come to rest.
QImage restingImage(FlatButton *button)
{
    return waitUntilResting(button) ? button->grab().toImage() : QImage();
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
        // A new button fades its colours in; what it shows at rest is what Tab must return to.
        const QImage unfocused = restingImage(button);
        QVERIFY(!unfocused.isNull());

        QTest::keyClick(before, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), button);
        const QImage focused = button->grab().toImage();
        // A ring around the button: at least its perimeter's worth of pixels changed.
        QVERIFY2(differingPixels(unfocused, focused) >= button->width() + button->height(),
                 qPrintable(QString::number(differingPixels(unfocused, focused))));

        QTest::keyClick(button, Qt::Key_Tab);
        QTRY_COMPARE_WITH_TIMEOUT(differingPixels(unfocused, button->grab().toImage()), 0, 30000);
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
                best = std::max(best, zvtest::contrast(image.pixel(x, y), qRgb(255, 255, 255)));
        }
        QVERIFY2(best >= 4.5, qPrintable(QString::number(best)));
    }

    // Texts that work read as text, not as disabled, and the row's check box can be found:
    // the contrast of what the widgets paint, in the light and the dark colours.
    void controlsStayReadable_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("least");
        for (const bool dark : {false, true}) {
            const char *look = dark ? " (dark)" : " (light)";
            QTest::addRow("picker cancel%s", look) << "picker cancel" << dark << 4.5;
            QTest::addRow("editor cancel%s", look) << "editor cancel" << dark << 4.5;
            QTest::addRow("preset details%s", look) << "preset details" << dark << 4.5;
            QTest::addRow("toolbox description%s", look) << "toolbox description" << dark << 4.5;
            QTest::addRow("row check box border%s", look) << "check box border" << dark << 3.0;
        }
    }

    void controlsStayReadable()
    {
        QFETCH(QString, what);
        QFETCH(bool, dark);
        QFETCH(double, least);
        const QPalette original = QApplication::palette();
        if (dark)
            QApplication::setPalette(darkPalette());
        const auto restore = qScopeGuard([&original] { QApplication::setPalette(original); });
        QCOMPARE(NamedColors::currentAppearance(),
                 dark ? NamedColors::Appearance::Dark : NamedColors::Appearance::Light);

        QWidget host;
        host.resize(1080, 720);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        double ratio = 0;
        if (what.endsWith(QLatin1String("cancel"))) {
            std::unique_ptr<ZVOverlayController> overlay;
            if (what.startsWith(QLatin1String("picker")))
                overlay = std::make_unique<SelectFormatVC>(false);
            else
                overlay = std::make_unique<EditVideoFormatVC>(false);
            overlay->showIn(&host);
            // A new button fades its colours in.
            QVERIFY(waitUntilResting(overlay->cancelButton()));
            ratio = zvtest::titleContrast(overlay->cancelButton());
        } else if (what == QLatin1String("preset details")) {
            SelectFormatVC picker(false);
            picker.showIn(&host);
            QCoreApplication::processEvents();
            QListWidget *presets = picker.videoFormatView()->rightMenuTableView();
            QVERIFY(presets->count() > 1);
            // A row that is not selected: its detail lines under the bold first line.
            const QRect row = presets->visualItemRect(presets->item(1));
            QVERIFY(!presets->item(1)->isSelected());
            const QImage painted = presets->viewport()->grab().toImage();
            const qreal dpr = painted.devicePixelRatio();
            const QRgb background = painted.pixel(QPoint(row.left() + 4, row.top() + 2) * dpr);
            const QRect details(
                    row.left(), row.center().y() + 2, row.width(), row.height() / 2 - 4);
            ratio = zvtest::strongestContrast(
                    painted, QRect(details.topLeft() * dpr, details.size() * dpr), background);
        } else if (what == QLatin1String("toolbox description")) {
            ToolboxTableCellView cell(&host);
            cell.setPromoteContent(ZVPromoteManager::shared().promoteContents().value(0));
            cell.setGeometry(0, 0, 760, 120);
            cell.show();
            QCoreApplication::processEvents();
            QLabel *label = cell.descriptionLabel();
            QVERIFY(!label->text().isEmpty());
            const QImage painted = cell.grab().toImage();
            const qreal dpr = painted.devicePixelRatio();
            const QRect area(label->mapTo(&cell, QPoint()), label->size());
            const QRgb card = painted.pixel(QPoint(area.left() - 4, area.center().y()) * dpr);
            ratio = zvtest::strongestContrast(
                    painted, QRect(area.topLeft() * dpr, area.size() * dpr), card);
        } else {
            NamedColorView card(QStringLiteral("ColorTableCellBG"), &host);
            card.setGeometry(0, 0, 80, 60);
            auto *box = new RowCheckBox(&card);
            box->move(20, 20);
            box->resize(box->sizeHint());
            card.show();
            QCoreApplication::processEvents();
            const QImage painted = card.grab().toImage();
            const qreal dpr = painted.devicePixelRatio();
            // Across the box's left edge at its middle: the card, the border, the box's fill.
            const int y = box->geometry().center().y();
            QRgb border = 0;
            double edge = 1;
            const QRgb outside = painted.pixel(QPoint(box->x(), y) * dpr);
            for (int x = box->x(); x < box->geometry().center().x(); ++x) {
                const QRgb pixel = painted.pixel(QPoint(x, y) * dpr);
                if (zvtest::contrast(pixel, outside) > edge) {
                    edge = zvtest::contrast(pixel, outside);
                    border = pixel;
                }
            }
            const QRgb fill = painted.pixel(box->geometry().center() * dpr);
            ratio = std::min(edge, zvtest::contrast(border, fill));
        }
        QVERIFY2(ratio >= least, qPrintable(QString::number(ratio)));
    }

private:
    static QPalette darkPalette()
    {
        QPalette palette;
        const QColor text(0xE6, 0xE8, 0xEA);
        palette.setColor(QPalette::Window, QColor(0x2A, 0x2E, 0x33));
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Base, QColor(0x1E, 0x21, 0x25));
        palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x2A, 0x2E));
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::Button, QColor(0x33, 0x37, 0x3C));
        palette.setColor(QPalette::ButtonText, text);
        QColor placeholder = text;
        placeholder.setAlpha(128);
        palette.setColor(QPalette::PlaceholderText, placeholder);
        return palette;
    }
};

ZV_TEST_MAIN(tst_FocusAndContrast)
#include "tst_FocusAndContrast.moc"
