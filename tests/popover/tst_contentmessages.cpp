// What the popover says under its lists: a completion or a removal that could not be saved, a new reminder saved
// where the lists shown leave it out.
#include "ContentViewFixture.h"
#include "NvlTest.h"
#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "editor/ReminderEditModel.h"
#include "platform/desktop/AlertPresenter.h"

#include <QAccessible>
#include <QLabel>
#include <QScopeGuard>

class ContentMessagesTest : public QObject, private ContentViewFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(reset()); }
    void cleanup() { clear(); }

    void shouldSayWhenTheFileOfACompletionIsGone()
    {
        UserPreferences::shared().setCompletionAnimationEnabled(false);
        // The file is gone from under the program: its save must not look done.
        // Another program (a sync) removed the file since it was read.
        m_store->remove(u"home"_qs, "late");
        QTest::mouseClick(row(u"late"_qs)->completeButton(), Qt::LeftButton);
        QVERIFY(m_view->failureMessage()->isVisible());
        // What kept it from being saved is said too.
        QCOMPARE(m_view->failureMessage()->text(),
                 u"“\u2068Water plants\u2069” could not be saved and was left as it was.\nThe reminder's file "
                 "cannot be read (No such file or directory); another program may have removed it."_qs);
        QVERIFY(row(u"late"_qs));
        QVERIFY(!row(u"late"_qs)->completeButton()->isDrawnFilled());
    }

    // A new reminder saved in a list that the lists shown leave out says where it went, below the lists, until the
    // popover closes or the user chooses lists; one saved in a shown list says nothing.
    void shouldSayWhereANewReminderWentThatTheListsShownLeaveOut()
    {
        RemindersData &data = m_view->remindersData();
        data.setCalendarIdentifiersFilter({u"work"_qs});
        const EKCalendarPtr home = m_service->eventStore().calendarWithIdentifier(u"home"_qs);
        const auto save = [&](const QString &title, const EKCalendarPtr &list) {
            ReminderEditModel::Services services;
            services.service = m_service.get();
            services.remindersData = &data;
            ReminderEditModel form(ReminderEditModel::Mode::create(), services);
            form.prepareNewReminder();
            form.reminder().setTitle(title);
            if (list)
                form.reminder().setCalendar(list);
            return form.save();
        };
        QLabel *note = m_view->savedOutOfSightMessage();
        QVERIFY(note->isHidden());

        QCOMPARE(save(u"Fix the bike"_qs, home), ReminderEditModel::SaveOutcome::saved);
        QVERIFY(note->isVisible());
        const QString said = u"Saved in “\u2068Home\u2069”, which the lists shown leave out."_qs;
        QCOMPARE(note->text(), said);
        QCOMPARE(QAccessible::queryAccessibleInterface(note)->text(QAccessible::Name), said);
        m_view->resetOnPopoverClose();
        QVERIFY(note->isHidden());

        // The list used last is offered again, and the note comes again.
        QCOMPARE(save(u"Oil the chain"_qs, nullptr), ReminderEditModel::SaveOutcome::saved);
        QVERIFY(note->isVisible());
        data.setCalendarIdentifiersFilter({u"work"_qs, u"home"_qs});
        QVERIFY(note->isHidden());
        QCOMPARE(save(u"Pump the tyres"_qs, home), ReminderEditModel::SaveOutcome::saved);
        QVERIFY(note->isHidden());
    }

    // A removal the store refuses is said under the lists, as a failed completion is, not in a window of its own
    // beside the popover; the question before it stays the popover's alert.
    void shouldSayUnderTheListsWhenARemovalFails()
    {
        RemindersService::resetSharedForTesting(m_store->root());
        ScriptedAlertPresenter alerts;   // Delete
        // Another program puts an item of its own under the reminder's file name while the question is open.
        alerts.whileAsked = [this] {
            replaceReminderFile(m_store->root(), u"home"_qs, u"late.ics"_qs, vtodo("theirs"));
        };
        AlertPresenter::setShared(&alerts);
        const auto restore = qScopeGuard([] { AlertPresenter::setShared(nullptr); });
        LeavingMenuPresenter menu;
        menu.row = row(u"late"_qs);
        menu.choose = nvlLocalized(LocalizedKey::removeReminderButton);
        MenuPresenter::setShared(&menu);
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), menu.row->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(menu.row, &click);
        MenuPresenter::setShared(nullptr);

        QTRY_VERIFY(m_view->failureMessage()->isVisible());
        QVERIFY2(m_view->failureMessage()->text().startsWith(u"The reminder could not be deleted.\nAnother program"_qs),
                 qPrintable(m_view->failureMessage()->text()));
        QCOMPARE(alerts.shown.size(), 1);
        QCOMPARE(alerts.shown.first().messageText, nvlLocalized(LocalizedKey::removeReminderAlertTitle));
        QVERIFY(QFile::exists(m_store->root() + u"/home/late.ics"_qs));
    }
};

NVL_TEST_MAIN_WITH(QApplication, ContentMessagesTest)
#include "tst_contentmessages.moc"
