/*
 * Builds the placeholder and status widgets the popover shows instead of, or among, reminder rows.
 * Three views fill the whole popover: no lists, a store problem and no filter chosen. The smaller
 * in-list views cover an empty list, a list problem, loading, a section title and a "show more"
 * button. The full views share one centred column of symbol, bold headline and dimmed message.
 * They set their texts again whenever the preferred language changes. Labels use plain text with
 * word wrap, and changing messages update accessible names, so screen readers follow them.
 */
#include "popover/EmptyStateViews.h"

#include "app/NamedColors.h"
#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "platform/desktop/Workspace.h"
#include "popover/PopoverDrawing.h"

#include <QAccessible>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// With plain text, a list or file name containing markup characters shows exactly as written.
QLabel *textLabel(const QString &text, QWidget *parent, bool centred = false)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    if (centred)
        label->setAlignment(Qt::AlignHCenter);
    return label;
}

// A factor of 1.0 changes only the weight.
QFont scaled(const QFont &base, qreal factor, QFont::Weight weight = QFont::Normal)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

// The symbol, a headline and a secondary message, centred, for the views that fill the popover.
struct FullPopoverLayout
{
    QVBoxLayout *layout;
    QLabel *headline;
    QLabel *message;
};

// Callers add their own widgets below the message and then a closing stretch, which keeps the
// block centred. The larger bottom margin lifts the block a little above the middle.
FullPopoverLayout fullPopoverLayout(QWidget *view, const QString &symbol)
{
    auto *layout = new QVBoxLayout(view);
    layout->setSpacing(4);
    layout->setContentsMargins(12, 0, 12, 36);
    layout->addStretch();
    auto *icon = symbolLabel(symbol, 28, view->palette().color(QPalette::WindowText), view);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel *headline = textLabel(QString(), view, true);
    headline->setFont(scaled(view->font(), 1.0, QFont::Bold));
    layout->addWidget(headline);
    QLabel *body = textLabel(QString(), view, true);
    QPalette p = body->palette();
    // The message is dimmed through the label's palette, not a style sheet.
    p.setColor(QPalette::WindowText, secondaryTextColor(view->palette()));
    body->setPalette(p);
    layout->addWidget(body);
    return {layout, headline, body};
}

// The views made once with the popover take a new interface language when it is chosen.
template<typename Retranslate>
void followLanguage(QWidget *view, Retranslate retranslate)
{
    // This first call sets the texts before the view is first shown. The connection uses the view
    // as its context, so Qt drops it when the view is destroyed.
    retranslate();
    QObject::connect(&UserPreferences::shared(), &UserPreferences::preferredLanguageChanged, view, retranslate);
}

} // namespace

NoReminderListsView::NoReminderListsView(const QUrl &remindersFolder, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"noReminderListsView"_qs);
    const FullPopoverLayout parts = fullPopoverLayout(this, systemName(NvlSymbol::calendarBadgeExclamationmark));
    QPushButton *button = nullptr;
    // The open-folder button and its failure note exist only for a valid folder URL; otherwise
    // both pointers stay null.
    if (remindersFolder.isValid()) {
        button = new QPushButton(this);
        button->setObjectName(u"openRemindersFolderButton"_qs);
        parts.layout->addSpacing(6);
        parts.layout->addWidget(button, 0, Qt::AlignHCenter);
        // Without a file manager nothing would show: the folder is named instead, for the user to go there.
        m_openFailed = textLabel(QString(), this, true);
        m_openFailed->setObjectName(u"openRemindersFolderFailedMessage"_qs);
        m_openFailed->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_openFailed->hide();
        parts.layout->addSpacing(4);
        parts.layout->addWidget(m_openFailed);
        // Native separators show the path the way the platform writes it, both in the note and in
        // the open request.
        const QString folder = QDir::toNativeSeparators(remindersFolder.toLocalFile());
        connect(button, &QPushButton::clicked, this, [this, folder] {
            // A successful open hides a failure note left from an earlier click.
            if (Workspace::openFolder(folder)) {
                m_openFailed->hide();
                return;
            }
            m_openFailed->setText(nvlLocalized(LocalizedKey::openRemindersFolderFailedMessage, {folder}));
            // The accessible name carries the full text, folder included.
            m_openFailed->setAccessibleName(m_openFailed->text());
            m_openFailed->show();
        });
    }
    m_listNeeded = textLabel(QString(), this, true);
    m_listNeeded->setObjectName(u"newReminderNeedsListMessage"_qs);
    m_listNeeded->setFont(scaled(font(), 1.0, QFont::DemiBold));
    m_listNeeded->hide();
    parts.layout->addSpacing(8);
    parts.layout->addWidget(m_listNeeded);
    m_folderNote = textLabel(QString(), this, true);
    m_folderNote->setObjectName(u"listFoldersNotUtf8Message"_qs);
    m_folderNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_folderNote->hide();
    parts.layout->addSpacing(8);
    parts.layout->addWidget(m_folderNote);
    parts.layout->addStretch();
    // `button` may be null here; this lambda checks it before use. A failure note is hidden
    // because its text is in the old language.
    followLanguage(this, [this, parts, button] {
        parts.headline->setText(nvlLocalized(LocalizedKey::emptyListNoCalendarsTitle));
        parts.message->setText(nvlLocalized(LocalizedKey::emptyListNoCalendarsMessage));
        if (button)
            button->setText(nvlLocalized(LocalizedKey::openAppleRemindersButton).replace(u'&', u"&&"_qs));
        if (m_openFailed)
            m_openFailed->hide();
        m_listNeeded->setText(nvlLocalized(LocalizedKey::newReminderNeedsListMessage));
        m_listNeeded->setAccessibleName(m_listNeeded->text());
    });
}

