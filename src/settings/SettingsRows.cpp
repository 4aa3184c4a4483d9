/*
 * Lays out the rows of a settings tab. SettingsSection pairs a fixed-width heading with a vertical
 * column that addContent fills. SettingsDivider separates rows, and makeSettingsNote builds the
 * wrapped secondary labels that go into those columns.
 */
#include "settings/SettingsRows.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SettingsSection::SettingsSection(const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_heading(new QLabel(label, this))
    , m_content(new QVBoxLayout)
{
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setFixedWidth(headingWidth);
    // Top alignment keeps the heading level with the first control when the column grows taller.
    m_heading->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_content->setSpacing(contentSpacing);
    m_content->setContentsMargins(0, 0, 0, 0);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_heading, 0, Qt::AlignTop);
    row->addLayout(m_content, 1);
}

void SettingsSection::addContent(QWidget *widget)
{
    // Wrapped text and groups take the column's width, so they get the height their width needs; an alignment
    // would keep them at their one-line size and cut them off.
    const auto *label = qobject_cast<QLabel *>(widget);
    // A widget with its own layout counts as a group.
    const bool fillsWidth = (label && label->wordWrap()) || widget->layout();
    m_content->addWidget(widget, 0, fillsWidth ? Qt::Alignment() : Qt::AlignLeft);
}

SettingsDivider::SettingsDivider(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
}

QLabel *makeSettingsNote(const QString &text, QWidget *parent)
{
    auto *note = new QLabel(text, parent);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    QFont font = note->font();
    // The note is 85% of the label's default size; for example, 13 points become 11.05.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    note->setFont(font);
    // The placeholder colour gives the secondary look and follows palette changes.
    note->setForegroundRole(QPalette::PlaceholderText);
    note->setContentsMargins(0, 0, 0, 4);
    // The Minimum vertical policy lets the wrapped label grow to fit all its lines but not shrink
    // below its hint.
    note->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return note;
}
