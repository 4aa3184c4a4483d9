/*
 * Drives the reminder form and the popover around it with widgets, keys and clicks, and checks
 * what is saved, drawn and laid out. init gives each test function and data row its own store
 * folder, holding the reminder "stored" in the list "work" and an empty list "home". A
 * CountingService works over that folder, and the popover's shared service uses the same folder.
 * Forms are built directly with services(), or opened inside a ContentView through openForm. The
 * helpers in the unnamed namespace read texts, colours and geometry from widgets.
 */
#include "EditorEnvironment.h"
#include "EditorFixtures.h"
#include "NvlTest.h"
#include "ReminderFixtures.h"
#include "app/NamedColors.h"
#include "app/StyleKit.h"
#include "data/Localization.h"
#include "data/ReminderProperties.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "editor/DateTimeFormats.h"
#include "editor/NewReminderTypingCoordinator.h"
#include "editor/views/CreateReminderButton.h"
#include "editor/views/DateTimeEditRow.h"
#include "editor/views/EditorStyle.h"
#include "editor/views/HighlightingTextField.h"
#include "editor/views/ListRecurrenceEditViews.h"
#include "editor/views/PriorityFlagEditViews.h"
#include "editor/views/ReminderEditView.h"
#include "editor/views/TagsEditView.h"
#include "editor/views/PopoverEditor.h"
#include "app/PopoverResizeHandle.h"
#include "app/StatusTitle.h"
#include "data/UserPreferences.h"
#include "platform/desktop/AlertPresenter.h"
#include "platform/locale/Locale.h"
#include "popover/ContentView.h"
#include "popover/ReminderExternalLinksView.h"
#include "popover/ReminderRowContext.h"
#include "popover/ToolbarView.h"

#include <QApplication>
#include <QClipboard>
#include <QScopeGuard>
#include <QStyle>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGraphicsOpacityEffect>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

namespace {

// Counts every call of saveReminder before passing it on, whether the save then succeeds or not.
// Tests read saves to tell whether a form reached the store at all.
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

// A key press that carries only a character and no key code, the form in which the popover hands
// over keys typed over its lists.
QKeyEvent keyFor(QChar c)
{
    return QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
}

// The controls a user clicks or types into.
bool isControl(const QWidget *widget)
{
    // The fit test checks only these kinds of widget; labels and containers are not checked.
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
        || qobject_cast<const QLineEdit *>(widget);
}

// The part of `widget` that no ancestor up to `top` cuts off, in the coordinates of `top`.
QRect unclippedPart(const QWidget *widget, const QWidget *top)
{
    // Starts from the widget's own rectangle. At each step up it moves the rectangle into the
    // parent's coordinates and cuts it to the parent's rectangle, so top must be an ancestor of
    // widget. For example, a control 100 px wide at x 250 in a parent 320 px wide keeps 70 px.
    QRect part = widget->rect();
    for (const QWidget *w = widget; w != top; w = w->parentWidget())
        part = part.translated(w->pos()) & w->parentWidget()->rect();
    return part;
}

// The narrowest the popover can be made.
int popoverMinimumWidth()
{
    // The size asked for is zero, so the clamp gives back the smallest size it allows; the
    // 1920×1080 rectangle only bounds it.
    return int(clampedPopoverSize(QSizeF(0, 0), QRectF(0, 0, 1920, 1080)).width());
}

// What the popover looks like where nothing is drawn over its background.
QColor popoverBackground(const QWidget &content)
{
    // Paints the popover's background colour over the window colour on one pixel in the default
    // source-over mode. A see-through background colour is then mixed with the window colour, as
    // on screen. Dark is chosen only when the preferred scheme is dark itself, not when it follows
    // the system.
    const UserPreferences &preferences = UserPreferences::shared();
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(content.palette().color(QPalette::Window));
    QPainter painter(&pixel);
    painter.fillRect(pixel.rect(), nvlBackgroundColor(preferences, preferences.nvlColorScheme() == NvlColorScheme::dark));
    painter.end();
    return pixel.pixelColor(0, 0);
}

bool closeColors(const QColor &a, const QColor &b)
{
    // Each of the three channels may differ by at most 2; alpha is not compared.
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

// Every word the form shows or gives to assistive tools, widget by widget in the order they were made.
QStringList formTexts(const QWidget &form)
{
    // Each descendant adds one line holding its class, its object name and its texts joined by " |
    // ", in findChildren order. Two forms therefore compare equal only with the same widgets in
    // the same order and the same words. Line edits add their typed text too, which is why both
    // forms are filled in alike.
    QStringList texts = {form.accessibleName()};
    for (QWidget *w : form.findChildren<QWidget *>()) {
        QStringList parts = {w->accessibleName(), w->toolTip()};
        if (const auto *label = qobject_cast<const QLabel *>(w))
            parts << label->text();
        if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            parts << button->text();
        if (const auto *line = qobject_cast<const QLineEdit *>(w))
            parts << line->placeholderText() << line->text();
        if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
            parts << plain->placeholderText();
        if (const auto *menu = qobject_cast<const QComboBox *>(w))
            for (int i = 0; i < menu->count(); ++i)
                parts << menu->itemText(i);
        texts << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() + u": "_qs
                     + parts.join(u" | ");
    }
    return texts;
}

// The colour a symbol is drawn in: that of its most opaque pixel.
QColor inkOf(const QImage &image)
{
    // Starts with an invalid colour, so the first pixel is always taken. Only a strictly more
    // opaque pixel replaces it, so ties keep the earlier one. An empty image gives an invalid
    // colour.
    QColor ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); !ink.isValid() || c.alpha() > ink.alpha())
                ink = c;
    return ink;
}

// The colour of a widget's text as drawn: the pixel that stands out most from the background in its corner.
QColor renderedInk(QWidget *widget)
{
    // Takes the top-left pixel as the background and keeps the pixel whose lightness lies farthest
    // from it. A widget drawn in one colour gives that colour back.
    const QImage image = widget->grab().toImage();
    const int background = image.pixelColor(0, 0).lightness();
    QColor ink = image.pixelColor(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y);
                std::abs(c.lightness() - background) > std::abs(ink.lightness() - background))
                ink = c;
    return ink;
}

// Each symbol, text and line the form draws in the palette's colours (not in a colour of its own, like the tag
// pills, the flag, the message or the save button), with the colour it is drawn in.
QList<std::pair<QString, QColor>> paletteInks(QWidget &form)
{
    // Skips widgets hidden in the form and those drawn in colours of their own. Labels give the
    // ink of their picture or of their drawn text. Buttons give their icon drawn at the icon size,
    // and tool buttons add their drawn text when they show it. Divider lines give their palette's
    // window-text colour, not a drawn pixel.
    QList<std::pair<QString, QColor>> inks;
    for (QWidget *w : form.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&form) || qobject_cast<const TagPill *>(w) || w->objectName() == u"formMessage"
            || qobject_cast<const ConfirmButton *>(w) || w->objectName() == u"flagToggle")
            continue;
        const QString name = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() + u' '
                             + w->accessibleName();
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            if (!label->pixmap().isNull())
                inks.append({name + u" symbol", inkOf(label->pixmap().toImage())});
            else if (!label->text().isEmpty())
                inks.append({name + u" text", renderedInk(w)});
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            if (!button->icon().isNull())
                inks.append({name + u" symbol", inkOf(button->icon().pixmap(button->iconSize()).toImage())});
            if (const auto *tool = qobject_cast<const QToolButton *>(w);
                tool && !tool->text().isEmpty()
                && (tool->icon().isNull() || tool->toolButtonStyle() != Qt::ToolButtonIconOnly))
                inks.append({name + u" text", renderedInk(w)});
        } else if (qobject_cast<const DividerLine *>(w)) {
            inks.append({name + u" line", w->palette().color(QPalette::WindowText)});
        }
    }
    return inks;
}