void NoReminderListsView::showListNeeded()
{
    // The Alert event is raised only when the message turns visible, so repeated calls do not
    // announce it again.
    if (!m_listNeeded->isHidden())
        return;
    m_listNeeded->show();
    QAccessibleEvent shown(m_listNeeded, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
}

void NoReminderListsView::hideListNeeded()
{
    m_listNeeded->hide();
}

void NoReminderListsView::setFolderNote(const QString &note)
{
    m_folderNote->setText(note);
    m_folderNote->setAccessibleName(note);
    // An empty note hides the label; any other text shows it.
    m_folderNote->setVisible(!note.isEmpty());
}

StoreProblemView::StoreProblemView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"storeProblemView"_qs);
    const FullPopoverLayout parts = fullPopoverLayout(this, systemName(NvlSymbol::calendarBadgeExclamationmark));
    m_message = parts.message;
    parts.layout->addStretch();
    // Only the headline follows the language; the message keeps whatever setMessage last gave it.
    followLanguage(this, [parts] { parts.headline->setText(nvlLocalized(LocalizedKey::storeFolderUnavailableTitle)); });
}

void StoreProblemView::setMessage(const QString &message)
{
    m_message->setText(message);
    // The message is also set as the view's accessible description, so screen readers get the
    // reason along with the headline.
    setAccessibleDescription(message);
}

QString StoreProblemView::message() const
{
    return m_message->text();
}

NoFilterSelectedView::NoFilterSelectedView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"noFilterSelectedView"_qs);
    const FullPopoverLayout parts = fullPopoverLayout(this, systemName(NvlSymbol::filterCircle));
    parts.layout->addStretch();
    followLanguage(this, [parts] {
        parts.headline->setText(nvlLocalized(LocalizedKey::emptyListNoRemindersFilterTitle));
        parts.message->setText(nvlLocalized(LocalizedKey::emptyListNoRemindersFilterMessage));
    });
}

NoReminderItemsView::NoReminderItemsView(EmptyListType type, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"noReminderItemsView"_qs);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 0, 0, 4);
    layout->addWidget(symbolLabel(systemName(NvlSymbol::tray), 13, palette().color(QPalette::WindowText), this));
    // The text is chosen by the list type once, when the view is made.
    QLabel *label = textLabel(emptyListMessage(type), this);
    label->setFont(scaled(font(), 0.92));
    layout->addWidget(label, 1);
    setAccessibleName(label->text());
}

ListProblemView::ListProblemView(const QString &message, QWidget *parent, const QString &symbol)
    : QWidget(parent)
{
    setObjectName(u"listProblemView"_qs);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 0, 0, 4);
    // An empty `symbol` falls back to the exclamation-mark calendar symbol.
    layout->addWidget(symbolLabel(symbol.isEmpty() ? systemName(NvlSymbol::calendarBadgeExclamationmark) : symbol, 13,
                                  palette().color(QPalette::WindowText), this),
                      0, Qt::AlignTop);
    m_column = new QVBoxLayout;
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_message = textLabel(message, this);
    m_message->setObjectName(u"listProblemMessage"_qs);
    m_message->setFont(scaled(font(), 0.92));
    m_column->addWidget(m_message);
    layout->addLayout(m_column, 1);
    setAccessibleName(message);
}

// This delegates with an empty message; showItems below writes the real text.
ListProblemView::ListProblemView(const QList<UnreadableItem> &items, bool expanded, QWidget *parent)
    : ListProblemView(QString(), parent)
{
    m_items = items;
    m_expanded = expanded;
    // The toggle button exists only when unreadableItemsMoreLine gives text for the first
    // unreadableItemsNamedFirst names.
    if (!unreadableItemsMoreLine(items, unreadableItemsNamedFirst).isEmpty()) {
        // Drawn as a link under the names; it takes no focus, as the list's other buttons do not (see
        // ShowMoreRemindersButton).
        m_more = new QPushButton(this);
        m_more->setObjectName(u"unreadableFilesMoreButton"_qs);
        m_more->setFlat(true);
        m_more->setFocusPolicy(Qt::NoFocus);
        m_more->setCursor(Qt::PointingHandCursor);
        m_more->setFont(scaled(font(), 0.92));
        m_more->setStyleSheet(u"QPushButton { text-align: left; padding: 0; border: none; color: palette(link); }"_qs);
        m_more->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // Aligned, it does not narrow the column to its own width.
        m_column->addWidget(m_more, 0, Qt::AlignLeft);
        // Each click flips the state, redraws and emits the new state. A view built later can then
        // be given the same value through the constructor's `expanded` argument.
        connect(m_more, &QPushButton::clicked, this, [this] {
            m_expanded = !m_expanded;
            showItems();
            Q_EMIT expandedChanged(m_expanded);
        });
    }
    showItems();
}

