/*
 * Reads a moment from the file at construction and whenever the watcher reports a change; now()
 * runs on from the last moment read by the time elapsed since it was read.
 */
#include "FileClock.h"

#include <QFile>

FileClock::FileClock(QString path, QObject *parent) : Clock(parent), m_path(std::move(path))
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FileClock::read);
    read();
}

QDateTime FileClock::now() const
{
    // Example: the file gave 10:00:00 UTC and 90 s have passed, so now() gives 10:01:30 in local
    // time.
    return m_set.isValid() ? m_set.addMSecs(m_sinceSet.elapsed()).toLocalTime() : QDateTime::currentDateTime();
}

void FileClock::read()
{
    // A file replaced by another one is no longer watched.
    if (!m_watcher.files().contains(m_path))
        m_watcher.addPath(m_path);
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QDateTime moment = QDateTime::fromString(QString::fromUtf8(file.read(64).trimmed()), Qt::ISODateWithMs);
    // The same moment again is not a jump: the elapsed count keeps running and no signal is sent.
    if (!moment.isValid() || moment == m_set)
        return;
    m_set = moment;
    m_sinceSet.start();
    Q_EMIT jumped();
}
