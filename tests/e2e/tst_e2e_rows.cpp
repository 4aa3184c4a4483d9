// The popover's rows in the real program on a private X server with a tray: notes and links shown under a title, a
// click on the title that opens the editor, a date turning red at its time while shown, Ctrl+C as another program
// reads the clipboard, and the first click on the icon after Escape.
#include "E2eTest.h"

#include <QDateTime>

using namespace e2e;

namespace {

// Pixels of the red the rows draw an overdue date in.
int redPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() < 110 && c.blue() < 110;
        }
    return count;
}

QByteArray reminderFile(const QByteArray &uid, const QByteArray &title, const QList<QByteArray> &lines)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\nUID:" + uid
                      + "\r\nSUMMARY:" + title + "\r\nDTSTAMP:20260101T000000Z\r\n";
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    return text + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

} // namespace

class E2eRowsTest : public E2eTest
{
    Q_OBJECT
private Q_SLOTS:
    void shouldShowNotesAndLinksAndOpenTheEditorFromTheTitle_data() { addLooks(u"dark"_qs); }
    void shouldShowNotesAndLinksAndOpenTheEditorFromTheTitle()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        const QString title = u"Read https://example.org/garden/plans before the weekend"_qs;
        user().addList(u"garden"_qs, "Garden");
        addTitled(u"garden"_qs, "plans", title.toUtf8(),
                  {dueLine(QDate::currentDate().addDays(1)), "CATEGORIES:outside,weekend",
                   "URL:https://www.example.com/seeds/catalogue",
                   "DESCRIPTION:The fern by the door needs less water and no direct sun\\, and the roses by the "
                   "fence want cutting back before the frost comes\\nAsk Ann\\nBring gloves"});
        addTitled(u"garden"_qs, "water", "Water the plants", {"DESCRIPTION:Only the ones on the balcony"});
        writeLook(scheme, language, {{"showNotesInReminderItem", flag(true)}, {"showExternalLinksInReminderItem", flag(true)}});
        startProgram(Start::inLanguage(language));
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(title), readDump().constData(), kPatience);
        // Under each title its notes, and the links of the first as chips: the attached one and the one in its title.
        const auto texts = [this](const QString &row, const QString &role) {
            QStringList names;
            for (const AccessibleNode &node : inRows(row, role))
                names << node.name;
            return names;
        };
        const QStringList notes = texts(title, u"StaticText"_qs);
        QVERIFY2(std::any_of(notes.cbegin(), notes.cend(),
                             [](const QString &text) { return text.startsWith(u"The fern by the door needs less water"_qs); }),
                 qPrintable(notes.join(u'\n')));
        QVERIFY2(texts(u"Water the plants"_qs, u"StaticText"_qs).contains(u"Only the ones on the balcony"_qs),
                 readDump().constData());
        const QStringList buttons = texts(title, u"Button"_qs);
        QVERIFY2(buttons.contains(u"example.com"_qs) && buttons.contains(u"example.org"_qs), qPrintable(buttons.join(u'\n')));
        screenshot(u"rows-notes-links-%1-%2"_qs.arg(scheme, language), x().geometry(popover()));

        // A click on the title's first word, beside its link, opens the editor on this reminder.
        const QRect row = rowPlace(title);
        QVERIFY(clickAt(QPoint(row.left() + 32, row.top() + 8)));
        const QString addDate = language == u"de" ? u"Datum hinzufügen"_qs : u"Add Date"_qs;
        QTRY_VERIFY2_WITH_TIMEOUT(has({}, addDate), readDump().constData(), kPatience);
    }

    void shouldShowHiddenColoursAndCutLongNames_data() { addLooks(u"dark"_qs); }

    // A list coloured like the popover's background still shows its heading, circle and dot; a list's name of 10,000
    // characters is cut in the row's list submenu, and a long tag's pill in the form shows its start.
    void shouldShowHiddenColoursAndCutLongNames()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        user().addList(u"home"_qs, "Home");
        UserFolders::writeFile(user().store() + u"/home/color"_qs, scheme == u"dark" ? "#26232E" : "#F4F1FA");
        user().addList(u"long"_qs, "Renovation of the summer house " + QByteArray(10000, 'x'));
        addTitled(u"home"_qs, "plants", "Water the plants", {"CATEGORIES:balcony " + QByteArray(300, 'b')});
        writeLook(scheme, language, {{"showNotesInReminderItem", flag(true)}, {"showExternalLinksInReminderItem", flag(true)}});
        startProgram(Start::inLanguage(language));
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Water the plants"_qs), readDump().constData(), kPatience);
        screenshot(u"hidden-colour-%1-%2"_qs.arg(scheme, language), x().geometry(popover()));

        // The row's menu: Edit, Copy, Priority, List.
        openRowMenu(u"Water the plants"_qs);
        QVERIFY(keys({u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Right"_qs}));
        // The menu and its submenu beside the popover, neither wider than a popover can be.
        const auto menus = [this] {
            QList<QRect> places;
            for (const xcb_window_t window : x().shownTopLevels(pid()))
                if (window != popover() && x().geometry(window).height() > 20)
                    places << x().geometry(window);
            return places;
        };
        QTRY_COMPARE_WITH_TIMEOUT(menus().size(), 2, kPatience);
        for (const QRect &place : menus())
            QVERIFY2(place.width() <= 600, qPrintable(debugRect(place)));
        screenshot(u"row-menu-long-list-%1-%2"_qs.arg(scheme, language), kScreen);
        QVERIFY(keys({u"Left"_qs, u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(menu() == 0, kPatience);

        const QRect panel = openFilterPanel(language);
        QVERIFY(!panel.isEmpty());
        screenshot(u"filter-panel-hidden-colour-%1-%2"_qs.arg(scheme, language),
                   panel.united(x().geometry(popover())).adjusted(-20, -20, 20, 20));
        QVERIFY(keys({u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(menu() == 0, kPatience);

        const QRect row = rowPlace(u"Water the plants"_qs);
        QVERIFY(clickAt(QPoint(row.left() + 40, row.top() + 8)));
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"EditableText"_qs, {}), readDump().constData(), kPatience);
        screenshot(u"form-long-tag-%1-%2"_qs.arg(scheme, language), x().geometry(popover()));
    }

    // The row's date turns red at its time, with the popover open all the while and the file left as it is: the test
    // sets the program's clock before that time, then past it.
    void shouldTurnADateRedAtItsTimeWhileThePopoverIsOpen()
    {
        const QDateTime start(QDate::currentDate(), QTime(9, 0));
        const QString clock = user().path(u"clock"_qs);
        const auto setClock = [&clock](const QDateTime &now) {
            UserFolders::writeFile(clock, now.toUTC().toString(Qt::ISODate).toLatin1());
        };
        setClock(start);
        user().addList(u"work"_qs, "Work");
        UserFolders::writeFile(user().store() + u"/work/color"_qs, "#007AFF");
        const QDateTime due = start.addSecs(30 * 60);
        addTitled(u"work"_qs, "call", "Call Ann", {"DUE:" + due.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1()});
        Start withClock;
        withClock.variables.append({u"NUVOLET_CLOCK_FILE"_qs, clock});
        startProgram(withClock);
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Call Ann"_qs), readDump().constData(), kPatience);
        QCOMPARE(redPixels(settledGrab(x(), rowPlace(u"Call Ann"_qs))), 0);

        setClock(due.addSecs(60));
        QTRY_VERIFY_WITH_TIMEOUT(redPixels(x().grab(rowPlace(u"Call Ann"_qs))) > 10, kPatience);
        QVERIFY(popover() != 0);
        screenshot(u"rows-due-turned-red"_qs, x().geometry(popover()));
    }

    void shouldCopyTheHoveredRowForAnotherProgram()
    {
        if (const QString tool = missingTool({"xclip"}); !tool.isEmpty())
            QSKIP(qPrintable(u"%1 is not installed"_qs.arg(tool)));
        user().addList(u"work"_qs, "Work");
        user().addReminder(u"work"_qs, "call", {"DESCRIPTION:Ask about Friday"});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"call"_qs), readDump().constData(), kPatience);
        const QRect row = rowPlace(u"call"_qs);
        QVERIFY(xdotool({u"mousemove"_qs, QString::number(row.center().x()), QString::number(row.center().y())}));
        // The row under the pointer shows its "…" once it knows the pointer is there.
        QTRY_COMPARE_WITH_TIMEOUT(inRows(u"call"_qs, u"Button"_qs).size(), 2, kPatience);
        QVERIFY(xdotool({u"key"_qs, u"ctrl+c"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(clipboard(), QByteArray("call\nAsk about Friday"), kPatience);
    }

    void shouldShowASearchResultAsItsRowAndCopyIt_data() { addLooks(); }

    // A search result with notes and links is laid out as its row in the list: its chips right under its notes.
    // Ctrl+C over it copies it; a chip that cannot be opened says so.
    void shouldShowASearchResultAsItsRowAndCopyIt()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        const QString title = u"Plan the vegetable beds"_qs;
        user().addList(u"garden"_qs, "Garden");
        addTitled(u"garden"_qs, "beds", title.toUtf8(),
                  {"URL:file:///home/ann/beds.txt",
                   "DESCRIPTION:Carrots by the fence\\, beans along the path; seeds from https://seeds.example.org/"});
        writeLook(scheme, language, {{"showUpcomingReminders", flag(false)}, {"showNotesInReminderItem", flag(true)},
                                     {"showExternalLinksInReminderItem", flag(true)}});
        startProgram(Start::inLanguage(language));
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(title), readDump().constData(), kPatience);
        // From the bottom of the notes to the top of the first chip.
        const auto gapAboveChips = [&]() -> std::optional<int> {
            std::optional<AccessibleNode> notes;
            for (const AccessibleNode &text : inRows(title, u"StaticText"_qs))
                if (text.name.startsWith(u"Carrots"_qs))
                    notes = text;
            const QList<AccessibleNode> chips = inRows(title, u"Button"_qs);
            const auto chip = std::find_if(chips.cbegin(), chips.cend(), [](const AccessibleNode &node) {
                return node.name == u"seeds.example.org";
            });
            if (!notes || chip == chips.cend())
                return std::nullopt;
            return chip->place.top() - notes->place.bottom();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(gapAboveChips(), readDump().constData(), kPatience);
        const int inList = *gapAboveChips();
        QVERIFY2(inList >= 0 && inList < 12, qPrintable(QString::number(inList)));

        QVERIFY(xdotool({u"key"_qs, u"ctrl+f"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(has(u"EditableText"_qs, {}), kPatience);
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"50"_qs, u"vegetable"_qs}));
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, u"Garden"_qs) && gapAboveChips(), readDump().constData(),
                                  kPatience);
        QVERIFY2(std::abs(*gapAboveChips() - inList) <= 2,
                 qPrintable(u"%1 in the list, %2 in the search"_qs.arg(inList).arg(*gapAboveChips())));
        screenshot(u"search-result-notes-links-%1-%2"_qs.arg(scheme, language), x().geometry(popover()));

        // The pointer on the result, the search field without a selection: Ctrl+C copies the reminder.
        const QRect row = rowPlace(title);
        QVERIFY(xdotool({u"mousemove"_qs, QString::number(row.left() + 60), QString::number(row.top() + 8)}));
        QTRY_VERIFY_WITH_TIMEOUT(inRows(title, u"Button"_qs).size() >= 4, kPatience);   // the "…" shows
        if (missingTool({"xclip"}).isEmpty()) {
            QVERIFY(xdotool({u"key"_qs, u"ctrl+c"_qs}));
            QTRY_VERIFY_WITH_TIMEOUT(clipboard().startsWith(title.toUtf8()), kPatience);
        }

        // The attached link is a file: shown, not opened, and the row says so.
        const QList<AccessibleNode> chips = inRows(title, u"Button"_qs);
        const auto file = std::find_if(chips.cbegin(), chips.cend(), [](const AccessibleNode &node) {
            return node.name.contains(u"beds.txt"_qs);
        });
        QVERIFY2(file != chips.cend(), readDump().constData());
        QVERIFY(clickAt(file->place.center()));
        const QString notOpened = language == u"de" ? u"wird von hier aus nicht geöffnet"_qs
                                                    : u"is not opened from here"_qs;
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, notOpened, true), readDump().constData(), kPatience);
        screenshot(u"search-result-link-not-opened-%1-%2"_qs.arg(scheme, language), x().geometry(popover()));

        // The same in the edit form, under its chip with the whole address.
        QVERIFY(clickAt(QPoint(row.left() + 60, row.top() + 8)));
        const QString address = u"file:///home/ann/beds.txt"_qs;
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"EditableText"_qs, {}) && has(u"Button"_qs, address), readDump().constData(),
                                  kPatience);
        // The chip (the wider of the two buttons named by the address) once the form is laid out, below its date
        // row and, the form scrolled down when it must, above its Save button.
        const QString addDate = language == u"de" ? u"Datum hinzufügen"_qs : u"Add Date"_qs;
        const QString save = language == u"de" ? u"Speichern"_qs : u"Save"_qs;
        QRect chip;
        const auto chipInView = [&] {
            chip = QRect();
            std::optional<AccessibleNode> date, saveButton;
            for (const AccessibleNode &node : accessibleTree()) {
                if (node.role != u"Button")
                    continue;
                if (node.name == address && node.place.width() > chip.width())
                    chip = node.place;
                if (node.name == addDate)
                    date = node;
                if (node.name.startsWith(save))
                    saveButton = node;
            }
            if (chip.isEmpty() || !date || !saveButton || chip.top() < date->place.bottom() + 60)
                return false;
            if (chip.bottom() < saveButton->place.top() - 4)
                return true;
            const QPoint over = date->place.center();
            xdotool({u"mousemove"_qs, QString::number(over.x()), QString::number(over.y()), u"click"_qs, u"5"_qs});
            return false;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(chipInView(), readDump().constData(), kPatience);
        QVERIFY(clickAt(chip.center()));
        // Under the chips, and in view above the Save button: the form scrolls to it.
        const auto saidUnderTheChip = [&] {
            const QList<AccessibleNode> tree = accessibleTree();
            const auto saveButton = std::find_if(tree.cbegin(), tree.cend(), [&](const AccessibleNode &node) {
                return node.role == u"Button" && node.name.startsWith(save);
            });
            return saveButton != tree.cend() && std::any_of(tree.cbegin(), tree.cend(), [&](const AccessibleNode &said) {
                return said.role == u"StaticText" && said.name.contains(notOpened) && said.place.top() > chip.top() - 40
                       && said.place.bottom() < saveButton->place.top();
            });
        };
        QTRY_VERIFY2_WITH_TIMEOUT(saidUnderTheChip(), readDump().constData(), kPatience);
        screenshot(u"form-link-not-opened-%1-%2"_qs.arg(scheme, language), x().geometry(popover()));
    }

    void shouldOpenOnTheFirstClickAfterEscape()
    {
        user().addList(u"work"_qs, "Work");
        startProgram();
        openPopover();
        // The popover has the keyboard once it shows.
        QTRY_COMPARE_WITH_TIMEOUT(x().focus(), popover(), kPatience);
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(popover() == 0, kPatience);
        QVERIFY(clickAt(x().geometry(trayIcon()).center()));
        QTRY_VERIFY_WITH_TIMEOUT(popover() != 0, kPatience);
    }

private:
    void addTitled(const QString &list, const QByteArray &uid, const QByteArray &title,
                   const QList<QByteArray> &lines) const
    {
        UserFolders::writeFile(user().reminderPath(list, uid), reminderFile(uid, title, lines));
    }

    QByteArray clipboard() const
    {
        QProcess xclip;
        xclip.setProcessEnvironment(displayEnvironment(g_server->display()));
        xclip.start(u"xclip"_qs, {u"-o"_qs, u"-selection"_qs, u"clipboard"_qs});
        return xclip.waitForFinished(kPatience) ? xclip.readAllStandardOutput() : QByteArray();
    }
};

E2E_TEST_MAIN(E2eRowsTest)
#include "tst_e2e_rows.moc"
