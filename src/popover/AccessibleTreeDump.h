#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;
class QWidget;

// Writes what a screen reader finds in a window (role, name and place on screen of each accessible node, one per
// line, indented by depth), and then in a modal dialog open over it, to a file while the window is shown, whenever it
// changes. The end-to-end tests read it;
// the program starts one only when NUVOLET_ACCESSIBILITY_DUMP names the file.
class AccessibleTreeDump : public QObject
{
    Q_OBJECT
public:
    AccessibleTreeDump(std::function<QWidget *()> window, QString path, QObject *parent = nullptr);

    static QByteArray describe(QWidget *window);

private:
    void write();

    std::function<QWidget *()> m_window;
    QString m_path;
    QByteArray m_last;
    QTimer *m_timer;
};
