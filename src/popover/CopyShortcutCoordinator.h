#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class LocalEventMonitor;
class QKeyEvent;

// Ctrl+C over a reminder row copies that row's reminder. The row under the pointer registers its id and its copy
// action here; the coordinator watches the key-down events of every window of the program. A user's own copy is
// never taken from them: with a selection in the focused text field, or when the row copied nothing, the key goes
// on to the field.
class CopyShortcutCoordinator : public QObject
{
    Q_OBJECT
public:
    // What a row's copy action did.
    enum class CopyResult { notCopied, nothingToCopy, copied };
    using CopyAction = std::function<CopyResult()>;

    explicit CopyShortcutCoordinator(QObject *parent = nullptr);
    ~CopyShortcutCoordinator() override;

    // Installs the key monitor; once.
    void start();
    bool isStarted() const { return m_monitor != nullptr; }

    // The hovered row, by its key (ReminderItem::rowKey): one reminder may show in two files.
    const std::optional<QString> &hoveredReminderId() const { return m_hoveredReminderId; }
    // Entering a row registers it; leaving it clears the registration only when it is still that row's, so leaving
    // row A after entering row B keeps B.
    void rowEntered(const QString &reminderId, CopyAction action);
    void rowLeft(const QString &reminderId);

    // Whether the focused text field has a selection of its own; by default the program's focused widget is asked.
    void setFocusHasSelection(std::function<bool()> test) { m_focusHasSelection = std::move(test); }

    // Ctrl alone with C; Shift, Alt, Meta or Caps Lock also down is not the copy chord. `nativeModifiers` is the X11
    // state of the event (Caps Lock is not a Qt modifier).
    static bool isCopyChord(int key, Qt::KeyboardModifiers modifiers, quint32 nativeModifiers);

    // True when the event was taken (the reminder was copied); false passes it on unchanged.
    bool handleKeyDown(const QKeyEvent &event);
    // The copy chord arrived: copies the hovered row unless the focused field has its own selection; true when
    // something was copied.
    bool copyHovered();

    // The focused widget of the program is a text field or editor with selected text.
    static bool focusedWidgetHasSelection();

private:
    LocalEventMonitor *m_monitor = nullptr;
    std::optional<QString> m_hoveredReminderId;
    CopyAction m_copyAction;
    std::function<bool()> m_focusHasSelection;
};
