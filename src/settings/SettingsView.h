#pragma once

#include "settings/SettingsCoordinator.h"

#include <QTabWidget>
#include <QWidget>

class QLabel;

// The settings window: one tab per SettingsTab, showing the tab the coordinator names. While it is open the
// program holds the regular activation policy, so the window has a taskbar entry.
class SettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsView(SettingsCoordinator &coordinator, QWidget *parent = nullptr);
    ~SettingsView() override;

    QTabWidget *tabs() const { return m_tabs; }
    // Above the tabs while the settings file could not be read or cannot be written: what that means for the user.
    QLabel *fileNote() const { return m_fileNote; }
    // Replaces the page of a tab (the tabs' contents are built by their own classes).
    void setPage(SettingsTab tab, QWidget *page);
    // Titles in the interface language and symbols in the palette's colour; runs on every change of either.
    void retranslate();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void holdRegularPolicy(bool hold);
    void refreshFileNote();

    SettingsCoordinator &m_coordinator;
    QWidget *m_fileNoteRow;
    QLabel *m_fileNoteIcon;
    QLabel *m_fileNote;
    QTabWidget *m_tabs;
    bool m_holdsRegularPolicy = false;
    bool m_placingPage = false;
};
