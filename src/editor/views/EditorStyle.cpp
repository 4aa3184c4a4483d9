/*
 * Gives the form's rows a shared look that follows palette changes. followPalette attaches one
 * follower per widget that reruns a colouring function on a PaletteChange of the widget or its
 * parent; useSecondaryColor, rowIcon and the symbol and text buttons build on it. tintedIcon
 * recolours a symbol and caches the result. OptionButton paints a rounded fill whose colour shows
 * whether it is chosen. CollapsingToolButton paints its symbol alone when laid out narrower than
 * its size hint.
 */
#include "editor/views/EditorStyle.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace editorstyle {

QColor secondaryColor(const QWidget *widget)
{
    // Without a widget the colour is black; either way it is drawn at 55 % opacity.
    QColor color = widget ? widget->palette().color(QPalette::WindowText) : QColor(Qt::black);
    color.setAlphaF(0.55f);
    return color;
}

namespace {

class PaletteFollower : public QObject
{
public:
    PaletteFollower(QWidget *widget, std::function<void()> apply) : QObject(widget), m_apply(std::move(apply))
    {
        // followPalette finds an existing follower by this name.
        setObjectName(u"paletteFollower"_qs);
        // The colours come from the parent's palette, which may take the new appearance after the widget did.
        widget->installEventFilter(this);
        // The parent's palette change is watched too, since the colours are read from the parent.
        if (widget->parentWidget())
            widget->parentWidget()->installEventFilter(this);
    }
    void setApply(std::function<void()> apply) { m_apply = std::move(apply); }
    void run()
    {
        // Applying may set a palette, which comes back here as a change of its own.
        if (m_running)
            return;
        m_running = true;
        m_apply();
        // The flag is cleared once apply returns, so only a change apply itself caused is skipped;
        // the next outside change runs again.
        m_running = false;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange)
            run();
        // The palette change is never consumed and still reaches the widget.
        return false;
    }

private:
    std::function<void()> m_apply;
    bool m_running = false;
};

// The palette the widget's colours are taken from: its parent's, since the widget may have set a role of its own.
const QWidget *surroundings(const QWidget *widget)
{
    // Reading the widget's own palette after it set the role would feed each result into the next
    // run: with lighter 150, every palette change would lighten the colour again.
    return widget->parentWidget() ? widget->parentWidget() : widget;
}

} // namespace

void followPalette(QWidget *widget, std::function<void()> apply)
{
    // Not a QObject class of its own (no meta-object), so it is found by its name.
    static const QString name = u"paletteFollower"_qs;
    // Only direct children are searched, so the follower of a child widget is not taken for this
    // widget's own.
    auto *follower = dynamic_cast<PaletteFollower *>(widget->findChild<QObject *>(name, Qt::FindDirectChildrenOnly));
    if (follower)
        follower->setApply(std::move(apply));
    else
        follower = new PaletteFollower(widget, std::move(apply));
    // Runs at once, so the first colours are set before the widget is shown.
    follower->run();
}

void useSecondaryColor(QWidget *widget, QPalette::ColorRole role, int lighter)
{
    followPalette(widget, [widget, role, lighter] {
        QPalette p = widget->palette();
        // lighter(100) leaves the colour as it is; 150 gives a colour half again as light.
        p.setColor(role, secondaryColor(surroundings(widget)).lighter(lighter));
        widget->setPalette(p);
    });
}

QIcon tintedIcon(NvlSymbol symbol, const QColor &color, int size)
{
    // Loading a symbol parses its SVG file: rows that re-tint on every change of the working copy would do that on
    // every keystroke.
    static QHash<quint64, QIcon> made;
    // The symbol's value fills bits 48 and up, the size bits 32 to 47, and the RGBA value the low
    // 32 bits. For example, size 12 in opaque black gives 12 << 32 | 0xff000000, plus the symbol
    // shifted by 48.
    const quint64 key = quint64(symbol) << 48 | quint64(size & 0xffff) << 32 | color.rgba();
    if (const auto found = made.constFind(key); found != made.cend())
        return *found;
    const qreal scale = 2;
    // Example: size 12 renders 24 × 24 pixels, and the ratio of 2 keeps it laid out at 12 px,
    // sharp on high-density screens.
    QPixmap pixmap = symbolIcon(symbol).pixmap(QSize(size, size) * scale);
    pixmap.setDevicePixelRatio(scale);
    QPainter painter(&pixmap);
    // SourceIn keeps the symbol's alpha and replaces its colour, so transparent pixels stay
    // transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    // The cache is never emptied; it holds one icon for each symbol, size and colour asked for.
    return made[key] = QIcon(pixmap);
}

