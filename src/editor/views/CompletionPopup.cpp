/*
 * Shows a text input's completions in a QListView placed over the input's window, backed by a
 * QStringListModel the popup owns. list() builds the view on first use and moves it if the input
 * has since changed windows. show() lays it out under or over the input and starts filtering the
 * whole application for presses, which hide() stops again. The input hands each key to takesKey()
 * before acting on it. choose() closes the list and emits chosen only for a row inside the model.
 */
#include "editor/views/CompletionPopup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QStringListModel>

namespace {

// The list grows by one row per completion up to this many; longer lists scroll within that
// height.
constexpr int maximumVisibleRows = 7;

} // namespace

CompletionPopup::CompletionPopup(QWidget *input) : QObject(input), m_input(input), m_model(new QStringListModel(this))
{
    // This filter on the input closes the list when the input loses the focus or hides. It stays
    // for the popup's whole life, since the popup is the input's child.
    m_input->installEventFilter(this);
}

// m_list is parented to the window, not to the popup, so the popup deletes it here; if the window
// deleted it first, m_list is already null.
CompletionPopup::~CompletionPopup()
{
    // The list lies in the input's window, which may outlive the input.
    delete m_list;
}

QListView *CompletionPopup::list()
{
    QWidget *host = m_input->window();
    if (!m_list) {
        m_list = new QListView(host);
        m_list->setObjectName(u"completionList"_qs);
        m_list->setModel(m_model);
        m_list->setFocusPolicy(Qt::NoFocus);
        m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_list->setSelectionMode(QAbstractItemView::SingleSelection);
        m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_list->setUniformItemSizes(true);
        m_list->hide();
        connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { choose(index.row()); });
        // Clears the pointer when the window deletes the list first, so a later call builds a new
        // list and the destructor does not delete it again.
        connect(m_list, &QObject::destroyed, this, [this] { m_list = nullptr; });
    } else if (m_list->parentWidget() != host) {
        // The form was put into its window after the input was made.
        m_list->setParent(host);
        m_list->hide();
    }
    return m_list;
}

void CompletionPopup::prepare()
{
    list()->ensurePolished();
}

void CompletionPopup::show(const QStringList &completions)
{
    if (completions.isEmpty()) {
        hide();
        return;
    }
    QListView *view = list();
    if (m_model->stringList() != completions)
        m_model->setStringList(completions);
    // Every showing starts on the first row, so Return at once takes the top completion.
    view->setCurrentIndex(m_model->index(0, 0));

    // Under the input and as wide as it, or over it where the window has no room below.
    const QWidget *host = view->parentWidget();
    const int rows = std::min<int>(int(completions.size()), maximumVisibleRows);
    // Example: 10 completions with rows 18 px high give 7 rows, 18 * 7 + 6 = 132 px.
    const int height = view->sizeHintForRow(0) * rows + 6;
    const QPoint below = m_input->mapTo(host, QPoint(0, m_input->height() - 2));
    int top = below.y();
    // Example: an input at y 300 and 24 px high gives below.y 322. In a window 400 px high, 322 +
    // 132 overflows and 322 - 24 - 132 = 166 fits, so top is 170 and the list ends at 302, just
    // over the input's top edge.
    if (top + height > host->height() && below.y() - m_input->height() - height >= 0)
        top = below.y() - m_input->height() - height + 4;
    // The width is cut where the window ends, so a list under an input near the right edge stays
    // inside it.
    view->setGeometry(below.x(), top, std::min(m_input->width(), host->width() - below.x()), height);
    view->raise();
    view->show();
    // A press anywhere else closes the list, as it closed the pop-up window.
    qApp->installEventFilter(this);
}

void CompletionPopup::hide()
{
    // Removing the application filter here stops the press watching on every path that closes the
    // list: keys, clicks, focus loss and empty completions.
    qApp->removeEventFilter(this);
    if (m_list)
        m_list->hide();
}

bool CompletionPopup::isShown() const
{
    return m_list && m_list->isVisible();
}

QStringList CompletionPopup::completions() const
{
    return isShown() ? m_model->stringList() : QStringList();
}

void CompletionPopup::choose(int row)
{
    const QString completion = m_model->index(row, 0).data().toString();
    hide();
    // The text is read before the range check; row -1 (no current row) gives an invalid index, so
    // the list just closes without emitting chosen.
    if (row >= 0 && row < m_model->rowCount())
        Q_EMIT chosen(completion);
}

void CompletionPopup::moveCurrent(int key)
{
    // As the platform's completer moves: past either end to no row, and from no row to the first or the last.
    const int count = m_model->rowCount();
    // Only reached from takesKey while the list shows, so m_list exists. Example with 3 rows: Down
    // from row 2 gives no row, Down again gives row 0, and Up from no row gives row 2.
    const int current = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1;
    int next = current;
    switch (key) {
    case Qt::Key_Down:
        next = current < 0 ? 0 : (current == count - 1 ? -1 : current + 1);
        break;
    case Qt::Key_Up:
        next = current < 0 ? count - 1 : current - 1;
        break;
    case Qt::Key_PageDown:
        next = count - 1;
        break;
    case Qt::Key_PageUp:
        next = 0;
        break;
    default:
        break;
    }
    m_list->setCurrentIndex(next < 0 ? QModelIndex() : m_model->index(next, 0));
}

bool CompletionPopup::takesKey(const QKeyEvent *event)
{
    if (!isShown())
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // With no current row (moved past an end), these keys still close the list and are still
        // taken, so the input does not act on them.
        choose(m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1);
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Backtab:
        hide();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        moveCurrent(event->key());
        return true;
    default:
        return false;
    }
}

bool CompletionPopup::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
    case QEvent::Hide:
        if (watched == m_input)
            hide();
        break;
    case QEvent::MouseButtonPress:
        // Rows are drawn in the list's viewport, a child of the list, so a click on a row is not
        // counted as a press elsewhere and reaches clicked.
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && m_list && !m_list->isAncestorOf(widget)
                                                                && widget != m_list)
            hide();
        break;
    default:
        break;
    }
    // No event is consumed: the press or focus change still reaches its widget after closing the
    // list.
    return false;
}
