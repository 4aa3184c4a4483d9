/*
 * Starts the tray program. It prepares the home folder and time zone before Qt, creates the
 * application, reads --store and --settings, and checks that only one copy runs before any style
 * or window exists. The primary copy publishes its folder and settings paths for later starts. It
 * then installs the style, the smart-typing feeds, the settings opener and the popover's content
 * factory, creates the AppDelegate and enters the event loop. Two environment variables switch on
 * a file-driven clock and an accessibility dump.
 */
#include "app/AppDelegate.h"
#include "app/InstancePaths.h"
#include "app/SettingsWindow.h"
#include "app/StyleKit.h"
#include "data/KeyNameTranslator.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "editor/CalendarParser.h"
#include "editor/TagParser.h"
#include "platform/calendarstore/EKEventStore.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/Popover.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/foundation/FileClock.h"
#include "platform/foundation/HomeFolder.h"
#include "platform/foundation/SystemTimeZone.h"
#include "platform/foundation/TerminationSignals.h"
#include "platform/foundation/UserDefaults.h"
#include "popover/AccessibleTreeDump.h"
#include "editor/views/PopoverEditor.h"
#include "popover/ContentView.h"
#include "popover/ReminderCopyFormatter.h"
#include "settings/tabs/SettingsPages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    // A returned reason means failure: the program stops with status 1 before creating the
    // application.
    if (const std::optional<QString> why = HomeFolder::ensure()) {
        std::fprintf(stderr, "nuvolet: cannot start: %s\n", qPrintable(*why));
        return 1;
    }
    SystemTimeZone::pin();
    DesktopSession::preferX11UnderWayland();
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"nuvolet"_qs);
    // No display name: the window system would add it to every window title ("Nuvolet Settings — Nuvolet"); each
    // window names the program itself.
    QApplication::setOrganizationDomain(u"nuvolet.org"_qs);
    QApplication::setDesktopFileName(u"org.nuvolet.Nuvolet"_qs);
    QApplication::setApplicationVersion(QStringLiteral(NUVOLET_VERSION));
    // Closing the last window, such as settings, must not quit, because the program lives in the
    // tray.
    QApplication::setQuitOnLastWindowClosed(false);
    // The end-to-end tests move the program's time forward through a file.
    std::unique_ptr<FileClock> testClock;
    // When set, the file-driven clock replaces the shared clock for the program's whole run.
    if (const QString path = qEnvironmentVariable("NUVOLET_CLOCK_FILE"); !path.isEmpty()) {
        testClock = std::make_unique<FileClock>(path);
        Clock::setShared(testClock.get());
    }
    // Declared after testClock, so it is destroyed first and clears the shared clock before the
    // clock it points to goes away, on every return path.
    const auto restoreClock = qScopeGuard([] { Clock::setShared(nullptr); });

    QCommandLineParser options;
    options.setApplicationDescription(u"Your reminders in the system tray."_qs);
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption storeOption(u"store"_qs, u"The folder of reminder lists to use."_qs, u"DIR"_qs);
    const QCommandLineOption settingsOption(u"settings"_qs, u"The settings file to use."_qs, u"FILE"_qs);
    options.addOption(storeOption);
    options.addOption(settingsOption);
    options.process(app);
    InstancePaths given;
    if (options.isSet(storeOption)) {
        // Relative paths become absolute against the current folder, so later starts compare full
        // paths; the folder is also put into NUVOLET_STORE.
        given.store = QDir(options.value(storeOption)).absolutePath();
        qputenv("NUVOLET_STORE", given.store->toUtf8());
    }
    if (options.isSet(settingsOption)) {
        given.settings = QDir(options.value(settingsOption)).absolutePath();
        // Set before anything reads UserDefaults::standard(), which the Primary branch does below.
        UserDefaults::setStandardFilePath(*given.settings);
    }

    SingleInstance instance(SingleInstance::mainProgramName);
    // Already running: this start only reports and exits 0. Failed: it warns and runs anyway.
    // Primary: it records its paths and runs.
    switch (instance.claim()) {
    case SingleInstance::Claim::AlreadyRunning:
        std::printf("Nuvolet is already running; its popover opens there.\n");
        // The running copy keeps the folder and the settings it started with: said when those given are others (or
        // the running copy does not tell its own).
        if (InstancePaths::differ(given, InstancePaths::decoded(instance.runningAnswer()))) {
            std::fprintf(stderr, "nuvolet: the running Nuvolet keeps its own reminders folder and settings; "
                                 "--store and --settings apply only when it is not running. Quit it first to use "
                                 "them.\n");
        }
        return 0;
    case SingleInstance::Claim::Failed:
        std::fprintf(stderr, "nuvolet: cannot check for another running copy: %s\n", qPrintable(instance.errorString()));
        // Continues as a normal start, the same as the primary case.
        break;
    case SingleInstance::Claim::Primary:
        // A later start learns which folder and settings file this copy uses.
        instance.setAnswer(InstancePaths{QFileInfo(EKEventStore::defaultRootPath()).absoluteFilePath(),
                                         QFileInfo(UserDefaults::standard().filePath()).absoluteFilePath()}
                               .encoded());
        break;
    }

    // Runs before any widget exists, so the desktop palette is captured before a scheme replaces
    // it.
    applyApplicationStyle();
    KeyNameTranslator::install();
    // The data layer hands loaded calendars and tags to the parsers through these callbacks.
    RemindersData::setSmartTypingFeed({
        [](const QList<EKCalendarPtr> &calendars) { CalendarParser::updateShared(calendars); },
        [](const QList<Tag> &tags) { TagParser::shared().knownTags = tags; },
    });
    // Installed before the delegate exists, so the opener is ready when the tray menu or the gear
    // asks for settings.
    installSettingsOpener(placeSettingsPages);

    AppDelegate::setContentFactory([](AppDelegate &delegate) {
        // The factory builds the popover's content and adds the editor, bound to this delegate's
        // popover.
        auto *content = static_cast<ContentView *>(ContentView::make(delegate));
        installPopoverEditor(*content, &delegate.popover());
        return static_cast<QWidget *>(content);
    });
    // The session's end (SIGTERM at logout), Ctrl+C and a closed terminal quit as the tray menu's Quit does, so that
    // a completion still waiting for its second click is written.
    TerminationSignals terminationSignals;
    // quit() ends exec() normally, so aboutToQuit runs just as it does for the menu's Quit.
    QObject::connect(&terminationSignals, &TerminationSignals::received, &app, [] { QApplication::quit(); });
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    // A second start only opens the popover; it never closes one already shown.
    QObject::connect(&instance, &SingleInstance::anotherInstanceStarted, &delegate, [&delegate] {
        if (!delegate.popover().isShown())
            delegate.togglePopover();
    });
    // The delegate's termination work runs from aboutToQuit, while the event loop is ending.
    QObject::connect(&app, &QApplication::aboutToQuit, &delegate, [&delegate] { delegate.applicationWillTerminate(); });
    std::unique_ptr<AccessibleTreeDump> accessibleDump;
    if (const QString path = qEnvironmentVariable("NUVOLET_ACCESSIBILITY_DUMP"); !path.isEmpty())
        accessibleDump = std::make_unique<AccessibleTreeDump>([&delegate] { return delegate.popover().window(); }, path);

    std::printf("Nuvolet %s is in the tray, with the reminders of %s\n", NUVOLET_VERSION,
                qPrintable(RemindersService::shared().eventStore().rootPath()));
    // Flushed so that a reader of stdout sees the line before the event loop starts.
    std::fflush(stdout);
    return app.exec();
}
