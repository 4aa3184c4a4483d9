#pragma once

#include "settings/SettingsModels.h"
#include "settings/SettingsRows.h"

#include <QVBoxLayout>
#include <QWidget>

#include <functional>

// The symbol drawn in one colour, as the palette asks (the symbols are black drawings).
QIcon tintedIcon(const QIcon &icon, const QColor &color, const QSize &size = QSize(16, 16));

class QCheckBox;
class QComboBox;
class QPushButton;

// A settings tab's page: rows of controls, each bound to a setting by a getter and a setter. The page builds its
// controls once; refresh() sets every text, value and enabled state again from the settings, so a change made
// anywhere (the language too) shows at once. Controls write only when the user changes them.
class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsPage(QWidget *parent = nullptr);

    void refresh();
    // A refresh on the next turn of the event loop; several requests make one.
    void scheduleRefresh();

protected:
    void changeEvent(QEvent *event) override;

    using Text = std::function<QString()>;
    using Condition = std::function<bool()>;

    static Text text(LocalizedKey key);
    // Refreshes the page on every signal of `source` (every setting of a store, say).
    void refreshOnAnySignal(QObject *source);
    void onRefresh(std::function<void()> updater);

    // A row; an empty label keeps the heading column blank.
    SettingsSection *addSection(const Text &label);
    void addDivider();
    QCheckBox *addToggle(SettingsSection *section, const QString &name, const Text &title,
                         std::function<bool()> get, std::function<void(bool)> set, Condition enabled = {});
    QComboBox *addPicker(SettingsSection *section, const QString &name, std::function<QList<PickerEntry>()> entries,
                         std::function<QVariant()> get, std::function<void(const QVariant &)> set,
                         Condition enabled = {});
    QPushButton *addButton(SettingsSection *section, const QString &name, const Text &title,
                           std::function<void()> action);
    QLabel *addNote(SettingsSection *section, const QString &name, const Text &note, int indent = 0);
    void showWhen(QWidget *widget, Condition visible);

    QVBoxLayout *form() const { return m_form; }

private:
    QVBoxLayout *m_form;
    QList<std::function<void()>> m_updaters;
    bool m_refreshPending = false;
};
