#pragma once

// What the tests of the create and edit form share: a store of their own, the form as the popover opens it, and
// the looks a form is tried in.
#include "EditorEnvironment.h"
#include "ReminderFixtures.h"
#include "app/StyleKit.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "editor/CalendarParser.h"
#include "editor/TagParser.h"
#include "editor/views/EditorStyle.h"
#include "editor/views/HighlightingTextField.h"
#include "editor/views/PriorityFlagEditViews.h"
#include "editor/views/ReminderEditView.h"
#include "editor/views/TagsEditView.h"
#include "popover/ContentView.h"
#include "popover/ReminderRowContext.h"
#include "popover/ToolbarView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

// The store's service, counting the saves that reach it.
class CountingService : public RemindersService
{
public:
    explicit CountingService(const QString &root) : RemindersService(std::make_unique<EKEventStore>(root)) {}
    bool saveReminder(const EKReminderPtr &reminder, QString *error) override
    {
        ++saves;
        return RemindersService::saveReminder(reminder, error);
    }
    int saves = 0;
};

// A key as typed over the popover's lists.
inline QKeyEvent keyFor(QChar c)
{
    return QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
}

// The looks a form is tried in, as the column "looks" of a table: light and dark in English, and German.
struct FormLooks
{
    bool dark = false;
    QString language = u"en"_qs;
};
Q_DECLARE_METATYPE(FormLooks)

inline const FormLooks lightLooks{false, u"en"_qs};
inline const FormLooks darkLooks{true, u"en"_qs};
inline const FormLooks germanLooks{false, u"de"_qs};

inline void addLooks()
{
    QTest::addColumn<FormLooks>("looks");
    QTest::newRow("light") << lightLooks;
    QTest::newRow("dark") << darkLooks;
    QTest::newRow("German") << germanLooks;
}

// Chooses the looks as the settings window does, so a popover made afterwards keeps them too; the guard goes back
// to the system's scheme and the light palette.
[[nodiscard]] inline auto applyLooks(const FormLooks &looks)
{
    UserPreferences &preferences = UserPreferences::shared();
    preferences.setPreferredLanguage(looks.language);
    const NvlColorScheme scheme = looks.dark ? NvlColorScheme::dark : NvlColorScheme::light;
    preferences.setNvlColorScheme(scheme);
    applyAppearance(scheme);
    return qScopeGuard([] {
        UserPreferences::shared().setNvlColorScheme(NvlColorScheme::system);
        QApplication::setPalette(QApplication::style()->standardPalette());
    });
}

// Each test starts from the pinned surroundings and a store of its own: the reminder "stored" (due 20 June 2025,
// repeating every two days) in the list "work", an empty list "home", the popover's shared service on the same
// folder, and smart typing knowing these lists and the tag "phone". Call reset() in init().
class EditorFormFixture
{
protected:
    bool reset()
    {
        if (!m_env.reset() || !m_dir.isValid())
            return false;
        // A store of its own for each row of a table too.
        m_root = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u'-'
                                + QString::fromLatin1(QTest::currentDataTag()).replace(u'/', u'-'));
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs,
                          vtodo("stored", "RRULE:FREQ=DAILY;INTERVAL=2\r\nDUE:20250620T090000Z\r\n"));
        QDir().mkpath(m_root + u"/home"_qs);
        m_service = std::make_unique<CountingService>(m_root);
        // The popover's forms save through the shared service: the same folder.
        RemindersService::resetSharedForTesting(m_root);
        CalendarParser::updateShared(m_service->eventStore().calendars());
        TagParser::shared().knownTags = {Tag::fromName(u"phone"_qs)};
        return true;
    }

    ReminderEditModel::Services services()
    {
        ReminderEditModel::Services s;
        s.service = m_service.get();
        return s;
    }

    EKReminderPtr stored()
    {
        const auto all = fetchAll(m_service->eventStore());
        return all.isEmpty() ? nullptr : all.first();
    }

    // The create form as the new-reminder button opens it, or the edit form of the stored reminder as its row does.
    ReminderEditView *openForm(ContentView &content, bool edit)
    {
        if (!QTest::qWaitFor([&] { return !content.remindersData().availableCalendars().isEmpty(); }))
            return nullptr;
        if (edit)
            content.rowContext().requestEdit(ReminderItem(stored()));
        else
            QTest::mouseClick(content.toolbar()->newReminderButton(), Qt::LeftButton);
        return content.findChild<ReminderEditView *>();
    }

    // A title word and a tag typed, the flag set, and half a tag left in the tags input, which keeps the focus.
    static void fillIn(ReminderEditView &form)
    {
        QTest::keyClicks(form.titleField(), u" Tea #phone"_qs);
        QTest::mouseClick(form.findChild<FlagUrgentEditView *>()->flagButton(), Qt::LeftButton);
        form.tagsView()->input()->setFocus();
        QTest::keyClicks(form.tagsView()->input(), u"err"_qs);
    }

    static void showActive(QWidget &widget)
    {
        widget.show();
        widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&widget));
    }

    EditorEnvironment m_env;
    QTemporaryDir m_dir;
    QString m_root;
    std::unique_ptr<CountingService> m_service;
};
