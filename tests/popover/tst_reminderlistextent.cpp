// The popover's list over long stores: every row can be scrolled to, by wheel and by the scroll bar, while rows are
// still built only as they come into view.
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "StoreFixture.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/Tag.h"
#include "data/UserPreferences.h"
#include "popover/ContentView.h"
#include "popover/ReminderItemView.h"
#include "popover/ReminderListView.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

enum class Titles { dentist, everyday, shortOnes };

const QList<QByteArray> everydayTitles{
    "Buy milk",
    "Call mum about the weekend plans, the train tickets for Sunday and who brings the cake",
    "Pay the electricity bill",
    "Take the winter tyres to the garage before the first frost, and ask about the squeaking brakes on the left",
    "Water plants",
};

// The popover's content over a store, 340 by 600, with the store's data loaded.
struct LoadedPopover
{
    explicit LoadedPopover(const StoreFixture &store)
        : service(std::make_unique<EKEventStore>(store.root())), view(nullptr, nullptr, &service)
    {
        view.resize(340, 600);
        view.show();
    }

    bool loaded()
    {
        QSignalSpy done(&view.remindersData(), &RemindersData::updateFinished);
        if (!QTest::qWaitForWindowExposed(&view) || !done.wait(20000))
            return false;
        view.rebuildNow();
        return true;
    }

    RemindersService service;
    ContentView view;
};

} // namespace

class ReminderListExtentTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_settings.reset());
        RemindersData::setSmartTypingFeed({});
        UserPreferences::shared().setShowUpcomingReminders(false);
    }

    void shouldReachTheLastRow_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<Titles>("titles");
        QTest::addColumn<bool>("notes");
        QTest::addColumn<bool>("byWheel");
        QTest::addColumn<int>("wheelAngle");
        QTest::addColumn<bool>("wheelFromNearTheEnd");
        const struct
        {
            const char *name;
            int count;
            Titles titles;
            bool notes;
            int wheelAngle; // a large one scrolls a page at a time
            // The wheel takes over a few pages before the end, reached with the thumb: the wheel through a whole
            // list of such rows is shown by the shorter stores, and building every row of a long one would only
            // take time.
            bool wheelFromNearTheEnd;
        } stores[] = {
            {"70 numbered titles", 70, Titles::dentist, true, 360, false},
            {"500 everyday titles with notes and tags", 500, Titles::everyday, true, 360, false},
            {"500 everyday titles, notes hidden", 500, Titles::everyday, false, 360, false},
            {"1,000 short titles", 1000, Titles::shortOnes, true, 360, false},
            {"10,000 short titles", 10000, Titles::shortOnes, true, 120 * 100, true},
        };
        for (const auto &store : stores) {
            QTest::addRow("%s, wheel%s", store.name, store.wheelFromNearTheEnd ? " over the last pages" : "")
                << store.count << store.titles << store.notes << true << store.wheelAngle << store.wheelFromNearTheEnd;
            QTest::addRow("%s, scroll bar", store.name)
                << store.count << store.titles << store.notes << false << store.wheelAngle << false;
        }
    }

    void shouldReachTheLastRow()
    {
        QFETCH(int, count);
        QFETCH(Titles, titles);
        QFETCH(bool, notes);
        QFETCH(bool, byWheel);
        QFETCH(int, wheelAngle);
        QFETCH(bool, wheelFromNearTheEnd);
        UserPreferences::shared().setShowNotesInReminderItem(notes);
        StoreFixture store;
        fillStore(store, count, titles);

        LoadedPopover popover(store);
        QVERIFY(popover.loaded());
        ReminderListView *list = popover.view.listView();
        QCOMPARE(list->entries().size(), count + 1);
        QVERIFY(list->builtCount() < count);   // built as they come into view

        QScrollBar *bar = list->verticalScrollBar();
        if (wheelFromNearTheEnd) {
            // The thumb dragged to ten pages before the end, over rows never built, whose heights are estimates.
            bar->setSliderDown(true);
            bar->setSliderPosition(bar->maximum() - 10 * bar->pageStep());
            bar->setSliderDown(false);
            QApplication::processEvents();
            QVERIFY(list->firstBuilt() > count / 2);
            QVERIFY(bar->value() < bar->maximum());
        }
        for (int still = 0; still < 3;) {
            const int before = bar->value();
            if (byWheel) {
                const QPointF at(list->viewport()->rect().center());
                QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, QPoint(0, -wheelAngle), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(list->viewport(), &wheel);
            } else {
                // The thumb dragged down a few pages at a time (a twentieth of a long list), the list following it.
                const int step = std::max(3 * bar->pageStep(), bar->maximum() / 20);
                bar->setSliderDown(true);
                bar->setSliderPosition(std::min(bar->sliderPosition() + step, bar->maximum()));
                bar->setSliderDown(false);
            }
            QApplication::processEvents();
            still = bar->value() == before ? still + 1 : 0;
        }
        QCOMPARE(bar->value(), bar->maximum());   // the list's bottom margin shows too
        QCOMPARE(list->builtEnd(), list->entries().size());
        QVERIFY2(list->builtCount() < 100, qPrintable(QString::number(list->builtCount())));   // only around the view
        const ReminderItemView *last = list->rowOf(list->entries().last().item->id);
        QVERIFY(last);
        const QRect shown(last->mapTo(list->viewport(), QPoint(0, 0)), last->size());
        QVERIFY2(list->viewport()->rect().contains(shown),
                 qPrintable(u"last row at %1..%2 of %3"_qs.arg(shown.top()).arg(shown.bottom()).arg(
                     list->viewport()->height())));
    }

    // Rows measured while scrolling up take the place of estimated heights above the view without moving what it
    // shows: each wheel step moves the rows by the same distance.
    void shouldKeepTheViewSteadyWhileScrollingUp()
    {
        StoreFixture store;
        fillStore(store, 500, Titles::everyday);
        LoadedPopover popover(store);
        QVERIFY(popover.loaded());
        ReminderListView *list = popover.view.listView();
        QScrollBar *bar = list->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        QApplication::processEvents();
        QVERIFY(list->firstBuilt() > 0);

        const int step = QApplication::wheelScrollLines() * bar->singleStep();
        const auto topOf = [list](const QWidget *row) { return row->mapTo(list->viewport(), QPoint(0, 0)).y(); };
        for (int i = 0; i < 100 && bar->value() >= step; ++i) {
            QPointer<ReminderItemView> row;
            for (ReminderItemView *built : list->builtRows()) {
                if (topOf(built) >= 0) {
                    row = built;
                    break;
                }
            }
            QVERIFY(row);
            const int before = topOf(row);
            const QPointF at(list->viewport()->rect().center());
            QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(list->viewport(), &wheel);
            QApplication::processEvents();
            QVERIFY(row);
            QCOMPARE(topOf(row), before + step);
        }
    }

    // Rows so tall (titles of a thousand lines in a large font) that together they are taller than a widget can be:
    // the scroll bar still leads to the last row, to those in the middle and back to the first.
    void shouldReachEveryRowOfAListTallerThanAWidgetCanBe()
    {
        constexpr int count = 200;
        StoreFixture store;
        store.addList(u"home"_qs, "Home");
        for (int i = 0; i < count; ++i)
            addReminder(store, i, "Row " + QByteArray::number(i) + QByteArray("\\nline").repeated(1000), {});
        LoadedPopover popover(store);
        QFont large = popover.view.font();
        large.setPointSize(72);
        popover.view.setFont(large);
        QVERIFY(popover.loaded());
        ReminderListView *list = popover.view.listView();
        QScrollBar *bar = list->verticalScrollBar();
        // The index of the first entry the view shows.
        const auto shownEntry = [list]() -> qsizetype {
            for (qsizetype i = list->firstBuilt(); i < list->builtEnd(); ++i) {
                const ReminderItemView *row = list->rowOf(list->entries().at(i).item->id);
                if (row && QRect(row->mapTo(list->viewport(), QPoint(0, 0)), row->size()).intersects(
                               list->viewport()->rect()))
                    return i;
            }
            return -1;
        };
        const auto scrollTo = [bar](int value) {
            // The thumb dragged there; the view may take a second step once the rows there are measured.
            for (int step = 0; step < 3; ++step) {
                bar->setValue(value < 0 ? bar->maximum() : value);
                QApplication::processEvents();
            }
        };
        scrollTo(-1);
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(shownEntry(), count);
        const ReminderItemView *last = list->rowOf(list->entries().last().item->id);
        QVERIFY(list->viewport()->rect().contains(last->mapTo(list->viewport(), QPoint(0, last->height() - 1))));

        scrollTo(bar->maximum() / 2);
        QVERIFY2(shownEntry() > count / 3 && shownEntry() < 2 * count / 3, qPrintable(QString::number(shownEntry())));
        // The wheel moves the rows there by its step, however short the list's spacers are drawn.
        const int step = QApplication::wheelScrollLines() * bar->singleStep();
        for (int i = 0; i < 20; ++i) {
            const ReminderItemView *row = list->rowOf(list->entries().at(shownEntry()).item->id);
            const int before = row->mapTo(list->viewport(), QPoint(0, 0)).y();
            const QPointF at(list->viewport()->rect().center());
            QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list->viewport(), &wheel);
            QApplication::processEvents();
            QCOMPARE(row->mapTo(list->viewport(), QPoint(0, 0)).y(), before - step);
        }

        scrollTo(0);
        QCOMPARE(shownEntry(), 1);   // the first row, under the list's heading
        QCOMPARE(list->firstBuilt(), 0);
    }

    // No text makes the list wider than the popover: headers and list names are cut with an ellipsis, titles wrap
    // (a word longer than a line too), tags are cut, and each row's "…" button stays inside the list.
    void shouldKeepWideContentInsideThePopover()
    {
        const QByteArray longName(200, 'n');
        StoreFixture store;
        store.addList(u"home"_qs, "Home " + longName);
        addReminder(store, 0, "Word " + QByteArray(300, 'w') + " end", "DUE;VALUE=DATE:20260310");
        addReminder(store, 1, "Tags", "CATEGORIES:" + longName + ",second " + longName + ",third " + longName);
        addReminder(store, 2, "Plain", "DUE;VALUE=DATE:20260310|CATEGORIES:short");
        UserPreferences &preferences = UserPreferences::shared();
        preferences.setShowUpcomingReminders(true);
        preferences.setUpcomingRemindersInterval(ReminderInterval::all);
        preferences.setShowUpcomingReminderListName(true);

        LoadedPopover popover(store);
        QVERIFY(popover.loaded());
        ContentView &view = popover.view;
        view.remindersData().setTagsFilter({Tag::fromName(QString::fromLatin1(longName))});
        QTRY_COMPARE(view.remindersData().filteredTagReminderLists().size(), 1);
        view.rebuildNow();
        QApplication::processEvents();

        ReminderListView *list = view.listView();
        QCOMPARE(list->builtCount(), list->entries().size());
        QVERIFY(list->entries().size() >= 9);   // three headers, the rows of three sections
        const int width = list->viewport()->width();
        QVERIFY2(list->widget()->width() <= width,
                 qPrintable(u"list %1 wide in %2"_qs.arg(list->widget()->width()).arg(width)));
        const auto inside = [&](const QWidget *widget) {
            const QRect rect(widget->mapTo(list->viewport(), QPoint(0, 0)), widget->size());
            return rect.left() >= 0 && rect.right() < width;
        };
        for (const QWidget *widget : list->widget()->findChildren<QWidget *>()) {
            if (widget->isVisibleTo(list) && !widget->inherits("QScrollBar") && !widget->parent()->inherits("QScrollArea"))
                QVERIFY2(inside(widget), qPrintable(u"%1 %2 reaches past the list"_qs.arg(
                                             QString::fromLatin1(widget->metaObject()->className()), widget->objectName())));
        }
        for (const ReminderItemView *row : list->builtRows())
            QVERIFY(inside(row->ellipsisButton()));
        // The long word wraps over several lines; the long names end in an ellipsis.
        const QLabel *title = list->rowOf(u"r0"_qs)->titleLabel();
        QVERIFY(title->height() > 4 * title->fontMetrics().lineSpacing());
        int cut = 0;
        for (const QLabel *label : list->widget()->findChildren<QLabel *>())
            cut += label->isVisibleTo(list) && label->text().endsWith(u'…') ? 1 : 0;
        QCOMPARE(cut, 2 /* headers */ + 2 /* list names of the upcoming rows */ + 3 * 2 /* tag pills in two sections */);
    }

