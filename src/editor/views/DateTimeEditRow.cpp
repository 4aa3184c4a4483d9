/*
 * Edits one half of the due date in a single row: a symbol, then either an editor with a clear
 * button or an add button, chosen by setHasComponent. The editor is a QDateEdit with a calendar
 * pop-up for the day or a TypedTimeEdit for the time. Both are QDateTimeEdits, so one handler
 * merges the edited half into m_date and emits dateEdited only when the result differs. setDate
 * feeds a date in with the editor's signals blocked, so it is not echoed back. The add and clear
 * buttons only emit hasComponentRequested; the owner answers with setHasComponent.
 */
#include "editor/views/DateTimeEditRow.h"

#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "editor/DateTimeFormats.h"
#include "editor/views/EditorStyle.h"
#include "editor/views/TypedTimeEdit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QToolButton>

DateTimeEditRow::DateTimeEditRow(Component component, QWidget *parent)
    : QWidget(parent), m_component(component)
{
    const bool isDate = component == Component::date;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(editorstyle::rowIcon(isDate ? NvlSymbol::calendar : NvlSymbol::clock, this));

    if (isDate) {
        auto *edit = new QDateEdit(this);
        edit->setCalendarPopup(true);
        m_editor = edit;
    } else {
        auto *edit = new TypedTimeEdit(this);
        // A time the field cannot read is passed on unchanged to whoever holds the row.
        connect(edit, &TypedTimeEdit::unreadableTimeTyped, this, &DateTimeEditRow::unreadableTimeTyped);
        m_editor = edit;
    }
    m_editor->setObjectName(isDate ? u"dueDateEdit"_qs : u"dueTimeEdit"_qs);
    // No spin arrows and no frame, so the editor reads as plain text in the row.
    m_editor->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_editor->setFrame(false);
    QFont font = m_editor->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Light);
    m_editor->setFont(font);
    // A row already shown follows a new language or clock at once.
    UserPreferences &preferences = UserPreferences::shared();
    connect(&preferences, &UserPreferences::preferredLanguageChanged, this, &DateTimeEditRow::retranslate);
    connect(&preferences, &UserPreferences::timeFormatIs24HourChanged, this, &DateTimeEditRow::applyFormat);
    layout->addWidget(m_editor);

    m_clear = editorstyle::symbolButton(NvlSymbol::xmarkCircleFill, QString(), this);
    m_clear->setObjectName(isDate ? u"clearDateButton"_qs : u"clearTimeButton"_qs);
    layout->addWidget(m_clear);
    m_add = editorstyle::textButton(QString(), this);
    m_add->setObjectName(isDate ? u"addDateButton"_qs : u"addTimeButton"_qs);
    layout->addWidget(m_add);
    layout->addStretch(1);
    setFixedHeight(22);
    // retranslate also applies the format, so the editor has its display format and width before
    // any date arrives.
    retranslate();

    connect(m_add, &QToolButton::clicked, this, [this] { Q_EMIT hasComponentRequested(true); });
    connect(m_clear, &QToolButton::clicked, this, [this] { Q_EMIT hasComponentRequested(false); });
    connect(m_editor, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &edited) {
        // Until setDate has given a date there is no other half to keep, so edits before that are
        // dropped.
        if (!m_date.isValid())
            return;
        QDateTime next = m_date;
        // Only the edited half is taken. The time keeps its hour and minute and drops seconds, so
        // 9:30:45 is stored as 9:30.
        if (m_component == Component::date)
            next.setDate(edited.date());
        else
            next.setTime(QTime(edited.time().hour(), edited.time().minute()));
        // Emitting only on a real change keeps a reformat or a repeated value from reporting an
        // edit.
        if (next != m_date) {
            m_date = next;
            Q_EMIT dateEdited(next);
        }
    });
    showEditor();
    // Polished now, while the form is made, rather than on the keystroke whose date or time brings them in.
    m_editor->ensurePolished();
    m_clear->ensurePolished();
}

void DateTimeEditRow::retranslate()
{
    const bool isDate = m_component == Component::date;
    const QString add = nvlLocalized(isDate ? LocalizedKey::newReminderAddDateButton
                                            : LocalizedKey::newReminderAddTimeButton);
    m_editor->setAccessibleName(add);
    m_add->setText(add);
    editorstyle::setButtonName(m_clear, nvlLocalized(isDate ? LocalizedKey::editReminderDueDateNoneOption
                                                            : LocalizedKey::editReminderRemoveTimeButton));
    applyFormat();
}

void DateTimeEditRow::applyFormat()
{
    const bool isDate = m_component == Component::date;
    const Locale locale = appLocale();
    // Changing the format or locale can make the editor emit dateTimeChanged, which the handler
    // would report as a user edit.
    const QSignalBlocker blocker(m_editor);
    m_editor->setDisplayFormat(isDate ? datetimeformats::dateEditFormat(locale)
                                      : datetimeformats::timeEditFormat(locale));
    m_editor->setLocale(QLocale(locale.languageCode()));
    // As wide as the longest text of the format (two-digit day, month and hour, the wider of AM and PM), with room
    // for the calendar's arrow: the editor's own size hint leaves none for the arrow and cuts the year off.
    const QString widest = isDate ? QDate(2000, 12, 28).toString(m_editor->displayFormat())
                                  : QTime(10, 58).toString(m_editor->displayFormat());
    // The samples hold two-digit fields and the wider half of the day. For example, if the date
    // sample measures 60 px, the date editor becomes 86 px wide and the time editor 8 px wider
    // than its sample.
    m_editor->setFixedWidth(QFontMetrics(m_editor->font()).horizontalAdvance(widest) + (isDate ? 26 : 8));
}

void DateTimeEditRow::setDate(const QDateTime &date)
{
    // Shown and edited as the user's wall time, whatever zone the reminder was stored in.
    const QDateTime local = date.toLocalTime();
    // An equal date brought in again changes nothing, so the editor keeps its cursor and typed
    // state.
    if (local == m_date && local.timeSpec() == m_date.timeSpec())
        return;
    m_date = local;
    // Blocked so that filling the editor from outside does not come back as dateEdited.
    const QSignalBlocker blocker(m_editor);
    if (m_component == Component::date)
        m_editor->setDate(local.date());
    else
        m_editor->setTime(local.time());
}

void DateTimeEditRow::setHasComponent(bool has)
{
    m_has = has;
    showEditor();
}

void DateTimeEditRow::showEditor()
{
    // The editor and clear button show only with the half set; otherwise the add button stands
    // alone.
    m_editor->setVisible(m_has);
    m_clear->setVisible(m_has);
    m_add->setVisible(!m_has);
}
