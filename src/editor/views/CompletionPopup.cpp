#include "editor/views/CompletionPopup.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStringListModel>

namespace {

bool isListKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

} // namespace

CompletionPopup::CompletionPopup(QWidget *input)
    : QObject(input), m_completer(new QCompleter(this)), m_model(new QStringListModel(this))
{
    m_completer->setModel(m_model);
    m_completer->setWidget(input);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->popup()->setObjectName(u"completionList"_qs);
    // Installed after the completer's own filter, so it sees the key first.
    m_completer->popup()->installEventFilter(this);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this, &CompletionPopup::chosen);
}

void CompletionPopup::prepare()
{
    QAbstractItemView *list = m_completer->popup();
    if (list->testAttribute(Qt::WA_WState_Created))
        return;
    list->ensurePolished();
    list->verticalScrollBar()->ensurePolished();
    list->winId();
}

void CompletionPopup::show(const QStringList &completions, const QRect &caret)
{
    if (completions.isEmpty()) {
        hide();
        return;
    }
    m_model->setStringList(completions);
    QAbstractItemView *list = m_completer->popup();
    QRect rect(caret.left(), caret.bottom(), 0, 0);
    rect.setWidth(list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width() + 12);
    m_completer->complete(rect);
    list->setCurrentIndex(m_model->index(0, 0));
}

void CompletionPopup::hide()
{
    m_completer->popup()->hide();
}

bool CompletionPopup::isShown() const
{
    return m_completer->popup()->isVisible();
}

QStringList CompletionPopup::completions() const
{
    return isShown() ? m_model->stringList() : QStringList();
}

bool CompletionPopup::takesKey(const QKeyEvent *event)
{
    // A key sent to the input while the list shows (not through the list's own window) acts as the list would.
    if (isShown() && isListKey(event->key())) {
        const QModelIndex current = m_completer->popup()->currentIndex();
        const bool choose = event->key() != Qt::Key_Escape && event->key() != Qt::Key_Backtab;
        hide();
        if (choose && current.isValid())
            Q_EMIT chosen(current.data().toString());
        return true;
    }
    if (m_listKey != 0 && event->key() == m_listKey) {
        m_listKey = 0;
        return true;
    }
    return false;
}

bool CompletionPopup::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        m_listKey = isShown() && isListKey(key->key()) ? key->key() : 0;
    }
    return false;
}
