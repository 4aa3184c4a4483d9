/*
 * Parses a text dump of an accessibility tree into a flat list. Each line gives role, name and
 * x,y,width,height separated by " | ", indented two spaces per level, and each node records its
 * parent's index in the list.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace e2e {

// One node of the program's accessibility tree as it writes it: role, name, place on screen, and its parent.
struct AccessibleNode
{
    int depth = 0;
    QString role;
    QString name;
    QRect place;
    int parent = -1;
};

inline QList<AccessibleNode> parseAccessibleTree(const QByteArray &text)
{
    QList<AccessibleNode> nodes;
    QList<int> stack;
    for (const QByteArray &line : text.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        AccessibleNode node;
        // Depth counts two-space indents: four leading spaces give depth 2.
        while (node.depth * 2 < line.size() && line.at(node.depth * 2) == ' ')
            ++node.depth;
        const QStringList parts = QString::fromUtf8(line.trimmed()).split(u" | "_qs);
        if (parts.size() != 3)
            continue;
        node.role = parts.at(0);
        node.name = parts.at(1);
        const QStringList r = parts.at(2).split(u',');
        node.place = QRect(r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(), r.value(3).toInt());
        // Cutting the stack to this depth leaves the nearest shallower node last, e.g. a node at
        // depth 2 takes stack[1] as its parent.
        stack.resize(node.depth);
        node.parent = stack.isEmpty() ? -1 : stack.last();
        stack << int(nodes.size());
        nodes << node;
    }
    return nodes;
}

inline QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace e2e
