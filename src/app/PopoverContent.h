#pragma once

#include <QWidget>

class AppDelegate;
class PopoverResizeHandle;
class RemindersData;

// The popover's root: it owns the reminder data that drives the tray counter and preview. The lists themselves
// are not shown yet; the resize handle sits in the bottom-right corner.
class PopoverContent : public QWidget
{
    Q_OBJECT
public:
    explicit PopoverContent(AppDelegate *delegate, QWidget *parent = nullptr);
    RemindersData *remindersData() const { return m_remindersData; }
    PopoverResizeHandle *resizeHandle() const { return m_resizeHandle; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeResizeHandle();

    RemindersData *m_remindersData;
    PopoverResizeHandle *m_resizeHandle = nullptr;
};
