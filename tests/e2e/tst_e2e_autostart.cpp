// Launch at login as the settings will switch it: through the program's shared service, which finds the program
// beside the running one. This test is built beside the program for that reason.
#include "NvlTest.h"
#include "app/LaunchAtLoginService.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {
QTemporaryDir *g_configHome = nullptr;

QString execLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        if (line.startsWith(u"Exec="_qs))
            return line.mid(5);
    }
    return {};
}
} // namespace

class E2eAutostartTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldWriteEntryStartingTheProgramThenRemoveIt()
    {
        const QString program = QFileInfo(QStringLiteral(NUVOLET_PROGRAM)).canonicalFilePath();
        QVERIFY(QFileInfo(program).isExecutable());
        const QString entry = g_configHome->filePath(u"autostart/org.nuvolet.Nuvolet.desktop"_qs);
        LaunchAtLoginService &service = LaunchAtLoginService::shared();
        QCOMPARE(service.status(), LaunchAtLoginService::Status::disabled);

        service.setModernLaunchAtLogin(true); // the autostart folder does not exist yet
        QVERIFY(QFile::exists(entry));
        QCOMPARE(execLine(entry), u'"' + program + u'"');
        service.refreshStatus();
        QCOMPARE(service.status(), LaunchAtLoginService::Status::enabled);

        service.setModernLaunchAtLogin(false);
        QVERIFY(!QFile::exists(entry));
        service.refreshStatus();
        QCOMPARE(service.status(), LaunchAtLoginService::Status::disabled);
    }
};

int main(int argc, char **argv)
{
    nvltest::pinEnvironment();
    QTemporaryDir configHome;
    g_configHome = &configHome;
    setenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()).constData(), 1);
    QCoreApplication app(argc, argv);
    E2eAutostartTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_autostart.moc"
