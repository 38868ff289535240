/*
 * Exercises a validator and several small kit widgets. It covers IntegerFormatter's accept rules,
 * slider and segment colours and shapes, aspect-fill cropping, a background that follows the
 * palette, a covering loading view, and wheel hand-off between nested scroll views. Pixel checks
 * share renderOnWhite and named: a widget is painted onto white and compared with near against
 * NamedColors entries. colourViewFollowsTheAppearance changes the application palette and sets the
 * original back at its end.
 */
#include "support/TestMain.h"

#include "kit/AspectFillImageView.h"
#include "kit/BackgroundNSView.h"
#include "kit/DisablableScrollView.h"
#include "kit/IntegerFormatter.h"
#include "kit/LoadingView.h"
#include "kit/ZVSegmentCell.h"
#include "kit/ZVSliderCell.h"
#include "platform/NamedColors.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Per-channel comparison with a default tolerance of 4; alpha is not compared.
bool near(QColor a, QColor b, int tolerance = 4)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Dereferences the optional from NamedColors, so the name must resolve; every caller passes a
// fixed colour name.
QColor named(const char *name)
{
    return *NamedColors::color(QLatin1String(name));
}

// The image takes the widget's current size, and pixels the widget leaves unpainted stay white.
QImage renderOnWhite(QWidget &w)
{
    QImage image(w.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    w.render(&image);
    return image;
}

} // namespace

