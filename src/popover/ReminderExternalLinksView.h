#pragma once

#include "data/ReminderExternalLinks.h"

#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

class QLabel;
class QTimer;

// Which links a chip opens: web pages, mail addresses and mail messages of the store's mail-link form. Anything
// else (a local file, a program's own scheme) is shown but never opened: a synced list may carry links that
// someone else wrote.
namespace ExternalLinkOpening {

bool isOpenable(const QUrl &url);
// Opens an openable link through the desktop; false (and nothing opened) otherwise.
bool open(const QUrl &url, QString *error = nullptr);

} // namespace ExternalLinkOpening

// One link as a grey chip: its icon and, when there is one, its text on one line cut at the end. A click opens it,
// or tells why it did not (opened() with false and the sentence for the user).
class ExternalLinkChip : public QPushButton
{
    Q_OBJECT
public:
    ExternalLinkChip(const QString &symbol, const QString &displayText, const QUrl &url, QWidget *parent = nullptr);
    QUrl url() const { return m_url; }
    QString displayText() const { return m_displayText; }
    // The text as drawn at the chip's width: cut at the end when the chip is narrower than its text.
    QString shownText() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void opened(bool opened, const QString &failure);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_symbol;
    QString m_displayText;
    QUrl m_url;
};

// Puts a link on the clipboard and shows a checkmark for 1.5 s after the last click.
class CopyLinkButton : public QToolButton
{
    Q_OBJECT
public:
    static constexpr int copiedMilliseconds = 1500;
    explicit CopyLinkButton(const QUrl &url, QWidget *parent = nullptr);
    bool isCopied() const { return m_copied; }

protected:
    // A new appearance draws the icon in the new text colour.
    void changeEvent(QEvent *event) override;

private:
    void setCopied(bool copied);
    QUrl m_url;
    bool m_copied = false;
    QTimer *m_reset;
};

// A reminder's links as chips: compact (one line that scrolls sideways, short texts, for the rows) or stacked (one
// chip per line with the whole address and a copy button, for the editor). A link that cannot be opened is said so
// under the chips, until a link opens.
class ReminderExternalLinksView : public QWidget
{
    Q_OBJECT
public:
    ReminderExternalLinksView(const ReminderExternalLinks &links, bool isCompact, QWidget *parent = nullptr);
    QList<ExternalLinkChip *> chips() const;
    bool isCompact() const { return m_compact; }
    // Why the last link clicked did not open; none before a link failed.
    QLabel *failureMessage() const { return m_failure; }

    // The chip's icon and text for a link in each form.
    struct ChipLook
    {
        QString symbol;
        QString displayText;   // empty: the icon alone
    };
    static ChipLook look(const ReminderExternalLinks::Link &link, bool isCompact);

private:
    void chipOpened(bool opened, const QString &failure);

    bool m_compact;
    QLabel *m_failure = nullptr;
};

// A reminder's tags as purple pills after a "#" symbol, pushed to the leading edge, on one line as wide as the row
// gives: pills give up width down to a letter, and those that find no room even so are left out, never making the
// row wider than the popover.
class ReminderTagsView : public QWidget
{
    Q_OBJECT
public:
    // More pills than the widest popover holds (about 25 of the narrowest) are not made: a file may carry thousands
    // of tags.
    static constexpr qsizetype maxPills = 64;

    explicit ReminderTagsView(const QStringList &tagNames, QWidget *parent = nullptr);
    QStringList tagNames() const { return m_tagNames; }
    // The pills made, in the tags' order; those without room on the line are hidden.
    const QList<QLabel *> &pills() const { return m_pills; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QStringList m_tagNames;
    QLabel *m_symbol;
    QList<QLabel *> m_pills;
};
