// Appearance, language and clock changed in the settings window of the real program while its popover is open
// beside it, on a private X server with a tray: both windows follow each change at once, in every text, date and
// colour.
#include "E2eTest.h"

#include <QHash>

using namespace e2e;

namespace {

// How far the darkest and the lightest pixels of `area` lie apart: text and symbols against their background.
int inkContrast(const QImage &image, const QRect &area)
{
    int darkest = 255, lightest = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const int gray = qGray(image.pixel(x, y));
            darkest = std::min(darkest, gray);
            lightest = std::max(lightest, gray);
        }
    }
    return lightest - darkest;
}

// How far the clearly blue pixels of `area` (a link) lie in brightness from the colour most of the area shows (its
// background): 0 without any.
int linkContrast(const QImage &image, const QRect &area)
{
    const QRect inside = area.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            background = it.key();
            most = it.value();
        }
    int strongest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QRgb pixel = it.key();
        if (qBlue(pixel) - std::max(qRed(pixel), qGreen(pixel)) > 60)
            strongest = std::max(strongest, std::abs(qGray(pixel) - qGray(background)));
    }
    return strongest;
}

} // namespace

class E2eLiveSettingsTest : public E2eTest
{
    Q_OBJECT
private Q_SLOTS:
    void shouldApplyEveryChangeAtOnceWithThePopoverOpen_data()
    {
        QTest::addColumn<bool>("form");
        QTest::newRow("lists") << false;
        QTest::newRow("create form") << true;
    }

