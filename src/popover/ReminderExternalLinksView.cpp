/*
 * Shows a reminder's links as clickable chips, in a compact and a full layout, and its tags as a
 * line of shrinking pills. ExternalLinkOpening decides which links may open and is the path every
 * chip's click takes to the workspace. In the compact layout the chips stand on one line inside a
 * sideways scroll area without bars. In the full layout each chip has a line of its own with a
 * copy button. Each click is reported through opened(), from which the view shows or hides a
 * single failure label; ReminderTagsView hides pills from the end when its row is too narrow.
 */
#include "popover/ReminderExternalLinksView.h"

#include "app/StyleKit.h"
#include "data/Localization.h"
#include "data/TextUtilities.h"
#include "platform/desktop/PlainToolTip.h"
#include "platform/desktop/Workspace.h"
#include "popover/PopoverSymbols.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>

namespace ExternalLinkOpening {

bool isOpenable(const QUrl &url)
{
    // Invalid and relative URLs never open. The scheme is lowered, so "HTTPS" and "https" are
    // treated alike.
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    // Only mailto, message and mid pass besides the web schemes; file and every other scheme give
    // false.
    return scheme == u"mailto" || scheme == u"message" || scheme == u"mid";
}

bool open(const QUrl &url, QString *error)
{
    if (!isOpenable(url)) {
        // The error is filled only when the caller passes a place for it, and a refused link never
        // reaches the workspace.
        if (error)
            *error = u"Links of this kind are not opened: %1"_qs.arg(url.toString());
        return false;
    }
    return Workspace::openUrl(url, error);
}

} // namespace ExternalLinkOpening

namespace {
constexpr int chipHeight = 20;
constexpr int chipPadding = 8;
constexpr int chipIconSize = 12;

QFont footnoteFont(const QWidget *widget)
{
    QFont font = widget->font();
    // Two points smaller, but never below 7: a 10-point font gives 8 and an 8-point one gives 7. A
    // font sized in pixels reports -1, and so also gets 7.
    font.setPointSizeF(std::max(7.0, font.pointSizeF() - 2));
    return font;
}

// The compact line: without scroll bars, so an ordinary wheel moves it sideways; at either end, or with nothing to
// scroll, the wheel goes on to the list around it.
class SidewaysScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        QScrollBar *bar = horizontalScrollBar();
        const QPoint pixels = event->pixelDelta();
        const QPoint angle = event->angleDelta();
        // Trackpad pixel deltas are used as they are. Wheel angle deltas come in eighths of a
        // degree and are halved, so one notch of 120 moves 60 pixels. With no horizontal part, the
        // vertical one moves the line sideways.
        const int step = !pixels.isNull() ? (pixels.x() != 0 ? pixels.x() : pixels.y())
                                    : (angle.x() != 0 ? angle.x() : angle.y()) / 2;
        const int before = bar->value();
        bar->setValue(before - step);
        // An unchanged value means the bar was already at that end or has no range. The event is
        // then ignored, so it goes on to the scroll area around.
        if (bar->value() == before)
            event->ignore();
        else
            event->accept();
    }
};
} // namespace

