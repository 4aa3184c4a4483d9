#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class UserPreferences;

// The program's icon, name, version and description, its web page and the update check.
class AboutSettingsTab : public QWidget
{
    Q_OBJECT
public:
    explicit AboutSettingsTab(UserPreferences &preferences, QWidget *parent = nullptr);

    static QString projectPageAddress();
    static QString licenseName();
    static void openProjectPage();
    static void checkForUpdates();

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    QLabel *m_icon = nullptr;
    QLabel *m_version;
    QLabel *m_description;
    QPushButton *m_projectPage;
    QPushButton *m_checkForUpdates;
};
