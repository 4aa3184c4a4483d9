// Titles, notes, tags and list names come from files other people's programs wrote. Each view that shows them must
// show them as written: no markup read, no picture loaded, no link made, no '&' taken for a shortcut, and inside the
// program's own sentences set apart for bidirectional text.
#include "FilterPanelFixture.h"
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "StoreFixture.h"
#include "app/StatusTitle.h"
#include "data/MenuBarPreviewService.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/TextUtilities.h"
#include "editor/views/HighlightingTextField.h"
#include "editor/views/ReminderEditView.h"
#include "platform/desktop/AlertPresenter.h"
#include "platform/desktop/StatusItem.h"
#include "popover/ContentView.h"
#include "popover/FilterPanel.h"
#include "popover/PopoverDrawing.h"
#include "popover/ReminderCopyFormatter.h"
#include "popover/ReminderItemView.h"
#include "popover/ReminderListView.h"
#include "popover/ReminderMenuActions.h"
#include "popover/ReminderRowMenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSystemTrayIcon>
#include <QTextDocument>
#include <QTimer>

namespace {

// What a text looks like on screen in a view that shows it in `format`.
// A label's text as read: the zero-width spaces that let a long word wrap are not seen.
QString shown(const QString &text, Qt::TextFormat format)
{
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return QString(text).remove(QChar(0x200B));
    QTextDocument document; // read, never laid out: no picture is loaded
    document.setHtml(text);
    return document.toPlainText().remove(QChar(0x200B));
}

// A button's or a menu item's text as shown: "&&" is an '&', a single '&' marks the shortcut and is not drawn.
QString withoutMnemonic(QString text)
{
    text.replace(u"&&"_qs, QChar(0xE000));
    text.remove(u'&');
    return text.replace(QChar(0xE000), u'&');
}

void addMenu(const QMenu *menu, QStringList &texts)
{
    for (const QAction *action : menu->actions()) {
        texts << withoutMnemonic(action->text());
        if (action->menu())
            addMenu(action->menu(), texts);
    }
}

// Every text a user can see in a window: labels, buttons, fields, painted rows and tool tips.
QStringList shownTexts(const QWidget *root)
{
    QStringList texts;
    QList<const QWidget *> widgets{root};
    for (const QWidget *child : root->findChildren<QWidget *>())
        widgets << child;
    for (const QWidget *widget : std::as_const(widgets)) {
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << shown(label->text(), label->textFormat());
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << withoutMnemonic(button->text());
        else if (const auto *field = qobject_cast<const HighlightingTextField *>(widget))
            texts << field->text(); // a long paragraph is held in pieces, not broken into lines
        else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
            texts << plain->toPlainText();
        else if (const auto *line = qobject_cast<const QLineEdit *>(widget))
            texts << line->text();
        else if (const auto *row = qobject_cast<const FilterPanelRow *>(widget))
            texts << row->title(); // painted as plain text
        if (!widget->toolTip().isEmpty())
            texts << shown(widget->toolTip(), Qt::AutoText);
    }
    return texts;
}

qsizetype countShowing(const QStringList &texts, const QString &text)
{
    return std::count_if(texts.begin(), texts.end(), [&text](const QString &t) { return t.contains(text); });
}

bool showsText(const QStringList &texts, const QString &text)
{
    return countShowing(texts, text) > 0;
}

} // namespace

class HostileTextTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_settings.reset()); }

    void shouldShowUserTextAsWrittenInEveryView_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("picture of an endless file") << u"<img src=/dev/zero>"_qs;
        QTest::newRow("bold") << u"<b>x</b>"_qs;
        QTest::newRow("link to a script") << u"<a href='file:///tmp/x.sh'>x</a>"_qs;
        QTest::newRow("desktop file link") << u"<a href='smb://host/x.desktop'>open</a>"_qs;
        QTest::newRow("entity") << u"&amp;"_qs;
        QTest::newRow("ampersands") << u"Tom & Jerry && co"_qs;
        QTest::newRow("right-to-left override") << u"\u202Egnp.exe"_qs;
        QTest::newRow("very long") << u"<i>long</i> "_qs.repeated(800);
    }
    void shouldShowUserTextAsWrittenInEveryView()
    {
        QFETCH(QString, text);
        // A long text may be cut off at the end of a line; its start must show as written. A name cut to a
        // narrower place (a heading, a tag's pill, a list in a menu) shows at least its start.
        const QString expected = text.left(40);
        const QString start = text.left(20);
        const QString expectedSetApart = isolatedUserText(text).left(41);
        const QByteArray raw = text.toUtf8();
        StoreFixture store;
        store.addList(u"hostile"_qs, raw);
        writeReminderFile(store.root(), u"hostile"_qs, u"r.ics"_qs,
                          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\nUID:r\r\n"
                          "DTSTAMP:20260101T000000Z\r\nSUMMARY:" + raw + "\r\nDESCRIPTION:" + raw + "\r\nCATEGORIES:"
                              + raw + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        RemindersService service(std::make_unique<EKEventStore>(store.root()));
        const EKReminderPtr reminder = fetchAll(service.eventStore()).value(0);
        QVERIFY(reminder);
        QCOMPARE(reminder->title(), text);

        // Rows: the title, the notes, the tag; the list's name heads its section.
        {
            ContentView content(nullptr, nullptr, &service);
            content.resize(360, 600);
            content.show();
            QVERIFY(QTest::qWaitForWindowExposed(&content));
            QTRY_VERIFY(!content.listView()->builtRows().isEmpty());
            const QStringList texts = shownTexts(&content);
            QVERIFY2(countShowing(texts, start) >= 3, "rows show title, tag and list as written");
        }

        // The row's menu: the list submenu names the list.
        {
            ReminderMenuActions actions(&service, [](const QString &, const QString &) {});
            ReminderRowMenu::Context context{reminder, false, service.eventStore().calendars(), store.clock().now(),
                                             {Qt::Saturday, Qt::Sunday}, &actions, {}, {}, {}};
            QMenu menu;
            ReminderRowMenu::populate(&menu, ReminderRowMenu::entries(context));
            QStringList texts;
            addMenu(&menu, texts);
            QVERIFY2(showsText(texts, start), "menu");
        }

        // The edit form: title and notes fields, the tag's pill and its remove button's tip.
        {
            ReminderEditModel::Services services;
            services.service = &service;
            ReminderEditView form(ReminderEditModel::Mode::edit(reminder, false), services);
            form.resize(360, 600);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            const QStringList texts = shownTexts(&form);
            QVERIFY2(texts.count(text) >= 2, "title and notes fields");
            const auto pills = form.findChildren<TagPill *>();
            QVERIFY2(!pills.isEmpty() && shown(pills.first()->text(), pills.first()->textFormat()).startsWith(start),
                     "tag pill");
            QVERIFY2(showsText(texts, expectedSetApart), "remove tag tip, the tag set apart");
        }

        // The filter panel: the list and the tag.
        {
            RemindersData data(nullptr, &service);
            QTRY_COMPARE(data.availableTags().size(), 1);
            FilterPanelOverPopover filter;
            filter.show(data);
            QVERIFY(filter.controller.panel());
            const QStringList texts = shownTexts(filter.controller.panel());
            QVERIFY2(countShowing(texts, expected) >= 2, "filter panel: the list and the tag");
        }

        // The tray's tip with the preview on.
        {
            StatusItem item(nullptr, [] { return true; });
            item.setToolTip(composeStatusToolTip(composeMenuBarTitle(1, u"Now: "_qs + text, false), {}));
            auto *tray = item.findChild<QSystemTrayIcon *>();
            QVERIFY(tray);
            QVERIFY2(shown(tray->toolTip(), Qt::AutoText).contains(expected), "tray tip");
        }

        // The delete confirmation: the title as written, set apart from the sentence around it, and no link.
        {
            const Alert alert = ReminderRemoval::confirmation(*reminder, 0);
            QVERIFY(alert.informativeText.contains(isolatedUserText(text)));
            QStringList texts;
            bool linksFollowed = false;
            QTimer::singleShot(0, this, [&texts, &linksFollowed] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    texts = shownTexts(box);
                    for (const QLabel *label : box->findChildren<QLabel *>())
                        linksFollowed |= label->openExternalLinks() && label->textFormat() != Qt::PlainText;
                    box->reject();
                }
            });
            MessageBoxAlertPresenter presenter;
            QCOMPARE(presenter.runModal(alert), AlertPresenter::firstButton + alert.cancelButton);
            QVERIFY2(showsText(texts, expectedSetApart), "delete confirmation");
            QVERIFY2(!linksFollowed, "delete confirmation: no link goes to the desktop's opener");
        }
    }

    // A NUL in a title or the notes, which ends a text wherever it is handed to the desktop, counts as nothing
    // everywhere: on the row and to a screen reader, in the edit form, in the delete question, in the tray's tip,
    // and in what is copied, which never holds one.
    void shouldTreatANulAsNothing()
    {
        const QByteArray nul(1, '\0');
        const auto write = [](StoreFixture &store, const QByteArray &lines) {
            writeReminderFile(store.root(), u"work"_qs, u"r.ics"_qs,
                              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\nUID:r\r\n"
                              "DTSTAMP:20260101T000000Z\r\n" + lines + "END:VTODO\r\nEND:VCALENDAR\r\n");
        };
        StoreFixture store;
        store.addList(u"work"_qs, "Work");
        write(store, "SUMMARY:Call" + nul + "Ann\r\nDESCRIPTION:Gate" + nul + "4\r\nDUE:20260310T113000Z\r\n");
        RemindersService service(std::make_unique<EKEventStore>(store.root()));
        const EKReminderPtr reminder = fetchAll(service.eventStore()).value(0);
        QVERIFY(reminder);
        QCOMPARE(reminder->title(), QString::fromUtf8("Call" + nul + "Ann"));   // the file as written

        UserPreferences::shared().setShowNotesInReminderItem(true);
        ContentView content(nullptr, nullptr, &service);
        content.resize(360, 600);
        content.show();
        QVERIFY(QTest::qWaitForWindowExposed(&content));
        QTRY_VERIFY(!content.listView()->builtRows().isEmpty());
        const ReminderItemView *row = content.listView()->builtRows().first();
        QCOMPARE(row->titleLabel()->text(), u"CallAnn"_qs);
        QVERIFY2(row->accessibleName().startsWith(u"CallAnn, "_qs), qPrintable(row->accessibleName()));
        QCOMPARE(row->completeButton()->accessibleDescription(), u"CallAnn"_qs);
        QCOMPARE(row->findChild<ElidedLabel *>(u"reminderNotes"_qs)->text(), u"Gate4"_qs);

        ReminderEditModel::Services services;
        services.service = &service;
        ReminderEditView form(ReminderEditModel::Mode::edit(reminder, false), services);
        QCOMPARE(form.titleField()->text(), u"CallAnn"_qs);
        QCOMPARE(form.notesField()->text(), u"Gate4"_qs);

        const Alert question = ReminderRemoval::confirmation(*reminder, 0);
        QVERIFY2(question.informativeText.contains(isolatedUserText(u"CallAnn"_qs)), qPrintable(question.informativeText));

        const std::optional<QString> preview = MenuBarPreviewService::previewText(*reminder, store.clock().now());
        QVERIFY(preview && preview->endsWith(u": CallAnn"_qs));

        UserPreferences::shared().setCopyIncludePropertyNames(false);
        QVERIFY(ReminderCopyFormatter::copyToPasteboard(*reminder));
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY2(copied.startsWith(u"CallAnn\nGate4\n"_qs) && !copied.contains(QChar(0)), qPrintable(copied));

        // A title of nothing but a NUL leaves nothing to copy.
        write(store, "SUMMARY:" + nul + "\r\n");
        const EKReminderPtr empty = fetchAll(service.eventStore()).value(0);
        QCOMPARE(empty->title(), QString(QChar(0)));
        UserPreferences::shared().setCopyPropertyOptions({{CopyProperty::title, true}});
        QVERIFY(!ReminderCopyFormatter::copyToPasteboard(*empty));
    }

private:
    SharedSettingsFixture m_settings;
};

NVL_TEST_MAIN_WITH(QApplication, HostileTextTest)
#include "tst_hostiletext.moc"
