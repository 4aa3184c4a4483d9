#pragma once

#include "data/PreferenceEnums.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QToolButton>

class UserPreferences;

// A toolbar button: borderless, its symbol padded by 6, a rounded hover background that stays while active.
class ToolbarButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ToolbarButton(QWidget *parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool isHovered() const { return m_hovered; }
    // The background now drawn; invalid when none.
    QColor backgroundColor() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_active = false;
    bool m_hovered = false;
};

// The confirm button of a form: its text on the accent colour, full when hovered, faint when disabled.
class ConfirmButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ConfirmButton(const QString &text, QWidget *parent = nullptr);

    // Room for the text with a margin of 12 on each side, which a flat button's own hint leaves out.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool isHovered() const { return m_hovered; }
    qreal backgroundOpacity() const;
    QColor textColor() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // The rounded accent background at the opacity of the button's state.
    void paintBackground();

private:
    bool m_hovered = false;
};

// A tag shown as a small purple pill.
class TagPill : public QLabel
{
    Q_OBJECT
public:
    enum class Size { compact, regular };
    struct Metrics { int fontSize; int horizontalPadding; int verticalPadding; int cornerRadius; };
    static Metrics metrics(Size size);

    TagPill(const QString &text, Size size, QWidget *parent = nullptr);
    Size pillSize() const { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Size m_size;
};

// The tinted background of forms and panels: see-through when the user wants it and the desktop allows it.
QColor nvlBackgroundColor(const UserPreferences &preferences, bool dark);

// Whether a reminder row has its own popover open; the popover's root view owns one and passes keys on while it is
// set. Without an owner it reads false and ignores writes.
class PopoverOpenState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool value() const { return m_value; }
    void setValue(bool value);

Q_SIGNALS:
    void valueChanged(bool value);

private:
    bool m_value = false;
};

// The look of the popover's views (the popover window and windows marked with markAsPopoverView): lists draw no
// background of their own, text fields no focus ring. Other windows and every popup keep the desktop's look.
void applyApplicationStyle();
// For a window of the popover's own (a panel beside it): it takes the popover's look.
void markAsPopoverView(QWidget *window);
void applyAppearance(NvlColorScheme scheme);

// A thin horizontal line between rows and groups (the popover's rows, the form, the filter panel). The frame's own
// line goes through the painter's line stroker, which spreads a see-through colour over worker threads and so costs
// a hundred times a plain fill; this one fills the same pixel row.
class DividerLine : public QFrame
{
    Q_OBJECT
public:
    explicit DividerLine(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
