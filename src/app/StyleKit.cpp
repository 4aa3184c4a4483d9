/*
 * Draws the program's own widgets and applies its colour scheme and style sheet. The buttons, the
 * pill and the divider paint their fills themselves, and the rounded ones go through fillRounded
 * before the base class draws on top. Hover is tracked in enterEvent and leaveEvent, each of which
 * triggers a repaint. applyAppearance swaps the application palette for the chosen scheme and
 * keeps the desktop's first palette to return to for the system scheme. applyApplicationStyle runs
 * it once, follows later preference changes and sets the popover style sheet.
 */
#include "app/StyleKit.h"

#include "app/NamedColors.h"
#include "data/UserPreferences.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QPointer>
#include <QStyleOptionButton>

namespace {

constexpr qreal cornerRadius = 8;
const QColor tagPurple(0xaf, 0x52, 0xde);

void fillRounded(QWidget *widget, const QColor &color, qreal radius)
{
    // Fills the whole widget rect; callers paint this first so that text and icons land on top of
    // it.
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(widget->rect()), radius, radius);
    painter.fillPath(path, color);
}

// The palette the desktop gave the program, before any appearance of the user's.
const QPalette &desktopPalette()
{
    // Captured on the first call only. Later calls return this copy even after setPalette, so the
    // first call must come before any scheme palette is applied.
    static const QPalette palette = QApplication::palette();
    return palette;
}

QPalette appearancePalette(NvlColorScheme scheme)
{
    switch (scheme) {
    case NvlColorScheme::system: break;
    // The style's standard palette, not the desktop's, so light looks the same whatever the
    // desktop uses.
    case NvlColorScheme::light: return QApplication::style()->standardPalette();
    case NvlColorScheme::dark: {
        QPalette dark;
        const QColor window(0x2b, 0x2b, 0x2e), base(0x1e, 0x1e, 0x20), text(0xec, 0xec, 0xee);
        const QColor secondary(0x9a, 0x9a, 0xa0), accent(0x3d, 0x8b, 0xfd);
        dark.setColor(QPalette::Window, window);
        dark.setColor(QPalette::WindowText, text);
        dark.setColor(QPalette::Base, base);
        dark.setColor(QPalette::AlternateBase, window);
        dark.setColor(QPalette::Text, text);
        dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
        dark.setColor(QPalette::ButtonText, text);
        dark.setColor(QPalette::BrightText, Qt::white);
        dark.setColor(QPalette::Highlight, accent);
        dark.setColor(QPalette::HighlightedText, Qt::white);
        dark.setColor(QPalette::ToolTipBase, base);
        dark.setColor(QPalette::ToolTipText, text);
        dark.setColor(QPalette::PlaceholderText, secondary);
        dark.setColor(QPalette::Light, QColor(0x55, 0x55, 0x5a));
        dark.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x4a));
        dark.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x33));
        dark.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
        dark.setColor(QPalette::Shadow, Qt::black);
        dark.setColor(QPalette::Link, accent);
        // setColor without a group set all three groups above; only the disabled text roles are
        // then dimmed.
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(QPalette::Disabled, role, QColor(0x6e, 0x6e, 0x73));
        return dark;
    }
    }
    // The system scheme ends here, with the palette captured before any change.
    return desktopPalette();
}

} // namespace

ToolbarButton::ToolbarButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setAttribute(Qt::WA_Hover);
    setStyleSheet(u"QToolButton { border: none; padding: 6px; background: transparent; }"_qs);
}

void ToolbarButton::setActive(bool active)
{
    // An unchanged state causes no repaint.
    if (m_active == active)
        return;
    m_active = active;
    update();
}

QColor ToolbarButton::backgroundColor() const
{
    // Active and hovered share the hover colour, so an active button looks hovered.
    return (m_active || m_hovered) ? NamedColors::color(NamedColors::buttonHover) : QColor();
}

void ToolbarButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    // The base handler runs after the state is recorded, so its own hover handling still happens.
    QToolButton::enterEvent(event);
}

void ToolbarButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QToolButton::leaveEvent(event);
}

void ToolbarButton::paintEvent(QPaintEvent *event)
{
    if (const QColor background = backgroundColor(); background.isValid())
        fillRounded(this, background, cornerRadius);
    QToolButton::paintEvent(event);
}

ConfirmButton::ConfirmButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setFlat(true);
    setAttribute(Qt::WA_Hover);
}

QSize ConfirmButton::sizeHint() const
{
    const QSize hint = QPushButton::sizeHint();
    // Worked: text 76 wide needs 100, and the larger of that and the base hint wins; the height
    // stays as given.
    return {std::max(hint.width(), fontMetrics().horizontalAdvance(text()) + 24), hint.height()};
}

QSize ConfirmButton::minimumSizeHint() const
{
    // Matches sizeHint so layouts never squeeze the button below its text and margins.
    return sizeHint();
}

qreal ConfirmButton::backgroundOpacity() const
{
    // Disabled takes precedence over hover: 0.25, then 1.0 when hovered, 0.75 otherwise.
    if (!isEnabled())
        return 0.25;
    return m_hovered ? 1.0 : 0.75;
}

QColor ConfirmButton::textColor() const
{
    return palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
}

void ConfirmButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void ConfirmButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void ConfirmButton::changeEvent(QEvent *event)
{
    // Opacity and text colour both depend on isEnabled, so an enable change needs a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
    QPushButton::changeEvent(event);
}

