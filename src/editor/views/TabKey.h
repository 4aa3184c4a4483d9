#pragma once

#include <QKeyEvent>

// Tab and Shift-Tab are a text field's to decide, not the focus chain's: QWidget::event() would move the focus before
// keyPressEvent() saw them. A field's event() asks this first; such a key press goes to `keyPress` and is taken.
template <typename KeyPress>
bool takeTabKey(QEvent *event, KeyPress keyPress)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    keyPress(key);
    return true;
}
