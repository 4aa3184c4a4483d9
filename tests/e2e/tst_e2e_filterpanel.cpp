// The filter panel of the real program on a private X server with a tray: where it opens, what a choice in it
// leaves in the popover and the settings, how it scrolls, and how it closes.
#include "E2eTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

using namespace e2e;

class E2eFilterPanelTest : public E2eTest
{
    Q_OBJECT
private Q_SLOTS:
    void shouldKeepLongNamesInsideAndScrollTheFilterPanel_data() { addLooks(); }
    void shouldKeepLongNamesInsideAndScrollTheFilterPanel()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        writeLook(scheme, language);
        const QByteArray longName = "Renovation of the summer house " + QByteArray(170, 'x');
        user().addList(u"home"_qs, longName);
        const auto titled = [this](const QByteArray &uid, const QByteArray &title, const QByteArray &lines) {
            UserFolders::writeFile(user().reminderPath(u"home"_qs, uid),
                                   "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\nUID:"
                                       + uid + "\r\nSUMMARY:" + title + "\r\nDTSTAMP:20260101T000000Z\r\n" + lines
                                       + "END:VTODO\r\nEND:VCALENDAR\r\n");
        };
        titled("word", "Look up " + QByteArray(300, 'w') + " later", "DUE;VALUE=DATE:20260310\r\n");
        titled("tags", "Paint the fence", "CATEGORIES:" + longName + ",weekend " + longName + "\r\n");
        for (int i = 0; i < 80; ++i)
            user().addReminder(u"home"_qs, "t" + QByteArray::number(i),
                               {"STATUS:COMPLETED", "CATEGORIES:tag " + QByteArray::number(100 + i)});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"Heading"_qs, QString::fromLatin1(longName)), readDump().constData(), kPatience);
        const QRect shown = x().geometry(popover());
        const QRect paint = rowPlace(u"Paint the fence"_qs);
        QVERIFY2(!paint.isEmpty() && paint.left() >= shown.left() && paint.right() <= shown.right(),
                 qPrintable(debugRect(paint) + u" in "_qs + debugRect(shown)));
        screenshot(u"long-names-"_qs + dataTag(), shown.adjusted(-10, -10, 10, 10));

        const QRect panel = openFilterPanel(language);
        QVERIFY2(kScreen.contains(panel), qPrintable(debugRect(panel)));
        // The wheel over the panel scrolls its rows down to the last, and back up to where they started. The
        // pointer rests in the same place throughout, so the row under it is always marked.
        QVERIFY(xdotool({u"mousemove"_qs, QString::number(panel.center().x()), QString::number(panel.center().y())}));
        const QImage top = settledGrab(x(), panel);
        int steps = 0;
        for (QImage before = top, after; steps < 200; steps += 10, before = after) {
            QVERIFY(xdotool({u"click"_qs, u"--repeat"_qs, u"10"_qs, u"--delay"_qs, u"1"_qs, u"5"_qs})); // down
            after = settledGrab(x(), panel);
            if (after == before)
                break;
        }
        QVERIFY2(steps > 0 && steps < 200, qPrintable(QString::number(steps)));
        const QImage bottom = screenshot(u"filter-panel-scrolled-"_qs + dataTag(),
                                         panel.united(shown).adjusted(-20, -20, 20, 20));
        QVERIFY(settledGrab(x(), panel) != top);
        QVERIFY(xdotool({u"click"_qs, u"--repeat"_qs, QString::number(steps), u"--delay"_qs, u"1"_qs, u"4"_qs})); // up
        QTRY_VERIFY_WITH_TIMEOUT(x().grab(panel) == top, kPatience);
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(menu() == 0, kPatience);
    }

    void shouldTurnAListOffInTheFilterPanel_data() { addSchemes(); }
    void shouldTurnAListOffInTheFilterPanel()
    {
        QFETCH(QString, scheme);
        writeLook(scheme);
        user().addList(u"home"_qs, "Home");
        user().addList(u"work"_qs, "Work");
        user().addReminder(u"home"_qs, "plants", {});
        user().addReminder(u"work"_qs, "report", {"CATEGORIES:office"});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"Heading"_qs, u"Work"_qs) && has(u"Heading"_qs, u"Home"_qs),
                                  readDump().constData(), kPatience);

        const QRect button = filterButton(u"en"_qs);
        const QRect panel = openFilterPanel(u"en"_qs);
        // Under the button, its left edge on the button's unless that would take it off the screen.
        QVERIFY2(panel.top() > button.bottom() && panel.top() - button.bottom() <= 3, qPrintable(debugRect(panel)));
        QCOMPARE(panel.left(), std::min(button.left(), kScreen.right() + 1 - panel.width()));
        screenshot(u"filter-panel-"_qs + scheme, panel.united(x().geometry(popover())).adjusted(-20, -20, 20, 20));

        // Upcoming, a line, Home, Work, a line, office: 5 + 5 of padding and 9 for each line.
        const int row = (panel.height() - 10 - 18) / 4;
        QVERIFY(clickAt(QPoint(panel.center().x(), panel.top() + 5 + row + 9 + row + row / 2)));
        QTRY_VERIFY_WITH_TIMEOUT(!has(u"Heading"_qs, u"Work"_qs), kPatience);
        QVERIFY(has(u"Heading"_qs, u"Home"_qs));
        QVERIFY(menu() != 0); // the panel stays for more choices
        // Kept for the next start, Work as a list left out.
        const auto stored = [this](const QString &key) {
            return QJsonDocument::fromJson(readWholeFile(user().settingsFile()))[u"values"][key][u"value"];
        };
        QTRY_COMPARE_WITH_TIMEOUT(stored(u"calendarIdentifiersFilter"_qs), QJsonValue(QJsonArray{u"home"_qs}), kPatience);
        QCOMPARE(stored(u"calendarIdentifiersFilterLeftOut"_qs), QJsonValue(QJsonArray{u"work"_qs}));

        // Escape closes the panel and leaves the popover open.
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(menu() == 0, kPatience);
        QVERIFY(popover() != 0);
    }

    void shouldCloseTheFilterPanelAndThePopoverOnAClickOutside()
    {
        user().addList(u"work"_qs, "Work");
        user().addReminder(u"work"_qs, "report", {});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs), readDump().constData(), kPatience);
        openFilterPanel(u"en"_qs);

        QVERIFY(clickAt(QPoint(200, 700))); // the desktop
        QTRY_VERIFY_WITH_TIMEOUT(popover() == 0 && menu() == 0, kPatience);
    }

};

E2E_TEST_MAIN(E2eFilterPanelTest)
#include "tst_e2e_filterpanel.moc"
