// How the form looks in the popover: the appearance, the language, every control inside the popover, its background.
#include "EditorFormFixture.h"
#include "NvlTest.h"
#include "app/StyleKit.h"
#include "app/NamedColors.h"
#include "app/PopoverResizeHandle.h"
#include "app/StatusTitle.h"
#include "data/KeyNameTranslator.h"
#include "editor/views/CreateReminderButton.h"
#include "editor/views/DateTimeEditRow.h"
#include "editor/views/EditorStyle.h"
#include "editor/views/PopoverEditor.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

namespace {

// The controls a user clicks or types into.
bool isControl(const QWidget *widget)
{
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
        || qobject_cast<const QLineEdit *>(widget);
}

// The part of `widget` that no ancestor up to `top` cuts off, in the coordinates of `top`.
QRect unclippedPart(const QWidget *widget, const QWidget *top)
{
    QRect part = widget->rect();
    for (const QWidget *w = widget; w != top; w = w->parentWidget())
        part = part.translated(w->pos()) & w->parentWidget()->rect();
    return part;
}

// The narrowest the popover can be made.
int popoverMinimumWidth()
{
    return int(clampedPopoverSize(QSizeF(0, 0), QRectF(0, 0, 1920, 1080)).width());
}

// What the popover looks like where nothing is drawn over its background.
QColor popoverBackground(const QWidget &content)
{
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
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

// Every word the form shows or gives to assistive tools, widget by widget in the order they were made.
QStringList formTexts(const QWidget &form)
{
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

class FormLooksTest : public QObject, private EditorFormFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(reset()); }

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
        const QColor accent = button->palette().color(QPalette::Highlight);
        const auto edge = [button] {
            return button->grab().toImage().pixelColor(3, button->height() / 2);
        };
        const auto distance = [](const QColor &a, const QColor &b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        };
        const QColor resting = edge();
        QVERIFY2(distance(resting, accent) < 120, qPrintable(resting.name() + u" for "_qs + accent.name()));
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(button, &enter);
        const QColor hovered = edge();
        QVERIFY(distance(hovered, accent) < distance(resting, accent));
    }

    // The button names its shortcut with the key names of the interface language, and follows a change of it.
    void shouldNameTheNewReminderShortcutInTheInterfaceLanguage()
    {
        KeyNameTranslator::install();
        UserPreferences::shared().setPreferredLanguage(u"de"_qs);
        ContentView content(nullptr, nullptr, m_service.get());
        installPopoverEditor(content, nullptr);
        auto *button = qobject_cast<QAbstractButton *>(content.toolbar()->newReminderButton());
        QVERIFY(button);
        QCOMPARE(button->text(), u"Strg+N"_qs);
        UserPreferences::shared().setPreferredLanguage(u"en"_qs);
        QCOMPARE(button->text(), u"Ctrl+N"_qs);
    }

