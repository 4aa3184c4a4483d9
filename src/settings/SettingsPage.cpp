/*
 * Binds settings to widgets. Each add method builds a control once, connects its user signal to a
 * setter, and registers an updater that rewrites the control's text, value and enabled state.
 * refresh runs every updater in the order they were registered. scheduleRefresh merges requests
 * into one queued refresh, and refreshOnAnySignal routes every signal of a store into it. Updaters
 * block the control's signals while writing, so only user actions reach the setters.
 */
#include "settings/SettingsPage.h"

#include "data/Localization.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Turns any signal into one call, whatever its arguments.
class SignalRelay : public QObject
{
    Q_OBJECT
public:
    // A slot with no arguments fits any signal's signature, so one relay can connect to signals of
    // every shape.
    SignalRelay(std::function<void()> action, QObject *parent) : QObject(parent), m_action(std::move(action)) {}

public Q_SLOTS:
    void relay() { m_action(); }

private:
    std::function<void()> m_action;
};

void fillPicker(QComboBox *picker, const QList<PickerEntry> &entries)
{
    picker->clear();
    for (const PickerEntry &entry : entries) {
        // The separator goes at the current end, which places it just before this entry.
        if (entry.separatorBefore)
            picker->insertSeparator(picker->count());
        picker->addItem(entry.icon, entry.title, entry.value);
    }
    // The list the picker opens draws its entries as menu items, with margins the picker's own width leaves out:
    // without this the longer names would be cut in the middle.
    picker->view()->setMinimumWidth(picker->view()->sizeHintForColumn(0));
}

bool sameEntries(const QList<PickerEntry> &a, const QList<PickerEntry> &b)
{
    // Icons are not compared, so an icon change alone does not rebuild the list; lists of
    // different lengths are unequal.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const PickerEntry &x, const PickerEntry &y) {
        return x.title == y.title && x.value == y.value && x.separatorBefore == y.separatorBefore;
    });
}

} // namespace

QIcon tintedIcon(const QIcon &icon, const QColor &color, const QSize &size)
{
    QIcon tinted;
    for (const qreal scale : {1.0, 2.0}) {
        // The 1x and 2x pixmaps are tinted separately. A scale at which the icon gives nothing is
        // skipped, so the result can be an empty icon.
        QPixmap pixmap = icon.pixmap(size, scale);
        if (pixmap.isNull())
            continue;
        QPainter painter(&pixmap);
        // SourceIn keeps each pixel's alpha and replaces its colour, so a black drawing comes out
        // in `color` with the same shape.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
        painter.end();
        tinted.addPixmap(pixmap);
    }
    return tinted;
}

void SettingsPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        scheduleRefresh(); // the symbols take the new colours
    QWidget::changeEvent(event);
}

SettingsPage::SettingsPage(QWidget *parent)
    : QWidget(parent)
    , m_form(new QVBoxLayout(this))
{
    m_form->setContentsMargins(20, 20, 20, 20);
    m_form->setSpacing(0);
}

void SettingsPage::refresh()
{
    for (const auto &updater : std::as_const(m_updaters))
        updater();
}

void SettingsPage::scheduleRefresh()
{
    // Once per turn of the event loop, after the control that made the change has finished with its signal.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared before refreshing, so a change made by an updater can schedule
            // one more refresh instead of being lost.
            m_refreshPending = false;
            refresh();
        },
        Qt::QueuedConnection);
}

SettingsPage::Text SettingsPage::text(LocalizedKey key)
{
    // The key is looked up at each call, not now, so a refresh after a language change shows the
    // new text.
    return [key] { return nvlLocalized(key); };
}

void SettingsPage::refreshOnAnySignal(QObject *source)
{
    auto *relay = new SignalRelay([this] { scheduleRefresh(); }, this);
    const QMetaObject *meta = source->metaObject();
    // Connects through QMetaMethod because the source's signals are only known at run time.
    const QMetaMethod slot = relay->metaObject()->method(relay->metaObject()->indexOfSlot("relay()"));
    // Starting past QObject's own methods skips destroyed and objectNameChanged, so only the
    // source's own signals trigger refreshes. The relay is a child of the page and goes with it.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal)
            connect(source, method, relay, slot);
    }
}