ExternalLinkChip::ExternalLinkChip(const QString &symbol, const QString &displayText, const QUrl &url,
                                   QWidget *parent)
    : QPushButton(parent), m_symbol(symbol), m_displayText(displayText), m_url(url)
{
    setFlat(true);
    // A link that will not open gets the ordinary cursor. A click on it still runs and reports the
    // refusal.
    setCursor(ExternalLinkOpening::isOpenable(url) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFont(footnoteFont(this));
    setFixedHeight(chipHeight);
    setToolTip(plainToolTip(url.toString()));
    // The compact mail chip has no text, so its accessible name falls back to the address.
    setAccessibleName(displayText.isEmpty() ? url.toString() : displayText);
    connect(this, &QPushButton::clicked, this, [this] {
        QString error;
        // Success emits opened(true) with no message. A failure emits a localized message: "failed
        // to open" for an allowed link, "not opened" for a refused one, with NULs taken out of the
        // link shown in it.
        if (ExternalLinkOpening::open(m_url, &error)) {
            Q_EMIT opened(true, {});
            return;
        }
        std::fprintf(stdout, "%s\n", qPrintable(error));
        const QString link = isolatedUserText(withoutNul(m_url.toString()));
        Q_EMIT opened(false, nvlLocalized(ExternalLinkOpening::isOpenable(m_url) ? LocalizedKey::linkOpenFailedMessage
                                                                                 : LocalizedKey::linkNotOpenedMessage,
                                          {link}));
    });
}

QSize ExternalLinkChip::sizeHint() const
{
    // Example: an icon-only chip is 8 + 12 + 8 = 28 wide. A text 50.3 wide adds the 4-pixel gap
    // and 51, giving 83.
    int width = 2 * chipPadding + chipIconSize;
    // The text's exact advance, rounded up: a rounded-down width would have the text cut with room to spare.
    if (!m_displayText.isEmpty())
        width += 4 + int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_displayText)));
    return {width, chipHeight};
}

QString ExternalLinkChip::shownText() const
{
    // This is the same room paintEvent() gives the text: the width less both paddings, the icon
    // and its 4-pixel gap. A wider text is cut with an ellipsis.
    const int room = width() - 2 * chipPadding - chipIconSize - 4;
    return QFontMetricsF(font()).elidedText(m_displayText, Qt::ElideRight, room);
}

void ExternalLinkChip::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    // The shown text depends on the width, so each resize repaints.
    update();
}

void ExternalLinkChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.6);
    QColor background = palette().color(QPalette::WindowText);
    // Both colours are the window text colour at part opacity, so the chip follows the palette.
    // The background is more opaque under the mouse, 0.2 against 0.12.
    background.setAlphaF(underMouse() ? 0.2 : 0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    // The icon is centred vertically: (20 - 12) / 2 puts it 4 pixels from the top.
    const int y = (height() - chipIconSize) / 2;
    // The pixmap is drawn at the widget's device pixel ratio, so it stays sharp on dense screens.
    painter.drawPixmap(chipPadding, y, chipIconSize, chipIconSize,
                       PopoverSymbols::tinted(m_symbol, chipIconSize, secondary, devicePixelRatioF()));
    if (m_displayText.isEmpty())
        return;
    const QRect textRect(chipPadding + chipIconSize + 4, 0, width() - 2 * chipPadding - chipIconSize - 4, height());
    painter.setPen(secondary);
    painter.setFont(font());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, shownText());
}

CopyLinkButton::CopyLinkButton(const QUrl &url, QWidget *parent)
    : QToolButton(parent), m_url(url), m_reset(new QTimer(this))
{
    setAutoRaise(true);
    setIconSize(QSize(10, 10));
    setAccessibleName(url.toString());
    m_reset->setSingleShot(true);
    m_reset->setInterval(copiedMilliseconds);
    // After the interval, the check mark goes back to the copy symbol.
    connect(m_reset, &QTimer::timeout, this, [this] { setCopied(false); });
    connect(this, &QToolButton::clicked, this, [this] {
        // The fully encoded form goes to the clipboard, with spaces and non-ASCII characters
        // percent-escaped.
        QGuiApplication::clipboard()->setText(m_url.toString(QUrl::FullyEncoded));
        setCopied(true);
        m_reset->start();   // a second click restarts the wait
    });
    setCopied(false);
}

void CopyLinkButton::setCopied(bool copied)
{
    m_copied = copied;
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.6);
    // The tint is baked into the icon's pixmaps, so the icon is rebuilt on each call.
    setIcon(PopoverSymbols::tintedIcon(copied ? u"checkmark"_qs : u"doc.on.doc"_qs, secondary));
}