void ConfirmButton::paintBackground()
{
    QColor accent = palette().color(QPalette::Highlight);
    accent.setAlphaF(backgroundOpacity());
    fillRounded(this, accent, cornerRadius);
}

// The base paintEvent is not called: the accent fill and centred text replace the flat button's
// own drawing.
void ConfirmButton::paintEvent(QPaintEvent *)
{
    paintBackground();
    QPainter painter(this);
    painter.setPen(textColor());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

TagPill::Metrics TagPill::metrics(Size size)
{
    // Compact uses font 10, padding 5 × 1 and radius 4; regular uses 11, 6 × 3 and radius 6.
    return size == Size::compact ? Metrics{10, 5, 1, 4} : Metrics{11, 6, 3, 6};
}

TagPill::TagPill(const QString &text, Size size, QWidget *parent)
    : QLabel(parent)
    , m_size(size)
{
    // Tags come from other people's files: a pill shows its tag's letters, never markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    const Metrics m = metrics(size);
    QFont f = font();
    f.setPointSize(m.fontSize);
    f.setWeight(QFont::Normal);
    setFont(f);
    // Padding is set as contents margins, so the label's size hint includes it and the fill covers
    // both text and padding.
    setContentsMargins(m.horizontalPadding, m.verticalPadding, m.horizontalPadding, m.verticalPadding);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, tagPurple);
    setPalette(p);
}

void TagPill::paintEvent(QPaintEvent *event)
{
    // The text's purple at 12% alpha.
    QColor background = tagPurple;
    background.setAlphaF(0.12);
    fillRounded(this, background, metrics(m_size).cornerRadius);
    QLabel::paintEvent(event);
}

QColor nvlBackgroundColor(const UserPreferences &preferences, bool dark)
{
    QColor color = NamedColors::color(NamedColors::backgroundTheme, dark);
    // Alpha 0.3 only when transparency is wanted and reduce-transparency is off; if either test
    // fails, the colour stays opaque.
    if (preferences.preferTransparentBackground() && !preferences.reduceTransparency())
        color.setAlphaF(0.3);
    return color;
}

void PopoverOpenState::setValue(bool value)
{
    // Emits only on a real change.
    if (m_value == value)
        return;
    m_value = value;
    Q_EMIT valueChanged(value);
}

void applyAppearance(NvlColorScheme scheme)
{
    // Captures the desktop palette before the first setPalette below, so the system scheme can
    // return to it.
    desktopPalette();
    // The popover and the program both follow the setting: the second asks for the palette already in place.
    const QPalette palette = appearancePalette(scheme);
    // A repeated call costs nothing: no palette is set and no widgets are visited.
    if (palette == QApplication::palette())
        return;
    QApplication::setPalette(palette);
    // One pass over the widgets does not reach all: a widget the style sheet polished takes its parent's palette,
    // and where the parent's turn came later it kept the old one (a light list under a dark toolbar). A second
    // pass, once every widget has its new palette, leaves none behind.
    const QWidgetList widgets = QApplication::allWidgets();
    // Guarded pointers: if handling the event deletes a widget, its pointer reads null and that
    // widget is skipped.
    QList<QPointer<QWidget>> guarded(widgets.cbegin(), widgets.cend());
    for (const QPointer<QWidget> &widget : guarded) {
        if (!widget)
            continue;
        QEvent change(QEvent::ApplicationPaletteChange);
        QCoreApplication::sendEvent(widget, &change);
    }
}

void applyApplicationStyle()
{
    UserPreferences &preferences = UserPreferences::shared();
    applyAppearance(preferences.nvlColorScheme());
    // Later scheme changes call applyAppearance directly, with qApp as context so the connection
    // lasts as long as the application.
    QObject::connect(&preferences, &UserPreferences::nvlColorSchemeChanged, qApp, &applyAppearance);
    // Only the popover's own views: popups (a completion list, a combo box's list) are windows of their own, and a
    // see-through window shows black on X11. A field keeps the same plain frame with and without the focus.
    qApp->setStyleSheet(
        u"#popoverWindow QAbstractItemView, #popoverWindow QAbstractScrollArea,"
        " [nvlPopoverView=\"true\"] QAbstractItemView, [nvlPopoverView=\"true\"] QAbstractScrollArea"
        " { background: transparent; }"
        // The date picker's month grid belongs to a field of the popover but is a popup of its own.
        "#popoverWindow QCalendarWidget QAbstractItemView, [nvlPopoverView=\"true\"] QCalendarWidget QAbstractItemView"
        " { background: palette(base); }"
        "#popoverWindow QLineEdit, [nvlPopoverView=\"true\"] QLineEdit"
        " { border: 1px solid palette(mid); border-radius: 4px; padding: 1px 2px; }"_qs);
}

void markAsPopoverView(QWidget *window)
{
    // The style sheet's [nvlPopoverView="true"] selectors match on this property.
    window->setProperty("nvlPopoverView", true);
}

DividerLine::DividerLine(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Plain);
}

void DividerLine::paintEvent(QPaintEvent *)
{
    // Draws a band lineWidth() tall, starting at the frame's vertical middle, in the text colour;
    // the frame's own line is not drawn.
    QPainter painter(this);
    const QRect frame = frameRect();
    // Worked: a frame 3 high at top 0 with a line width of 1 fills row 1.
    painter.fillRect(QRect(frame.left(), frame.top() + frame.height() / 2, frame.width(), lineWidth()),
                     palette().color(QPalette::WindowText));
}
