/*
 * Draws a rounded search-field row and keeps its text in step with the store's search text in both
 * directions. Typing writes into the store through textEdited, which fires only for user edits. A
 * store change is copied back only when it differs, so neither direction loops. The field takes
 * the focus after each show. The placeholder follows the language preference, and the background
 * repaints when either transparency preference changes.
 */
#include "popover/SearchBarView.h"

#include "app/NamedColors.h"
#include "data/Localization.h"
#include "data/RemindersData.h"
#include "data/UserPreferences.h"
#include "popover/PopoverDrawing.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

SearchBarView::SearchBarView(RemindersData &store, QWidget *parent)
    : QWidget(parent)
    , m_data(store)
{
    setObjectName(u"searchBarView"_qs);
    auto *layout = new QHBoxLayout(this);
    // The 14 matches the inset of the rounded rectangle in paintEvent, and 12 more pads the
    // content inside it. The extra 6 at the bottom is the gap that paintEvent leaves below the
    // rectangle.
    layout->setContentsMargins(14 + 12, 8, 14 + 12, 8 + 6);
    layout->setSpacing(6);
    layout->addWidget(symbolLabel(systemName(NvlSymbol::magnifyingglass), 13, secondaryTextColor(palette()), this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(u"searchField"_qs);
    m_field->setFrame(false);
    m_field->setStyleSheet(u"QLineEdit { background: transparent; }"_qs);
    m_field->setText(store.searchText());
    layout->addWidget(m_field, 1);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) { m_data.setSearchText(text); });
    connect(&store, &RemindersData::searchTextChanged, this, [this] {
        if (m_field->text() != m_data.searchText())
            m_field->setText(m_data.searchText());
    });
    const UserPreferences &preferences = UserPreferences::shared();
    const auto retranslate = [this] {
        m_field->setPlaceholderText(nvlLocalized(LocalizedKey::searchRemindersPlaceholder));
        m_field->setAccessibleName(m_field->placeholderText());
    };
    retranslate();
    connect(&preferences, &UserPreferences::preferredLanguageChanged, this, retranslate);
    connect(&preferences, &UserPreferences::preferTransparentBackgroundChanged, this, qOverload<>(&QWidget::update));
    connect(&preferences, &UserPreferences::reduceTransparencyChanged, this, qOverload<>(&QWidget::update));
}

void SearchBarView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The focus is set on the next event-loop pass, and only if the field is still visible then.
    // Using m_field as the context drops the call if the field is gone.
    QTimer::singleShot(0, m_field, [field = m_field] {
        if (field->isVisible())
            field->setFocus(Qt::OtherFocusReason);
    });
}

void SearchBarView::paintEvent(QPaintEvent *)
{
    const UserPreferences &preferences = UserPreferences::shared();
    // Reduce transparency overrides the transparent-background preference: both must allow
    // transparency for the transparent fill.
    const bool transparent = preferences.preferTransparentBackground() && !preferences.reduceTransparency();
    const QColor fill = NamedColors::color(transparent ? NamedColors::textFieldBackgroundTransparent
                                                       : NamedColors::textFieldBackground);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The rounded rectangle is inset 14 pixels at each side and 6 at the bottom, with 8-pixel
    // corners.
    path.addRoundedRect(QRectF(rect()).adjusted(14, 0, -14, -6), 8, 8);
    painter.fillPath(path, fill);
}
