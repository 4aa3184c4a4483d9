/*
 * Keeps a frameless, top-most tool window that is placed under an anchor rectangle, resized from
 * the corner away from it, and closed by clicks outside or, when transient, by loss of activation.
 * show places the window and starts a click monitor. Every close, whatever its cause, ends in the
 * window's Hide event, which handleHidden turns into didClose and the reopen-guard time.
 * closeFromOutside marks its own close so that only that path starts the guard. The static
 * geometry helpers take every rectangle as an argument, so they work without a window.
 */
#include "platform/desktop/Popover.h"

#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/foundation/Clock.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {
constexpr int kGap = 4;
}

Popover::Popover(QObject *parent) : QObject(parent), m_window(std::make_unique<QWidget>())
{
    m_window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_window->setObjectName(u"popoverWindow"_qs);
    m_window->setWindowTitle(u"Nuvolet"_qs);
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // Watching Hide means that a hide from any source, not only performClose, reaches
    // handleHidden.
    m_window->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Going through closeFromOutside starts the reopen guard, so the tray click that took
        // activation away does not reopen the popover a moment later.
        if (m_shown && m_behavior == Behavior::Transient && state != Qt::ApplicationActive)
            closeFromOutside();
    });
}

Popover::~Popover()
{
    m_window->removeEventFilter(this);
}

void Popover::setContentWidget(QWidget *content)
{
    // m_content is a QPointer, so content already destroyed elsewhere reads as null here. The new
    // content is reparented to the window by the layout.
    delete m_content;
    m_content = content;
    if (content)
        m_window->layout()->addWidget(content);
}

QSize Popover::contentSize() const
{
    return m_window->size();
}

void Popover::setContentSize(const QSize &size)
{
    // Before the first show only the size is kept; show places the window from it.
    if (!m_shown) {
        m_window->resize(size);
        return;
    }
    // Re-centring under the anchor would move the edge under the pointer away from it: at the screen's edge a drag
    // then gains almost nothing.
    m_window->setGeometry(
        resizedGeometry(m_window->geometry(), size, m_resizeCorner, m_window->screen()->availableGeometry()));
}

Qt::Corner Popover::resizeCorner(const QRect &placed, const QRect &anchor, const QRect &available)
{
    // The horizontal side comes from the anchor against the screen's centre, and the vertical side
    // from whether the window was placed above the anchor. Example: a tray at the top right has
    // its anchor right of centre with the window below it, which gives BottomLeftCorner.
    const bool left = anchor.center().x() > available.center().x();
    const bool top = placed.top() < anchor.top();
    if (top)
        return left ? Qt::TopLeftCorner : Qt::TopRightCorner;
    return left ? Qt::BottomLeftCorner : Qt::BottomRightCorner;
}

QRect Popover::resizedGeometry(const QRect &current, const QSize &size, Qt::Corner handle, const QRect &available)
{
    const int width = std::min(size.width(), available.width());
    const int height = std::min(size.height(), available.height());
    const bool handleLeft = handle == Qt::TopLeftCorner || handle == Qt::BottomLeftCorner;
    const bool handleTop = handle == Qt::TopLeftCorner || handle == Qt::TopRightCorner;
    // Example: current (100,50,300,200), handle BottomLeft, size 400×250: x = 100+300−400 = 0 and
    // y = 50, so the right edge stays at 400 and the top stays at 50. The clamp then keeps the
    // result inside `available`.
    const int x = handleLeft ? current.x() + current.width() - width : current.x();
    const int y = handleTop ? current.y() + current.height() - height : current.y();
    return {std::clamp(x, available.x(), available.x() + available.width() - width),
            std::clamp(y, available.y(), available.y() + available.height() - height), width, height};
}

QRect Popover::placement(const QSize &size, const QRect &anchor, const QRect &available)
{
    const int width = std::min(size.width(), available.width());
    const int height = std::min(size.height(), available.height());
    // Example: available (0,0,1920,1080), anchor (1800,1060,20,20), size 300×400. Below would give
    // y = 1084, which overflows, and 1060−4−400 = 656 fits, so y = 656. x = 1810−150 = 1660 is
    // clamped to 1620. When neither side fits, the clamp may put the window over the anchor.
    int y = anchor.y() + anchor.height() + kGap;
    if (y + height > available.y() + available.height() && anchor.y() - kGap - height >= available.y())
        y = anchor.y() - kGap - height;
    const int x = anchor.x() + anchor.width() / 2 - width / 2;
    return {std::clamp(x, available.x(), available.x() + available.width() - width),
            std::clamp(y, available.y(), available.y() + available.height() - height), width, height};
}

void Popover::show(const QRect &anchor)
{
    m_anchor = anchor;
    // With no screen at all, the window keeps its previous geometry and resize corner.
    QScreen *screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        m_window->setScreen(screen);
        const QRect placed = placement(m_window->size(), anchor, screen->availableGeometry());
        m_window->setGeometry(placed);
        const Qt::Corner corner = resizeCorner(placed, anchor, screen->availableGeometry());
        if (corner != m_resizeCorner) {
            m_resizeCorner = corner;
            Q_EMIT resizeCornerChanged(corner);
        }
    }
    if (!m_window->isVisible()) {
        // winId creates the native window, so that windowHandle exists before the taskbar hint is
        // set.
        m_window->winId();
        DesktopSession::setSkipTaskbar(m_window->windowHandle(), true);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // Calling show again while shown re-places and raises the window but creates no second monitor
    // and emits no second didShow.
    if (!m_shown) {
        m_shown = true;
        m_clickMonitor = new GlobalClickMonitor(this);
        connect(m_clickMonitor, &GlobalClickMonitor::clicked, this, &Popover::handleOutsideClick);
        Q_EMIT didShow();
    }
}

void Popover::performClose()
{
    if (m_shown)
        m_window->hide();
}

bool Popover::isWithinReopenGuard() const
{
    // An invalid m_closedAt, left by a close through performClose or by resetReopenGuard, never
    // guards.
    return m_closedAt.isValid() && m_closedAt.msecsTo(Clock::shared().now()) < reopenGuardMs;
}

bool Popover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window.get() && event->type() == QEvent::Hide)
        handleHidden();
    // Returning false lets the window still handle its own Hide event.
    return false;
}

void Popover::handleHidden()
{
    if (!m_shown)
        return;
    m_shown = false;
    // A close that is not from outside stores an invalid time, which also clears an earlier guard.
    m_closedAt = m_closingFromOutside ? Clock::shared().now() : QDateTime();
    // Outside clicks are only monitored while shown.
    delete m_clickMonitor;
    m_clickMonitor = nullptr;
    Q_EMIT didClose();
}

void Popover::handleOutsideClick(const QPoint &globalPosition)
{
    // A click on the status item is left to its own toggle; one in any window of ours (a panel, the settings)
    // keeps the popover. Any other closes it, whatever the behaviour: a panel of ours being open is no reason to stay
    // over another program.
    if (m_anchor.contains(globalPosition) || isInsideProgramWindow(globalPosition))
        return;
    closeFromOutside();
}

void Popover::closeFromOutside()
{
    // The flag is read by handleHidden, so it must be set around the hide that performClose does.
    m_closingFromOutside = true;
    performClose();
    m_closingFromOutside = false;
}

bool Popover::isInsideProgramWindow(const QPoint &globalPosition) const
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [&](const QWindow *window) {
        // Every visible top-level window counts, the popover's own included; frameGeometry also
        // covers the window frame.
        return window->isVisible() && window->frameGeometry().contains(globalPosition);
    });
}
