/*
 * Draws the create button's symbol and shortcut text itself and routes its clicks and Ctrl+N to a
 * CreateFormPresenter. The presenter's showingCreateViewChanged signal is the only path that
 * builds or removes the form. showForm makes a ReminderEditView in create mode and hands it to the
 * host's overlay, or shows it as a window of its own. The form's closed signal goes back to the
 * presenter.
 */
#include "editor/views/CreateReminderButton.h"

#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "editor/views/EditorStyle.h"
#include "editor/views/ReminderEditView.h"

#include <QPainter>
#include <QShortcut>
#include <QStyleOptionButton>

namespace {

const QKeySequence newReminderKeys(Qt::CTRL | Qt::Key_N);

// The button names its shortcut, with the key names of the interface language.
QString shortcutText()
{
    return newReminderKeys.toString(QKeySequence::NativeText);
}

} // namespace

CreateReminderButton::CreateReminderButton(NewReminderTypingCoordinator *typing, ReminderEditModel::Services services,
                                           Host host, QWidget *parent)
    : ConfirmButton(shortcutText(), parent)
    , m_typing(typing)
    , m_services(std::move(services))
    , m_host(std::move(host))
    , m_presenter(typing)
{
    setObjectName(u"createReminderButton"_qs);
    setIcon(editorstyle::tintedIcon(NvlSymbol::plus, palette().color(QPalette::HighlightedText)));
    setToolTip(nvlLocalized(LocalizedKey::newReminderButtonHelp));
    setAccessibleName(toolTip());
    setAutoDefault(false);
    // The shortcut's key names and the help text both depend on the interface language, so both
    // are set again when it changes.
    connect(&UserPreferences::shared(), &UserPreferences::preferredLanguageChanged, this, [this] {
        setText(shortcutText());
        setToolTip(nvlLocalized(LocalizedKey::newReminderButtonHelp));
        setAccessibleName(toolTip());
    });
    // May be narrower than its size hint (see minimumSizeHint) when the popover is narrow.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    auto *shortcut = new QShortcut(newReminderKeys, this);
    // With a window context, Ctrl+N opens the form wherever the focus is within the button's
    // window, not only on the button.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, &m_presenter, &CreateFormPresenter::open);
    connect(this, &QPushButton::clicked, &m_presenter, &CreateFormPresenter::open);
    // A click or the shortcut only asks the presenter; the form appears or goes when the presenter
    // reports the change.
    connect(&m_presenter, &CreateFormPresenter::showingCreateViewChanged, this, &CreateReminderButton::showForm);
}

QSize CreateReminderButton::minimumSizeHint() const
{
    // Its symbol and text with the button's margins, but without the style's least width for text buttons, which
    // would make the toolbar wider than the popover's minimum width.
    QStyleOptionButton option;
    initStyleOption(&option);
    // Example: a 16 px symbol, the 4 px gap and 40 px of text give 60 px before margins. Taking
    // the smaller of this and QPushButton's own minimum never widens the button beyond what the
    // style asks.
    const int content = iconSize().width() + 4 + fontMetrics().horizontalAdvance(text());
    const int margins = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this)
                        + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    return {std::min(content + margins, QPushButton::minimumSizeHint().width()), QPushButton::minimumSizeHint().height()};
}

void CreateReminderButton::paintEvent(QPaintEvent *)
{
    paintBackground();
    QPainter painter(this);
    const QColor ink = palette().color(QPalette::HighlightedText);
    const QSize icon = iconSize();
    const int gap = 4;
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const QRect content(0, 0, icon.width() + gap + textWidth, height());
    QRect place = content;
    place.moveCenter(rect().center());
    // Example: in a button 50 px wide, content 80 px wide centres at -15 and is moved to 4. The
    // symbol then stays whole and the text is cut at the right edge.
    place.setLeft(std::max(place.left(), 4));
    painter.drawPixmap(QRect(QPoint(place.left(), (height() - icon.height()) / 2), icon),
                       editorstyle::tintedIcon(NvlSymbol::plus, ink).pixmap(icon, devicePixelRatioF()));
    painter.setPen(ink);
    // The text starts after the symbol and the gap, the same 4 px that minimumSizeHint counts.
    painter.drawText(place.adjusted(icon.width() + gap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

CreateReminderButton::~CreateReminderButton()
{
    // The form is made without a parent, so the button deletes it; the QPointer is null if the
    // form is already gone.
    delete m_form;
}

void CreateReminderButton::showForm(bool showing)
{
    if (showing) {
        // A repeated showing signal leaves the form already shown in place instead of making a
        // second one.
        if (m_form)
            return;
        m_form = new ReminderEditView(ReminderEditModel::Mode::create(), m_services, m_typing);
        connect(m_form, &ReminderEditView::closed, &m_presenter, &CreateFormPresenter::dismissed);
        // Without an overlay host, the form opens as a top-level window.
        if (m_host.showOverlay)
            m_host.showOverlay(m_form);
        else
            m_form->show();
        return;
    }
    if (!m_form)
        return;
    ReminderEditView *form = m_form;
    // Cleared before closeOverlay, so form() no longer returns it while the host takes it away,
    // and the next showing builds a fresh form.
    m_form = nullptr;
    if (m_host.closeOverlay)
        m_host.closeOverlay(form);
    form->hide();
    // deleteLater leaves the form alive until control returns to the event loop, so code still
    // running in this call chain can use it.
    form->deleteLater();
}
