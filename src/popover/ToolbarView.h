#pragma once

#include <QWidget>

class QHBoxLayout;
class RemindersData;
class ToolbarButton;

// The row of buttons at the top of the popover: new reminder, then search, recent, filter, the update notice and
// settings. Search (Ctrl+F) and recent toggle the store's modes and show the active background while on.
//
// Seams: setNewReminderButton() takes the editor's new-reminder button into the leading place (it is disabled
// while there are no lists); filterButtonClicked(anchor) is the filter button's click, for the filter panel.
class ToolbarView : public QWidget
{
    Q_OBJECT
public:
    ToolbarView(RemindersData &data, QWidget *parent = nullptr);

    void setNewReminderButton(QWidget *button);
    QWidget *newReminderButton() const { return m_newReminder; }
    ToolbarButton *searchButton() const { return m_search; }
    ToolbarButton *recentButton() const { return m_recent; }
    ToolbarButton *filterButton() const { return m_filter; }

    // The filter button shows the active background while its panel is open.
    void setFilterPanelVisible(bool visible);

Q_SIGNALS:
    void filterButtonClicked(QWidget *anchor);

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateState();
    // The symbols take the palette's text colour.
    void tintIcons();
    void retranslate();

    RemindersData &m_data;
    QHBoxLayout *m_layout;
    QWidget *m_newReminder = nullptr;
    ToolbarButton *m_search;
    ToolbarButton *m_recent;
    ToolbarButton *m_filter;
    ToolbarButton *m_update;
    ToolbarButton *m_settings;
};
