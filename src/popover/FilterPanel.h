#pragma once

#include "app/StyleKit.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class LocalEventMonitor;
class Popover;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class RemindersData;

// One row of the filter panel or its submenu: a checkmark column, an optional coloured mark ("●" of a list, "#"
// of a tag), a title on one line, or a title with a chevron for the row that opens the submenu. Hovering
// highlights it with the accent colour.
class FilterPanelRow : public QWidget
{
    Q_OBJECT
public:
    enum class Style { check, submenu };
    FilterPanelRow(Style style, const QString &title, QWidget *parent = nullptr);

    void setMark(const QString &mark, const QColor &color);
    Style rowStyle() const { return m_style; }
    // Screen readers find a row with a checkmark as a check box, checked or not.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QString title() const { return m_title; }
    bool isHovered() const { return m_hovered; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void triggered();
    void hovered(bool inside);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Style m_style;
    QString m_title;
    QString m_mark;
    QColor m_markColor;
    bool m_selected = false;
    bool m_hovered = false;
};

// The rounded container of both panels: as large as its rows, and no taller than its height limit, past which the
// rows scroll.
class FilterPanelFrame : public QWidget
{
    Q_OBJECT
public:
    explicit FilterPanelFrame(QWidget *parent = nullptr);
    void setHeightLimit(int height);
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent *event) override;
    QVBoxLayout *rowsLayout() const { return m_layout; }
    void clearRows();
    void addSeparator();
    // Sizes the panel to its rows, within the height limit.
    void fitRows();

private:
    QScrollArea *m_scroll;
    QWidget *m_rows;
    QVBoxLayout *m_layout;
    int m_heightLimit = QWIDGETSIZE_MAX;
};

// The filter panel's content: Upcoming (opens the submenu on hover), then every list, then every tag.
class FilterPanelContentView : public FilterPanelFrame
{
    Q_OBJECT
public:
    explicit FilterPanelContentView(RemindersData &data, QWidget *parent = nullptr);
    QList<FilterPanelRow *> rows() const;

private:
    void rebuild();
    RemindersData &m_data;
};

// The Upcoming submenu: the five windows, then None.
class UpcomingSubmenuContent : public FilterPanelFrame
{
    Q_OBJECT
public:
    explicit UpcomingSubmenuContent(QWidget *parent = nullptr);
    QList<FilterPanelRow *> rows() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void rebuild();
};

// Opens the filter panel under the toolbar's filter button and its submenu beside it. While the panel is open the
// popover stays open on clicks in the panel; the panel closes on a click elsewhere in the program, on Escape and with
// the popover (which a click in another program closes).
class FilterPanelController : public QObject
{
    Q_OBJECT
public:
    static FilterPanelController &shared();
    explicit FilterPanelController(QObject *parent = nullptr);
    ~FilterPanelController() override;

    static constexpr int submenuCloseDelayMs = 200;

    bool isVisible() const { return m_panel != nullptr; }
    QWidget *panel() const { return m_panel; }
    QWidget *submenuPanel() const { return m_submenu; }
    // The popover whose behaviour the panel switches; by default the program's.
    void setPopover(Popover *popover);

    void toggle(QWidget *anchor, RemindersData &data);
    void show(QWidget *anchor, RemindersData &data);
    void close();
    void showUpcomingSubmenu();
    void cancelSubmenuClose();
    void scheduleSubmenuClose();

Q_SIGNALS:
    void isVisibleChanged(bool visible);

private:
    Popover *popover() const;
    QRect anchorRect() const;
    QRect availableArea(const QWidget *near) const;
    void closeSubmenu();
    void installEventMonitors();
    void removeEventMonitors();

    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_submenu;
    QPointer<QWidget> m_anchor;
    QPointer<Popover> m_popover;
    bool m_popoverSet = false;
    QList<LocalEventMonitor *> m_monitors;
    QMetaObject::Connection m_closeObserver;
    QTimer *m_submenuCloseTimer;
};

// The toolbar's filter button: toggles the panel and stays highlighted while it is open.
class FilterReminderListButton : public ToolbarButton
{
    Q_OBJECT
public:
    FilterReminderListButton(RemindersData &data, FilterPanelController &controller, QWidget *parent = nullptr);
};
