/*
 * Checks the NamedColors table in three ways. Every color name the application uses must have a
 * light and a dark value, and text must keep a set contrast with each surface. The current
 * appearance must also follow the window color of the application palette. The helpers compute
 * WCAG relative luminance and contrast ratio, and blend a translucent color over an opaque one so
 * the translucent HUD background can be measured as it appears over the main background.
 */
#include "support/TestMain.h"

#include "platform/NamedColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Relative luminance from 0 for black to 1 for white: each sRGB channel is made linear, then
// weighted, with green counting most.
double luminance(const QColor &c)
{
    auto channel = [](double v) {
        // Below 0.03928 the curve is linear, above it a power law; e.g. a channel of 0.5 gives
        // about 0.214.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio runs from 1 to 21; e.g. black on white gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Alpha blending of top over bottom; the result is opaque because fromRgbF is given no alpha and
// uses 1.
QColor over(const QColor &top, const QColor &bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a),
                            top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}

} // namespace

class tst_NamedColors : public QObject
{
    Q_OBJECT
private slots:
    void everyNameOfTheApplicationIsRegistered()
    {
        const QStringList used{"ColorMainBG",
                               "ColorTableCellBG",
                               "ColorLeftMenuBG",
                               "ColorMenuBG",
                               "ColorHeaderFooterBG",
                               "ColorSelected",
                               "ColorButton",
                               "ColorSlider",
                               "ColorProgressFill",
                               "ColorHUDBG",
                               "ColorMenuGradientStart",
                               "ColorMenuGradientEnd",
                               "ColorAlbumBG",
                               "ColorCompressBeforeBG",
                               "ColorCompressAfterBG",
                               "ColorSecondaryText",
                               "ColorControlBorder"};
        for (const QString &name : used) {
            QVERIFY2(NamedColors::color(name, NamedColors::Appearance::Light), qPrintable(name));
            QVERIFY2(NamedColors::color(name, NamedColors::Appearance::Dark), qPrintable(name));
        }
        // An unknown name yields no value at all rather than some default color.
        QVERIFY(!NamedColors::color(QStringLiteral("ColorNoSuchThing")));
    }

    void textStaysReadable_data()
    {
        QTest::addColumn<NamedColors::Appearance>("appearance");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << NamedColors::Appearance::Light << QColor(Qt::black);
        QTest::newRow("dark") << NamedColors::Appearance::Dark << QColor(Qt::white);
    }
    void textStaysReadable()
    {
        QFETCH(NamedColors::Appearance, appearance);
        QFETCH(QColor, text);
        auto c = [appearance](const char *name) {
            // Dereferenced without a check; the registration test covers every name used here.
            return *NamedColors::color(QLatin1String(name), appearance);
        };
        // 7.0 is the WCAG AAA ratio for normal text; the accent colors behind white labels are
        // held only to 3.0.
        for (const char *surface : {"ColorMainBG",
                                    "ColorTableCellBG",
                                    "ColorLeftMenuBG",
                                    "ColorMenuBG",
                                    "ColorHeaderFooterBG",
                                    "ColorAlbumBG",
                                    "ColorCompressBeforeBG",
                                    "ColorCompressAfterBG"})
            QVERIFY2(contrast(text, c(surface)) >= 7.0, surface);
        // White labels sit on the accent and on the HUD box.
        QVERIFY(contrast(Qt::white, c("ColorSelected")) >= 3.0);
        QVERIFY(contrast(Qt::white, c("ColorButton")) >= 3.0);
        // The HUD color is blended over the main background first, since its alpha lets that
        // background show through.
        QVERIFY(contrast(Qt::white, over(c("ColorHUDBG"), c("ColorMainBG"))) >= 7.0);
    }

    void darkPaletteSelectsDarkValues()
    {
        // The palette is global to the application, so the original is restored at the end for the
        // tests that follow.
        const QPalette original = QGuiApplication::palette();
        QPalette dark = original;
        // Only the window color changes; a dark gray window must switch the appearance to Dark,
        // and color() without an appearance must then give the dark value.
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        QGuiApplication::setPalette(dark);
        QCOMPARE(NamedColors::currentAppearance(), NamedColors::Appearance::Dark);
        QCOMPARE(NamedColors::color(QStringLiteral("ColorMainBG")),
                 NamedColors::color(QStringLiteral("ColorMainBG"), NamedColors::Appearance::Dark));
        QPalette light = original;
        light.setColor(QPalette::Window, QColor(0xf0, 0xf0, 0xf0));
        QGuiApplication::setPalette(light);
        QCOMPARE(NamedColors::currentAppearance(), NamedColors::Appearance::Light);
        QGuiApplication::setPalette(original);
    }
};

ZV_TEST_MAIN(tst_NamedColors)
#include "tst_NamedColors.moc"