void CopyLinkButton::changeEvent(QEvent *event)
{
    // A palette change retints the current icon, keeping whether it shows the check mark.
    if (event->type() == QEvent::PaletteChange)
        setCopied(m_copied);
    QToolButton::changeEvent(event);
}

ReminderExternalLinksView::ChipLook ReminderExternalLinksView::look(const ReminderExternalLinks::Link &link,
                                                                      bool isCompact)
{
    using Source = ReminderExternalLinks::Source;
    const QString full = link.url.toString(QUrl::FullyEncoded);
    switch (link.source) {
    // Compact chips show the shorter text from displayText(), full chips the whole encoded
    // address. A mail link shows only the envelope when compact, and "Mail" otherwise.
    case Source::attached: return {u"safari"_qs, isCompact ? displayText(link.url) : full};
    case Source::mail: return {u"envelope"_qs, isCompact ? QString() : u"Mail"_qs};
    case Source::text: return {u"link"_qs, isCompact ? displayText(link.url) : full};
    }
    // Reached only for a source value outside the named cases.
    return {u"link"_qs, full};
}

ReminderExternalLinksView::ReminderExternalLinksView(const ReminderExternalLinks &links, bool isCompact,
                                                     QWidget *parent)
    : QWidget(parent), m_compact(isCompact)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (isCompact) {
        auto *scroll = new SidewaysScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        // The line is exactly one chip tall; with both bars off, the wheel override is its only
        // way to scroll.
        scroll->setFixedHeight(chipHeight);
        // A scroll area would take any height it is offered: a row in a list shorter than the popover would grow,
        // its chips standing in the middle of the room.
        scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The viewport and the line are transparent, so the row's own background shows through.
        scroll->viewport()->setAutoFillBackground(false);
        auto *line = new QWidget;
        line->setAutoFillBackground(false);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        for (const ReminderExternalLinks::Link &link : links.links) {
            const ChipLook chip = look(link, true);
            auto *widget = new ExternalLinkChip(chip.symbol, chip.displayText, link.url, line);
            connect(widget, &ExternalLinkChip::opened, this, &ReminderExternalLinksView::chipOpened);
            row->addWidget(widget);
        }
        // When the line is wider than the chips need, the stretch keeps them at their own widths,
        // packed to the left.
        row->addStretch();
        scroll->setWidget(line);
        outer->addWidget(scroll);
    } else {
        outer->setSpacing(6);
        for (const ReminderExternalLinks::Link &link : links.links) {
            auto *row = new QHBoxLayout;
            row->setSpacing(4);
            const ChipLook chip = look(link, false);
            auto *widget = new ExternalLinkChip(chip.symbol, chip.displayText, link.url, this);
            connect(widget, &ExternalLinkChip::opened, this, &ReminderExternalLinksView::chipOpened);
            // The chip is as wide as its text, and narrower (its text cut at the end) when the line has less room.
            widget->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            // A chip can shrink down to its icon alone: 8 + 12 + 8 = 28 pixels.
            widget->setMinimumWidth(2 * chipPadding + chipIconSize);
            row->addWidget(widget);
            row->addWidget(new CopyLinkButton(link.url, this));
            row->addStretch();
            outer->addLayout(row);
        }
    }
}

void ReminderExternalLinksView::chipOpened(bool opened, const QString &failure)
{
    // Success hides a failure message that is shown, but keeps the label for a later failure.
    if (opened) {
        if (m_failure)
            m_failure->hide();
        return;
    }
    // Made on the first failure: most rows with links never need it.
    if (!m_failure) {
        m_failure = new QLabel(this);
        m_failure->setObjectName(u"linkOpenFailedMessage"_qs);
        // Plain text, so any markup inside a link shows as written and is never rendered.
        m_failure->setTextFormat(Qt::PlainText);
        m_failure->setWordWrap(true);
        m_failure->setFont(footnoteFont(this));
        m_failure->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The label goes at the end of the outer layout, below every chip.
        layout()->addWidget(m_failure);
    }
    m_failure->setText(failure);
    m_failure->setAccessibleName(failure);
    m_failure->show();
    // In a form or a list taller than the popover, the message may fall below what is shown: it is brought into
    // view once it has its place.
    QTimer::singleShot(0, m_failure, [this] {
        // The nearest scroll area above the view is used, keeping 4 pixels of margin above and
        // below the label.
        for (QWidget *above = parentWidget(); above; above = above->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(above)) {
                area->ensureWidgetVisible(m_failure, 0, 4);
                return;
            }
        }
    });
}

