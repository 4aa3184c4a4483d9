#pragma once

#include <QIcon>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <functional>
#include <optional>

class QSystemTrayIcon;

// The program's item in the system tray: an icon with the counter drawn on it as a badge, the status title as the
// tooltip, and left and right clicks. A program started at login can come up before the panel: until a tray exists
// the item asks again every retryIntervalMs.
class StatusItem : public QObject
{
    Q_OBJECT
public:
    static constexpr int retryIntervalMs = 2000;
    using TrayProbe = std::function<bool()>;
    // The colour for the icon on the panel at the given place; nothing when it cannot be told.
    using ForegroundProbe = std::function<std::optional<QColor>(const QRect &iconGeometry)>;
    // The panel is looked at again this often, so a change of the desktop's theme reaches the icon.
    static constexpr int foregroundRefreshMs = 10000;

    // `trayAvailable` tells whether a tray exists (tests); the default asks the desktop.
    explicit StatusItem(QObject *parent = nullptr, TrayProbe trayAvailable = {});
    ~StatusItem() override;

    // Tests: how the panel's colour is found (the default reads the tray and the screen).
    void setForegroundProbe(ForegroundProbe probe);
    std::optional<QColor> foreground() const { return m_foreground; }
    // Looks at the panel again and redraws the icon when its colour changed.
    void refreshForeground();

    // The icon is symbolic: drawn in the panel's foreground colour. A null icon shows the badge alone (the icon hidden while the title has content).
    void setIcon(const QIcon &icon);
    QIcon icon() const { return m_icon; }
    // A count of 0 or below shows no badge.
    void setBadgeCount(qint64 count);
    qint64 badgeCount() const { return m_count; }
    // Both at once, drawn once.
    void setIconAndBadgeCount(const QIcon &icon, qint64 count);
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // The tooltip says more than the title: the program's name when the title is empty, and what is wrong.
    void setToolTip(const QString &toolTip);
    QString toolTip() const;

    bool isInTray() const { return m_inTray; }
    // The icon's place on screen; empty when the tray does not tell it.
    QRect geometry() const;
    // Where the popover hangs from: the icon's place, else the pointer as a 1×1 rectangle.
    QRect anchorRect() const;

    // The icon as shown: `base` tinted with `foreground`, with the badge of `count`. Without a foreground the icon is
    // dark with a light halo, which shows on light and dark panels alike.
    static QIcon composeIcon(const QIcon &base, qint64 count, const std::optional<QColor> &foreground = std::nullopt);
    static QString badgeText(qint64 count);
    // Where `base` is drawn in a `side` square beside the badge of `count`: the whole square without a badge, else
    // a square that may be smaller and puts the drawing in the bottom-left corner, where the badge overlaps at most
    // its top-right corner.
    static QRect iconRect(const QIcon &base, int side, qint64 count);

Q_SIGNALS:
    void leftClicked();
    void rightClicked();
    void inTrayChanged(bool inTray);

private:
    void tryShow();
    void refreshIcon();
    void refreshForegroundOnceShown();

    TrayProbe m_trayAvailable;
    ForegroundProbe m_foregroundProbe;
    std::optional<QColor> m_foreground;
    QTimer m_foregroundTimer;
    QSystemTrayIcon *m_tray = nullptr;
    QString m_toolTip;
    QTimer m_retry;
    QIcon m_icon;
    qint64 m_count = 0;
    QString m_title;
    bool m_inTray = false;
};