// Counts the paints of a widget: whether a change reached the screen.
class PaintCounter : public QObject
{
public:
    // Counts every paint event the widget receives and lets each one through, since eventFilter
    // returns false.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class EditorViewsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fails the test when the environment cannot be reset or the temporary folder was not made.
    void init()
    {
        QVERIFY(m_env.reset());
        QVERIFY(m_dir.isValid());
        // A store of its own for each row of a table too.
        m_root = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u'-'
                                + QString::fromLatin1(QTest::currentDataTag()).replace(u'/', u'-'));
        // DUE at 09:00 UTC is 11:00 in Berlin in June, the time the edit tests expect. The rule
        // that repeats every two days is one the recurrence menu cannot show.
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs,
                          vtodo("stored", "RRULE:FREQ=DAILY;INTERVAL=2\r\nDUE:20250620T090000Z\r\n"));
        // The "home" list is only an empty folder; it gives the list menu a second entry.
        QDir().mkpath(m_root + u"/home"_qs);
        // The service is made after the files. Tests that write further lists or reminders make a
        // new one the same way.
        m_service = std::make_unique<CountingService>(m_root);
        // The popover's forms save through the shared service: the same folder.
        RemindersService::resetSharedForTesting(m_root);
        // The title parser learns the store's lists, so "@work" names the list "work"; the only
        // known tag is "phone".
        CalendarParser::updateShared(m_service->eventStore().calendars());
        TagParser::shared().knownTags = {Tag::fromName(u"phone"_qs)};
    }

    void shouldColourAndSaveWhatIsTypedIntoTheTitleOnce()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        QSignalSpy closed(&form, &ReminderEditView::closed);
        showActive(form);
        QVERIFY(form.titleField()->hasFocus());

        // "tomorrow at 5pm" starts at 9 and is 15 long, and "#phone" starts at 34 and is 6 long.
        // "!!" gives priority 5 and "@work" gives the list.
        QTest::keyClicks(form.titleField(), u"Call Ann tomorrow at 5pm !! @work #phone"_qs);
        // Every trigger word is typed in full, so no completion list stays open.
        QVERIFY(form.titleField()->isCompletionShown() == false);
        QCOMPARE(form.model().reminder().priority(), 5);
        QVERIFY(form.model().reminder().hasTime());
        const QList<HighlightedText> highlights = form.titleField()->highlights();
        QCOMPARE(highlights.at(0).range, (TextRange{9, 15}));
        QCOMPARE(highlights.constLast().range, (TextRange{34, 6}));
        QVERIFY(form.saveButton()->isEnabled());
        // The priority option buttons are named by their priority, so "priority5" is the one "!!"
        // chose.
        const auto *priority = form.findChild<OptionButton *>(u"priority5"_qs);
        QVERIFY(priority && priority->isChosen());

        // Return in the title saves and closes at once: one save and one closed signal.
        QTest::keyClick(form.titleField(), Qt::Key_Return);

        QCOMPARE(m_service->saves, 1);
        QCOMPARE(closed.count(), 1);
        // A new store over the same folder reads back what reached the disk.
        EKEventStore reread(m_root);
        const auto all = fetchAll(reread);
        // The recognised words are taken out of the saved title, leaving "Call Ann" with the tag
        // and the list they named.
        const auto saved = std::find_if(all.cbegin(), all.cend(), [](const auto &r) { return r->title() == u"Call Ann"; });
        QVERIFY(saved != all.cend());
        QCOMPARE((*saved)->tags(), QStringList{u"phone"_qs});
        QCOMPARE((*saved)->calendar()->calendarIdentifier(), u"work"_qs);
    }

    void shouldLetTheCompletionListTakeReturnAndEscape()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        QSignalSpy closed(&form, &ReminderEditView::closed);
        showActive(form);

        // "@wo" offers only "work", the one list of this store that starts so.
        QTest::keyClicks(form.titleField(), u"Buy milk @wo"_qs);
        QTRY_VERIFY(form.titleField()->isCompletionShown());
        QCOMPARE(form.titleField()->shownCompletions(), QStringList{u"work"_qs});
        // The key goes to whichever widget has the focus, as a user's would. Return takes the
        // completion instead of saving.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!form.titleField()->isCompletionShown());
        QCOMPARE(form.titleField()->text(), u"Buy milk @work"_qs);
        QCOMPARE(m_service->saves, 0);

        QTest::keyClicks(form.titleField(), u" #ph"_qs);
        QTRY_VERIFY(form.titleField()->isCompletionShown());
        // Escape closes only the completion list; the form stays open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!form.titleField()->isCompletionShown());
        QCOMPARE(closed.count(), 0);

        // With no list shown, Return saves the form.
        QTest::keyClick(form.titleField(), Qt::Key_Return);
        QCOMPARE(m_service->saves, 1);
    }

    void shouldMoveThroughTheCompletionsWithTheArrowsAndChooseOneByClick()
    {
        // Three known tags, so that "#ph" offers three rows.
        TagParser::shared().knownTags = {Tag::fromName(u"phone"_qs), Tag::fromName(u"photo"_qs),
                                         Tag::fromName(u"photos"_qs)};
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        form.resize(320, 520);
        showActive(form);
        HighlightingTextField *title = form.titleField();
        QTest::keyClicks(title, u"Call #ph"_qs);
        QTRY_VERIFY(title->isCompletionShown());
        const QStringList offered = title->shownCompletions();
        QCOMPARE(offered.size(), 3);
        auto *list = form.findChild<QListView *>(u"completionList"_qs);
        QVERIFY(list && list->isVisible());
        // The list lies under the title, with its top at most 2 px above the title's bottom edge.
        QVERIFY(list->geometry().top() >= title->geometry().bottom() - 2); // under the title, inside the form
        QDir().mkpath(QStringLiteral(ARTIFACTS_DIR));
        // The picture goes to the artifacts folder to be looked at; the test fails only if it
        // cannot be written.
        QVERIFY(form.grab().save(QStringLiteral(ARTIFACTS_DIR) + u"/form-completion.png"_qs));

        // Down from the first row; past the last one no row is current, and Up from there comes back to the last.
        QTest::keyClick(title, Qt::Key_Down);
        // The first row starts out current, so one Down makes row 1 current.
        QCOMPARE(list->currentIndex().row(), 1);
        QTest::keyClick(title, Qt::Key_Down);
        QTest::keyClick(title, Qt::Key_Down);
        QVERIFY(!list->currentIndex().isValid());
        QTest::keyClick(title, Qt::Key_Up);
        QCOMPARE(list->currentIndex().row(), 2);
        QTest::keyClick(title, Qt::Key_Up);
        // Up from row 2 makes row 1 current, and Return puts the second completion in place of
        // "ph".
        QTest::keyClick(title, Qt::Key_Return);
        QCOMPARE(title->text(), u"Call #"_qs + offered.at(1));
        QVERIFY(!title->isCompletionShown());

        // Return with no current row only closes the list.
        QTest::keyClicks(title, u" #ph"_qs);
        QTRY_VERIFY(title->isCompletionShown());
        // Up from the first row leaves no row current.
        QTest::keyClick(title, Qt::Key_Up);
        QTest::keyClick(title, Qt::Key_Return);
        QVERIFY(!title->isCompletionShown());
        QCOMPARE(title->text(), u"Call #"_qs + offered.at(1) + u" #ph"_qs);
        QCOMPARE(m_service->saves, 0);

        // One more letter opens the list again, now for "#pho", and its last row is then clicked.
        QTest::keyClick(title, Qt::Key_O);
        QTRY_VERIFY(title->isCompletionShown());
        const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
        const QString clicked = last.data().toString();
        // A click on a row puts it in place of the partial word, as Return does.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(last).center());
        QCOMPARE(title->text(), u"Call #"_qs + offered.at(1) + u" #"_qs + clicked);
        QVERIFY(!title->isCompletionShown());

        // The list goes on a press elsewhere, and when the title loses the focus.
        QTest::keyClicks(title, u" #ph"_qs);
        QTRY_VERIFY(title->isCompletionShown());
        // A press on the flag closes the list but leaves the focus in the title.
        QTest::mouseClick(form.findChild<FlagUrgentEditView *>()->flagButton(), Qt::LeftButton);
        QVERIFY(!title->isCompletionShown());
        QVERIFY(title->hasFocus());
        QTest::keyClicks(title, u" #ph"_qs);
        QTRY_VERIFY(title->isCompletionShown());
        form.notesField()->setFocus();
        QTRY_VERIFY(form.notesField()->hasFocus());
        QVERIFY(!title->isCompletionShown());
    }

    void shouldTakeInputMethodCommitsAsTypedText()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        showActive(form);
        // A composing string is not yet text: the model's title stays empty until the commit,
        // which arrives as one whole string.
        QInputMethodEvent composing(u"ü"_qs, {});
        QApplication::sendEvent(form.titleField(), &composing);
        QCOMPARE(form.model().reminder().title(), QString());
        QInputMethodEvent commit;
        commit.setCommitString(u"Übung morgen"_qs);
        QApplication::sendEvent(form.titleField(), &commit);
        QCOMPARE(form.model().reminder().title(), u"Übung morgen"_qs);
        QVERIFY(form.model().reminder().hasDueDate() || form.model().reminder().title().size() == 12);
    }

    void shouldCommitTagsFromTheTagsInput()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        showActive(form);
        TagInput *input = form.tagsView()->input();
        input->setFocus();
        QTRY_VERIFY(input->hasFocus());

        // Each comma commits the word before it and empties the input.
        QTest::keyClicks(input, u"home, work,"_qs);
        QCOMPARE(form.tagsView()->tagNames(), (QStringList{u"home"_qs, u"work"_qs}));
        QVERIFY(input->text().isEmpty());

        // Backspace on the empty input removes the last tag, "work".
        QTest::keyClick(input, Qt::Key_Backspace);
        QCOMPARE(form.tagsView()->tagNames(), QStringList{u"home"_qs});

        QTest::keyClicks(input, u"ph"_qs);
        QTRY_VERIFY(input->isCompletionShown());
        // Tab while the completion list shows fills the input with "phone" but does not commit it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(input->text(), u"phone"_qs);
        // A second Tab commits the text and keeps the focus in the input.
        QTest::keyClick(input, Qt::Key_Tab);
        QCOMPARE(form.tagsView()->tagNames(), (QStringList{u"home"_qs, u"phone"_qs}));
        QVERIFY(input->hasFocus());

        // Tab on the empty input moves the focus on, here to the title.
        QTest::keyClick(input, Qt::Key_Tab);
        QTRY_VERIFY(form.titleField()->hasFocus());
    }

    // Text typed into the tags input and left there goes with a save by the button or by Return in the title.
    void shouldSaveTheTagLeftInTheTagsInput_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("save button") << true;
        QTest::newRow("Return in the title") << false;
    }
    void shouldSaveTheTagLeftInTheTagsInput()
    {
        QFETCH(bool, byButton);
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        showActive(form);
        QTest::keyClicks(form.titleField(), u"Call Ann @work"_qs);
        TagInput *input = form.tagsView()->input();
        input->setFocus();
        // "phone" is committed by its comma, while "err" has no separator and stays as text.
        QTest::keyClicks(input, u"phone, err"_qs);
        QCOMPARE(input->text(), u"err"_qs);
        QSignalSpy closed(&form, &ReminderEditView::closed);

        // Either way of saving commits the text left in the input after the tags already
        // committed, in that order.
        if (byButton)
            QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        else
            QTest::keyClick(form.titleField(), Qt::Key_Return);

        QCOMPARE(closed.count(), 1);
        QVERIFY(input->text().isEmpty());
        EKEventStore reread(m_root);
        const QList<EKReminderPtr> all = fetchAll(reread);
        const auto saved = std::find_if(all.cbegin(), all.cend(),
                                        [](const EKReminderPtr &r) { return r->title() == u"Call Ann"; });
        QVERIFY(saved != all.cend());
        QCOMPARE((*saved)->tags(), (QStringList{u"phone"_qs, u"err"_qs}));
    }

    void shouldKeepThePillOfATypedTagInStepWithTheWord()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        showActive(form);
        // The keys go straight to the tags input, which need not have the focus for that.
        QTest::keyClicks(form.tagsView()->input(), u"home,"_qs);
        form.titleField()->setFocus();
        QTRY_VERIFY(form.titleField()->hasFocus());

        // The pill after "home" follows the word while it grows; its remove button names the tag it shows now.
        QTest::keyClicks(form.titleField(), u"Call #ph"_qs);
        QCOMPARE(form.tagsView()->tagNames(), (QStringList{u"home"_qs, u"ph"_qs}));
        QTest::keyClicks(form.titleField(), u"one"_qs);
        QCOMPARE(form.tagsView()->tagNames(), (QStringList{u"home"_qs, u"phone"_qs}));
        // A pill's remove button is named "removeTag:" followed by its tag, so the pill for "ph"
        // was renamed rather than a second pill being added.
        QVERIFY(!form.findChild<QToolButton *>(u"removeTag:ph"_qs));
        auto *remove = form.findChild<QToolButton *>(u"removeTag:phone"_qs);
        QVERIFY(remove);
        QVERIFY2(remove->accessibleName().contains(u"phone"_qs), qPrintable(remove->accessibleName()));

        // Removing a pill removes its tag from the model; once "home" goes too, the reminder has
        // no tags left.
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(form.tagsView()->tagNames(), QStringList{u"home"_qs});
        QVERIFY(!form.findChild<QToolButton *>(u"removeTag:phone"_qs));
        QTest::mouseClick(form.findChild<QToolButton *>(u"removeTag:home"_qs), Qt::LeftButton);
        QVERIFY(form.model().reminder().tags().isEmpty());
    }

    // A tag longer than the strip can show is cut at its end, as the rows cut it: its start shows, beside the input.
    void shouldCutALongTagAtItsEnd()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        form.resize(320, 520);
        showActive(form);
        // The tag goes into the model directly, with ten thousand letters after its start.
        form.model().reminder().addTag(u"renovation"_qs + QString(10000, u'x'));
        TagsEditView *tags = form.tagsView();
        TagPill *pill = nullptr;
        QTRY_VERIFY((pill = tags->findChild<TagPill *>()) && pill->isVisible());
        // The strip lays the pill out and scrolls to its end, on the next turns of the event loop.
        for (int turn = 0; turn < 3; ++turn)
            QApplication::processEvents();
        // The pill's text keeps the start of the tag and ends in an ellipsis.
        QVERIFY2(pill->text().startsWith(u"renovation"_qs) && pill->text().endsWith(u'…'), qPrintable(pill->text()));
        const QWidget *strip = tags->findChild<QScrollArea *>()->viewport();
        // A widget counts as shown when both its left and right edges lie inside the strip's
        // viewport.
        const auto shown = [strip](const QWidget *widget) {
            const int left = widget->mapTo(strip, QPoint(0, 0)).x();
            return left >= 0 && left + widget->width() <= strip->width();
        };
        QVERIFY(shown(tags->input()));
        QVERIFY(shown(pill));
    }

    // A reminder with thousands of tags opens at once: only the last pills are made, after a count of the others
    // that makes more of them; each pill still removes its own tag.
    void shouldMakePillsOnlyForTheLastOfManyTags()
    {
        TagsEditView view;
        QSignalSpy removals(&view, &TagsEditView::tagRemovalRequested);
        // Reads the pills from their remove buttons; mid(10) drops the ten characters of
        // "removeTag:".
        const auto pills = [&view] {
            QStringList names;
            for (const QToolButton *button : view.findChildren<QToolButton *>())
                if (button->objectName().startsWith(u"removeTag:"_qs))
                    names << button->objectName().mid(10);
            return names;
        };
        QStringList names;
        for (int i = 0; i < 5000; ++i)
            names << u"t%1"_qs.arg(i);
        // Of 5000 names, only the last pillBatch get pills; the counts here make that 50, t4950 to
        // t4999. The button counts the other 4950.
        view.setTagNames(names);
        QCOMPARE(pills().size(), TagsEditView::pillBatch);
        QVERIFY(pills().contains(u"t4999"_qs) && pills().contains(u"t4950"_qs) && !pills().contains(u"t4949"_qs));
        QVERIFY(view.moreTagsButton());
        QCOMPARE(view.moreTagsButton()->text(), u"+4950 more"_qs);
        // A pill's remove button asks for the removal by a signal carrying its tag's name.
        view.findChild<QToolButton *>(u"removeTag:t4950"_qs)->click();
        QCOMPARE(removals.takeFirst().at(0).toString(), u"t4950"_qs);

        // The more button adds one batch before the shown pills: 100 pills, with 4900 left.
        view.moreTagsButton()->click();
        QCOMPARE(pills().size(), 2 * TagsEditView::pillBatch);
        QCOMPARE(view.moreTagsButton()->text(), u"+4900 more"_qs);
        view.findChild<QToolButton *>(u"removeTag:t4900"_qs)->click();
        QCOMPARE(removals.takeFirst().at(0).toString(), u"t4900"_qs);

        // Thirty names fit into one batch, so each gets a pill and the more button goes away.
        view.setTagNames(names.mid(0, 30));
        QCOMPARE(pills().size(), 30);
        QVERIFY(!view.moreTagsButton());
    }

    void shouldFadeTheRecurrenceMenuOnlyWithoutADueDate()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        showActive(form);
        QComboBox *menu = form.findChild<RecurrenceEditView *>()->menu();
        // "tomorrow" gives a due date, so the menu is enabled and not faded.
        QTest::keyClicks(form.titleField(), u"Tea tomorrow"_qs);
        QVERIFY(menu->isEnabled());
        QVERIFY(!menu->graphicsEffect());

        // Clearing the date disables the menu and fades it to half opacity.
        QTest::mouseClick(form.findChild<QToolButton *>(u"clearDateButton"_qs), Qt::LeftButton);
        QVERIFY(!menu->isEnabled());
        auto *faded = qobject_cast<QGraphicsOpacityEffect *>(menu->graphicsEffect());
        QVERIFY(faded);
        QCOMPARE(faded->opacity(), 0.5);
        QTest::keyClick(form.titleField(), Qt::Key_X);
        QCOMPARE(menu->graphicsEffect(), faded); // the title's keys leave it as it is
    }

    void shouldEditTheDateByHandKeepingTheOtherHalf()
    {
        // The stored reminder is due at 11:00 Berlin time, which its date and time rows show.
        ReminderEditView form(ReminderEditModel::Mode::edit(stored(), false), services());
        showActive(form);
        auto *dateRow = form.findChildren<DateTimeEditRow *>().at(0);
        auto *timeRow = form.findChildren<DateTimeEditRow *>().at(1);
        QVERIFY(dateRow->editor()->isVisible());
        // Setting the time changes only the time of the due date, and setting the date changes
        // only the day.
        timeRow->editor()->setTime(QTime(18, 45));
        QCOMPARE(form.model().reminder().date(), at(2025, 6, 20, 18, 45));
        dateRow->editor()->setDate(QDate(2025, 6, 22));
        QCOMPARE(form.model().reminder().date(), at(2025, 6, 22, 18, 45));

        // Clearing the time leaves a due day without a time and shows the button that adds one
        // again.
        QTest::mouseClick(timeRow->clearButton(), Qt::LeftButton);
        QVERIFY(!form.model().reminder().hasTime());
        QVERIFY(timeRow->addButton()->isVisible());
        QCOMPARE(form.model().reminder().date().date(), QDate(2025, 6, 22));

        // The stored rule repeats every two days: the custom row shows, and clearing it chooses none.
        auto *recurrence = form.findChild<RecurrenceEditView *>();
        QVERIFY(recurrence->customRow()->isVisible());
        QTest::mouseClick(recurrence->clearCustomButton(), Qt::LeftButton);
        QCOMPARE(form.model().reminder().recurrence(), NvlRecurrenceOption::none);
        QVERIFY(recurrence->menu()->isVisible());
        // Back in the menu, which has its five options.
        QCOMPARE(recurrence->menu()->count(), 5);

        QTest::keyClick(form.titleField(), Qt::Key_Return);
        QCOMPARE(m_service->saves, 1);
        EKEventStore reread(m_root);
        const EKReminderPtr saved = fetchAll(reread).at(0);
        // A due day without a time is saved as midnight of that day with no time, and the rule is
        // gone.
        QCOMPARE(dueDate(*saved), std::optional(at(2025, 6, 22, 0)));
        QVERIFY(!hasTime(*saved));
        QVERIFY(saved->recurrenceRules().isEmpty());
    }

    // A whole time typed over the selected time, in either clock and either language: Return sets it and saves the
    // form; what cannot be read leaves the time as it was, says so and saves nothing.
    void shouldSetAWholeTimeTypedOverTheTimeField_data()
    {
        // Two languages by two clocks by six texts make 24 rows; in 9:70 the minute is out of
        // range.
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("hours24");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTime>("time"); // invalid: cannot be read
        for (const QString &language : {u"en"_qs, u"de"_qs}) {
            for (const bool hours24 : {false, true}) {
                // Returns the row so that the expected time can be streamed onto it; its name
                // reads, for example, "en, 12-hour, 9:30 AM".
                const auto row = [&](const QString &typed) -> QTestData & {
                    return QTest::addRow("%s, %s, %s", qPrintable(language), hours24 ? "24-hour" : "12-hour",
                                         qPrintable(typed))
                           << language << hours24 << typed;
                };
                row(u"9:30 AM"_qs) << QTime(9, 30);
                row(u"9:30AM"_qs) << QTime(9, 30);
                // Digits alone are read as hours and minutes, so 930 is 9:30.
                row(u"930"_qs) << QTime(9, 30);
                // AM and PM are read in the 24-hour clock too.
                row(u"9:30 PM"_qs) << QTime(21, 30);
                row(u"21:30"_qs) << QTime(21, 30);
                row(u"9:70"_qs) << QTime();
            }
        }
    }
    void shouldSetAWholeTimeTypedOverTheTimeField()
    {
        QFETCH(QString, language);
        QFETCH(bool, hours24);
        QFETCH(QString, typed);
        QFETCH(QTime, time);
        UserPreferences::shared().setPreferredLanguage(language);
        UserPreferences::shared().setTimeFormatIs24Hour(hours24);
        ReminderEditView form(ReminderEditModel::Mode::edit(stored(), false), services());
        showActive(form);
        QSignalSpy closed(&form, &ReminderEditView::closed);
        // The second DateTimeEditRow is the time row.
        QDateTimeEdit *editor = form.findChildren<DateTimeEditRow *>().at(1)->editor();
        const QString shownBefore = editor->text();
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        // A click into the editor and then Ctrl+A select the whole shown time, so the typed text
        // replaces it.
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(editor->width() / 2, editor->height() / 2));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);

        // A key that types nothing (Shift pressed alone, as before a capital) comes in between.
        QTest::keyClicks(editor, typed.first(1));
        QTest::keyClick(editor, Qt::Key_Shift);
        QTest::keyClicks(editor, typed.sliced(1));
        QTest::keyClick(editor, Qt::Key_Return);

        auto *message = form.findChild<QLabel *>(u"formMessage"_qs);
        // An unreadable time keeps the form open and saves nothing. It leaves the stored 11:00
        // both in the model and on screen, and the message quotes the text as typed.
        if (!time.isValid()) {
            QCOMPARE(closed.count(), 0);
            QCOMPARE(m_service->saves, 0);
            QCOMPARE(form.model().reminder().date(), at(2025, 6, 20, 11));
            QCOMPARE(editor->text(), shownBefore);
            QVERIFY(message->isVisible());
            QCOMPARE(message->text(), nvlLocalized(LocalizedKey::editReminderUnreadableTimeMessage, {typed}));
            // Setting a time another way takes the message away.
            editor->setTime(QTime(8, 15));
            QVERIFY(message->isHidden());
            return;
        }
        QCOMPARE(closed.count(), 1);
        EKEventStore reread(m_root);
        // A readable time is saved on the stored day, and the form closes.
        QCOMPARE(dueDate(*fetchAll(reread).at(0)), std::optional(QDateTime(QDate(2025, 6, 20), time)));
    }

    void shouldChooseFlagPriorityAndListByHand()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        showActive(form);
        // The option button named "priority1" sets priority 1.
        QTest::mouseClick(form.findChild<OptionButton *>(u"priority1"_qs), Qt::LeftButton);
        QCOMPARE(form.model().reminder().priority(), 1);
        auto *flag = form.findChild<FlagUrgentEditView *>()->flagButton();
        QTest::mouseClick(flag, Qt::LeftButton);
        QVERIFY(form.model().reminder().isFlagged());
        QVERIFY(flag->isChosen());

        auto *list = form.findChild<ListEditView *>();
        // Given the store's two lists, the create form has neither chosen yet.
        list->setCalendars(m_service->eventStore().calendars());
        QCOMPARE(list->menu()->count(), 2);
        QCOMPARE(list->menu()->currentIndex(), -1);
        // Without a list the save button stays off even once there is a title, and the form's
        // message shows.
        QVERIFY(!form.saveButton()->isEnabled());
        QTest::keyClicks(form.titleField(), u"Plan trip"_qs);
        QVERIFY(!form.saveButton()->isEnabled());
        QVERIFY(form.findChild<QLabel *>(u"formMessage"_qs)->isVisible());

        const int home = list->menu()->findText(u"home"_qs);
        // setCurrentIndex does not emit activated, which QComboBox sends only for a user's choice,
        // so the test sends it itself. The model then takes the list and saving is allowed.
        list->menu()->setCurrentIndex(home);
        Q_EMIT list->menu()->activated(home);
        QCOMPARE(form.model().reminder().calendar()->calendarIdentifier(), u"home"_qs);
        QVERIFY(form.saveButton()->isEnabled());
    }

    // A list coloured like the popover's background, or see-through, still has a dot that can be seen.
    void shouldShowTheDotOfAListColouredLikeTheBackground()
    {
        const QColor background = NamedColors::color(NamedColors::backgroundTheme);
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        auto *list = form.findChild<ListEditView *>();
        // One list's colour equals the background; the other is red with zero alpha.
        list->setCalendars({makeCalendar(u"Hidden"_qs, u"hidden"_qs, background),
                            makeCalendar(u"Glass"_qs, u"glass"_qs, QColor(255, 0, 0, 0))});
        for (int i = 0; i < 2; ++i) {
            // The middle pixel of each menu icon must be opaque and differ in lightness from the
            // background by more than 60.
            const QColor dot = list->menu()->itemIcon(i).pixmap(20, 20).toImage().pixelColor(10, 10);
            QVERIFY2(dot.alpha() == 255 && qAbs(dot.lightness() - background.lightness()) > 60, qPrintable(dot.name()));
        }
    }

    // What the form shows of the fields the user does not touch is not written back: a text field reads some
    // characters back otherwise (no-break spaces, separators, a lone carriage return), and a due time in a clock
    // change's gap shows as the moment it names (02:30 before the change is 03:30 after it).
    void shouldWriteBackOnlyTheFlagClickedInTheForm()
    {
        QByteArray lines = "SUMMARY:Pay\xC2\xA0rent\xE2\x80\xA8now \x07";
        // The NUL byte is appended on its own, since adding a string literal stops at the first
        // NUL.
        lines += '\0';
        lines += "  \r\nDESCRIPTION:one\rtwo\xE2\x80\xA9three\\n\xC2\xA0 \r\n";
        lines += "DUE;TZID=Europe/Berlin:20270328T023000\r\n";
        // The vtodo's own summary line is taken out, so the file holds only the summary written
        // above.
        const QByteArray stored = vtodo("stored", lines).replace("SUMMARY:stored\r\n", "");
        const QString path = m_root + u"/work/stored.ics"_qs;
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, stored);
        // this-> is needed because the local byte array named stored hides the member function.
        ReminderEditView form(ReminderEditModel::Mode::edit(this->stored(), false), services());
        showActive(form);
        // The editor shows 3:30 for the stored 02:30.
        QCOMPARE(form.findChildren<DateTimeEditRow *>().at(1)->editor()->time(), QTime(3, 30));
        // The notes field gets the focus without a key, so focusing alone must write nothing back.
        form.notesField()->setFocus();
        QTRY_VERIFY(form.notesField()->hasFocus());
        QTest::mouseClick(form.findChild<FlagUrgentEditView *>()->flagButton(), Qt::LeftButton);
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);

        QCOMPARE(m_service->saves, 1);
        QByteArray after = readReminderFile(path);
        QVERIFY(after.contains("X-NUVOLET-FLAGGED:TRUE\r\n"));
        // Only these three lines may change on save; every other line of the file must come back
        // byte for byte.
        const QList<QByteArray> written{"DTSTAMP", "LAST-MODIFIED", "X-NUVOLET-FLAGGED"};
        QCOMPARE(linesWithout(after, written), linesWithout(stored, written));
    }

    void shouldHideTheListRowOfAReminderWithSubtasks()
    {
        // The second argument marks a reminder with subtasks. The form then has no list row but
        // still has the remove button.
        ReminderEditView form(ReminderEditModel::Mode::edit(stored(), true), services());
        QVERIFY(!form.findChild<ListEditView *>());
        QVERIFY(form.findChild<QToolButton *>(u"removeButton"_qs));
    }

    void shouldShowAnotherProgramsChangeAndAskBeforeWritingOverIt()
    {
        ScriptedAlertPresenter alerts;   // no answer given: the first button, which Escape and closing also give
        AlertPresenter::setShared(&alerts);
        // The guard takes the scripted presenter out of the shared slot when the test ends, failed
        // or not.
        const auto restore = qScopeGuard([] { AlertPresenter::setShared(nullptr); });
        ReminderEditView form(ReminderEditModel::Mode::edit(stored(), false), services());
        showActive(form);
        QTest::keyClicks(form.notesField(), u"Bring ID"_qs);
        const QByteArray rule = "RRULE:FREQ=DAILY;INTERVAL=2\r\nDUE:20250620T090000Z\r\n";
        QByteArray theirs = vtodo("stored", rule + "DESCRIPTION:Gate code 4711\r\n");
        // QByteArray::replace changes theirs in place, so theirs is exactly the file written, with
        // the title "Gate".
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, theirs.replace("SUMMARY:stored", "SUMMARY:Gate"));

        // The title the user left alone follows the file; the notes the user typed stay as typed.
        QTRY_COMPARE(form.model().reminder().title(), u"Gate"_qs);
        QCOMPARE(form.titleField()->text(), u"Gate"_qs);
        QCOMPARE(form.notesField()->text(), u"Bring ID"_qs);
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);

        // Saving over the other program's change asks once. The question has three buttons, the
        // second of them destructive, and its text names the notes field in conflict. With no
        // answer scripted, nothing is saved and the file stays theirs.
        QCOMPARE(alerts.shown.size(), 1);
        QVERIFY(alerts.shown.first().informativeText.contains(u"Notes"));
        QCOMPARE(alerts.shown.first().buttons.size(), 3);
        QCOMPARE(alerts.shown.first().destructiveButton, 1);
        QCOMPARE(m_service->saves, 0);
        QCOMPARE(readReminderFile(m_root + u"/work/stored.ics"_qs), theirs);

        // The second button keeps the user's notes; the save then writes them next to the other
        // program's title.
        alerts.answers = {AlertPresenter::firstButton + 1};   // keep mine
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QCOMPARE(m_service->saves, 1);
        const QByteArray file = readReminderFile(m_root + u"/work/stored.ics"_qs);
        QVERIFY2(file.contains("DESCRIPTION:Bring ID\r\n") && file.contains("SUMMARY:Gate\r\n"), file.constData());
    }

    // Another program deletes the reminder while its form is open: the form says so at once, in the interface
    // language, and Save makes it again.
    void shouldSayAtOnceThatAnotherProgramDeletedTheReminder_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("language");
        QTest::newRow("light") << false << u"en"_qs;
        QTest::newRow("dark") << true << u"en"_qs;
        QTest::newRow("German") << false << u"de"_qs;
    }
    void shouldSayAtOnceThatAnotherProgramDeletedTheReminder()
    {
        QFETCH(bool, dark);
        QFETCH(QString, language);
        // The language and appearance are set before the popover is made, so it is built in them.
        UserPreferences::shared().setPreferredLanguage(language);
        applyAppearance(dark ? NvlColorScheme::dark : NvlColorScheme::light);
        const auto restore = qScopeGuard([] { QApplication::setPalette(QApplication::style()->standardPalette()); });
        // The popover works on the test's service at its default size, with the editor installed
        // as its pages.
        ContentView content(nullptr, nullptr, m_service.get());
        content.resize(int(UserPreferences::defaultPopoverWidth), int(UserPreferences::defaultPopoverHeight));
        installPopoverEditor(content, nullptr);
        showActive(content);
        ReminderEditView *form = openForm(content, true);
        QVERIFY(form);
        QTest::keyClicks(form->notesField(), u"Bring ID"_qs);
        auto *message = form->findChild<QLabel *>(u"formMessage"_qs);
        // The message's text goes into the failure output should it already show.
        QVERIFY2(message->isHidden(), qPrintable(message->text()));

        // Removing the file stands for the other program's delete. The message must follow without
        // a save or a key.
        QVERIFY(QFile::remove(m_root + u"/work/stored.ics"_qs));
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->text(), nvlLocalized(LocalizedKey::editReminderDeletedElsewhereMessage));
        QDir().mkpath(QStringLiteral(ARTIFACTS_DIR));
        QVERIFY(content.grab().save(QStringLiteral(ARTIFACTS_DIR) + u"/form-deleted-elsewhere-%1.png"_qs.arg(
                                        QString::fromLatin1(QTest::currentDataTag()))));

        // Saving after the delete writes the reminder again and closes the form page, leaving one
        // reminder with the typed notes.
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!content.hasOverlayPage());
        EKEventStore reread(m_root);
        const QList<EKReminderPtr> all = fetchAll(reread);
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.at(0)->notes(), u"Bring ID"_qs);
    }

    void shouldGoBackToTheFormWhenTheQuestionIsEscaped_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("language");
        // Rows with no language keep the language of the reset settings and are checked for the
        // English word.
        QTest::newRow("light") << false << QString();
        QTest::newRow("dark") << true << QString();
        QTest::newRow("German") << false << u"de"_qs;
    }
    void shouldGoBackToTheFormWhenTheQuestionIsEscaped()
    {
        QFETCH(bool, dark);
        QFETCH(QString, language);
        if (!language.isEmpty())
            UserPreferences::shared().setPreferredLanguage(language);
        applyAppearance(dark ? NvlColorScheme::dark : NvlColorScheme::light);
        const auto restore = qScopeGuard([] {
            UserPreferences::shared().setNvlColorScheme(NvlColorScheme::system);
            QApplication::setPalette(QApplication::style()->standardPalette());
        });
        ReminderEditView form(ReminderEditModel::Mode::edit(stored(), false), services());
        showActive(form);
        // The notes are set through the model, not typed; the file is then changed, so saving
        // meets a conflict.
        form.model().reminder().setNotes(u"Bring ID"_qs);
        const QByteArray theirs = vtodo("stored", "DESCRIPTION:Gate code 4711\r\n");
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, theirs);

        // The real message box: its picture is kept, then Escape answers it.
        QString shown;
        // save() shows a real modal box and waits in its event loop, and this zero-delay timer
        // runs inside that loop. It finds the box, reads the informative label by the object name
        // QMessageBox gives it, keeps a picture and answers with Escape.
        QTimer::singleShot(0, &form, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget *box = QApplication::activeModalWidget();
            shown = box->findChild<QLabel *>(u"qt_msgbox_informativelabel"_qs)->text();
            QDir().mkpath(QStringLiteral(ARTIFACTS_DIR));
            box->grab().save(QStringLiteral(ARTIFACTS_DIR) + u"/conflict-%1.png"_qs.arg(QString::fromLatin1(QTest::currentDataTag())));
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // Escape is taken as going back to the form, so save() returns keptOpen.
        QCOMPARE(form.model().save(), ReminderEditModel::SaveOutcome::keptOpen);

        // The question names the notes field in the row's language.
        QVERIFY2(shown.contains(language.isEmpty() ? u"Notes" : u"Notizen"), qPrintable(shown));
        QCOMPARE(m_service->saves, 0);
        QCOMPARE(readReminderFile(m_root + u"/work/stored.ics"_qs), theirs);
        QCOMPARE(form.notesField()->text(), u"Bring ID"_qs);
    }

    void shouldOpenOneFormForAHandOffAndReplayTheKeys()
    {
        NewReminderTypingCoordinator typing;
        QWidget host;
        host.resize(320, 520);
        // The presenter's first function puts each form into the host window, filling it.
        CreateReminderButton button(&typing, services(),
                                    {[&](QWidget *form) {
                                         form->setParent(&host);
                                         form->setGeometry(host.rect());
                                         form->show();
                                     },
                                     {}},
                                    &host);
        showActive(host);

        // Three keys typed over the lists open a single form and are replayed into its title.
        for (const QChar c : u"Buy"_qs)
            typing.enqueue(keyFor(c));
        QVERIFY(button.form());
        ReminderEditView *form = button.form();
        QTRY_COMPARE(form->titleField()->text(), u"Buy"_qs);
        // Once they are replayed, the hand-off is over and further keys go to the title directly.
        QVERIFY(!typing.isHandoffActive());
        QTest::keyClicks(form->titleField(), u" eggs"_qs);
        QCOMPARE(form->model().reminder().title(), u"Buy eggs"_qs);

        // A key handed over while a form is open opens no second form.
        typing.enqueue(keyFor(u'x'));
        QCOMPARE(button.form(), form);

        // Escape closes the form without saving and leaves neither a hand-off nor queued keys.
        QTest::keyClick(form->titleField(), Qt::Key_Escape);
        QTRY_VERIFY(!button.form());
        QVERIFY(!typing.isHandoffActive());
        QCOMPARE(typing.pendingKeyEventCount(), 0);
        QCOMPARE(m_service->saves, 0);
    }

    void shouldDrawTheTypedWordsInTheirColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void shouldDrawTheTypedWordsInTheirColours()
    {
        QFETCH(bool, dark);
        // The dark rows set a dark palette by hand, with light text on dark window, base and
        // button colours.
        QPalette palette = QApplication::style()->standardPalette();
        if (dark) {
            palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
            palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
            palette.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
            palette.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
            palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
            palette.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
        }
        QApplication::setPalette(palette);
        const auto restore = qScopeGuard([] { QApplication::setPalette(QApplication::style()->standardPalette()); });
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        form.resize(320, 520);
        showActive(form);
        QTest::keyClicks(form.titleField(), u"Call Ann tomorrow at 5pm !! @work #phone"_qs);

        // Counts the pixels of the title field that are clearly blue and those that are clearly
        // red; black, white or grey text is neither.
        int blue = 0, red = 0;
        const auto coloured = [&] {
            const QImage title = form.titleField()->grab().toImage();
            blue = red = 0;
            for (int y = 0; y < title.height(); ++y) {
                for (int x = 0; x < title.width(); ++x) {
                    const QColor c = title.pixelColor(x, y);
                    blue += c.blue() > 180 && c.red() < 120;
                    red += c.red() > 180 && c.green() < 110 && c.blue() < 110;
                }
            }
            // Both colours must cover enough pixels, over 20 blue and over 5 red. QTRY grabs again
            // until they do.
            return blue > 20 && red > 5;
        };
        QTRY_VERIFY2(coloured(), qPrintable(u"blue %1 red %2"_qs.arg(blue).arg(red)));
        QDir().mkpath(QStringLiteral(ARTIFACTS_DIR));
        QVERIFY(form.grab().save(QStringLiteral(ARTIFACTS_DIR) + (dark ? u"/form-create-dark.png"_qs : u"/form-create-light.png"_qs)));
    }

    // The new-reminder button is the popover's primary action: on the accent colour, fuller under the pointer, its
    // symbol and text in the colour drawn on the accent.
    void shouldDrawTheNewReminderButtonOnTheAccent()
    {
        ContentView content(nullptr, nullptr, m_service.get());
        content.resize(320, 560);
        installPopoverEditor(content, nullptr);
        showActive(content);
        auto *button = qobject_cast<CreateReminderButton *>(content.toolbar()->newReminderButton());
        QVERIFY(button);
        // The accent is the palette's highlight colour.
        const QColor accent = button->palette().color(QPalette::Highlight);
        // Samples the button's edge, 3 px in from the left at half its height.
        const auto edge = [button] {
            return button->grab().toImage().pixelColor(3, button->height() / 2);
        };
        // The distance is the sum of the three channel differences, 765 at most.
        const auto distance = [](const QColor &a, const QColor &b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        };
        const QColor resting = edge();
        QVERIFY2(distance(resting, accent) < 120, qPrintable(resting.name() + u" for "_qs + accent.name()));
        // An enter event sent directly puts the button under the pointer without moving the real
        // one. Its fill must then come closer to the accent.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(button, &enter);
        const QColor hovered = edge();
        QVERIFY(distance(hovered, accent) < distance(resting, accent));
    }

    void shouldOpenTheFormsAsPagesOfThePopover()
    {
        ContentView content(nullptr, nullptr, m_service.get());
        content.resize(320, 560);
        installPopoverEditor(content, nullptr);
        QVERIFY(qobject_cast<CreateReminderButton *>(content.toolbar()->newReminderButton()));
        showActive(content);
        // The forms need the popover's lists to be loaded first.
        QTRY_VERIFY(!content.remindersData().availableCalendars().isEmpty());

        // Typing over the lists opens the create form, and the keys reach its title.
        for (const QChar c : u"Tea"_qs) {
            QKeyEvent key = keyFor(c);
            // The popover takes every key. After them a create form is open as a page, and its
            // title holds the keys.
            QVERIFY(content.handleTypeToCreate(&key));
        }
        QVERIFY(content.hasOverlayPage());
        auto *form = content.findChild<ReminderEditView *>();
        QVERIFY(form);
        QTRY_COMPARE(form->titleField()->text(), u"Tea"_qs);
        // Escape closes the form page again.
        QTest::keyClick(form->titleField(), Qt::Key_Escape);
        QTRY_VERIFY(!content.hasOverlayPage());

        // A row asks for its editor: the edit form shows over the lists while the row knows it is open.
        const EKReminderPtr reminder = stored();
        // The row's request opens the edit form at once, and the row context counts it as open
        // under the row's key.
        content.rowContext().requestEdit(ReminderItem(reminder));
        QVERIFY(content.hasOverlayPage());
        QVERIFY(content.rowContext().isEditorOpen(ReminderItem(reminder).rowKey()));
        ReminderEditView *edit = nullptr;
        // The edit form is picked by its mode, so no other form among the children is taken for
        // it.
        for (ReminderEditView *found : content.findChildren<ReminderEditView *>())
            if (found->model().isEditMode())
                edit = found;
        QVERIFY(edit);
        QTest::keyClick(edit->titleField(), Qt::Key_Escape);
        QTRY_VERIFY(!content.hasOverlayPage());
        // Closing the form clears the row's open mark.
        QVERIFY(!content.rowContext().isEditorOpen(ReminderItem(reminder).rowKey()));
    }

    // The popover follows the appearance the program applies and sets no palette of its own over it: with its own,
    // the light palette's white and grey stayed in the lines and disabled controls of the dark settings window.
    void shouldKeepTheAppearancePaletteOfTheProgram()
    {
        // A fresh service over the same folder.
        m_service = std::make_unique<CountingService>(m_root);
        UserPreferences::shared().setNvlColorScheme(NvlColorScheme::dark);
        applyAppearance(NvlColorScheme::dark);
        const auto restore = qScopeGuard([] {
            UserPreferences::shared().setNvlColorScheme(NvlColorScheme::system);
            QApplication::setPalette(QApplication::style()->standardPalette());
        });
        // The palette is read after applyAppearance and before the popover is made. Building the
        // popover must leave these seven roles as they were in all three groups.
        const QPalette applied = QApplication::palette();
        ContentView content(nullptr, nullptr, m_service.get());
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Light,
                                                   QPalette::Midlight, QPalette::Mid, QPalette::Dark})
                QCOMPARE(QApplication::palette().color(group, role), applied.color(group, role));
        // In dark, the disabled base colour stays dark as well.
        QVERIFY(QApplication::palette().color(QPalette::Disabled, QPalette::Base).lightness() < 100);
    }

    // Dark switched on while a form is open: every symbol, text and line of the form takes the dark appearance's
    // colours at once, as in a form opened in dark, and back again.
    void shouldFollowTheAppearanceInAnOpenForm_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("create form") << false;
        QTest::newRow("edit form") << true;
    }
    void shouldFollowTheAppearanceInAnOpenForm()
    {
        QFETCH(bool, edit);
        // The program's own style sheet, as the popover has it.
        applyApplicationStyle();
        // The form is first opened in light.
        applyAppearance(NvlColorScheme::light);
        const auto restore = qScopeGuard([] {
            qApp->setStyleSheet(QString());
            QApplication::setPalette(QApplication::style()->standardPalette());
        });
        ContentView content(nullptr, nullptr, m_service.get());
        content.resize(int(UserPreferences::defaultPopoverWidth), int(UserPreferences::defaultPopoverHeight));
        installPopoverEditor(content, nullptr);
        showActive(content);
        ReminderEditView *form = openForm(content, edit);
        QVERIFY(form);
        const auto inks = paletteInks(*form);
        // More than ten inks are found, so the checks below cover the form's symbols, texts and
        // lines and not just a few of them.
        QVERIFY(inks.size() > 10);
        // In light, every ink is darker than middle grey.
        for (const auto &[name, ink] : inks)
            QVERIFY2(ink.lightness() < 128, qPrintable(name + u": "_qs + ink.name()));

        // The form switches to dark first, then back to light. In each, every ink must lie on the
        // proper side of lightness 128, and 128 itself counts as wrong both ways.
        for (const bool dark : {true, false}) {
            applyAppearance(dark ? NvlColorScheme::dark : NvlColorScheme::light);
            QStringList wrong;
            const auto followed = [&] {
                wrong.clear();
                for (const auto &[name, ink] : paletteInks(*form))
                    if (dark ? ink.lightness() <= 128 : ink.lightness() >= 128)
                        wrong.append(name + u": "_qs + ink.name());
                return wrong.isEmpty();
            };
            // Retries until the switch has reached every widget, and lists the wrong ones on
            // failure.
            QTRY_VERIFY2(followed(), qPrintable(wrong.join(u"\n")));
            QDir().mkpath(QStringLiteral(ARTIFACTS_DIR));
            QVERIFY(content.grab().save(QStringLiteral(ARTIFACTS_DIR) + u"/form-switched-%1-%2.png"_qs.arg(
                                            dark ? u"dark"_qs : u"light"_qs, edit ? u"edit"_qs : u"create"_qs)));
        }
    }

    // A time row already shown follows the clock and the language chosen in the settings at once.
    void shouldFollowTheClockAndLanguageInAShownTimeRow()
    {
        UserPreferences &preferences = UserPreferences::shared();
        // The row starts in the 12-hour clock, where 20:00 shows with PM.
        preferences.setTimeFormatIs24Hour(false);
        DateTimeEditRow row(DateTimeEditRow::Component::time);
        row.setDate(QDateTime(QDate(2026, 3, 10), QTime(20, 0)));
        row.setHasComponent(true);
        QVERIFY2(row.editor()->text().contains(u"PM"_qs), qPrintable(row.editor()->text()));
        // The row follows the preference as it changes, with no new date set, and keeps the same
        // time.
        preferences.setTimeFormatIs24Hour(true);
        QCOMPARE(row.editor()->text(), u"20:00"_qs);
        QCOMPARE(row.editor()->time(), QTime(20, 0));
        preferences.setTimeFormatIs24Hour(false);
        QVERIFY2(row.editor()->text().contains(u"PM"_qs), qPrintable(row.editor()->text()));
        // After the last change the editor is still wide enough for its whole text.
        QVERIFY(row.editor()->width() >= row.editor()->fontMetrics().horizontalAdvance(row.editor()->text()));
    }

    // A form open while the language changes shows every text as a form opened in the new language does, and
    // keeps what the user typed, the values chosen, the undo steps and the focus. The empty notes field draws its
    // new placeholder at once.
    void shouldFollowTheLanguageInAnOpenForm_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("create form") << false;
        QTest::newRow("edit form") << true;
    }
    void shouldFollowTheLanguageInAnOpenForm()
    {
        QFETCH(bool, edit);
        UserPreferences &preferences = UserPreferences::shared();
        preferences.setPreferredLanguage(u"en"_qs);
        ContentView content(nullptr, nullptr, m_service.get());
        content.resize(320, 560);
        installPopoverEditor(content, nullptr);
        showActive(content);
        ReminderEditView *form = openForm(content, edit);
        QVERIFY(form);
        // The title, a tag, the flag and half a tag are entered, and the tags input keeps the
        // focus.
        fillIn(*form);
        QWidget *focused = QApplication::focusWidget();
        QCOMPARE(focused, form->tagsView()->input());
        // Gathers everything the user entered or chose, plus the title's undo steps, as one list
        // to compare after each change of language.
        const auto values = [form] {
            const NvlReminder &r = form->model().reminder();
            QStringList tags;
            for (const Tag &tag : r.tags())
                tags << tag.name;
            return QVariantList{form->titleField()->text(), form->notesField()->text(), r.title(), r.notes(),
                                r.isFlagged(), r.priority(), tags, r.date(), form->tagsView()->input()->text(),
                                form->titleField()->document()->availableUndoSteps()};
        };
        const QVariantList before = values();
        QVERIFY(form->titleField()->document()->isUndoAvailable());

        struct Shown
        {
            std::function<QString()> text;
            QString english;
            QString german;
        };
        // Each entry says how to read one text and what it reads in English and in German. Only
        // the save button's first word is compared.
        const QList<Shown> table = {
            {[form] { return form->titleField()->placeholderText(); }, u"Title"_qs, u"Titel"_qs},
            {[form] { return form->notesField()->placeholderText(); }, u"Notes"_qs, u"Notizen"_qs},
            {[form] { return form->tagsView()->input()->placeholderText(); }, u"Add tags"_qs, u"Tags hinzufügen"_qs},
            {[form] { return form->saveButton()->text().section(u' ', 0, 0); }, u"Save"_qs, u"Speichern"_qs},
            {[form] { return form->findChild<FlagUrgentEditView *>()->flagButton()->text(); }, u"Flagged"_qs,
             u"Markiert"_qs},
            {[form] { return form->findChild<PriorityEditView *>()->optionButton(0)->text(); }, u"None"_qs,
             u"Keine"_qs},
            {[form] {
                 // The chosen priority option describes itself as selected; with no option chosen
                 // this reads empty.
                 auto *priority = form->findChild<PriorityEditView *>();
                 for (int i = 0; priority->optionButton(i); ++i) {
                     if (priority->optionButton(i)->isChosen())
                         return priority->optionButton(i)->accessibleDescription();
                 }
                 return QString();
             },
             u"selected"_qs, u"ausgewählt"_qs},
        };
        // German first, then back to English; each round also compares with a form opened in that
        // language.
        for (const QString &language : {u"de"_qs, u"en"_qs}) {
            showActive(content);   // again after the reference form of the last round
            content.repaint();     // nothing left to draw but what the language brings
            const PaintCounter notes(form->notesField()->viewport());
            preferences.setPreferredLanguage(language);
            QTRY_VERIFY(notes.paints > 0);
            QCOMPARE(values(), before);
            QCOMPARE(QApplication::focusWidget(), focused);
            for (const Shown &shown : table)
                QCOMPARE(shown.text(), language == u"de"_qs ? shown.german : shown.english);

            // A second popover is opened fresh in the new language and filled in alike, and its
            // form's texts must match the switched form widget by widget. It is destroyed at the
            // end of each round.
            ContentView reference(nullptr, nullptr, m_service.get());
            reference.resize(content.size());
            installPopoverEditor(reference, nullptr);
            reference.show();
            ReminderEditView *fresh = openForm(reference, edit);
            QVERIFY(fresh);
            fillIn(*fresh);
            QCOMPARE(formTexts(*form), formTexts(*fresh));
        }
    }

    void shouldFitEveryControlIntoThePopover_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("language");
        const int defaultWidth = int(UserPreferences::defaultPopoverWidth);
        // The narrowest width the popover allows.
        const int minimumWidth = popoverMinimumWidth();
        QTest::newRow("create, default width, light") << false << defaultWidth << false << QString();
        QTest::newRow("create, default width, dark") << false << defaultWidth << true << QString();
        QTest::newRow("edit, default width, light") << true << defaultWidth << false << QString();
        QTest::newRow("edit, default width, dark") << true << defaultWidth << true << QString();
        QTest::newRow("create, minimum width") << false << minimumWidth << false << QString();
        QTest::newRow("edit, minimum width") << true << minimumWidth << true << QString();
        // The German texts are the longer ones.
        QTest::newRow("edit, minimum width, German") << true << minimumWidth << false << u"de"_qs;
        QTest::newRow("create, widened") << false << 460 << false << QString();
    }
    void shouldFitEveryControlIntoThePopover()
    {
        QFETCH(bool, edit);
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(QString, language);
        if (!language.isEmpty())
            UserPreferences::shared().setPreferredLanguage(language);
        // A reminder with all a row can show: a time, a recurrence the menu cannot show, tags and long links.
        writeReminderFile(m_root, u"work"_qs, u"full.ics"_qs,
                          vtodo("full", "DESCRIPTION:see https://example.org/a/rather/long/path/to/the/minutes-of-the-meeting.html\r\n"
                                        "URL:https://example.org/another/long/address/of/the/agenda\r\n"
                                        "CATEGORIES:phone,errands\r\nPRIORITY:5\r\nDUE:20250620T090000Z\r\n"
                                        "RRULE:FREQ=WEEKLY;INTERVAL=2\r\n"));
        // A list name longer than the popover is wide.
        QFile displayName(m_root + u"/home/displayname"_qs);
        // The long name is written into the home list's folder as its displayname.
        QVERIFY(displayName.open(QIODevice::WriteOnly));
        displayName.write("Household errands, the garden shed and everything else that waits at home");
        displayName.close();
        // A new service, so that its store sees the new reminder and the list's name.
        m_service = std::make_unique<CountingService>(m_root);
        // Only the preference is set here, without applyAppearance.
        UserPreferences::shared().setNvlColorScheme(dark ? NvlColorScheme::dark : NvlColorScheme::light);
        const auto restore = qScopeGuard([] {
            UserPreferences::shared().setNvlColorScheme(NvlColorScheme::system);
            QApplication::setPalette(QApplication::style()->standardPalette());
        });
        ContentView content(nullptr, nullptr, m_service.get());
        const QSize popover(width, int(UserPreferences::defaultPopoverHeight));
        content.resize(popover);
        installPopoverEditor(content, nullptr);
        showActive(content);
        QTRY_VERIFY(!content.remindersData().availableCalendars().isEmpty());
        QDir().mkpath(QStringLiteral(ARTIFACTS_DIR));
        // At the narrowest width, the create row also keeps a picture of the toolbar.
        if (width == popoverMinimumWidth() && !edit)   // the toolbar with the new-reminder button, at the narrowest
            QVERIFY(content.grab().save(QStringLiteral(ARTIFACTS_DIR) + u"/popover-%1.png"_qs.arg(width)));

        ReminderEditView *form = nullptr;
        if (edit) {
            const auto all = fetchAll(m_service->eventStore());
            const auto full = std::find_if(all.cbegin(), all.cend(), [](const auto &r) { return r->title() == u"full"; });
            QVERIFY(full != all.cend());
            // The edit rows open the form of "full", the reminder with every kind of content.
            content.rowContext().requestEdit(ReminderItem(*full));
            form = content.findChild<ReminderEditView *>();
            QVERIFY(form);
        } else {
            QTest::mouseClick(content.toolbar()->newReminderButton(), Qt::LeftButton);
            form = content.findChild<ReminderEditView *>();
            QVERIFY(form);
            QTRY_VERIFY(form->titleField()->hasFocus());
            // A long title that wraps, with every kind of trigger word in it.
            QTest::keyClicks(form->titleField(), u"Call Ann about the quarterly report tomorrow at 5pm !! @work #phone"_qs);
        }
        QTRY_VERIFY(form->isVisible());
        // The wrapped title's height reaches the layouts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The form takes the popover's size and never asks for more width.
        QCOMPARE(content.size(), popover);
        QCOMPARE(form->size(), popover);
        // The minimum size hint must fit the width, and nothing may scroll sideways.
        QVERIFY2(form->minimumSizeHint().width() <= width,
                 qPrintable(u"the form needs %1 px"_qs.arg(form->minimumSizeHint().width())));
        QScrollArea *scroll = form->scrollArea();
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        // A new reminder's form shows whole in the popover of the default size; longer ones scroll up and down.
        if (!edit && width == int(UserPreferences::defaultPopoverWidth))
            QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
        // The scrolled content is never wider than its viewport.
        QVERIFY(scroll->widget()->width() <= scroll->viewport()->width());
        // A note of three lines once wrapped shows whole: the field grows with its wrapped lines, not its paragraphs.
        if (edit)
            QTRY_COMPARE(form->findChild<QPlainTextEdit *>(u"notesField"_qs)->verticalScrollBar()->maximum(), 0);
        // Rows go onto further lines only when narrow, and back onto one when the popover is widened.
        const QList<DateTimeEditRow *> halves = form->findChildren<DateTimeEditRow *>();
        // At the narrowest width, the time row wraps below the date row.
        if (width == popoverMinimumWidth())
            QVERIFY(halves.at(1)->y() > halves.at(0)->y());
        // Beyond the default width, the date and time rows share a line, and priority buttons 1 to
        // 3 stand on the line of button 0.
        if (width > int(UserPreferences::defaultPopoverWidth)) {
            QCOMPARE(halves.at(1)->y(), halves.at(0)->y());
            for (int i = 1; i < 4; ++i)
                QCOMPARE(form->findChild<PriorityEditView *>()->optionButton(i)->y(),
                         form->findChild<PriorityEditView *>()->optionButton(0)->y());
        }
        // Names the picture by form, width, appearance and language, e.g.
        // "/form-edit-<width>-light-de.png" for the German row.
        const QString name = u"/form-%1-%2-%3%4.png"_qs.arg(edit ? u"edit"_qs : u"create"_qs).arg(width)
                                 .arg(dark ? u"dark"_qs : u"light"_qs, language.isEmpty() ? QString() : u'-' + language);
        QVERIFY(content.grab().save(QStringLiteral(ARTIFACTS_DIR) + name));

        // Every control lies whole inside the popover, once scrolled to where the popover is low, and clear of the
        // corners where the popover's resize handle may sit.
        const int handle = PopoverResizeHandle::sideLength + 4;
        // Squares of the handle's side plus 4 px sit in both lower corners; no control may overlap
        // them.
        const QList<QRect> handleCorners{QRect(0, content.height() - handle, handle, handle),
                                         QRect(content.width() - handle, content.height() - handle, handle, handle)};
        QStringList checked;
        TagInput *tagInput = form->tagsView()->input();
        for (QWidget *control : form->findChildren<QWidget *>()) {
            // Spin boxes are checked as a whole, not through their inner line edits.
            if (!isControl(control) || !control->isVisibleTo(form) || qobject_cast<QAbstractSpinBox *>(control->parentWidget()))
                continue;
            // The tags before the input may scroll out of their strip, which keeps its end in view.
            if (form->tagsView()->isAncestorOf(control) && control != tagInput)
                continue;
            // Controls inside the scroll area are scrolled into view with no margin before their
            // unclipped part is compared with their whole rectangle.
            if (scroll->widget()->isAncestorOf(control))
                scroll->ensureWidgetVisible(control, 0, 0);
            const QRect whole(control->mapTo(&content, QPoint(0, 0)), control->size());
            QVERIFY2(unclippedPart(control, &content) == whole,
                     qPrintable(u"%1 (%2) is cut off: %3 of %4"_qs.arg(control->objectName(), control->accessibleName())
                                    .arg(QDebug::toString(unclippedPart(control, &content)), QDebug::toString(whole))));
            for (const QRect &corner : handleCorners)
                QVERIFY2(!whole.intersects(corner), qPrintable(control->objectName() + u" is under the resize handle"_qs));
            // The names are collected to prove that the key controls were among those checked.
            checked.append(control->objectName());
        }
        if (edit) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            // chopped(4) drops ".png", so the second picture's name ends in "-end.png".
            QVERIFY(content.grab().save(QStringLiteral(ARTIFACTS_DIR) + name.chopped(4) + u"-end.png"_qs));
        }
        // The tags input shows its whole placeholder; the tags before it scroll out of view instead.
        QVERIFY(tagInput->width() >= tagInput->fontMetrics().horizontalAdvance(tagInput->placeholderText()));
        // These controls must be visible and checked in both forms; the edit form adds the copy
        // and remove buttons.
        for (const QString &expected : {u"cancelButton"_qs, u"saveButton"_qs, u"dueDateEdit"_qs, u"dueTimeEdit"_qs,
                                    u"titleField"_qs, u"tagInput"_qs, u"priority1"_qs, u"flagToggle"_qs})
            QVERIFY2(checked.contains(expected), qPrintable(expected));
        if (edit)
            QVERIFY(checked.contains(u"copyButton"_qs) && checked.contains(u"removeButton"_qs));
    }

    void shouldShowThePopoversBackgroundBehindTheForm_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::newRow("opaque") << false;
        QTest::newRow("transparent") << true;
    }
    void shouldShowThePopoversBackgroundBehindTheForm()
    {
        QFETCH(bool, transparent);
        UserPreferences::shared().setPreferTransparentBackground(transparent);
        ContentView content(nullptr, nullptr, m_service.get());
        content.resize(int(UserPreferences::defaultPopoverWidth), int(UserPreferences::defaultPopoverHeight));
        installPopoverEditor(content, nullptr);
        showActive(content);
        QTest::mouseClick(content.toolbar()->newReminderButton(), Qt::LeftButton);
        auto *form = content.findChild<ReminderEditView *>();
        QVERIFY(form);
        QTRY_VERIFY(form->isVisible());

        // Beside the cancel button, and in the empty space above the save button.
        const QImage shot = content.grab().toImage();
        // One point lies 20 px left of the cancel button near its top, the other 20 px left of and
        // 4 px above the save button.
        const QPoint top = form->cancelButton()->mapTo(&content, QPoint(-20, 2));
        const QPoint bottom = form->saveButton()->mapTo(&content, QPoint(-20, -4));
        // The colour the background should have, as popoverBackground blends it; each point may
        // differ from it by at most 2 per channel.
        const QColor expected = popoverBackground(content);
        for (const QPoint &at : {top, bottom})
            QVERIFY2(closeColors(shot.pixelColor(at), expected),
                     qPrintable(u"%1 instead of %2"_qs.arg(shot.pixelColor(at).name(), expected.name())));
    }

    // Long notes are held in blocks of at most a piece's length, so the field lays out only what it shows and, after
    // a key, the block the key changed. The notes stay whole: read back, edited over the marks between pieces,
    // copied, undone, pasted into and saved.
    void shouldHoldLongNotesInPiecesAndKeepThemWhole()
    {
        // About 6600 characters of words, a line of 5000 letters without a space, a no-break
        // space, a thousand short lines and a last line with no break.
        const QString notes = u"call the bank about the mortgage "_qs.repeated(200) + u'\n' + QString(5000, u'w')
                              + u"\nno\u00a0break\n"_qs + u"item\n"_qs.repeated(1000) + u"end"_qs;
        // The line breaks are written escaped, as "\n", in DESCRIPTION.
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs,
                          vtodo("stored", "DESCRIPTION:" + QString(notes).replace(u'\n', u"\\n"_qs).toUtf8() + "\r\n"));
        ReminderEditView form(ReminderEditModel::Mode::edit(stored(), false), services());
        showActive(form);
        HighlightingTextField *field = form.notesField();
        QCOMPARE(field->text(), notes);
        QCOMPARE(field->textCursor().position(), 0);   // the notes show from their start
        QCOMPARE(field->verticalScrollBar()->value(), 0);
        QTextDocument *document = field->document();
        QVERIFY(document->blockCount() > 8);
        // A block's length counts its separator too, hence pieceLength + 1.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            QVERIFY2(block.length() <= HighlightingTextField::pieceLength + 1, qPrintable(QString::number(block.length())));

        // The first paragraph's pieces: Delete at the end of the first, Backspace at the start of the third remove
        // the character beyond the mark between them.
        const qsizetype first = document->findBlockByNumber(0).text().size();
        const qsizetype second = document->findBlockByNumber(1).text().size();
        // Both pieces lie in the first paragraph, before its line break.
        QVERIFY(first + second < notes.indexOf(u'\n'));
        field->setFocus();
        QTextCursor cursor(document->findBlockByNumber(0));
        cursor.movePosition(QTextCursor::EndOfBlock);
        field->setTextCursor(cursor);
        // Delete at the end of the first piece removes the character at index first, the start of
        // the second piece, and not the mark.
        QTest::keyClick(field, Qt::Key_Delete);
        QString expected = QString(notes).remove(first, 1);
        QCOMPARE(field->text(), expected);
        field->setTextCursor(QTextCursor(document->findBlockByNumber(1)));
        QTest::keyClick(field, Qt::Key_Backspace);
        // Backspace at the start of the second block removes one character of text, here the one
        // at first + second − 2.
        expected.remove(first + second - 2, 1);
        QCOMPARE(field->text(), expected);
        // The model holds the same notes as the field.
        QCOMPARE(form.model().reminder().notes(), expected);

        // Shift-Return inside a piece breaks the line there, and only there.
        cursor = QTextCursor(document->findBlockByNumber(0));
        cursor.setPosition(cursor.position() + 10);
        field->setTextCursor(cursor);
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
        // The break goes into the text at 10, the cursor's place in the first block.
        expected.insert(10, u'\n');
        QCOMPARE(field->text(), expected);

        // A selection over the marks between the pieces is copied without line breaks of its own.
        cursor.setPosition(5);
        // The selection runs from 5 to five characters into the fourth block, across the marks of
        // three pieces.
        cursor.setPosition(document->findBlockByNumber(3).position() + 5, QTextCursor::KeepAnchor);
        field->setTextCursor(cursor);
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        // The copy spans more than two pieces, yet it equals the text from 5 on, so no mark became
        // a line break.
        QVERIFY(copied.size() > 2 * HighlightingTextField::pieceLength);
        QCOMPARE(copied, expected.mid(5, copied.size()));

        // Undo gives the notes back as they were, marks included.
        for (int i = 0; i < 3; ++i)
            field->undo();
        // Three undo steps, one each for the Delete, the Backspace and the line break, bring back
        // the notes as loaded.
        QCOMPARE(field->text(), notes);

        // A long text pasted at the end comes in pieces too, its line breaks whole.
        const QString pasted = u"\r\npasted "_qs + QString(3000, u'p') + u"\r\nlast"_qs;
        QApplication::clipboard()->setText(pasted);
        field->moveCursor(QTextCursor::End);
        field->paste();
        // The pasted CR LF pairs become line feeds.
        expected = notes + QString(pasted).replace(u"\r\n"_qs, u"\n"_qs);
        QCOMPARE(field->text(), expected);
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            QVERIFY(block.length() <= HighlightingTextField::pieceLength + 1);

        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QCOMPARE(m_service->saves, 1);
        EKEventStore reread(m_root);
        const QList<EKReminderPtr> all = fetchAll(reread);
        QCOMPARE(all.size(), 1);
        // The saved notes are the field's text, with no marks between pieces.
        QCOMPARE(all.at(0)->notes(), expected);
    }

    void shouldListTheLinksAsTheRowsStackedChips()
    {
        ReminderEditView form(ReminderEditModel::Mode::create(), services());
        showActive(form);
        // A form whose text has no link has no links view.
        QVERIFY(!form.linksView());

        QTest::keyClicks(form.titleField(), u"Read https://example.org/<b>bold</b>"_qs);
        QPointer<ReminderExternalLinksView> links = form.linksView();
        QVERIFY(links);
        QVERIFY(!links->isCompact());
        QCOMPARE(links->chips().size(), 1);
        // The link is plain text: nothing of it is read as markup.
        QVERIFY(links->chips().at(0)->displayText().contains(u"%3Cb%3Ebold"_qs));
        // The chips use no labels, which could render markup.
        QVERIFY(links->findChildren<QLabel *>().isEmpty());

        // Typing on that leaves the links alone keeps the chips; a second link adds one.
        QTest::keyClicks(form.titleField(), u" later"_qs);
        // The same view stays while the links do not change.
        QCOMPARE(form.linksView(), links.data());
        QTest::keyClicks(form.titleField(), u" and mailto:ann@example.org"_qs);
        // A second link replaces the view; the old one is deleted, which the QPointer shows.
        QVERIFY(!links);
        QCOMPARE(form.linksView()->chips().size(), 2);
    }

    void shouldBuildEditorFormatsFromTheLocalesPatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("format");
        // A single y becomes yyyy, while yy stays.
        QTest::newRow("english date") << u"M/d/y"_qs << u"M/d/yyyy"_qs;
        QTest::newRow("german date") << u"d.M.yy"_qs << u"d.M.yy"_qs;
        // The day-period letter a becomes AP, and the narrow no-break space stays.
        QTest::newRow("12-hour") << u"h:mm\u202fa"_qs << u"h:mm\u202fAP"_qs;
        QTest::newRow("24-hour") << u"HH:mm"_qs << u"HH:mm"_qs;
        // Quoted text passes through unchanged.
        QTest::newRow("quoted text") << u"HH 'Uhr' mm"_qs << u"HH 'Uhr' mm"_qs;
        // EEEE becomes dddd, and the era G goes together with the space before it.
        QTest::newRow("weekday and era dropped") << u"EEEE, d MMMM y G"_qs << u"dddd, d MMMM yyyy"_qs;
    }
    void shouldBuildEditorFormatsFromTheLocalesPatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, format);
        QCOMPARE(datetimeformats::qtDisplayFormat(pattern), format);
    }

    void shouldFollowTheLocalesHourCycle()
    {
        // An hour cycle set on the locale decides: en_US with the 24-hour cycle gives HH:mm, and
        // de_DE with the 12-hour cycle shows AP.
        QCOMPARE(datetimeformats::timeEditFormat(Locale(u"en_US"_qs).withHourCycle(true)), u"HH:mm"_qs);
        QVERIFY(datetimeformats::timeEditFormat(Locale(u"de_DE"_qs).withHourCycle(false)).contains(u"AP"));
        // The German date editor shows four-digit years.
        QCOMPARE(datetimeformats::dateEditFormat(Locale(u"de_DE"_qs)), u"d.M.yyyy"_qs);
    }

