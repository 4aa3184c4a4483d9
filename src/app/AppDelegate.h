#pragma once

#include "data/MenuBarSink.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

class Popover;
class RemindersData;
class StatusItem;
class QWidget;

// The program's tray presence: the tray item with its counter and preview, the popover and its content, the access
// request and the denied-access alert. One exists from the end of launch to the end of the program.
class AppDelegate : public QObject, public MenuBarSink
{
    Q_OBJECT
public:
    // Set when launch finishes and never cleared.
    static AppDelegate *shared();

    // What makes the popover's content (with the reminder data it shows as a direct child), set by the program's
    // wiring before launch finishes. Without one the popover holds only the reminder data and its resize handle.
    using ContentFactory = std::function<QWidget *(AppDelegate &delegate)>;
    static void setContentFactory(ContentFactory factory);

    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    StatusItem &statusBarItem();
    Popover &popover() const { return *m_popover; }
    RemindersData *remindersData() const { return m_remindersData; }

    qint64 currentMenuBarCount() const { return m_currentMenuBarCount; }
    std::optional<QString> currentReminderPreview() const { return m_currentReminderPreview; }
    void setCurrentMenuBarCount(int count) override;
    void setCurrentReminderPreview(const std::optional<QString> &preview) override;
    void updateMenuBarTitle() override;
    void updateMenuBarIcon() override;
    void updateToolTip();

    void handleStatusBarButtonAction(Qt::MouseButton button);
    void togglePopover();
    QRect screenVisibleFrame() const;
    QSizeF clampedPopoverSize(const QSizeF &size) const;

    void handleAccessRequestResult(bool granted, const std::optional<QString> &error);
    void presentNoAccessAlert();

private:
    void configurePopover();
    QWidget *makeContentViewController();
    // The icon the tray shows beside a badge of `badgeCount`.
    QIcon menuBarIcon(qint64 badgeCount) const;

    std::unique_ptr<Popover> m_popover;
    std::unique_ptr<StatusItem> m_statusBarItem;
    RemindersData *m_remindersData = nullptr; // owned by the popover content, which lives as long as the program
    std::optional<QString> m_sharedAuthorizationErrorMessage;
    bool m_rightClickMenuPending = false;
    qint64 m_currentMenuBarCount = 0;
    std::optional<QString> m_currentReminderPreview;
};
