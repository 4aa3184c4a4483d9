#include "editor/views/EditorStyle.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace editorstyle {

QColor secondaryColor(const QWidget *widget)
{
    QColor color = widget ? widget->palette().color(QPalette::WindowText) : QColor(Qt::black);
    color.setAlphaF(0.55f);
    return color;
}

QIcon tintedIcon(NvlSymbol symbol, const QColor &color, int size)
{
    // Loading a symbol parses its SVG file: rows that re-tint on every change of the working copy would do that on
    // every keystroke.
    static QHash<quint64, QIcon> made;
    const quint64 key = quint64(symbol) << 48 | quint64(size & 0xffff) << 32 | color.rgba();
    if (const auto found = made.constFind(key); found != made.cend())
        return *found;
    const qreal scale = 2;
    QPixmap pixmap = symbolIcon(symbol).pixmap(QSize(size, size) * scale);
    pixmap.setDevicePixelRatio(scale);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    return made[key] = QIcon(pixmap);
}

QLabel *rowIcon(NvlSymbol symbol, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(tintedIcon(symbol, secondaryColor(parent)).pixmap(12, 12));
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
    button->setIcon(tintedIcon(symbol, secondaryColor(button->parentWidget())));
    button->setIconSize(QSize(12, 12));
    setButtonName(button, accessibleName);
    button->setCursor(Qt::PointingHandCursor);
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
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, secondaryColor(parent));
    button->setPalette(palette);
    button->setStyleSheet(u"QToolButton { border: none; padding: 0px; background: transparent; }"_qs);
    return button;
}

void useThinScrollBar(QAbstractScrollArea *area)
{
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
    setFixedHeight(buttonHeight);
}

void OptionButton::setChosen(bool chosen)
{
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
        color.setAlphaF(m_tint.isValid() ? 0.15f : 0.4f);
    } else {
        color = editorstyle::secondaryColor(this);
        color.setAlphaF(0.1f);
    }
    return color;
}

void OptionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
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
    painter.drawText(QRect(x, 0, width() - x - padding, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

QSize OptionButton::sizeHint() const
{
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + 4;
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
    option->toolButtonStyle = Qt::ToolButtonIconOnly;
    option->text.clear();
}

QSize CollapsingToolButton::minimumSizeHint() const
{
    QStyleOptionToolButton option;
    initCollapsedOption(&option);
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, option.iconSize, this);
}

void CollapsingToolButton::paintEvent(QPaintEvent *event)
{
    if (!isCollapsed()) {
        QToolButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initCollapsedOption(&option);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

