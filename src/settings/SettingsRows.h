#pragma once

#include <QFrame>
#include <QLabel>
#include <QWidget>

class QVBoxLayout;

// One row of a settings tab: a right-aligned heading in a 180-pixel column, its controls in a column beside it.
// A heading of " " keeps the column empty so the controls line up with the rows around it.
class SettingsSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int headingWidth = 180;
    static constexpr int contentSpacing = 8;

    explicit SettingsSection(const QString &label, QWidget *parent = nullptr);

    QLabel *heading() const { return m_heading; }
    // Adds a control (or a note) under the ones already in the content column.
    void addContent(QWidget *widget);
    QVBoxLayout *contentLayout() const { return m_content; }

private:
    QLabel *m_heading;
    QVBoxLayout *m_content;
};

// The line between two sections, with 8 pixels of space above and below.
class SettingsDivider : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsDivider(QWidget *parent = nullptr);
};

// An explanatory note under a control: small, secondary, wrapped onto as many lines as it needs.
QLabel *makeSettingsNote(const QString &text, QWidget *parent = nullptr);
