#pragma once

#include <QObject>
#include <QPoint>

#include <cstdint>
#include <functional>

class X11Watch;

// Sees the key-down or mouse-down events of the program's own windows before they are delivered; a handler that
// returns true swallows the event. The monitor works from construction until it is destroyed.
class LocalEventMonitor : public QObject
{
    Q_OBJECT
public:
    enum class Kind { KeyDown, MouseDown };
    using Handler = std::function<bool(QEvent *event)>;

    LocalEventMonitor(Kind kind, Handler handler, QObject *parent = nullptr);
    ~LocalEventMonitor() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Kind m_kind;
    Handler m_handler;
};

// Reports every mouse button press on the X11 display, in any program's window, with the pointer's position
// (on another display than the program's, in that display's pixels). Uses its own connection; inactive when the
// display or its input extension is missing.
class GlobalClickMonitor : public QObject
{
    Q_OBJECT
public:
    // An empty display name means the program's display.
    explicit GlobalClickMonitor(QObject *parent = nullptr, const QByteArray &displayName = {});
    ~GlobalClickMonitor() override;

    bool isActive() const;

Q_SIGNALS:
    void clicked(const QPoint &globalPosition);

private:
    void readEvents();
    QPoint pointerPosition() const;

    X11Watch *m_x11;
    bool m_ownDisplay;
    uint8_t m_inputOpcode = 0;
};
