/*
 * Checks ZVProgressLabel's ring helpers and the ZVProgressView widget. Table-driven slots compare
 * the static functions fitRect and percentText with expected values. The pixel slots render a view
 * through Rendered and sample colours where the stroke should pass. Each slot builds its own view,
 * so no state passes between slots.
 */
#include "support/TestMain.h"

#include "kit/ZVProgressLabel.h"
#include "kit/ZVProgressView.h"
#include "platform/NamedColors.h"

#include <QPainter>
#include <QtMath>

#include <limits>

namespace {

using RB = ZVProgressLabel::ResizingBehavior;

// Expected colour of the filled arc; it is compared through near, so small anti-aliasing shifts
// still match.
const QColor kGreen = QColor::fromRgbF(0.557f, 0.745f, 0.643f);

// Compares red, green and blue only, ignoring alpha, each channel within the tolerance: (100, 50,
// 0) and (105, 45, 6) are near at the default 6.
bool near(QColor a, QColor b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Renders the ring at double size onto white and reads the stroke at a clock angle
// (0 = twelve o'clock, clockwise in degrees).
struct Rendered
{
    // Filled with white before rendering, so every pixel the view leaves unpainted stays white,
    // which countNear depends on.
    QImage image;
    // The view is never shown; render paints it straight into the image, so no window has to be
    // exposed.
    explicit Rendered(double progress)
    {
        ZVProgressView view;
        view.resize(88, 88);
        view.setProgressValue(progress);
        image = QImage(88, 88, QImage::Format_ARGB32);
        image.fill(Qt::white);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    QColor atClock(double degrees) const
    {
        // The ring's centre is (21.5, 22.5) on the 44 canvas, its radius 19.5.
        const double a = qDegreesToRadians(degrees);
        // Those numbers doubled give centre (43, 45) and radius 39. sin moves right and minus cos
        // moves up, so 0 degrees samples (43, 6) and 90 degrees samples (82, 45).
        const QPointF p(43 + 39 * std::sin(a), 45 - 39 * std::cos(a));
        return image.pixelColor(p.toPoint());
    }
    // The strict tolerance of 2 keeps anti-aliased edges out of the count; a blank render counts
    // all 88 times 88 pixels as white.
    int countNear(const QColor &c) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += near(image.pixelColor(x, y), c, 2);
        return n;
    }
};

} // namespace

class tst_ProgressRing : public QObject
{
    Q_OBJECT
private slots:
    void fitRect_data()
    {
        QTest::addColumn<RB>("behavior");
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<QRectF>("expected");
        const QRectF canvas(0, 0, 44, 44);
        // AspectFit scales the 44 square by the smaller ratio, min(88/44, 44/44) = 1, and centres
        // it: x = (88 - 44) / 2 = 22.
        QTest::newRow("fit wide") << RB::AspectFit << QRectF(0, 0, 88, 44) << QRectF(22, 0, 44, 44);
        QTest::newRow("fit double")
                << RB::AspectFit << QRectF(0, 0, 88, 88) << QRectF(0, 0, 88, 88);
        QTest::newRow("fit offset")
                << RB::AspectFit << QRectF(10, 20, 22, 66) << QRectF(10, 42, 22, 22);
        // AspectFill takes the larger ratio, 2, giving 88 by 88, centred vertically at y = (44 -
        // 88) / 2 = -22.
        QTest::newRow("fill wide")
                << RB::AspectFill << QRectF(0, 0, 88, 44) << QRectF(0, -22, 88, 88);
        QTest::newRow("stretch") << RB::Stretch << QRectF(0, 0, 88, 22) << QRectF(0, 0, 88, 22);
        // Center keeps the 44 size and only centres it: (100 - 44) / 2 = 28 and (50 - 44) / 2 = 3.
        QTest::newRow("centre") << RB::Center << QRectF(0, 0, 100, 50) << QRectF(28, 3, 44, 44);
        QTest::newRow("equal") << RB::AspectFill << canvas << canvas;
        QTest::newRow("zero target") << RB::AspectFit << QRectF() << canvas;
    }
    void fitRect()
    {
        QFETCH(RB, behavior);
        QFETCH(QRectF, target);
        QFETCH(QRectF, expected);
        QCOMPARE(ZVProgressLabel::fitRect(behavior, QRectF(0, 0, 44, 44), target), expected);
    }

