// The popover's sections and rows as they are drawn: their names for screen readers, dates and their colour, the
// lists' colours, subtasks, and every text in the language chosen.
#include "ContentViewFixture.h"
#include "NvlTest.h"
#include "app/StyleKit.h"
#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "popover/EmptyStateViews.h"
#include "popover/PopoverDrawing.h"
#include "popover/ToolbarView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScopeGuard>

namespace {

// How far the most different pixel of a part of an image stands from the background, in lightness (0 to 255).
int inkStrength(const QImage &image, const QRect &part, const QColor &background)
{
    int strongest = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            strongest = std::max(strongest, std::abs(image.pixelColor(x, y).lightness() - background.lightness()));
    return strongest;
}

} // namespace

class ContentRowsTest : public QObject, private ContentViewFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(reset()); }
    void cleanup() { clear(); }

    void shouldShowSectionsAndRowsWithAccessibleNames()
    {
        QCOMPARE(m_view->mainContent(), MainContent::lists);
        QStringList rows;
        for (ReminderItemView *row : m_view->listView()->builtRows())
            rows << row->accessibleName().section(u", "_qs, 0, 0);
        // The upcoming section first, then the lists with subtasks under their parent.
        QCOMPARE(rows, (QStringList{u"Water plants"_qs, u"Call soon"_qs, u"Water plants"_qs, u"Call soon"_qs,
                                    u"Write <b>report</b> & send"_qs, u"First step"_qs}));
        ReminderItemView *report = row(u"report"_qs);
        // User text is shown as it is written, never interpreted.
        QCOMPARE(report->titleLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(report->titleLabel()->text(), u"Write <b>report</b> & send"_qs);
        QVERIFY(report->tagsAndLinksSlot());
        QCOMPARE(report->tagsAndLinksSlot()->findChild<TagPill *>()->text(), u"Office"_qs);
        QCOMPARE(row(u"step"_qs)->layout()->contentsMargins().left(), 22);

        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(report);
        QCOMPARE(accessible->role(), QAccessible::ListItem);
        QCOMPARE(accessible->text(QAccessible::Name), u"Write <b>report</b> & send"_qs);
        QAccessibleInterface *circle = QAccessible::queryAccessibleInterface(report->completeButton());
        QCOMPARE(circle->role(), QAccessible::Button);
        QVERIFY(!circle->text(QAccessible::Name).isEmpty());
        QCOMPARE(QAccessible::queryAccessibleInterface(m_view->toolbar()->searchButton())->text(QAccessible::Name),
                 m_view->toolbar()->searchButton()->toolTip());
        // An overdue day is red, a time still ahead is not.
        QCOMPARE(dateColor(u"late"_qs), expiredRed);
        QVERIFY(dateColor(u"soon"_qs) != expiredRed);
    }

    void shouldTurnTheDateRedWhenItsTimePasses()
    {
        ReminderItemView *soon = row(u"soon"_qs);
        m_store->clock().advance(89'000);
        QCoreApplication::processEvents();   // what is due at this time has happened
        QVERIFY(dateColor(u"soon"_qs) != expiredRed);
        m_store->clock().advance(1'000); // the very moment it falls due
        QTRY_COMPARE(dateColor(u"soon"_qs), expiredRed);
        m_store->clock().advance(2'000);
        QTRY_COMPARE(dateColor(u"soon"_qs), expiredRed);
        QCOMPARE(row(u"soon"_qs), soon);
    }

    // The German date line's "Ü" keeps its dots: the line is as tall as its text's ink, accents included.
    void shouldShowTheDateLineWhole()
    {
        add(u"home"_qs, "trip", "Trip", "DUE;VALUE=DATE:20260312");
        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        QTRY_VERIFY(row(u"trip"_qs) && row(u"trip"_qs)->dateLabel()
                    && row(u"trip"_qs)->dateLabel()->text().startsWith(u"Übermorgen"_qs));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QLabel *date = row(u"trip"_qs)->dateLabel();
        const QFontMetrics metrics(date->font());
        const QRect ink = metrics.boundingRect(date->text());
        const int baseline = date->contentsRect().top()
                             + (date->contentsRect().height() - metrics.height()) / 2 + metrics.ascent();
        QVERIFY2(baseline + ink.top() >= 0, qPrintable(QString::number(baseline + ink.top())));
        QVERIFY(date->height() >= date->sizeHint().height());
    }

    void shouldShowAListColouredLikeTheBackground_data()
    {
        QTest::addColumn<QByteArray>("color");
        QTest::addColumn<NvlColorScheme>("scheme");
        QTest::newRow("the light background's own") << QByteArray("#F4F1FA") << NvlColorScheme::light;
        QTest::newRow("the dark background's own") << QByteArray("#26232E") << NvlColorScheme::dark;
        QTest::newRow("see-through") << QByteArray("#FFFFFF00") << NvlColorScheme::light;
    }
    // A list coloured like the popover's background, or see-through, still shows its heading and its rows' circles.
    void shouldShowAListColouredLikeTheBackground()
    {
        QFETCH(QByteArray, color);
        QFETCH(NvlColorScheme, scheme);
        UserPreferences::shared().setNvlColorScheme(scheme);
        const auto restore = qScopeGuard([] { applyAppearance(NvlColorScheme::light); });
        m_view.reset();
        QFile file(m_store->root() + u"/home/color"_qs);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(color) > 0);
        file.close();
        QVERIFY(showView());
        QApplication::processEvents();

        const QImage shot = m_view->grab().toImage();
        const QColor background = shot.pixelColor(1, shot.height() - 1);
        const auto placeOf = [this](const QWidget *widget) {
            return QRect(widget->mapTo(m_view.get(), QPoint(0, 0)), widget->size());
        };
        const CalendarTitle *heading = nullptr;
        for (const CalendarTitle *title : m_view->findChildren<CalendarTitle *>())
            if (title->accessibleName() == u"Home")
                heading = title;
        QVERIFY(heading);
        const int headingInk = inkStrength(shot, placeOf(heading), background);
        const int circleInk = inkStrength(shot, placeOf(row(u"late"_qs)->completeButton()), background);
        QVERIFY2(headingInk > 50 && circleInk > 50, qPrintable(u"heading %1, circle %2"_qs.arg(headingInk).arg(circleInk)));
    }

    // Another program recolours a list (a sync of the lists' names and colours): the rows shown take the new colour in
    // their circles and priority marks, as the heading does, though their own files did not change.
    void shouldRecolourTheRowsWithTheirList()
    {
        const auto redPixels = [](QWidget *widget) {
            const QImage image = widget->grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (const QColor c = image.pixelColor(x, y); c.red() > 200 && c.green() < 70 && c.blue() < 70)
                        ++count;
            return count;
        };
        ReminderItemView *report = row(u"report"_qs);   // priority high, so its mark is drawn in the list's colour
        QCOMPARE(redPixels(report), 0);
        QFile file(m_store->root() + u"/work/color"_qs);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("#FF0000") > 0);
        file.close();
        QTRY_VERIFY_WITH_TIMEOUT(redPixels(row(u"report"_qs)->completeButton()) > 10, 5000);
        QCOMPARE(row(u"report"_qs), report);   // the same row, drawn anew
        // The priority mark too, once its new label is shown (a label added to a shown row appears on the next turn).
        QTRY_VERIFY(redPixels(report) > redPixels(report->completeButton()) + 10);
    }

    // A subtask whose parent another program deleted is drawn as a top-level row, not under the row above it.
    void shouldDrawASubtaskWithoutItsParentAtTheTop()
    {
        QCOMPARE(row(u"step"_qs)->layout()->contentsMargins().left(), 22);
        QSignalSpy loaded(&m_view->remindersData(), &RemindersData::updateFinished);
        m_store->remove(u"work"_qs, "report");
        QVERIFY(loaded.wait(5000));
        m_view->rebuildNow();
        QVERIFY(!row(u"report"_qs));
        QVERIFY(!row(u"step"_qs)->model().isChild);
        QCOMPARE(row(u"step"_qs)->layout()->contentsMargins().left(), 0);
    }

    // A new interface language reaches every text of the popover, its screen-reader names included, also in the
    // rows and views that were made before the change.
    void shouldLeaveNoTextInTheOldLanguage()
    {
        UserPreferences::shared().setPreferredLanguage(u"en"_qs);
        m_view->rebuildNow();
        QVERIFY(row(u"report"_qs));
        const LocalizedBundle english = LocalizedBundle::shipped(u"en"_qs).value();
        const LocalizedBundle german = LocalizedBundle::shipped(u"de"_qs).value();
        QStringList englishOnly; // texts without arguments that German says otherwise
        for (int i = 0; i < localizedKeyCount; ++i) {
            const auto key = static_cast<LocalizedKey>(i);
            // The names of keys ("Home", "End") are words a list may be called too: the list "Home" stays.
            if (keyName(key).startsWith(u"shortcutKey"_qs))
                continue;
            const QString text = english.text(key).value_or(QString());
            if (text.size() > 3 && !text.contains(u'%') && text != german.text(key))
                englishOnly << text;
        }
        QVERIFY(englishOnly.contains(u"More actions"_qs));

        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        QApplication::processEvents();
        m_view->rebuildNow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // what the rebuild replaced
        QStringList leftovers;
        for (QWidget *widget : m_view->findChildren<QWidget *>()) {
            QStringList texts{widget->toolTip(), widget->accessibleName(), widget->accessibleDescription()};
            if (auto *label = qobject_cast<QLabel *>(widget))
                texts << label->text();
            if (auto *button = qobject_cast<QAbstractButton *>(widget))
                texts << button->text();
            if (auto *field = qobject_cast<QLineEdit *>(widget))
                texts << field->placeholderText();
            for (const QString &text : std::as_const(texts)) {
                for (const QString &old : std::as_const(englishOnly)) {
                    if (text == old || text.endsWith(u' ' + old))
                        leftovers << widget->objectName() + u": "_qs + text;
                }
            }
        }
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(u" | "_qs)));
    }

private:
    QColor dateColor(const QString &id) const
    {
        ReminderItemView *view = row(id);
        return view && view->dateLabel() ? view->dateLabel()->palette().color(QPalette::WindowText) : QColor();
    }
};

NVL_TEST_MAIN_WITH(QApplication, ContentRowsTest)
#include "tst_contentrows.moc"