    void shouldApplyEveryChangeAtOnceWithThePopoverOpen()
    {
        QFETCH(bool, form);
        const QString view = form ? u"form-"_qs : QString();
        writeLook(u"light"_qs, u"en"_qs, {{"timeFormatIs24Hour", flag(false)}});
        const QDate today = QDate::currentDate();
        user().addList(u"work"_qs, "Work");
        user().addReminder(u"work"_qs, "today", {dueLine(today)});
        user().addReminder(u"work"_qs, "dinner",
                           {"DUE:" + today.addDays(1).toString(u"yyyyMMdd"_qs).toLatin1() + "T200000"});
        user().addReminder(u"work"_qs, "trip", {dueLine(today.addDays(2))});
        UserFolders::writeFile(user().reminderPath(u"work"_qs, "plan"),
                               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\n"
                               "UID:plan\r\nSUMMARY:Read https://example.org/plan\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        startProgram(Start().withLauncherOnPath());
        const xcb_window_t window = openSettingsFromTrayMenu();
        QVERIFY(window);
        QVERIFY(clickAt(x().geometry(trayIcon()).center()));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(rowName(u"dinner"_qs).contains(u"8:00"_qs), kPatience);
        if (form) {
            QVERIFY(xdotool({u"windowfocus"_qs, u"--sync"_qs, QString::number(popover())}));
            QVERIFY(xdotool({u"key"_qs, u"ctrl+n"_qs}));
            QVERIFY(xdotool(
                {u"type"_qs, u"--delay"_qs, u"50"_qs, u"Call Ann tomorrow at 8pm https://example.org/plan"_qs}));
            QTRY_VERIFY_WITH_TIMEOUT(hasButton(u"Save"_qs) && !copyLinkButton().isEmpty(), kPatience);
        }
        QVERIFY(xdotool({u"windowfocus"_qs, u"--sync"_qs, QString::number(window)}));

        struct Step { QStringList keys; bool dark; bool german; bool hours24; QString name; };
        const QList<Step> steps{
            {{}, false, false, false, u"light-en"_qs},
            {{u"Tab"_qs, u"Tab"_qs, u"Down"_qs}, true, false, false, u"dark-en"_qs},
            {{u"Tab"_qs, u"Tab"_qs, u"Tab"_qs, u"Down"_qs}, true, true, false, u"dark-de"_qs},
            {{u"Tab"_qs, u"Down"_qs}, true, true, true, u"dark-de-24h"_qs},
            {{u"shift+Tab"_qs, u"Up"_qs}, true, false, true, u"dark-en-24h"_qs},
            {{u"shift+Tab"_qs, u"shift+Tab"_qs, u"shift+Tab"_qs, u"Up"_qs}, false, false, true, u"light-en-24h"_qs},
            {{u"Down"_qs}, true, false, true, u"dark-again-en-24h"_qs},
            {{u"Up"_qs, u"Up"_qs}, false, false, true, u"system-en-24h"_qs}, // the test desktop's palette is light
        };
        for (const Step &step : steps) {
            if (!step.keys.isEmpty())
                QVERIFY(keys(step.keys));
            QTRY_COMPARE_WITH_TIMEOUT(x().title(window), step.german ? u"Nuvolet-Einstellungen"_qs : u"Nuvolet Settings"_qs,
                                      kPatience);
            QVERIFY2(popover() != 0, qPrintable(step.name));
            // Every date and heading in the chosen language and clock.
            const auto textsFollow = [&] {
                if (form) // the open form's own buttons
                    return hasButton(step.german ? u"Speichern"_qs : u"Save"_qs)
                           && hasButton(step.german ? u"Markiert"_qs : u"Flagged"_qs);
                const QString dinner = rowName(u"dinner"_qs), trip = rowName(u"trip"_qs);
                const bool time = step.hours24 ? dinner.contains(u"20:00"_qs)
                                               : dinner.contains(u"8:00"_qs) && dinner.contains(u"PM"_qs);
                return time && dinner.contains(step.german ? u"Morgen"_qs : u"Tomorrow"_qs)
                       && trip.contains(u"Übermorgen"_qs) == step.german
                       && has(u"Heading"_qs, step.german ? u"Heute"_qs : u"Today"_qs);
            };
            if (!QTest::qWaitFor(textsFollow, kPatience)) {
                UserFolders::writeFile(QStringLiteral(E2E_ARTIFACTS_DIR "/live-dump-") + step.name + u".txt"_qs,
                                       readDump());
                QFAIL(qPrintable(step.name + u": "_qs + rowName(u"dinner"_qs) + u" / "_qs + rowName(u"trip"_qs)));
            }
            // One palette in both windows: the toolbar, the list and the settings window's page all light or dark,
            // and the symbols of the settings tabs stand out from their bar.
            const auto inScheme = [&](const QImage &image, int y) {
                const int lightness = QColor(image.pixel(image.width() / 2, y)).lightness();
                return step.dark ? lightness < 100 : lightness > 150;
            };
            const auto popoverFollows = [&] {
                const QImage pop = x().grab(x().geometry(popover()));
                return inScheme(pop, 4) && inScheme(pop, pop.height() / 2) && inScheme(pop, pop.height() - 8)
                       && inkContrast(pop, QRect(0, 0, pop.width(), 36)) > 100;
            };
            const auto settingsFollow = [&] {
                const QImage settings = x().grab(x().geometry(window));
                return inScheme(settings, settings.height() - 12)
                       && inkContrast(settings, QRect(0, 0, settings.width(), 40)) > 100;
            };
            QTRY_VERIFY2_WITH_TIMEOUT(popoverFollows(), qPrintable(step.name), kPatience);
            // A link in a row's title takes the link colour of the new appearance, readable on its background.
            if (!form) {
                // Laid out anew after a change, the rows move for a moment, and the places the accessibility dump
                // gives follow the screen a little late (the more so on a busy machine): the row's place may name
                // another row for a moment after the link showed. Once seen readable in the new appearance, it was.
                bool linkSeen = false;
                const auto linkShows = [&] {
                    const QRect popoverPlace = x().geometry(popover());
                    // Right of the completion circle, which is blue too.
                    const QRect row = rowPlace(u"Read https://example.org/plan"_qs)
                                          .translated(-popoverPlace.topLeft())
                                          .adjusted(32, 0, 0, 0);
                    linkSeen = linkSeen || (!row.isEmpty() && linkContrast(x().grab(popoverPlace), row) > 60);
                    return linkSeen;
                };
                QTRY_VERIFY2_WITH_TIMEOUT(linkShows(), qPrintable(step.name), kPatience);
            }
            // The form's link chip keeps a copy button that stands out from the new background.
            if (form) {
                const auto copyButtonShows = [&] {
                    const QRect popoverPlace = x().geometry(popover());
                    const QRect button = copyLinkButton().translated(-popoverPlace.topLeft());
                    return inkContrast(x().grab(popoverPlace), button) > 80;
                };
                QTRY_VERIFY2_WITH_TIMEOUT(copyButtonShows(), qPrintable(step.name), kPatience);
            }
            QTRY_VERIFY2_WITH_TIMEOUT(settingsFollow(), qPrintable(step.name), kPatience);
            screenshot(u"live-popover-"_qs + view + step.name, x().geometry(popover()));
            screenshot(u"live-settings-"_qs + view + step.name, x().geometry(window));
        }
    }

    // The tray tab's icon choices, filled in one appearance and shown in the other, are drawn in the new one.
    void shouldDrawTheTrayIconChoicesInTheAppearanceShown_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("key");
        QTest::newRow("dark to light") << u"dark"_qs << u"Up"_qs;
        QTest::newRow("light to dark") << u"light"_qs << u"Down"_qs;
    }
    void shouldDrawTheTrayIconChoicesInTheAppearanceShown()
    {
        QFETCH(QString, from);
        QFETCH(QString, key);
        writeLook(from);
        user().addList(u"work"_qs, "Work");
        startProgram(Start().withLauncherOnPath());
        const xcb_window_t window = openSettingsFromTrayMenu();
        QVERIFY(window);
        const QString to = from == u"dark" ? u"light"_qs : u"dark"_qs;
        const auto isDark = [&] { return QColor(x().grab(x().geometry(window)).pixel(20, 300)).lightness() < 100; };
        // The appearance menu is the second control of the general tab; then the tray tab and its icon menu.
        QVERIFY(keys({u"Tab"_qs, u"Tab"_qs, key}));
        QTRY_VERIFY_WITH_TIMEOUT(isDark() == (to == u"dark"), kPatience);
        QVERIFY(keys({u"ctrl+Tab"_qs, u"Tab"_qs, u"alt+Down"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(menu() != 0, kPatience);
        const QImage list = screenshot(u"live-settings-tray-icons-"_qs + to, x().geometry(menu()));
        // The icons stand in a column at the list's left, inside its frame; the rows below the first, which the
        // list highlights, show them on the list's own background.
        const QRect icons(3, list.height() / 4, 25, list.height() * 3 / 4 - 4);
        QVERIFY2(inkContrast(list, icons) > 100, qPrintable(QString::number(inkContrast(list, icons))));
        QVERIFY(keys({u"Escape"_qs}));
    }

private:
    // The copy button beside the form's link chip: the narrower of the two buttons named by the link.
    QRect copyLinkButton() const
    {
        QRect narrowest;
        for (const AccessibleNode &node : accessibleTree())
            if (node.role == u"Button" && node.name == u"https://example.org/plan"
                && (narrowest.isEmpty() || node.place.width() < narrowest.width()))
                narrowest = node.place;
        return narrowest;
    }

    // The popover's rows are read as title, date and list.
    QString rowName(const QString &title) const { return rowsOf(title).value(0).name; }
    bool hasButton(const QString &textStart) const
    {
        const QList<AccessibleNode> tree = accessibleTree();
        return std::any_of(tree.cbegin(), tree.cend(), [&](const AccessibleNode &node) {
            return node.role == u"Button" && node.name.startsWith(textStart);
        });
    }
};

E2E_TEST_MAIN(E2eLiveSettingsTest)
#include "tst_e2e_livesettings.moc"
