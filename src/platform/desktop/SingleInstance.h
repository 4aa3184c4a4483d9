#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running instance per user and name. The first start listens on a local socket in a private folder; a later
// start tells the first one and quits. Both sides check that the peer runs as the same user.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim { Primary, AlreadyRunning, Failed };

    // The main program's name, shared with the launcher.
    static inline const QString mainProgramName = QStringLiteral("org.nuvolet.Nuvolet");

    explicit SingleInstance(QString name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Becomes the primary instance, or tells the running one that another start happened.
    Claim claim();
    QString errorString() const { return m_error; }

    // What the primary instance tells each later start with its answer: one line (cut at a newline in it).
    void setAnswer(const QByteArray &line);
    // After `Claim::AlreadyRunning`: what the running instance told; empty when it told nothing (an older one).
    QByteArray runningAnswer() const { return m_runningAnswer; }

    // Whether an instance of `name` runs for this user; the running one is not told anything.
    static bool isRunning(const QString &name, QString *error = nullptr);

    // $XDG_RUNTIME_DIR, else a folder of ours in the temporary folder; empty with an error text when the folder is
    // not a directory owned by this user and closed to everyone else.
    static QString socketDirectory(QString *error = nullptr);

Q_SIGNALS:
    void anotherInstanceStarted();

private:
    void serve(QLocalSocket *socket);

    QString m_name;
    QString m_error;
    QByteArray m_answer;
    QByteArray m_runningAnswer;
    QLocalServer *m_server = nullptr;
};