void SettingsPage::onRefresh(std::function<void()> updater)
{
    // Runs once right away, so the control is filled before the page is first shown.
    updater();
    m_updaters.append(std::move(updater));
}

SettingsSection *SettingsPage::addSection(const Text &label)
{
    // The heading starts as " " to keep the column blank, and a null label leaves it that way.
    auto *section = new SettingsSection(u" "_qs, this);
    if (label)
        onRefresh([section, label] { section->heading()->setText(label()); });
    m_form->addWidget(section);
    return section;
}

void SettingsPage::addDivider()
{
    m_form->addWidget(new SettingsDivider(this));
}

QCheckBox *SettingsPage::addToggle(SettingsSection *section, const QString &name, const Text &title,
                                   std::function<bool()> get, std::function<void(bool)> set, Condition enabled)
{
    auto *toggle = new QCheckBox(section);
    toggle->setObjectName(name);
    section->addContent(toggle);
    connect(toggle, &QCheckBox::toggled, this, [set](bool on) { set(on); });
    onRefresh([toggle, title, get, enabled] {
        // Blocking the toggle's signals stops setChecked from calling the setter and writing the
        // value back.
        const QSignalBlocker blocker(toggle);
        toggle->setText(title());
        toggle->setChecked(get());
        // With no condition, the toggle is always enabled.
        toggle->setEnabled(!enabled || enabled());
    });
    return toggle;
}

QComboBox *SettingsPage::addPicker(SettingsSection *section, const QString &name,
                                   std::function<QList<PickerEntry>()> entries, std::function<QVariant()> get,
                                   std::function<void(const QVariant &)> set, Condition enabled)
{
    auto *picker = new QComboBox(section);
    picker->setObjectName(name);
    picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    section->addContent(picker);
    // activated fires only on a user choice, unlike currentIndexChanged, which the refresh's
    // setCurrentIndex would also fire.
    connect(picker, &QComboBox::activated, this, [picker, set](int index) { set(picker->itemData(index)); });
    // Shared by every copy of the updater, it holds the entries last filled in, so an unchanged
    // list is not cleared and refilled on each refresh.
    auto shown = std::make_shared<QList<PickerEntry>>();
    onRefresh([picker, entries, get, enabled, shown] {
        const QSignalBlocker blocker(picker);
        QList<PickerEntry> current = entries();
        // The count check refills on the first refresh, when both lists are empty and would
        // compare equal.
        if (!sameEntries(current, *shown) || picker->count() == 0) {
            fillPicker(picker, current);
            *shown = std::move(current);
        }
        // A value that is not among the entries gives index -1, which shows no selection.
        picker->setCurrentIndex(picker->findData(get()));
        picker->setEnabled(!enabled || enabled());
    });
    return picker;
}

QPushButton *SettingsPage::addButton(SettingsSection *section, const QString &name, const Text &title,
                                     std::function<void()> action)
{
    auto *button = new QPushButton(section);
    button->setObjectName(name);
    section->addContent(button);
    connect(button, &QPushButton::clicked, this, [action] { action(); });
    onRefresh([button, title] { button->setText(title()); });
    return button;
}

QLabel *SettingsPage::addNote(SettingsSection *section, const QString &name, const Text &note, int indent)
{
    QLabel *label = makeSettingsNote(QString(), section);
    label->setObjectName(name);
    // The indent is a left margin; the 4 pixels below match makeSettingsNote's own bottom margin.
    label->setContentsMargins(indent, 0, 0, 4);
    section->addContent(label);
    onRefresh([label, note] { label->setText(note()); });
    return label;
}

void SettingsPage::showWhen(QWidget *widget, Condition visible)
{
    onRefresh([widget, visible] { widget->setVisible(visible()); });
}

#include "SettingsPage.moc"
