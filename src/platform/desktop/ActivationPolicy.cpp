/*
 * Keeps the taskbar visibility of the program's windows in step with a count of holds.
 * acquireRegular and releaseRegular move that count, and only the step from zero to one or back to
 * zero re-marks every shown window and emits policyChanged. Windows shown later are marked by an
 * application-wide event filter as they appear, so a window opened while the program is accessory
 * stays out of the taskbar.
 */
#include "platform/desktop/ActivationPolicy.h"

#include "platform/desktop/DesktopSession.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {
// Only normal windows and dialogs count, so popups, tooltips and tool windows keep whatever
// taskbar state they have.
bool isTaskbarWindow(const QWidget *widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}
} // namespace

ActivationPolicy &ActivationPolicy::shared()
{
    static ActivationPolicy instance;
    return instance;
}

ActivationPolicy::ActivationPolicy(QObject *parent) : QObject(parent)
{
    // When no application object exists yet, nothing is filtered, and windows shown later are not
    // marked.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

ActivationPolicy::~ActivationPolicy() = default;

void ActivationPolicy::acquireRegular()
{
    // Further holds only add to the count; the windows and the signal change only when the first
    // hold arrives.
    if (++m_holds == 1) {
        applyToWindows();
        Q_EMIT policyChanged(Policy::Regular);
    }
}

void ActivationPolicy::releaseRegular()
{
    if (m_holds == 0)
        return;
    if (--m_holds == 0) {
        applyToWindows();
        Q_EMIT policyChanged(Policy::Accessory);
    }
}

bool ActivationPolicy::eventFilter(QObject *watched, QEvent *event)
{
    // A window's show event comes before it is mapped, so the window manager sees the right state at once.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (isTaskbarWindow(widget))
            DesktopSession::setSkipTaskbar(widget->windowHandle(), policy() == Policy::Accessory);
    }
    return false;
}

void ActivationPolicy::applyToWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Hidden windows are skipped here; the show event marks them when they next appear.
    for (QWidget *widget : windows) {
        if (widget->isVisible() && isTaskbarWindow(widget))
            DesktopSession::setSkipTaskbar(widget->windowHandle(), policy() == Policy::Accessory);
    }
}
