/*
 * Makes one process per user and name the primary one, through a local socket in a private runtime
 * folder. claim takes a lock file and tries to reach a running instance with an activate message.
 * When no server answers, it listens on the socket itself. Later starts then reach serve, which
 * acknowledges with the answer line from setAnswer and emits anotherInstanceStarted for activate.
 * isRunning sends a ping that only checks for a server, and both ends refuse a peer running as
 * another user.
 */
#include "platform/desktop/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bounds each wait in send; the lock waits twice this long.
constexpr int kWaitMs = 2000;
// The most a later start reads of what the running instance tells it.
constexpr qint64 kMaxAnswer = 64 * 1024;
const QByteArray kActivate = QByteArrayLiteral("activate\n");
const QByteArray kPing = QByteArrayLiteral("ping\n");
const QByteArray kAck = QByteArrayLiteral("ok\n");

// SO_PEERCRED gives the user id of the process at the other end of the local socket. When it
// cannot be read, the peer counts as another user.
bool peerIsSameUser(qintptr descriptor)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
}

QString socketPath(const QString &directory, const QString &name)
{
    return directory + u'/' + name + u".socket"_qs;
}

enum class Reach { Answered, NoServer, Refused };

// Connects to a running instance and sends one message; *told is the line it sends after its acknowledgement, if
// any. A server that accepts but never answers still runs.
Reach send(const QString &path, const QByteArray &message, QByteArray *told = nullptr)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kWaitMs))
        return Reach::NoServer;
    if (!peerIsSameUser(socket.socketDescriptor()))
        return Reach::Refused;
    socket.write(message);
    socket.waitForBytesWritten(kWaitMs);
    const auto awaitLine = [&socket] {
        // Waits until a full line is there, the cap is reached, or a wait times out or the
        // connection ends. A partial line then counts as no answer.
        while (!socket.canReadLine() && socket.bytesAvailable() < kMaxAnswer && socket.waitForReadyRead(kWaitMs)) {
        }
        return socket.canReadLine();
    };
    // No line, a line other than the acknowledgement, or a caller that wants no further line all
    // still count as a running server.
    if (!awaitLine() || socket.readLine(kMaxAnswer) != kAck || !told)
        return Reach::Answered;
    // An older instance closes the connection after its acknowledgement; a line cut short is not taken.
    if (awaitLine()) {
        const QByteArray line = socket.readLine(kMaxAnswer);
        if (line.endsWith('\n'))
            *told = line.chopped(1);
    }
    return Reach::Answered;
}

} // namespace

SingleInstance::SingleInstance(QString name, QObject *parent) : QObject(parent), m_name(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketDirectory(QString *error)
{
    QString directory = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (directory.isEmpty()) {
        // The fallback folder is per user id and created owner-only. A failed mkdir, for example
        // because the folder already exists, is left to the check below.
        directory = QDir::tempPath() + u"/nuvolet-"_qs + QString::number(getuid());
        mkdir(QFile::encodeName(directory).constData(), 0700);
    }
    struct stat info{};
    // lstat does not follow a symbolic link, so a link in the folder's place fails S_ISDIR. The
    // folder must also belong to this user and grant nothing to group or others.
    const bool usable = lstat(QFile::encodeName(directory).constData(), &info) == 0 && S_ISDIR(info.st_mode)
                        && info.st_uid == getuid() && (info.st_mode & 077) == 0;
    if (!usable) {
        if (error)
            *error = u"The folder %1 is not a private folder of this user."_qs.arg(directory);
        return {};
    }
    return directory;
}

SingleInstance::Claim SingleInstance::claim()
{
    const QString directory = socketDirectory(&m_error);
    if (directory.isEmpty())
        return Claim::Failed;
    const QString path = socketPath(directory, m_name);

    // Two starts at once would both find no server; the lock lets one of them decide at a time.
    QLockFile lock(directory + u'/' + m_name + u".lock"_qs);
    // Waits up to 4000 ms for another start to finish deciding.
    if (!lock.tryLock(kWaitMs * 2)) {
        // A permission error is reported against the folder; any other error against the socket
        // path.
        m_error = u"Could not lock %1."_qs.arg(lock.error() == QLockFile::PermissionError ? directory : path);
        return Claim::Failed;
    }
    // An answer fills m_runningAnswer with the running instance's extra line, if it sent one.
    switch (send(path, kActivate, &m_runningAnswer)) {
    case Reach::Answered:
        return Claim::AlreadyRunning;
    case Reach::Refused:
        m_error = u"The socket %1 belongs to another user."_qs.arg(path);
        return Claim::Failed;
    case Reach::NoServer:
        break;
    }
    // Reached only when no server answered while the lock was held, so any socket file still here
    // has no live listener.
    QLocalServer::removeServer(path); // left behind by an instance that crashed
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        m_error = u"Could not listen on %1: %2"_qs.arg(path, m_server->errorString());
        delete m_server;
        m_server = nullptr;
        return Claim::Failed;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // Takes every queued connection, since several can be pending when the signal fires.
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    return Claim::Primary;
}

void SingleInstance::serve(QLocalSocket *socket)
{
    // The socket is deleted once disconnected, including after aborting a peer of another user.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsSameUser(socket->socketDescriptor())) {
        socket->abort();
        return;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // Waits for a full line; more than 64 bytes without a newline aborts the connection.
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > 64)
                socket->abort();
            return;
        }
        const QByteArray message = socket->readLine();
        // Every full line gets the acknowledgement and the answer, a ping included; only activate
        // emits the signal.
        socket->write(kAck + m_answer);
        socket->disconnectFromServer();
        if (message == kActivate)
            Q_EMIT anotherInstanceStarted();
    });
}

void SingleInstance::setAnswer(const QByteArray &line)
{
    const qsizetype end = line.indexOf('\n');
    // Keeps only the first line and ends it with a newline: "abc\ndef" becomes "abc\n", while an
    // empty line leaves no answer.
    const QByteArray one = end < 0 ? line : line.first(end);
    m_answer = one.isEmpty() ? QByteArray() : one + '\n';
}

bool SingleInstance::isRunning(const QString &name, QString *error)
{
    const QString directory = socketDirectory(error);
    if (directory.isEmpty())
        return false;
    // A ping is acknowledged without triggering anotherInstanceStarted on the running instance.
    const Reach reach = send(socketPath(directory, name), kPing);
    if (reach == Reach::Refused && error)
        *error = u"The socket of %1 belongs to another user."_qs.arg(name);
    return reach == Reach::Answered;
}
