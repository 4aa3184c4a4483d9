#pragma once

#include "FolderProblem.h"
#include "UnreadableItem.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class EKCalendar;
using EKCalendarPtr = std::shared_ptr<EKCalendar>;
namespace nvl::calendarstore { class VdirIndex; }

// A reminder list: one folder of the store.
class EKCalendar
{
public:
    QString calendarIdentifier() const { return m_identifier; }   // the folder name
    QString title() const { return m_title; }                     // `displayname`, else the folder name
    QColor color() const { return m_color; }                      // `color`, else defaultColor()
    std::optional<qint64> order() const { return m_order; }       // the `order` file's number
    // Why the list's folder cannot be read (its reminders are then missing); nothing when it can.
    const std::optional<FolderProblem> &folderProblem() const { return m_folderProblem; }
    // Why nothing can be saved in the list's folder (read-only) although it can be read; nothing when it can.
    const std::optional<FolderProblem> &writeProblem() const { return m_writeProblem; }
    bool allowsContentModifications() const { return !m_folderProblem && !m_writeProblem; }
    // The files of the list that hold or may hold a reminder but cannot be read, as the last fetch of the list found
    // them.
    const QList<UnreadableItem> &unreadableItems() const { return m_unreadableItems; }

    // The list's manual order: identifiers of its reminders that carry X-APPLE-SORT-ORDER, sorted by it;
    // nothing when none carries it.
    std::optional<QStringList> reminderIdentifiersOrdering() const;

    static QColor defaultColor();

    // Internal: made and updated by the store.
    EKCalendar(QString identifier, std::weak_ptr<nvl::calendarstore::VdirIndex> index)
        : m_identifier(std::move(identifier)), m_index(std::move(index)) {}
    void update(const QString &title, const QColor &color, std::optional<qint64> order)
    {
        m_title = title;
        m_color = color;
        m_order = order;
    }
    void setFolderProblem(std::optional<FolderProblem> problem) { m_folderProblem = std::move(problem); }
    void setWriteProblem(std::optional<FolderProblem> problem) { m_writeProblem = std::move(problem); }
    void setUnreadableItems(QList<UnreadableItem> items) { m_unreadableItems = std::move(items); }

private:
    QString m_identifier;
    QString m_title;
    QColor m_color;
    std::optional<qint64> m_order;
    std::optional<FolderProblem> m_folderProblem;
    std::optional<FolderProblem> m_writeProblem;
    QList<UnreadableItem> m_unreadableItems;
    std::weak_ptr<nvl::calendarstore::VdirIndex> m_index;
};