void ListProblemView::showItems()
{
    const QString more = unreadableItemsMoreLine(m_items, unreadableItemsNamedFirst);
    // All names are listed when expanded or when there is nothing more to add. Otherwise only the
    // first unreadableItemsNamedFirst are listed.
    const bool all = m_expanded || more.isEmpty();
    m_message->setText(unreadableItemsNamed(m_items, all ? m_items.size() : unreadableItemsNamedFirst));
    if (m_more) {
        const QString label = m_expanded ? nvlLocalized(LocalizedKey::unreadableRemindersShowFewerButton) : more;
        m_more->setText(QString(label).replace(u'&', u"&&"_qs));
        m_more->setAccessibleName(label);
    }
    // When collapsed, the accessible name also carries the "more" line, because the button's text
    // is not part of the message.
    setAccessibleName(more.isEmpty() || m_expanded ? m_message->text() : m_message->text() + u'\n' + more);
    // The text length changes, so the layout is asked for a new height.
    updateGeometry();
}

ReminderLoadingView::ReminderLoadingView(const QString &message, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"reminderLoadingView"_qs);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 0, 0, 4);
    // A turning arc stands in for the spinner.
    auto *spinner = new QLabel(this);
    spinner->setText(u"◐"_qs);
    auto *timer = new QTimer(spinner);
    // Each tick moves to the next frame. A text that is not a frame gives indexOf −1, which leads
    // back to the first frame. The timer is parented to the spinner and ends with it.
    connect(timer, &QTimer::timeout, spinner, [spinner] {
        static const QString frames = u"◐◓◑◒"_qs;
        spinner->setText(frames.at((frames.indexOf(spinner->text()) + 1) % frames.size()));
    });
    timer->start(150);
    layout->addWidget(spinner);
    QLabel *label = textLabel(message, this);
    label->setFont(scaled(font(), 0.92));
    layout->addWidget(label, 1);
    setAccessibleName(message);
}

CalendarTitle::CalendarTitle(const SectionHeader &header, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"calendarTitle"_qs);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 5);
    // One line, cut at its end: a long list or tag name never widens the list.
    auto *title = new ElidedLabel(header.title, 1, this);
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    title->setFont(scaled(font(), 1.0, QFont::Bold));
    // The list's colour is kept, so applyColor can adapt it again when the palette changes.
    m_color = header.color;
    m_title = title;
    applyColor();
    layout->addWidget(title);
    if (header.symbol) {
        QLabel *symbol = symbolLabel(systemName(*header.symbol), 13, palette().color(QPalette::WindowText), this);
        symbol->setObjectName(u"sectionSymbol"_qs);
        layout->addWidget(symbol);
    }
    if (header.showsFilterIcon) {
        QLabel *icon = symbolLabel(systemName(NvlSymbol::filterCircle), 13, secondaryTextColor(palette()), this);
        // The filter help serves both as the tooltip and as the icon's accessible name.
        icon->setToolTip(header.filterHelp);
        icon->setAccessibleName(header.filterHelp);
        layout->addWidget(icon);
    }
    layout->addStretch();
    setAccessibleName(header.title);
}

void CalendarTitle::applyColor()
{
    QPalette p = m_title->palette();
    p.setColor(QPalette::WindowText, NamedColors::visibleOnPopover(m_color));
    m_title->setPalette(p);
}

void CalendarTitle::changeEvent(QEvent *event)
{
    // The appearance changed: the popover's background with it.
    if (event->type() == QEvent::PaletteChange)
        applyColor();
    QWidget::changeEvent(event);
}

ShowMoreRemindersButton::ShowMoreRemindersButton(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"showMoreRemindersButton"_qs);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    // The label is fixed at construction, with its ampersand doubled so it is not read as a
    // mnemonic.
    auto *button = new QPushButton(nvlLocalized(LocalizedKey::showMoreRemindersButton).replace(u'&', u"&&"_qs), this);
    button->setFlat(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFont(scaled(font(), 0.92));
    // A click leaves the keyboard where it was (the search field): the button goes with the next rebuild, and the
    // focus would pass on to a toolbar button that Space then presses.
    button->setFocusPolicy(Qt::NoFocus);
    // The inner button's click is forwarded as this widget's own clicked signal.
    connect(button, &QPushButton::clicked, this, &ShowMoreRemindersButton::clicked);
    layout->addWidget(button);
}
