/*
 * Builds the menu bar settings page: the icon and its hiding, filtering by calendar, the counter
 * and its hiding, and the reminder preview with its time ahead, maximum length and today option.
 * Pickers are filled from enum cases by enumEntries. Controls that only matter while the preview
 * is on get previewIsOn as their last closure. Two lines are assembled by hand inside the preview
 * section: the time-ahead picker and the length slider. Their texts, the slider position and the
 * value label are set in onRefresh callbacks, and the page is tied to the preferences through
 * refreshOnAnySignal.
 */
#include "settings/tabs/MenuBarSettingsTab.h"

#include "data/Localization.h"
#include "data/UserPreferences.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSlider>

namespace {

// One entry per case of RawValues<E>::cases, in that order, with the case cast to int as its value
// and the raw string unused. Without an icon function, each entry gets a null icon.
template <typename E>
QList<PickerEntry> enumEntries(const std::function<QString(E)> &title, const std::function<QIcon(E)> &icon = {})
{
    QList<PickerEntry> entries;
    for (const auto &[value, raw] : RawValues<E>::cases) {
        Q_UNUSED(raw)
        entries.append({title(value), int(value), false, icon ? icon(value) : QIcon()});
    }
    return entries;
}

// Returns the line with a horizontal layout indented 20 on the left. Callers reach it through
// layout() and cast it back to QHBoxLayout to add a stretch.
QWidget *indentedLine(QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(20, 0, 0, 0);
    return line;
}

} // namespace

