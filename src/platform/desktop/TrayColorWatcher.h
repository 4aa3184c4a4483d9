#pragma once

#include <QByteArray>
#include <QObject>

#include <xcb/xcb.h>

class X11Watch;

// Tells when the tray's colours may have changed: the tray manager sets new colours (_NET_SYSTEM_TRAY_COLORS), or
// a tray starts or restarts and takes the manager selection (a new owner announced with MANAGER). Uses its own
// connection, so the toolkit's own interest in these windows stays as it is; inactive off X11.
class TrayColorWatcher : public QObject
{
    Q_OBJECT
public:
    // An empty display name means the program's display.
    explicit TrayColorWatcher(QObject *parent = nullptr, const QByteArray &displayName = {});
    ~TrayColorWatcher() override;

    bool isActive() const;

Q_SIGNALS:
    void changed();

private:
    void readEvents();
    void watchManager(xcb_window_t manager);

    X11Watch *m_x11;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_atom_t m_colors = XCB_ATOM_NONE;
    xcb_atom_t m_managerMessage = XCB_ATOM_NONE;
    xcb_window_t m_manager = XCB_NONE;
};
