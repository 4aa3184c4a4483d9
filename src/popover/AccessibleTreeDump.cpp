/*
 * Every 250 ms writes a text outline of a window's accessibility tree, followed by that of any
 * other active modal widget, to a file, but only when the text differs from the last one written.
 * Each line gives role, simplified name and rectangle, indented two spaces per level.
 */
#include "popover/AccessibleTreeDump.h"

#include <QAccessible>
#include <QApplication>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

namespace {

QByteArray roleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::ListItem: return "ListItem";
    case QAccessible::List: return "List";
    case QAccessible::Button: return "Button";
    case QAccessible::Heading: return "Heading";
    case QAccessible::EditableText: return "EditableText";
    case QAccessible::StaticText: return "StaticText";
    case QAccessible::Client: return "Client";
    case QAccessible::Window: return "Window";
    // Roles without a name here are written as their number, such as Role42.
    default: return "Role" + QByteArray::number(int(role));
    }
}

void describeNode(QAccessibleInterface *node, int depth, QByteArray &out)
{
    // An invisible node is skipped together with its whole subtree.
    if (!node || !node->isValid() || node->state().invisible)
        return;
    const QRect place = node->rect();
    const QString name = node->text(QAccessible::Name).simplified();
    // Line format: role | name | x,y,width,height.
    out += QByteArray(depth * 2, ' ') + roleName(node->role()) + " | " + name.toUtf8() + " | "
           + QByteArray::number(place.x()) + ',' + QByteArray::number(place.y()) + ','
           + QByteArray::number(place.width()) + ',' + QByteArray::number(place.height()) + '\n';
    for (int i = 0; i < node->childCount(); ++i)
        describeNode(node->child(i), depth + 1, out);
}

} // namespace

AccessibleTreeDump::AccessibleTreeDump(std::function<QWidget *()> window, QString path, QObject *parent)
    : QObject(parent)
    , m_window(std::move(window))
    , m_path(std::move(path))
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &AccessibleTreeDump::write);
    // The window is fetched through the callback on every tick, so it may change or be null.
    m_timer->start(250);
}

QByteArray AccessibleTreeDump::describe(QWidget *window)
{
    QByteArray out;
    // A null or hidden window gives empty text.
    if (window && window->isVisible())
        describeNode(QAccessible::queryAccessibleInterface(window), 0, out);
    return out;
}

void AccessibleTreeDump::write()
{
    QWidget *window = m_window();
    QByteArray text = describe(window);
    // A question over the window (a removal to confirm) is read after it.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window)
        text += describe(modal);
    // m_last changes only after a successful commit, so a failed write is tried again on the next
    // tick.
    if (text == m_last)
        return;
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        m_last = text;
}
