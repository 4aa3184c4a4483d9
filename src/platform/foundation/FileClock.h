#pragma once

#include "Clock.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>

// A clock that a test outside the program sets: it runs from the moment written in a file (ISO 8601, best in UTC)
// and jumps each time the file gets another one. Until the file holds a moment it reads, it keeps the system's time.
class FileClock final : public Clock
{
    Q_OBJECT
public:
    explicit FileClock(QString path, QObject *parent = nullptr);

    QDateTime now() const override;

private:
    void read();

    QString m_path;
    QFileSystemWatcher m_watcher;
    QDateTime m_set;
    QElapsedTimer m_sinceSet;
};
