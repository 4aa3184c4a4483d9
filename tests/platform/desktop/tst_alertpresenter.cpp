/*
 * Runs MessageBoxAlertPresenter against the real QMessageBox it opens. Each test queues a callback
 * that finds the box as the active modal widget and checks and acts on it. The answer runModal
 * returns is compared as an offset from AlertPresenter::firstButton, or as noButton. The cases
 * cover which button Escape, the window's close and Return answer, that a destructive button is
 * never the escape, default or focused one, where and how the box opens, and that every text is
 * shown plain.
 */
#include "NvlTest.h"
#include "platform/desktop/AlertPresenter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

// Runs the alert in the real message box and does `act` to it once it shows; gives the presenter's answer.
int answer(const Alert &alert, const std::function<void(QMessageBox *)> &act)
{
    // Queued before runModal, so it fires from inside the box's modal loop, when the box is the
    // active modal widget.
    QTimer::singleShot(0, [act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A failed QVERIFY here only leaves the lambda; the failure is still recorded.
        QVERIFY(box);
        act(box);
        if (box->isVisible()) // a failed check leaves no alert behind
            box->reject();
    });
    MessageBoxAlertPresenter presenter;
    return presenter.runModal(alert);
}

Alert removal()
{
    Alert alert;
    alert.messageText = u"Delete this reminder?"_qs;
    alert.buttons = {u"Delete"_qs, u"Cancel"_qs};
    // Indexes into buttons: Delete is the destructive one, and Cancel is the one Escape should
    // answer.
    alert.destructiveButton = 0;
    alert.cancelButton = 1;
    return alert;
}

} // namespace

class AlertPresenterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Escape, the window's close and Return: only a deliberate click may choose a button that destroys.
    void shouldAnswerWithTheButtonThatDoesNothing_data()
    {
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("destructive");
        QTest::addColumn<int>("cancel");
        QTest::addColumn<QString>("gesture");
        // Expected is the answer's offset from firstButton; -1 for destructive means the alert has
        // no destructive button.
        QTest::addColumn<int>("expected");
        const QStringList removal{u"Delete"_qs, u"Cancel"_qs};
        const QStringList access{u"OK"_qs, u"Open Reminders Folder"_qs, u"Quit"_qs};
        const QStringList update{u"Open Download Page"_qs, u"Later"_qs};
        for (const QString &gesture : {u"Escape"_qs, u"close"_qs, u"Return"_qs}) {
            QTest::addRow("removal, %s", qPrintable(gesture)) << removal << 0 << 1 << gesture << 1;
            QTest::addRow("access, %s", qPrintable(gesture)) << access << 2 << 0 << gesture << 0;
            // An empty button list must still answer firstButton + 0 for every gesture.
            QTest::addRow("one OK, %s", qPrintable(gesture)) << QStringList() << -1 << 0 << gesture << 0;
        }
        QTest::newRow("update, Escape") << update << -1 << 1 << u"Escape"_qs << 1;
        QTest::newRow("update, close") << update << -1 << 1 << u"close"_qs << 1;
        // With no destructive button, Return takes the first button; in the rows that have one,
        // Return answers the cancel button instead.
        QTest::newRow("update, Return") << update << -1 << 1 << u"Return"_qs << 0;
    }
    void shouldAnswerWithTheButtonThatDoesNothing()
    {
        QFETCH(QStringList, buttons);
        QFETCH(int, destructive);
        QFETCH(int, cancel);
        QFETCH(QString, gesture);
        QFETCH(int, expected);
        Alert alert;
        alert.buttons = buttons;
        alert.destructiveButton = destructive;
        alert.cancelButton = cancel;
        const int answered = answer(alert, [&](QMessageBox *box) {
            if (destructive >= 0) {
                // Falls back to the first button when none has DestructiveRole, so a missing or
                // misplaced role fails the text check whenever the destructive button is not
                // first.
                const QAbstractButton *destroys = box->buttons().value(0);
                for (QAbstractButton *button : box->buttons())
                    if (box->buttonRole(button) == QMessageBox::DestructiveRole)
                        destroys = button;
                QCOMPARE(destroys->text(), buttons.at(destructive));
                QVERIFY(box->escapeButton() != destroys);
                QVERIFY(box->defaultButton() != destroys);
                QVERIFY(!static_cast<const QPushButton *>(destroys)->hasFocus());
            }
            if (gesture == u"close")
                box->close();
            else
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box,
                                gesture == u"Escape" ? Qt::Key_Escape : Qt::Key_Return);
        });
        // For example, removal with Escape expects firstButton + 1, Cancel.
        QCOMPARE(answered, AlertPresenter::firstButton + expected);
    }

    void shouldAnswerTheClickedButton()
    {
        const int answered = answer(removal(), [](QMessageBox *box) {
            for (QAbstractButton *button : box->buttons())
                if (button->text() == u"Delete")
                    button->click();
        });
        // Only this deliberate click may give the destructive answer, firstButton + 0.
        QCOMPARE(answered, AlertPresenter::firstButton);
    }

    void shouldNeverLetEscapeChooseADestructiveButton_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("Escape") << u"Escape"_qs;
        QTest::newRow("close") << u"close"_qs;
    }

    // A wrong alert (its cancel button the destructive one): Escape and the window's close leave the box open and
    // unanswered rather than destroy.
    void shouldNeverLetEscapeChooseADestructiveButton()
    {
        QFETCH(QString, gesture);
        Alert alert = removal();
        // Cancel now points at Delete, the destructive button.
        alert.cancelButton = 0;
        bool stayed = false;
        const int answered = answer(alert, [&](QMessageBox *box) {
            if (gesture == u"close")
                box->close();
            else
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Escape);
            // Read before answer rejects the still-open box; that reject is what ends the run with
            // noButton.
            stayed = box->isVisible();
        });
        QVERIFY(stayed);
        QCOMPARE(answered, AlertPresenter::noButton);
    }

    // Over the window the user works in, modal to it, as a dialog without a maximise button.
    void shouldOpenOverTheActiveWindowAsItsDialog()
    {
        QWidget window;
        window.setGeometry(400, 40, 360, 500);
        window.show();
        // Makes this the active window that the presenter must open the alert over.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        answer(removal(), [&window](QMessageBox *box) {
            QCOMPARE(box->parentWidget(), &window);
            QCOMPARE(box->windowModality(), Qt::WindowModal);
            QVERIFY(box->windowFlags() & Qt::Dialog);
            QVERIFY(!(box->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));
            QVERIFY(box->windowHandle());
            // The transient parent ties the box's native window to the main one, not only the
            // widget parent.
            QCOMPARE(box->windowHandle()->transientParent(), window.windowHandle());
            // For this geometry, the centre must fall within x 400 to 759 and y 40 to 539.
            QVERIFY2(window.geometry().contains(box->geometry().center()), "placed over its window");
        });
    }

    // Titles and notes reach alerts from other people's files: no markup is read, no link followed.
    void shouldShowEveryTextAsPlainText()
    {
        Alert alert = removal();
        alert.messageText = u"<b>bold</b>"_qs;
        // A link to a script and an image tag: shown plain, each string must appear verbatim among
        // the label texts.
        alert.informativeText = u"<a href='file:///tmp/x.sh'>x</a> <img src=/dev/zero>"_qs;
        answer(alert, [&alert](QMessageBox *box) {
            QStringList shown;
            for (QLabel *label : box->findChildren<QLabel *>()) {
                // Labels without text, such as one showing only the icon, are skipped.
                if (label->text().isEmpty())
                    continue;
                shown << label->text();
                QCOMPARE(label->textFormat(), Qt::PlainText);
                QVERIFY(!label->openExternalLinks());
            }
            QVERIFY(shown.contains(alert.messageText));
            QVERIFY(shown.contains(alert.informativeText));
        });
    }
};

NVL_TEST_MAIN_WITH(QApplication, AlertPresenterTest)
#include "tst_alertpresenter.moc"