class tst_SmallViews : public QObject
{
    Q_OBJECT
private slots:
    // Surrounding blanks and a single sign are tolerated, and empty or blank text counts as
    // Acceptable. A lone minus is Intermediate. Inner blanks, decimals, letters, doubled signs and
    // non-ASCII digits are Invalid.
    void integerFormatter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QValidator::State>("state");
        QTest::newRow("empty") << "" << QValidator::Acceptable;
        QTest::newRow("blanks only") << "  " << QValidator::Acceptable;
        QTest::newRow("12") << "12" << QValidator::Acceptable;
        QTest::newRow("-3") << "-3" << QValidator::Acceptable;
        QTest::newRow("+7") << "+7" << QValidator::Acceptable;
        QTest::newRow("trailing blank") << "42 " << QValidator::Acceptable;
        QTest::newRow("leading blank") << " 42" << QValidator::Acceptable;
        QTest::newRow("lone minus") << "-" << QValidator::Intermediate;
        QTest::newRow("12a") << "12a" << QValidator::Invalid;
        QTest::newRow("1.5") << "1.5" << QValidator::Invalid;
        QTest::newRow("letters") << "abc" << QValidator::Invalid;
        QTest::newRow("inner blank") << "4 2" << QValidator::Invalid;
        QTest::newRow("double sign") << "--1" << QValidator::Invalid;
        QTest::newRow("arabic digits") << QString::fromUtf8("\u0664\u0662") << QValidator::Invalid;
    }
    void integerFormatter()
    {
        QFETCH(QString, text);
        QFETCH(QValidator::State, state);
        IntegerFormatter formatter;
        // Puts the cursor after the last character, as if the text had just been typed; validate
        // takes the text and the position by reference.
        int pos = int(text.size());
        QCOMPARE(formatter.validate(text, pos), state);
    }

    // Because empty text is Acceptable, Return still emits editingFinished after the field is
    // cleared; QLineEdit withholds that signal unless the validator accepts. The typed x is
    // Invalid and is never inserted.
    void clearedFieldStillFinishesEditing()
    {
        QLineEdit field(QStringLiteral("250"));
        field.setValidator(new IntegerFormatter(&field));
        QSignalSpy finished(&field, &QLineEdit::editingFinished);
        field.show();
        field.setFocus();
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, QStringLiteral("x"));
        QCOMPARE(field.text(), QString()); // refused keystroke
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(finished.count(), 1);
    }

    void sliderBarColours_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }
    // At 50 of 0..100 the bar's left end lies in the filled part and its right end in the unfilled
    // part. Sampling 8 pixels in from each end keeps away from the ends. When disabled, the filled
    // part is drawn in the same ColorSlider as the rest.
    void sliderBarColours()
    {
        QFETCH(bool, enabled);
        ZVSliderCell slider;
        slider.resize(200, 24);
        slider.setRange(0, 100);
        slider.setValue(50);
        slider.setEnabled(enabled);
        const QImage image = renderOnWhite(slider);
        const QRectF bar = slider.barRect();
        // Subtracting 0.5 picks the row whose pixel centre is nearest the bar's centre: a centre
        // of 12.5 samples row 12 instead of rounding up to 13.
        const int y = qRound(bar.center().y() - 0.5);
        const QColor left = image.pixelColor(qRound(bar.left()) + 8, y);
        const QColor right = image.pixelColor(qRound(bar.right()) - 8, y);
        QVERIFY2(near(left, named(enabled ? "ColorSelected" : "ColorSlider")),
                 qPrintable(left.name()));
        QVERIFY2(near(right, named("ColorSlider")), qPrintable(right.name()));
    }

    // The frame spans x 10 to 50. The first path reaches 2 further left (8 to 50), a middle one 1
    // further right (10 to 51), and the last is moved 1 right (11 to 52) with both right corners
    // rounded.
    void segmentShapes()
    {
        const QRectF frame(10, 0, 40, 20);
        auto covers
                = [](const QPainterPath &p, qreal x, qreal y) { return p.contains(QPointF(x, y)); };
        const QPainterPath first = ZVSegmentCell::segmentShape(0, 3, frame);
        QCOMPARE(first.boundingRect(), QRectF(8, 0, 42, 20));
        QVERIFY(!covers(first, 8.3, 0.3) && !covers(first, 8.3, 19.7)); // rounded left
        QVERIFY(covers(first, 49.7, 0.3) && covers(first, 49.7, 19.7)); // square right
        const QPainterPath middle = ZVSegmentCell::segmentShape(1, 3, frame);
        QCOMPARE(middle.boundingRect(), QRectF(10, 0, 41, 20));
        QVERIFY(covers(middle, 10.3, 0.3) && covers(middle, 50.7, 19.7));
        const QPainterPath last = ZVSegmentCell::segmentShape(2, 3, frame);
        QCOMPARE(last.boundingRect(), QRectF(11, 0, 41, 20));
        QVERIFY(covers(last, 11.3, 0.3) && !covers(last, 51.7, 0.3) && !covers(last, 51.7, 19.7));
        // One segment alone is shaped like a first one.
        QCOMPARE(ZVSegmentCell::segmentShape(0, 1, frame), first);
    }

    void segmentSelectionAndClicks()
    {
        ZVSegmentCell segments;
        segments.setSegmentCount(3);
        for (int i = 0; i < 3; ++i)
            segments.setLabel(QString::number(i), i);
        segments.resize(304, 24);
        segments.setSelectedSegment(0);
        segments.setSegmentEnabled(false, 2);
        segments.show();
        QSignalSpy clicked(&segments, &ZVSegmentCell::segmentClicked);
        QTest::mouseClick(
                &segments, Qt::LeftButton, {}, segments.segmentFrame(1).center().toPoint());
        QCOMPARE(segments.selectedSegment(), 1);
        QTest::mouseClick(
                &segments, Qt::LeftButton, {}, segments.segmentFrame(2).center().toPoint());
        QCOMPARE(segments.selectedSegment(), 1); // disabled segment
        // Only the click on enabled segment 1 emits; the signal's first argument carries that
        // index.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 1);

        // After the clicks, the unselected first segment shows ColorTableCellBG and the selected
        // second shows ColorSelected. Probes 10 right and 3 down from each frame corner stay
        // inside the fill.
        const QImage image = renderOnWhite(segments);
        const QPointF inFirst = segments.segmentFrame(0).topLeft() + QPointF(10, 3);
        const QPointF inSecond = segments.segmentFrame(1).topLeft() + QPointF(10, 3);
        QVERIFY(near(image.pixelColor(inFirst.toPoint()), named("ColorTableCellBG")));
        QVERIFY(near(image.pixelColor(inSecond.toPoint()), named("ColorSelected")));
    }

    void aspectFillCropsTheLongSide()
    {
        // 100 x 50: left half red, right half blue; shown 50 x 50 it keeps its middle.
        QPixmap picture(100, 50);
        picture.fill(Qt::red);
        {
            QPainter p(&picture);
            p.fillRect(50, 0, 50, 50, Qt::blue);
        }
        QPixmap other(10, 10);
        other.fill(Qt::green);
        AspectFillImageView view;
        view.resize(50, 50);
        // Setting a green image first means the checks also cover replacing an earlier image.
        view.setImage(other);
        view.setImage(picture);
        const QImage image = renderOnWhite(view);
        for (int y : {1, 25, 48}) {
            QVERIFY(near(image.pixelColor(1, y), Qt::red));
            QVERIFY(near(image.pixelColor(48, y), Qt::blue));
        }
        QVERIFY(near(image.pixelColor(20, 25), Qt::red));
        QVERIFY(near(image.pixelColor(30, 25), Qt::blue));
    }

    // The view picks the light or dark variant of ColorHeaderFooterBG from the application
    // palette: a light Window colour selects the light one and a dark Window colour the dark one.
    void colourViewFollowsTheAppearance()
    {
        const QPalette original = QGuiApplication::palette();
        BackgroundNSView bar;
        bar.resize(20, 20);
        const auto light = NamedColors::color(QStringLiteral("ColorHeaderFooterBG"),
                                              NamedColors::Appearance::Light);
        const auto dark = NamedColors::color(QStringLiteral("ColorHeaderFooterBG"),
                                             NamedColors::Appearance::Dark);
        QPalette lightPalette = original;
        lightPalette.setColor(QPalette::Window, QColor(0xee, 0xee, 0xee));
        QApplication::setPalette(lightPalette);
        QVERIFY(near(renderOnWhite(bar).pixelColor(10, 10), *light));
        QPalette darkPalette = original;
        darkPalette.setColor(QPalette::Window, QColor(0x22, 0x22, 0x22));
        QApplication::setPalette(darkPalette);
        QVERIFY(near(renderOnWhite(bar).pixelColor(10, 10), *dark));
        // Puts the palette back so later slots render with the original appearance.
        QApplication::setPalette(original);
    }

    // LoadingView follows its parent's size. After the parent grows, it covers the whole rect, and
    // while visible it takes the click meant for the button beneath it. Once hidden, the same
    // click reaches the button.
    void loadingViewSwallowsClicksWhileShown()
    {
        QWidget screen;
        screen.resize(200, 100);
        auto *button = new QPushButton(QStringLiteral("Add"), &screen);
        button->setGeometry(10, 10, 100, 30);
        auto *loading = new LoadingView(&screen);
        QSignalSpy clicked(button, &QPushButton::clicked);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.resize(300, 150);
        QCOMPARE(loading->geometry(), screen.rect());
        // Clicking through the window handle routes by position, so the click lands on whichever
        // child is on top at (50, 20), inside the button's 10..110 by 10..40 area.
        QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, QPoint(50, 20));
        QCOMPARE(clicked.count(), 0);
        loading->hide();
        QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, QPoint(50, 20));
        QCOMPARE(clicked.count(), 1);
    }

    // Both contents are 1000 tall, so both views can scroll. With the wheel enabled, the inner
    // view consumes the notch and the outer stays at 0. After setWheelEnabled(false), the inner
    // view stays put and the event reaches the outer view.
    void disabledWheelScrollsTheOuterView()
    {
        DisablableScrollView outer;
        outer.resize(200, 200);
        auto *outerContent = new QWidget;
        outerContent->resize(180, 1000);
        auto *inner = new DisablableScrollView(outerContent);
        inner->setGeometry(0, 0, 180, 150);
        auto *innerContent = new QWidget;
        innerContent->resize(160, 1000);
        inner->setWidget(innerContent);
        outer.setWidget(outerContent);
        outer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outer));

        auto wheel = [inner] {
            const QPointF at(50, 50);
            // An angle delta of (0, -120) is one wheel notch towards the user in Qt's eighths of a
            // degree, which scrolls content down.
            QWheelEvent event(at,
                              inner->viewport()->mapToGlobal(at),
                              QPoint(),
                              QPoint(0, -120),
                              Qt::NoButton,
                              Qt::NoModifier,
                              Qt::NoScrollPhase,
                              false);
            // sendEvent delivers synchronously, so the scroll values can be read right after the
            // call.
            QApplication::sendEvent(inner->viewport(), &event);
        };
        wheel();
        QVERIFY(inner->verticalScrollBar()->value() > 0);
        QCOMPARE(outer.verticalScrollBar()->value(), 0);

        // Starting again from 0 makes any movement in the second check come only from the
        // disabled-wheel path.
        inner->verticalScrollBar()->setValue(0);
        inner->setWheelEnabled(false);
        wheel();
        QCOMPARE(inner->verticalScrollBar()->value(), 0);
        QVERIFY(outer.verticalScrollBar()->value() > 0);
    }
};

ZV_TEST_MAIN(tst_SmallViews)
#include "tst_SmallViews.moc"