    // Progress is clamped into 0..1, multiplied by 100 and truncated, so 0.999 gives 99.9 and then
    // 99%. Finite values out of range clamp, 1e300 included, but NaN and infinity give no text.
    void percentText_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << 0.0 << "0%";
        QTest::newRow("quarter") << 0.25 << "25%";
        QTest::newRow("half") << 0.5 << "50%";
        QTest::newRow("truncates") << 0.999 << "99%";
        QTest::newRow("full") << 1.0 << "100%";
        QTest::newRow("above one clamps") << 1.7 << "100%";
        QTest::newRow("negative clamps") << -0.2 << "0%";
        QTest::newRow("huge clamps") << 1e300 << "100%";
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << QString();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QString();
    }
    void percentText()
    {
        QFETCH(double, progress);
        QFETCH(QString, text);
        // An empty optional becomes an empty QString, which is the value the NaN and infinity rows
        // expect.
        QCOMPARE(ZVProgressLabel::percentText(progress).value_or(QString()), text);
    }

    // The arc runs clockwise from twelve, so 0.25 covers up to 90 degrees and reaches only the 45
    // sample, and 0.5 reaches 45 and 135. 3.0 draws like 1.
    void ringPixels_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QList<bool>>("greenAt"); // at 45, 135, 225 and 315 degrees
        QTest::newRow("0") << 0.0 << QList<bool>{false, false, false, false};
        QTest::newRow("0.25") << 0.25 << QList<bool>{true, false, false, false};
        QTest::newRow("0.5") << 0.5 << QList<bool>{true, true, false, false};
        QTest::newRow("1") << 1.0 << QList<bool>{true, true, true, true};
        QTest::newRow("above 1 draws full") << 3.0 << QList<bool>{true, true, true, true};
    }
    void ringPixels()
    {
        QFETCH(double, progress);
        QFETCH(QList<bool>, greenAt);
        const Rendered r(progress);
        // The unfilled track is expected in the named colour ColorProgressFill; the optional is
        // dereferenced, so the name has to resolve.
        const QColor ring = *NamedColors::color(QStringLiteral("ColorProgressFill"));
        const double angles[] = {45, 135, 225, 315};
        for (int i = 0; i < 4; ++i) {
            const QColor seen = r.atClock(angles[i]);
            QVERIFY2(near(seen, greenAt[i] ? kGreen : ring),
                     qPrintable(QStringLiteral("%1 deg: %2").arg(angles[i]).arg(seen.name())));
        }
        // The arc starts at twelve and runs clockwise: just left of twelve is still the ring
        // unless the circle is complete.
        QVERIFY(near(r.atClock(350), progress >= 1 ? kGreen : ring));
    }

    // For NaN and negative infinity not even the track is drawn: every pixel must stay white
    // within tolerance 2.
    void nonFiniteProgressDrawsNothing()
    {
        for (double v :
             {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
            const Rendered r(v);
            QCOMPARE(r.countNear(Qt::white), 88 * 88);
        }
    }

    // Passes as long as neither call crashes; a default-constructed QPainter has no device, so it
    // is inactive.
    void missingPainterOrInactivePainterIsHarmless()
    {
        ZVProgressLabel::drawRingProgress(nullptr, QRectF(0, 0, 44, 44), RB::AspectFit, 0.5);
        QPainter idle;
        ZVProgressLabel::drawRingProgress(&idle, QRectF(0, 0, 44, 44), RB::AspectFit, 0.5);
    }
};

ZV_TEST_MAIN(tst_ProgressRing)
#include "tst_ProgressRing.moc"