    // The popover follows the appearance the program applies and sets no palette of its own over it: with its own,
    // the light palette's white and grey stayed in the lines and disabled controls of the dark settings window.
    void shouldKeepTheAppearancePaletteOfTheProgram()
    {
        m_service = std::make_unique<CountingService>(m_root);
        const auto restore = applyLooks(darkLooks);
        const QPalette applied = QApplication::palette();
        ContentView content(nullptr, nullptr, m_service.get());
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Light,
                                                   QPalette::Midlight, QPalette::Mid, QPalette::Dark})
                QCOMPARE(QApplication::palette().color(group, role), applied.color(group, role));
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
        QVERIFY(inks.size() > 10);
        for (const auto &[name, ink] : inks)
            QVERIFY2(ink.lightness() < 128, qPrintable(name + u": "_qs + ink.name()));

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
            QTRY_VERIFY2(followed(), qPrintable(wrong.join(u"\n")));
            QDir().mkpath(QStringLiteral(ARTIFACTS_DIR));
            QVERIFY(content.grab().save(QStringLiteral(ARTIFACTS_DIR) + u"/form-switched-%1-%2.png"_qs.arg(
                                            dark ? u"dark"_qs : u"light"_qs, edit ? u"edit"_qs : u"create"_qs)));
        }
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
        fillIn(*form);
        QWidget *focused = QApplication::focusWidget();
        QCOMPARE(focused, form->tagsView()->input());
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
                 auto *priority = form->findChild<PriorityEditView *>();
                 for (int i = 0; priority->optionButton(i); ++i) {
                     if (priority->optionButton(i)->isChosen())
                         return priority->optionButton(i)->accessibleDescription();
                 }
                 return QString();
             },
             u"selected"_qs, u"ausgewählt"_qs},
        };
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
        QTest::addColumn<FormLooks>("looks");
        const int defaultWidth = int(UserPreferences::defaultPopoverWidth);
        const int minimumWidth = popoverMinimumWidth();
        QTest::newRow("create, default width, light") << false << defaultWidth << lightLooks;
        QTest::newRow("create, default width, dark") << false << defaultWidth << darkLooks;
        QTest::newRow("edit, default width, light") << true << defaultWidth << lightLooks;
        QTest::newRow("edit, default width, dark") << true << defaultWidth << darkLooks;
        QTest::newRow("create, minimum width") << false << minimumWidth << lightLooks;
        QTest::newRow("edit, minimum width") << true << minimumWidth << darkLooks;
        // The German texts are the longer ones.
        QTest::newRow("edit, minimum width, German") << true << minimumWidth << germanLooks;
        QTest::newRow("create, widened") << false << 460 << lightLooks;
    }
    void shouldFitEveryControlIntoThePopover()
    {
        QFETCH(bool, edit);
        QFETCH(int, width);
        QFETCH(FormLooks, looks);
        const auto restore = applyLooks(looks);
        // A reminder with all a row can show: a time, a recurrence the menu cannot show, tags and long links.
        writeReminderFile(m_root, u"work"_qs, u"full.ics"_qs,
                          vtodo("full", "DESCRIPTION:see https://example.org/a/rather/long/path/to/the/minutes-of-the-meeting.html\r\n"
                                        "URL:https://example.org/another/long/address/of/the/agenda\r\n"
                                        "CATEGORIES:phone,errands\r\nPRIORITY:5\r\nDUE:20250620T090000Z\r\n"
                                        "RRULE:FREQ=WEEKLY;INTERVAL=2\r\n"));
        // A list name longer than the popover is wide.
        QFile displayName(m_root + u"/home/displayname"_qs);
        QVERIFY(displayName.open(QIODevice::WriteOnly));
        displayName.write("Household errands, the garden shed and everything else that waits at home");
        displayName.close();
        m_service = std::make_unique<CountingService>(m_root);
        ContentView content(nullptr, nullptr, m_service.get());
        const QSize popover(width, int(UserPreferences::defaultPopoverHeight));
        content.resize(popover);
        installPopoverEditor(content, nullptr);
        showActive(content);
        QTRY_VERIFY(!content.remindersData().availableCalendars().isEmpty());
        QDir().mkpath(QStringLiteral(ARTIFACTS_DIR));
        if (width == popoverMinimumWidth() && !edit)   // the toolbar with the new-reminder button, at the narrowest
            QVERIFY(content.grab().save(QStringLiteral(ARTIFACTS_DIR) + u"/popover-%1.png"_qs.arg(width)));

        ReminderEditView *form = nullptr;
        if (edit) {
            const auto all = fetchAll(m_service->eventStore());
            const auto full = std::find_if(all.cbegin(), all.cend(), [](const auto &r) { return r->title() == u"full"; });
            QVERIFY(full != all.cend());
            content.rowContext().requestEdit(ReminderItem(*full));
            form = content.findChild<ReminderEditView *>();
            QVERIFY(form);
        } else {
            QTest::mouseClick(content.toolbar()->newReminderButton(), Qt::LeftButton);
            form = content.findChild<ReminderEditView *>();
            QVERIFY(form);
            QTRY_VERIFY(form->titleField()->hasFocus());
            QTest::keyClicks(form->titleField(), u"Call Ann about the quarterly report tomorrow at 5pm !! @work #phone"_qs);
        }
        QTRY_VERIFY(form->isVisible());
        // The wrapped title's height reaches the layouts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The form takes the popover's size and never asks for more width.
        QCOMPARE(content.size(), popover);
        QCOMPARE(form->size(), popover);
        QVERIFY2(form->minimumSizeHint().width() <= width,
                 qPrintable(u"the form needs %1 px"_qs.arg(form->minimumSizeHint().width())));
        QScrollArea *scroll = form->scrollArea();
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        // A new reminder's form shows whole in the popover of the default size; longer ones scroll up and down.
        if (!edit && width == int(UserPreferences::defaultPopoverWidth))
            QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
        QVERIFY(scroll->widget()->width() <= scroll->viewport()->width());
        // A note of three lines once wrapped shows whole: the field grows with its wrapped lines, not its paragraphs.
        if (edit)
            QTRY_COMPARE(form->findChild<QPlainTextEdit *>(u"notesField"_qs)->verticalScrollBar()->maximum(), 0);
        // Rows go onto further lines only when narrow, and back onto one when the popover is widened.
        const QList<DateTimeEditRow *> halves = form->findChildren<DateTimeEditRow *>();
        if (width == popoverMinimumWidth())
            QVERIFY(halves.at(1)->y() > halves.at(0)->y());
        if (width > int(UserPreferences::defaultPopoverWidth)) {
            QCOMPARE(halves.at(1)->y(), halves.at(0)->y());
            for (int i = 1; i < 4; ++i)
                QCOMPARE(form->findChild<PriorityEditView *>()->optionButton(i)->y(),
                         form->findChild<PriorityEditView *>()->optionButton(0)->y());
        }
        const QString name = u"/form-%1-%2-%3%4.png"_qs.arg(edit ? u"edit"_qs : u"create"_qs).arg(width)
                                 .arg(looks.dark ? u"dark"_qs : u"light"_qs, looks.language == u"en" ? QString() : u'-' + looks.language);
        QVERIFY(content.grab().save(QStringLiteral(ARTIFACTS_DIR) + name));

        // Every control lies whole inside the popover, once scrolled to where the popover is low, and clear of the
        // corners where the popover's resize handle may sit.
        const int handle = PopoverResizeHandle::sideLength + 4;
        const QList<QRect> handleCorners{QRect(0, content.height() - handle, handle, handle),
                                         QRect(content.width() - handle, content.height() - handle, handle, handle)};
        QStringList checked;
        TagInput *tagInput = form->tagsView()->input();
        for (QWidget *control : form->findChildren<QWidget *>()) {
            if (!isControl(control) || !control->isVisibleTo(form) || qobject_cast<QAbstractSpinBox *>(control->parentWidget()))
                continue;
            // The tags before the input may scroll out of their strip, which keeps its end in view.
            if (form->tagsView()->isAncestorOf(control) && control != tagInput)
                continue;
            if (scroll->widget()->isAncestorOf(control))
                scroll->ensureWidgetVisible(control, 0, 0);
            const QRect whole(control->mapTo(&content, QPoint(0, 0)), control->size());
            QVERIFY2(unclippedPart(control, &content) == whole,
                     qPrintable(u"%1 (%2) is cut off: %3 of %4"_qs.arg(control->objectName(), control->accessibleName())
                                    .arg(QDebug::toString(unclippedPart(control, &content)), QDebug::toString(whole))));
            for (const QRect &corner : handleCorners)
                QVERIFY2(!whole.intersects(corner), qPrintable(control->objectName() + u" is under the resize handle"_qs));
            checked.append(control->objectName());
        }
        if (edit) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QVERIFY(content.grab().save(QStringLiteral(ARTIFACTS_DIR) + name.chopped(4) + u"-end.png"_qs));
        }
        // The tags input shows its whole placeholder; the tags before it scroll out of view instead.
        QVERIFY(tagInput->width() >= tagInput->fontMetrics().horizontalAdvance(tagInput->placeholderText()));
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
        const QPoint top = form->cancelButton()->mapTo(&content, QPoint(-20, 2));
        const QPoint bottom = form->saveButton()->mapTo(&content, QPoint(-20, -4));
        const QColor expected = popoverBackground(content);
        for (const QPoint &at : {top, bottom})
            QVERIFY2(closeColors(shot.pixelColor(at), expected),
                     qPrintable(u"%1 instead of %2"_qs.arg(shot.pixelColor(at).name(), expected.name())));
    }
};

NVL_TEST_MAIN_WITH(QApplication, FormLooksTest)
#include "tst_formlooks.moc"
