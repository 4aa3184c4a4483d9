/*
 * Checks StyleKit's widgets and colour helpers: ToolbarButton and ConfirmButton react to hover,
 * activity and enabling; backgrounds follow the transparency preferences; then TagPill sizes,
 * named colours and their visibility on the background, PopoverOpenState's signal, and symbol
 * icons that repaint with the palette. The hover() helper drives widget state with real enter and
 * leave events, and contrast() measures how far a colour stands out. init() resets the shared
 * settings before each test, and the palette test restores the application palette it changed.
 */
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "app/NamedColors.h"
#include "app/StyleKit.h"
#include "data/PreferenceEnums.h"

#include <QApplication>
#include <QEnterEvent>

#include <cmath>

namespace {

// Sends synchronously, so the widget's hover state has changed when the call returns.
void hover(QWidget &widget, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&widget, &leave);
    }
}

// Contrast as the accessibility guidelines count it, from 1 to 21.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        // sRGB channel linearization: a dark channel such as 0.02 is divided by 12.92, brighter
        // ones go through the 2.4 power curve.
        const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 offset keeps the ratio finite: white against black gives 1.05 / 0.05 = 21, and
    // equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class StyleKitTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_settings.reset()); }

    void shouldShowTheToolbarBackgroundWhileActiveOrHovered()
    {
        ToolbarButton button;
        // An invalid colour means no background is drawn while the button is idle.
        QVERIFY(!button.backgroundColor().isValid());
        hover(button, true);
        QCOMPARE(button.backgroundColor(), NamedColors::color(NamedColors::buttonHover));
        hover(button, false);
        QVERIFY(!button.backgroundColor().isValid());
        button.setActive(true);
        QVERIFY(button.backgroundColor().isValid());
        // Once active, hover and leave no longer take the background away.
        hover(button, true);
        hover(button, false);
        QVERIFY(button.backgroundColor().isValid());
    }

    void shouldFadeTheConfirmButtonByState()
    {
        ConfirmButton button(u"Save"_qs);
        QCOMPARE(button.backgroundOpacity(), 0.75);
        hover(button, true);
        QCOMPARE(button.backgroundOpacity(), 1.0);
        // Disabled wins over hover: the pointer never left, yet opacity drops to 0.25.
        button.setEnabled(false);
        QCOMPARE(button.backgroundOpacity(), 0.25);
        QCOMPARE(button.textColor(), button.palette().color(QPalette::Disabled, QPalette::ButtonText));
    }

    // The confirm button's text keeps a margin on both sides, in every language and with the Return mark.
    void shouldKeepRoomAroundTheConfirmText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << u"Save  \u23ce"_qs;
        QTest::newRow("German") << u"Speichern  \u23ce"_qs;
        QTest::newRow("long") << u"Erinnerung hinzufügen  \u23ce"_qs;
    }
    void shouldKeepRoomAroundTheConfirmText()
    {
        QFETCH(QString, text);
        ConfirmButton button(text);
        button.resize(button.sizeHint());
        // The width leaves at least 16 pixels beyond the text's advance, and the minimum hint
        // never goes below the preferred one, so layouts cannot squeeze the margins away.
        QVERIFY(button.sizeHint().width() >= button.fontMetrics().horizontalAdvance(text) + 16);
        QVERIFY(button.minimumSizeHint().width() >= button.sizeHint().width());
    }

    void shouldHonourTheTransparencyChoices_data()
    {
        QTest::addColumn<bool>("wantTransparent");
        QTest::addColumn<bool>("reduceTransparency");
        QTest::addColumn<int>("alpha");
        // Only a wanted and not reduced transparency lowers alpha to 77; reduceTransparency wins
        // over the wish.
        QTest::newRow("wanted") << true << false << 77;
        QTest::newRow("wanted, reduced") << true << true << 255;
        QTest::newRow("not wanted") << false << false << 255;
    }
    void shouldHonourTheTransparencyChoices()
    {
        QFETCH(bool, wantTransparent);
        QFETCH(bool, reduceTransparency);
        QFETCH(int, alpha);
        UserPreferences &prefs = UserPreferences::shared();
        prefs.setPreferTransparentBackground(wantTransparent);
        prefs.setReduceTransparency(reduceTransparency);
        // Both appearances must give the same alpha.
        for (const bool dark : {false, true})
            QCOMPARE(nvlBackgroundColor(prefs, dark).alpha(), alpha);
    }

    void shouldSizeTagPills()
    {
        const TagPill compact(u"work"_qs, TagPill::Size::compact);
        QCOMPARE(compact.font().pointSize(), 10);
        QCOMPARE(compact.contentsMargins(), QMargins(5, 1, 5, 1));
        // The corner radius comes from the static metrics table, not from a built pill.
        QCOMPARE(TagPill::metrics(TagPill::Size::compact).cornerRadius, 4);
        const TagPill regular(u"work"_qs, TagPill::Size::regular);
        QCOMPARE(regular.font().pointSize(), 11);
        QCOMPARE(regular.contentsMargins(), QMargins(6, 3, 6, 3));
    }

    void shouldHaveEveryNamedColourInBothAppearances()
    {
        for (const QString &name : {NamedColors::buttonHover, NamedColors::borderContrast, NamedColors::backgroundTheme,
                                    NamedColors::textFieldBackground, NamedColors::textFieldBackgroundTransparent}) {
            QVERIFY2(NamedColors::color(name, false).isValid(), qPrintable(name));
            QVERIFY2(NamedColors::color(name, true).isValid(), qPrintable(name));
            // Each named colour has distinct light and dark variants.
            QVERIFY(NamedColors::color(name, false) != NamedColors::color(name, true));
        }
        // An unknown name yields an invalid colour rather than a fallback.
        QVERIFY(!NamedColors::color(u"missing"_qs, false).isValid());
        QVERIFY(!NamedColors::isDarkAppearance(NvlColorScheme::light));
        QVERIFY(NamedColors::isDarkAppearance(NvlColorScheme::dark));
    }

    // A list's colour stays as the user chose it wherever it can be seen; one the popover's background hides is
    // drawn so that it stands out, its hue kept where that is enough.
    void shouldDrawAListColourTheBackgroundHidesSoThatItIsSeen_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("expected");   // invalid: any colour that stands out
        const QColor anyVisible;
        // Visible colours come back unchanged, alpha included, as the half see-through blue shows.
        QTest::newRow("blue") << QColor(0x00, 0x7a, 0xff) << false << QColor(0x00, 0x7a, 0xff);
        QTest::newRow("yellow on light") << QColor(0xff, 0xcc, 0x00) << false << QColor(0xff, 0xcc, 0x00);
        QTest::newRow("half see-through blue") << QColor(0, 0x7a, 0xff, 128) << false << QColor(0, 0x7a, 0xff, 128);
        QTest::newRow("the light background's own") << NamedColors::color(NamedColors::backgroundTheme, false) << false
                                                     << anyVisible;
        QTest::newRow("white on light") << QColor(Qt::white) << false << anyVisible;
        QTest::newRow("the dark background's own") << NamedColors::color(NamedColors::backgroundTheme, true) << true
                                                    << anyVisible;
        QTest::newRow("near the dark background") << QColor(0x2e, 0x2a, 0x38) << true << anyVisible;
        // Fully transparent red is made opaque with its hue kept, while transparent black on dark
        // cannot be and must be replaced.
        QTest::newRow("see-through red on light") << QColor(255, 0, 0, 0) << false << QColor(255, 0, 0);
        QTest::newRow("see-through red on dark") << QColor(255, 0, 0, 0) << true << QColor(255, 0, 0);
        QTest::newRow("see-through black on dark") << QColor(0, 0, 0, 0) << true << anyVisible;
    }
    void shouldDrawAListColourTheBackgroundHidesSoThatItIsSeen()
    {
        QFETCH(QColor, color);
        QFETCH(bool, dark);
        QFETCH(QColor, expected);
        const QColor background = NamedColors::color(NamedColors::backgroundTheme, dark);
        const QColor shown = NamedColors::visibleOn(color, background);
        if (expected.isValid()) {
            QCOMPARE(shown, expected);
            return;
        }
        // When any colour will do, the result must be opaque and reach a contrast of at least 3
        // against the background.
        QCOMPARE(shown.alpha(), 255);
        QVERIFY2(contrast(shown, background) >= 3.0, qPrintable(shown.name()));
    }

    void shouldReadFalseUntilARowOpensItsPopover()
    {
        PopoverOpenState state;
        QVERIFY(!state.value());
        QSignalSpy spy(&state, &PopoverOpenState::valueChanged);
        state.setValue(true);
        state.setValue(true);
        // The second setValue with an unchanged value emits nothing.
        QCOMPARE(spy.count(), 1);
    }

    // Menu and window symbols are drawn in the palette's text colour, so they read on a dark palette too.
    void shouldDrawSymbolsInThePaletteTextColour()
    {
        const QPalette before = QApplication::palette();
        // Lowest lightness among pixels with alpha above 200, so soft edges and the clear
        // background are ignored; an image with no such pixel reads 255.
        const auto darkest = [](const QImage &image) {
            int lightness = 255;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y).alpha() > 200)
                        lightness = std::min(lightness, image.pixelColor(x, y).lightness());
            return lightness;
        };
        QPalette dark = before;
        // A light WindowText, as a dark palette has, so every solid pixel of the symbol must come
        // out light.
        dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
        QApplication::setPalette(dark);
        const QIcon gear = symbolIcon(u"gearshape"_qs);
        QVERIFY(!gear.isNull());
        QVERIFY(darkest(gear.pixmap(32, 32).toImage()) > 200);
        QVERIFY(darkest(image(NvlIcon::bell1).pixmap(32, 32).toImage()) > 200);

        QPalette light = before;
        light.setColor(QPalette::WindowText, QColor(0x10, 0x10, 0x10));
        QApplication::setPalette(light);
        // The gear was obtained before the change, so the dark result shows the icon paints from
        // the current palette each time.
        QVERIFY(darkest(gear.pixmap(32, 32).toImage()) < 40); // the same icon follows a later change
        // Restores the palette so later tests see the one they started with.
        QApplication::setPalette(before);
    }

private:
    SharedSettingsFixture m_settings;
};

// A QApplication is needed for widgets, palettes and icons.
NVL_TEST_MAIN_WITH(QApplication, StyleKitTest)
#include "tst_stylekit.moc"