QLabel *rowIcon(NvlSymbol symbol, QWidget *parent)
{
    auto *label = new QLabel(parent);
    followPalette(label, [label, symbol] {
        // A 12 px symbol centred in the 20 px column, re-tinted when the palette changes.
        label->setPixmap(tintedIcon(symbol, secondaryColor(surroundings(label))).pixmap(12, 12));
    });
    label->setFixedWidth(20);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QToolButton *symbolButton(NvlSymbol symbol, const QString &accessibleName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    setUpSymbolButton(button, symbol, accessibleName);
    return button;
}

void setUpSymbolButton(QToolButton *button, NvlSymbol symbol, const QString &accessibleName)
{
    button->setAutoRaise(true);
    // The icon is re-tinted from the parent's palette whenever the appearance changes.
    followPalette(button,
                  [button, symbol] { button->setIcon(tintedIcon(symbol, secondaryColor(surroundings(button)))); });
    button->setIconSize(QSize(12, 12));
    setButtonName(button, accessibleName);
    button->setCursor(Qt::PointingHandCursor);
    // The style sheet removes the frame and fill, so only the symbol shows.
    button->setStyleSheet(u"QToolButton { border: none; padding: 2px; background: transparent; }"_qs);
}

void setButtonName(QAbstractButton *button, const QString &name)
{
    button->setAccessibleName(name);
    button->setToolTip(name);
}

QToolButton *textButton(const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setText(text);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setPixelSize(12);
    button->setFont(font);
    button->setStyleSheet(u"QToolButton { border: none; padding: 0px; background: transparent; }"_qs);
    // The text takes the parent's secondary colour through the ButtonText role and follows
    // appearance changes.
    useSecondaryColor(button, QPalette::ButtonText);
    return button;
}

void useThinScrollBar(QAbstractScrollArea *area)
{
    // The arrow buttons get no height and the page areas no fill, so only a rounded handle in the
    // palette's mid colour shows, darker when hovered.
    area->verticalScrollBar()->setStyleSheet(
        u"QScrollBar:vertical { width: 10px; background: transparent; border: none; margin: 0; }"
        " QScrollBar::handle:vertical { background: palette(mid); border-radius: 3px; min-height: 24px; margin: 2px; }"
        " QScrollBar::handle:vertical:hover { background: palette(dark); }"
        " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
        " QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"_qs);
}

} // namespace editorstyle

OptionButton::OptionButton(QWidget *parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(11, 11));
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    // The height is fixed at buttonHeight, which sizeHint also reports.
    setFixedHeight(buttonHeight);
}

void OptionButton::setChosen(bool chosen)
{
    // An unchanged state causes no repaint.
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    update();
}

QColor OptionButton::backgroundColor() const
{
    QColor color;
    if (m_chosen) {
        color = m_tint.isValid() ? m_tint : palette().color(QPalette::Highlight);
        // A tint fills at 15 % opacity, while the highlight colour without a tint fills at 40 %.
        color.setAlphaF(m_tint.isValid() ? 0.15f : 0.4f);
    } else {
        color = editorstyle::secondaryColor(this);
        // This replaces the 55 % opacity of secondaryColor with a faint 10 %.
        color.setAlphaF(0.1f);
    }
    return color;
}

void OptionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Painted without the style: a rounded fill with 6 px corners, then the symbol and the text.
    path.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(path, backgroundColor());

    const QColor textColor = m_chosen && m_tint.isValid() ? m_tint : palette().color(QPalette::WindowText);
    const int padding = 5;
    int x = padding;
    if (!icon().isNull()) {
        const QPixmap pixmap = icon().pixmap(iconSize());
        painter.drawPixmap(x, (height() - iconSize().height()) / 2, pixmap);
        x += iconSize().width() + 4;
    }
    painter.setPen(textColor);
    painter.setFont(font());
    // The text gets what is left after the symbol and the right padding; longer text is cut at the
    // right.
    painter.drawText(QRect(x, 0, width() - x - padding, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

QSize OptionButton::sizeHint() const
{
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + 4;
    // Matches the painted layout. Example: an 11 px symbol with its 4 px gap and 50 px of text
    // give 5 + 15 + 50 + 5 = 75.
    return {5 + iconWidth + fontMetrics().horizontalAdvance(text()) + 5, buttonHeight};
}

CollapsingToolButton::CollapsingToolButton(QWidget *parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CollapsingToolButton::initCollapsedOption(QStyleOptionToolButton *option) const
{
    initStyleOption(option);
    // The option shows the symbol alone, with no text.
    option->toolButtonStyle = Qt::ToolButtonIconOnly;
    option->text.clear();
}

QSize CollapsingToolButton::minimumSizeHint() const
{
    QStyleOptionToolButton option;
    initCollapsedOption(&option);
    // The minimum is the symbol-only size, so a layout can shrink the button that far. Anywhere
    // below the full size hint, it paints collapsed.
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, option.iconSize, this);
}

void CollapsingToolButton::paintEvent(QPaintEvent *event)
{
    // At its full hinted width, the button paints normally with its text.
    if (!isCollapsed()) {
        QToolButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initCollapsedOption(&option);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