private:
    static void fillStore(StoreFixture &store, int count, Titles titles)
    {
        store.addList(u"home"_qs, "Home");
        for (int i = 0; i < count; ++i) {
            const QByteArray number = QByteArray::number(i);
            QByteArray title = number;
            QByteArray lines;
            switch (titles) {
            case Titles::dentist: title = "Dentist appointment " + number; break;
            case Titles::shortOnes: title = "Task " + number; break;
            case Titles::everyday:
                title = everydayTitles.at(i % everydayTitles.size()) + ' ' + number;
                if (i % 3 == 0)
                    lines += "DESCRIPTION:Keep the receipt and write down what it cost\\, then file it with the "
                             "others in the blue folder on the shelf|";
                if (i % 4 == 0)
                    lines += "CATEGORIES:home,errand,weekend|";
                if (i % 5 == 0)
                    lines += "DUE;VALUE=DATE:20260320|";
                break;
            }
            addReminder(store, i, title, lines);
        }
    }

    static void addReminder(StoreFixture &store, int index, const QByteArray &title, const QByteArray &lines)
    {
        const QByteArray uid = "r" + QByteArray::number(index);
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\nUID:" + uid
                          + "\r\nSUMMARY:" + title + "\r\nDTSTAMP:20260101T000000Z\r\n";
        for (const QByteArray &line : lines.split('|'))
            if (!line.isEmpty())
                text += line + "\r\n";
        writeReminderFile(store.root(), u"home"_qs, QString::fromLatin1(uid) + u".ics"_qs,
                          text + "END:VTODO\r\nEND:VCALENDAR\r\n");
    }

    SharedSettingsFixture m_settings;
};

NVL_TEST_MAIN_WITH(QApplication, ReminderListExtentTest)
#include "tst_reminderlistextent.moc"