QList<ExternalLinkChip *> ReminderExternalLinksView::chips() const
{
    // The search is recursive, so compact chips are found too, although they are children of the
    // inner line widget.
    return findChildren<ExternalLinkChip *>();
}

namespace {

// A tag pill that gives up width when the row has less room, its name cut at the end.
class ShrinkingTagPill : public TagPill
{
public:
    ShrinkingTagPill(const QString &name, QWidget *parent) : TagPill(name, TagPill::Size::compact, parent), m_name(name)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return sizeFor(m_name); }
    // The least width is the first character plus an ellipsis: "Groceries" can shrink to "G…".
    QSize minimumSizeHint() const override { return sizeFor(m_name.left(1) + u'…'); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        const QMargins margins = contentsMargins();
        // The name is cut again to the width inside the margins at each resize. The full name
        // stays in m_name, since the label's own text holds the cut one.
        setText(fontMetrics().elidedText(m_name, Qt::ElideRight, width() - margins.left() - margins.right()));
        TagPill::resizeEvent(event);
    }

private:
    QSize sizeFor(const QString &text) const
    {
        const QMargins margins = contentsMargins();
        // The width is the exact text advance rounded up, plus margins; the height is the font's
        // line height plus margins.
        return {int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text))) + margins.left() + margins.right(),
                fontMetrics().height() + margins.top() + margins.bottom()};
    }

    QString m_name;
};

} // namespace

ReminderTagsView::ReminderTagsView(const QStringList &tagNames, QWidget *parent)
    : QWidget(parent), m_tagNames(tagNames)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The line's least width is its first pill's (minimumSizeHint), not that of all of them.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    m_symbol = new QLabel(this);
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.6);
    m_symbol->setPixmap(PopoverSymbols::tinted(u"number"_qs, 9, secondary, devicePixelRatioF()));
    row->addWidget(m_symbol);
    // At most maxPills pills are made, and tags past that count are not shown.
    for (const QString &name : tagNames.first(std::min(tagNames.size(), maxPills))) {
        m_pills << new ShrinkingTagPill(name, this);
        row->addWidget(m_pills.last());
    }
    row->addStretch();
}

QSize ReminderTagsView::minimumSizeHint() const
{
    QSize size = layout()->minimumSize();
    if (!m_pills.isEmpty()) {
        // Example: a 9-pixel symbol, spacing 4 and a first pill at least 20 wide give a least
        // width of 33.
        size.setWidth(m_symbol->minimumSizeHint().width() + layout()->spacing()
                      + m_pills.first()->minimumSizeHint().width());
    }
    return size;
}

void ReminderTagsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The pills that fit at their least width stay; the first one always does.
    const int spacing = layout()->spacing();
    // Least widths are added in order, and once one pill does not fit, room stays false. Example:
    // width 100, symbol 9, pills 40, 40 and 10 wide: 53 fits, 97 fits, 111 does not, so the third
    // pill is hidden.
    int used = m_symbol->minimumSizeHint().width();
    bool room = true;
    for (QLabel *pill : std::as_const(m_pills)) {
        used += spacing + pill->minimumSizeHint().width();
        room = room && (pill == m_pills.first() || used <= event->size().width());
        // setVisible() is called only when the visibility actually changes.
        if (pill->isHidden() == room)
            pill->setVisible(room);
    }
}
