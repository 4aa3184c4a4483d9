/*
 * Tests the global shortcut registry, the key conversion behind its stored form, and the recorder
 * widget. Each test gets a settings file with this name cleared and a GlobalShortcuts that owns a
 * FakeKeyGrabber; the fixture keeps a raw pointer to the grabber to press keys and read what is
 * grabbed. The tests pin the JSON stored form in both directions and check that registration
 * writes a default only into an empty key. They also cover grabbing only while enabled, status for
 * a refused grab and for a grabber that cannot grab, and the recorder releasing the grab while it
 * has focus.
 */
#include "NvlTest.h"
#include "platform/desktop/GlobalShortcuts.h"
#include "platform/desktop/ShortcutKeys.h"
#include "platform/desktop/ShortcutRecorder.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
const QKeyCombination kCtrlAltR(Qt::ControlModifier | Qt::AltModifier, Qt::Key_R);
const GlobalShortcuts::Name kOpen{u"OpenNuvolet"_qs, kCtrlAltR};
// The settings key GlobalShortcuts uses for this name, built from its public prefix, so tests can
// read and clear the stored value directly.
const QString kStoredKey = GlobalShortcuts::keyPrefix + u"OpenNuvolet"_qs;
} // namespace

class GlobalShortcutsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // m_dir is a fixture member and so lasts across test functions; the remove clears what the
        // previous test stored, so registerName starts from an empty key.
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(u"settings.json"_qs));
        m_defaults->remove(kStoredKey);
        auto grabber = std::make_unique<FakeKeyGrabber>();
        // The raw pointer is taken before the unique_ptr is moved into GlobalShortcuts, which then
        // owns the grabber; m_grabber is usable only while m_shortcuts lives.
        m_grabber = grabber.get();
        m_shortcuts = std::make_unique<GlobalShortcuts>(*m_defaults, std::move(grabber));
    }

    // Each row pairs a key combination with the exact JSON text it must be stored as, so values
    // saved earlier keep reading back the same.
    void shouldKeepTheStoredForm_data()
    {
        QTest::addColumn<QKeyCombination>("shortcut");
        QTest::addColumn<QString>("stored");
        QTest::newRow("default open shortcut")
            << kCtrlAltR << uR"({"carbonKeyCode":15,"carbonModifiers":2304})"_qs;
        QTest::newRow("shift and meta") << QKeyCombination(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_Space)
                                        << uR"({"carbonKeyCode":49,"carbonModifiers":4608})"_qs;
        QTest::newRow("function key alone") << QKeyCombination(Qt::Key_F5) << uR"({"carbonKeyCode":96,"carbonModifiers":0})"_qs;
        QTest::newRow("arrow") << QKeyCombination(Qt::ControlModifier, Qt::Key_Up)
                               << uR"({"carbonKeyCode":126,"carbonModifiers":256})"_qs;
    }
    void shouldKeepTheStoredForm()
    {
        QFETCH(QKeyCombination, shortcut);
        QFETCH(QString, stored);
        // Both directions are compared, so a row fails if either encoding or decoding changes.
        QCOMPARE(ShortcutKeys::storedValue(shortcut), std::optional<UserDefaults::Value>(stored));
        QCOMPARE(ShortcutKeys::shortcutFromStored(stored), std::optional<QKeyCombination>(shortcut));
    }

    // Anything that cannot map back to a key, including the value written for a cleared shortcut,
    // must give no shortcut.
    void shouldReadNothingFromClearedOrBrokenValues_data()
    {
        QTest::addColumn<UserDefaults::Value>("value");
        QTest::newRow("cleared") << ShortcutKeys::clearedValue();
        QTest::newRow("not json") << UserDefaults::Value(u"ctrl+r"_qs);
        QTest::newRow("unknown key code") << UserDefaults::Value(uR"({"carbonKeyCode":999,"carbonModifiers":0})"_qs);
        QTest::newRow("missing mask") << UserDefaults::Value(uR"({"carbonKeyCode":15})"_qs);
    }
    void shouldReadNothingFromClearedOrBrokenValues()
    {
        QFETCH(UserDefaults::Value, value);
        QCOMPARE(ShortcutKeys::shortcutFromStored(value), std::nullopt);
    }

    // registerName writes the default only when the key holds nothing; a cleared shortcut is
    // stored as the boolean false, which counts as a value, so the second registerName keeps it
    // and only reset brings the default back.
    void shouldStoreDefaultOnlyWhenNothingStored()
    {
        m_shortcuts->registerName(kOpen);
        QCOMPARE(m_defaults->stringValue(kStoredKey), uR"({"carbonKeyCode":15,"carbonModifiers":2304})"_qs);

        m_shortcuts->setShortcut(kOpen.rawName, std::nullopt);
        m_shortcuts->registerName(kOpen);
        QCOMPARE(m_defaults->value(kStoredKey), std::optional<UserDefaults::Value>(false));
        QCOMPARE(m_shortcuts->shortcut(kOpen.rawName), std::nullopt);

        m_shortcuts->reset({kOpen});
        QCOMPARE(m_shortcuts->shortcut(kOpen.rawName), kCtrlAltR);
    }

    // Registering alone grabs nothing, so the first press does not run the handler; toggles
    // reaches 1 only from the press after enable.
    void shouldListenOnlyWhileEnabled()
    {
        m_shortcuts->registerName(kOpen);
        int toggles = 0;
        m_shortcuts->onKeyDown(kOpen.rawName, [&] { ++toggles; });
        m_grabber->press(kCtrlAltR);
        QCOMPARE(m_shortcuts->status(kOpen.rawName), GlobalShortcuts::Status::Disabled);

        m_shortcuts->enable({kOpen.rawName});
        QCOMPARE(m_shortcuts->status(kOpen.rawName), GlobalShortcuts::Status::Active);
        m_grabber->press(kCtrlAltR);
        QCOMPARE(toggles, 1);

        // A newly recorded key replaces the old one at once.
        const QKeyCombination ctrlF9(Qt::ControlModifier, Qt::Key_F9);
        m_shortcuts->setShortcut(kOpen.rawName, ctrlF9);
        // grabbed holds only the new combination, so the Ctrl+Alt+R grab was released rather than
        // kept beside it.
        QCOMPARE(m_grabber->grabbed, QList<QKeyCombination>{ctrlF9});
        m_grabber->press(ctrlF9);
        QCOMPARE(toggles, 2);

        // Clearing an active shortcut releases its grab and reports NotSet, which is distinct from
        // Disabled.
        m_shortcuts->setShortcut(kOpen.rawName, std::nullopt);
        QCOMPARE(m_shortcuts->status(kOpen.rawName), GlobalShortcuts::Status::NotSet);
        QVERIFY(m_grabber->grabbed.isEmpty());

        // reset gives the name a key again, but after disable it stays ungrabbed and reports
        // Disabled.
        m_shortcuts->reset({kOpen});
        m_shortcuts->disable({kOpen.rawName});
        QVERIFY(m_grabber->grabbed.isEmpty());
        QCOMPARE(m_shortcuts->status(kOpen.rawName), GlobalShortcuts::Status::Disabled);
    }

    void shouldReportConflictAndUnavailability()
    {
        m_shortcuts->registerName(kOpen);
        // takenElsewhere makes the fake refuse this combination; enable must then log the warning,
        // report Conflict and emit statusChanged exactly once.
        m_grabber->takenElsewhere = {kCtrlAltR};
        QSignalSpy status(m_shortcuts.get(), &GlobalShortcuts::statusChanged);
        QTest::ignoreMessage(QtWarningMsg, "The shortcut Ctrl+Alt+R is already taken by another program.");
        m_shortcuts->enable({kOpen.rawName});
        QCOMPARE(m_shortcuts->status(kOpen.rawName), GlobalShortcuts::Status::Conflict);
        QCOMPARE(status.count(), 1);

        // A second registry over the same settings, with a grabber that cannot grab at all,
        // reports Unavailable rather than Conflict.
        GlobalShortcuts wayland(*m_defaults, std::make_unique<UnavailableKeyGrabber>());
        wayland.enable({kOpen.rawName});
        QCOMPARE(wayland.status(kOpen.rawName), GlobalShortcuts::Status::Unavailable);
    }

    void shouldRecordOneChordAndPauseWhileRecording()
    {
        m_shortcuts->registerName(kOpen);
        m_shortcuts->enable({kOpen.rawName});
        // The recorder starts out showing the combination currently stored for the name.
        ShortcutRecorder recorder(kOpen.rawName, *m_shortcuts);
        QCOMPARE(recorder.keySequence(), QKeySequence(kCtrlAltR));
        recorder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&recorder));
        recorder.activateWindow();
        recorder.setFocus();
        // Focus is awaited with QTRY because window activation is asynchronous, and the grab check
        // below depends on the recorder already having focus.
        QTRY_VERIFY(recorder.hasFocus());
        QVERIFY(m_grabber->grabbed.isEmpty()); // the current shortcut can be pressed into the recorder

        // A chord with modifiers is saved at once, and the recorder keeps a single combination
        // rather than building a multi-key sequence.
        QTest::keyClick(&recorder, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_shortcuts->shortcut(kOpen.rawName), QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_K));
        QCOMPARE(recorder.keySequence().count(), 1);
        QTest::keyClick(&recorder, Qt::Key_J); // a plain letter would stop typing everywhere
        QCOMPARE(m_shortcuts->shortcut(kOpen.rawName), QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_K));

        // Losing focus ends recording, so the grab comes back, now for the newly saved chord.
        recorder.clearFocus();
        QCOMPARE(m_grabber->grabbed, QList<QKeyCombination>{QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_K)});

        // clear removes the shortcut just as setShortcut with nullopt does.
        recorder.clear();
        QCOMPARE(m_shortcuts->shortcut(kOpen.rawName), std::nullopt);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
    FakeKeyGrabber *m_grabber = nullptr;
    // Declared after m_defaults so it is destroyed first, since it was built over a reference to
    // those settings.
    std::unique_ptr<GlobalShortcuts> m_shortcuts;
};

// A QApplication is needed because the recorder is a widget that is shown and focused.
NVL_TEST_MAIN_WITH(QApplication, GlobalShortcutsTest)
#include "tst_globalshortcuts.moc"
