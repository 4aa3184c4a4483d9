/*
 * Checks the pieces that settings pages are built from: the shared SettingsCoordinator's tab
 * selection and its change signal, the fixed heading column of SettingsSection, and the word wrap
 * of notes made by makeSettingsNote. The layout tests show a real window and wait until it is
 * exposed, so the widths and positions they read are the laid-out ones.
 */
#include "NvlTest.h"
#include "settings/SettingsCoordinator.h"
#include "settings/SettingsRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QVBoxLayout>

class SettingsRowsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldStartOnGeneralAndSignalRealChanges()
    {
        SettingsCoordinator &coordinator = SettingsCoordinator::shared();
        // general is the selected tab when nothing has been chosen.
        QCOMPARE(coordinator.selectedTab(), SettingsTab::general);
        QSignalSpy spy(&coordinator, &SettingsCoordinator::selectedTabChanged);
        coordinator.setSelectedTab(SettingsTab::about);
        coordinator.setSelectedTab(SettingsTab::about);
        // Choosing the same tab twice signals once: only a real change is announced.
        QCOMPARE(spy.count(), 1);
        // The coordinator lives for the whole process, so the test leaves it on general again.
        coordinator.setSelectedTab(SettingsTab::general);
    }

    void shouldLineUpContentBesideTheHeadingColumn()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *first = new SettingsSection(u"Appearance"_qs);
        auto *firstBox = new QCheckBox(u"One"_qs);
        first->addContent(firstBox);
        // A heading of one space still takes the full heading width, so content without a visible
        // heading lines up with the rest.
        auto *blank = new SettingsSection(u" "_qs);
        auto *blankBox = new QCheckBox(u"Two"_qs);
        blank->addContent(blankBox);
        layout->addWidget(first);
        layout->addWidget(new SettingsDivider);
        layout->addWidget(blank);
        page.resize(600, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(first->heading()->width(), SettingsSection::headingWidth);
        QCOMPARE(blank->heading()->width(), SettingsSection::headingWidth);
        // Both check boxes start at the same x in the page.
        QCOMPARE(firstBox->mapTo(&page, QPoint()).x(), blankBox->mapTo(&page, QPoint()).x());
    }

    void shouldWrapALongNoteInsteadOfCuttingIt()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *section = new SettingsSection(u"Notes"_qs);
        // Twelve repeats of the sentence are far wider than the 400-pixel page.
        QLabel *note = makeSettingsNote(QString(u"A rather long explanation that goes on. "_qs).repeated(12));
        section->addContent(note);
        auto *after = new QCheckBox(u"After"_qs);
        layout->addWidget(section);
        layout->addWidget(after);
        layout->addStretch();
        page.resize(400, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(note->wordWrap());
        // Being more than three text lines tall means the note wrapped rather than being cut to
        // one line.
        QVERIFY(note->height() > 3 * note->fontMetrics().height());
        // The next widget starts at or below the note's bottom, so the two do not overlap.
        QVERIFY(after->y() >= note->mapTo(&page, QPoint(0, note->height())).y());
    }
};

NVL_TEST_MAIN_WITH(QApplication, SettingsRowsTest)
#include "tst_settingsrows.moc"
