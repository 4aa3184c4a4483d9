#pragma once

#include "settings/SettingsPage.h"

class QVBoxLayout;
class UserPreferences;

// The copy layout: which fields a copied reminder holds, in which order, with or without their names, and a live
// preview of the text.
class CopySettingsTab : public SettingsPage
{
    Q_OBJECT
public:
    explicit CopySettingsTab(UserPreferences &preferences, QWidget *parent = nullptr);

    const CopyChecklist &checklist() const { return m_checklist; }

private:
    void rebuildRows();
    QWidget *makeRow(int position, const CopyPropertyOption &option, bool isFirst, bool isLast);

    UserPreferences &m_preferences;
    CopyChecklist m_checklist;
    QWidget *m_list;
    QVBoxLayout *m_rows;
};