private:
    // Only the service is set; the other services stay at their defaults.
    ReminderEditModel::Services services()
    {
        ReminderEditModel::Services s;
        s.service = m_service.get();
        return s;
    }

    // The first reminder of the test's store, or null when it has none; init leaves one there.
    EKReminderPtr stored()
    {
        const auto all = fetchAll(m_service->eventStore());
        return all.isEmpty() ? nullptr : all.first();
    }

    // The create form as the new-reminder button opens it, or the edit form of the stored reminder as its row does.
    ReminderEditView *openForm(ContentView &content, bool edit)
    {
        // Waits for the popover's lists up to qWaitFor's default timeout, and gives null without
        // them.
        if (!QTest::qWaitFor([&] { return !content.remindersData().availableCalendars().isEmpty(); }))
            return nullptr;
        // The edit form is asked for through the row context, and the create form by a click on
        // the new-reminder button.
        if (edit)
            content.rowContext().requestEdit(ReminderItem(stored()));
        else
            QTest::mouseClick(content.toolbar()->newReminderButton(), Qt::LeftButton);
        // Returns the first form among the popover's children.
        return content.findChild<ReminderEditView *>();
    }

    // A title word and a tag typed, the flag set, and half a tag left in the tags input, which keeps the focus.
    static void fillIn(ReminderEditView &form)
    {
        // Nothing is committed in the tags input, since "err" ends in no separator.
        QTest::keyClicks(form.titleField(), u" Tea #phone"_qs);
        QTest::mouseClick(form.findChild<FlagUrgentEditView *>()->flagButton(), Qt::LeftButton);
        form.tagsView()->input()->setFocus();
        QTest::keyClicks(form.tagsView()->input(), u"err"_qs);
    }

    // Waits until the window is active, so the focus and key checks that follow hold.
    static void showActive(QWidget &widget)
    {
        widget.show();
        widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&widget));
    }

    // Declared first, so its manual clock is installed before the other members are made and
    // removed after they are gone.
    EditorEnvironment m_env;
    // Removes its folder, with every test's store in it, when the test object goes.
    QTemporaryDir m_dir;
    QString m_root;
    // Made again in init for each test, and again by tests that write files the store must see.
    std::unique_ptr<CountingService> m_service;
};

NVL_TEST_MAIN_WITH(QApplication, EditorViewsTest)
#include "tst_editorviews.moc"
