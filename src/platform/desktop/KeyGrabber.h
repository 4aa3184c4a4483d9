#pragma once

#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QString>

// Takes a key combination for the program system-wide and reports its presses.
class KeyGrabber : public QObject
{
    Q_OBJECT
public:
    enum class Result { Grabbed, Conflict, UnknownKey, Unavailable };

    using QObject::QObject;

    virtual bool isAvailable() const = 0;
    virtual Result grab(QKeyCombination shortcut) = 0;
    virtual void ungrab(QKeyCombination shortcut) = 0;

Q_SIGNALS:
    void pressed(QKeyCombination shortcut);
};

// Where no system-wide keys can be had (Wayland without X11, the test platform).
class UnavailableKeyGrabber final : public KeyGrabber
{
    Q_OBJECT
public:
    using KeyGrabber::KeyGrabber;
    bool isAvailable() const override { return false; }
    Result grab(QKeyCombination) override { return Result::Unavailable; }
    void ungrab(QKeyCombination) override {}
};

// For tests: keys another program holds give a conflict; press() acts as the user.
class FakeKeyGrabber final : public KeyGrabber
{
    Q_OBJECT
public:
    using KeyGrabber::KeyGrabber;
    bool isAvailable() const override { return true; }
    Result grab(QKeyCombination shortcut) override
    {
        if (takenElsewhere.contains(shortcut))
            return Result::Conflict;
        if (!grabbed.contains(shortcut))
            grabbed.append(shortcut);
        return Result::Grabbed;
    }
    void ungrab(QKeyCombination shortcut) override { grabbed.removeAll(shortcut); }
    void press(QKeyCombination shortcut)
    {
        if (grabbed.contains(shortcut))
            Q_EMIT pressed(shortcut);
    }

    QList<QKeyCombination> grabbed;
    QList<QKeyCombination> takenElsewhere;
};