MenuBarSettingsTab::MenuBarSettingsTab(UserPreferences &preferences, QWidget *parent)
    : SettingsPage(parent)
{
    UserPreferences *p = &preferences;
    // Kept as named closures because several controls share them as their last closure, and the
    // slider refresh calls previewIsOff directly.
    const auto previewIsOff = [p] { return !p->menuBarReminderPreviewEnabled(); };
    const auto previewIsOn = [p] { return p->menuBarReminderPreviewEnabled(); };

    SettingsSection *icon = addSection(text(LocalizedKey::menuBarIconSettingsLabel));
    addPicker(
        icon, u"menuBarIcon"_qs,
        [] {
            // Tinted as they are drawn: a choice made in one appearance reads in the next one too.
            return enumEntries<NvlIcon>([](NvlIcon i) { return displayName(i); }, [](NvlIcon i) { return image(i); });
        },
        [p] { return int(p->reminderMenuBarIcon()); },
        [p](const QVariant &v) { p->setReminderMenuBarIcon(NvlIcon(v.toInt())); });
    // The shown value comes from hideIconToggleValue rather than the raw preference. The last
    // closure is false while menuBarContentIsEmpty holds.
    addToggle(icon, u"hideMenuBarIcon"_qs, text(LocalizedKey::hideMenuBarIconWhenContentIsShownOption),
              [p] { return hideIconToggleValue(*p); }, [p](bool on) { p->setHideMenuBarIconWhenContentIsShown(on); },
              [p] { return !menuBarContentIsEmpty(*p); });
    addDivider();

    SettingsSection *filter = addSection({});
    addToggle(filter, u"filterMenuBarContent"_qs, text(LocalizedKey::filterMenuBarContentByCalendarOption),
              [p] { return p->filterMenuBarContentByCalendar(); },
              [p](bool on) { p->setFilterMenuBarContentByCalendar(on); });
    addDivider();

    SettingsSection *counter = addSection(text(LocalizedKey::menuBarCounterSettingsLabel));
    addPicker(
        counter, u"menuBarCounter"_qs,
        [] {
            // The disabled case falls through to the "no count" title.
            return enumEntries<NvlMenuBarCounterType>([](NvlMenuBarCounterType type) {
                switch (type) {
                case NvlMenuBarCounterType::due: return nvlLocalized(LocalizedKey::showMenuBarDueCountOption);
                case NvlMenuBarCounterType::today: return nvlLocalized(LocalizedKey::showMenuBarTodayCountOption);
                case NvlMenuBarCounterType::allReminders:
                    return nvlLocalized(LocalizedKey::showMenuBarAllRemindersCountOption);
                case NvlMenuBarCounterType::disabled: break;
                }
                return nvlLocalized(LocalizedKey::showMenuBarNoCountOption);
            });
        },
        [p] { return int(p->menuBarCounterType()); },
        [p](const QVariant &v) { p->setMenuBarCounterType(NvlMenuBarCounterType(v.toInt())); });
    addToggle(counter, u"hideCounterWhenPreviewShown"_qs, text(LocalizedKey::hideCounterWhenPreviewShownOption),
              [p] { return p->hideCounterWhenReminderPreviewIsShown(); },
              [p](bool on) { p->setHideCounterWhenReminderPreviewIsShown(on); }, previewIsOn);
    addDivider();

    SettingsSection *preview = addSection(text(LocalizedKey::menuBarPreviewSettingsLabel));
    addToggle(preview, u"menuBarPreview"_qs, text(LocalizedKey::menuBarPreviewEnableOption),
              [p] { return p->menuBarReminderPreviewEnabled(); },
              [p](bool on) { p->setMenuBarReminderPreviewEnabled(on); });

    // The time-ahead picker stands after its label on an indented line; the picker is made in the section first
    // and then moved there.
    QWidget *aheadLine = indentedLine(preview);
    auto *aheadLabel = new QLabel(aheadLine);
    aheadLabel->setTextFormat(Qt::PlainText);
    // addPicker places the picker in the section; adding it to aheadLine's layout below moves it,
    // because a layout reparents widgets to its own widget.
    QComboBox *ahead = addPicker(
        preview, u"menuBarPreviewTimeAhead"_qs,
        [] { return enumEntries<NvlMenuBarPreviewTimeAhead>([](NvlMenuBarPreviewTimeAhead t) { return title(t); }); },
        [p] { return int(p->menuBarReminderPreviewTimeAhead()); },
        [p](const QVariant &v) { p->setMenuBarReminderPreviewTimeAhead(NvlMenuBarPreviewTimeAhead(v.toInt())); },
        previewIsOn);
    aheadLine->layout()->addWidget(aheadLabel);
    aheadLine->layout()->addWidget(ahead);
    static_cast<QHBoxLayout *>(aheadLine->layout())->addStretch();
    preview->addContent(aheadLine);
    onRefresh([aheadLabel] { aheadLabel->setText(nvlLocalized(LocalizedKey::menuBarPreviewTimeAheadLabel)); });

    addNote(preview, u"menuBarPreviewGracePeriodNote"_qs, text(LocalizedKey::menuBarPreviewGracePeriodNote), 20);

    QWidget *lengthLine = indentedLine(preview);
    // Replaces the margins set by indentedLine, keeping the 20 left indent and adding 8 below.
    lengthLine->layout()->setContentsMargins(20, 0, 0, 8);
    auto *lengthLabel = new QLabel(lengthLine);
    lengthLabel->setTextFormat(Qt::PlainText);
    auto *slider = new QSlider(Qt::Horizontal, lengthLine);
    slider->setObjectName(u"menuBarPreviewMaxLength"_qs);
    // The slider works in positions, not lengths. Its range spans the positions of the minimum and
    // maximum lengths, and each move is mapped back through PreviewLengthSlider::length.
    slider->setRange(PreviewLengthSlider::position(PreviewLengthSlider::minimum),
                     PreviewLengthSlider::position(PreviewLengthSlider::maximum));
    // A click on the groove moves by one position.
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setMaximumWidth(260);
    slider->setMinimumWidth(160);
    auto *value = new QLabel(lengthLine);
    value->setObjectName(u"menuBarPreviewMaxLengthValue"_qs);
    value->setMinimumWidth(20);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lengthLine->layout()->addWidget(lengthLabel);
    lengthLine->layout()->addWidget(slider);
    lengthLine->layout()->addWidget(value);
    static_cast<QHBoxLayout *>(lengthLine->layout())->addStretch();
    preview->addContent(lengthLine);
    // Every slider move writes the mapped length to the preferences at once.
    connect(slider, &QSlider::valueChanged, this,
            [p](int position) { p->setMenuBarReminderPreviewMaxLength(PreviewLengthSlider::length(position)); });
    onRefresh([p, slider, value, lengthLabel, previewIsOff] {
        // Blocks valueChanged during setValue. Otherwise setting the slider would write
        // length(position(stored)) back, replacing a stored length that lies between slider
        // positions.
        const QSignalBlocker blocker(slider);
        lengthLabel->setText(nvlLocalized(LocalizedKey::menuBarPreviewMaxLengthLabel));
        slider->setValue(PreviewLengthSlider::position(p->menuBarReminderPreviewMaxLength()));
        slider->setEnabled(!previewIsOff());
        // The length the tray uses, also one the slider cannot show.
        value->setText(QString::number(p->menuBarReminderPreviewMaxLength()));
        QPalette palette = value->palette();
        QColor secondary = value->parentWidget()->palette().color(QPalette::PlaceholderText);
        // The value label is never disabled, so its dimming is done by hand: the parent's
        // placeholder colour at 40% opacity while the preview is off, and full opacity while it is
        // on.
        secondary.setAlphaF(previewIsOff() ? 0.4f : 1.0f);
        palette.setColor(QPalette::WindowText, secondary);
        value->setPalette(palette);
    });

    // Greyed out with the other preview options while the preview is off.
    addToggle(preview, u"menuBarPreviewShowToday"_qs, text(LocalizedKey::menuBarPreviewShowTodayOption),
              [p] { return p->menuBarReminderPreviewShowTodayReminders(); },
              [p](bool on) { p->setMenuBarReminderPreviewShowTodayReminders(on); }, previewIsOn);
    form()->addStretch();

    refreshOnAnySignal(&preferences);
}
