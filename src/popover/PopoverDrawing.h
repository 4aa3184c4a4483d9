#pragma once

#include "data/PreferenceEnums.h"
#include "data/TextUtilities.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QLabel>
#include <QPixmap>
#include <QString>

class QPalette;

// A symbol drawn in one colour at a size in device-independent pixels.
QPixmap tintedSymbol(const QString &systemName, int size, const QColor &color, qreal devicePixelRatio = 1.0);
QPixmap tintedSymbol(NvlSymbol symbol, int size, const QColor &color, qreal devicePixelRatio = 1.0);
// A label holding only a tinted symbol.
QLabel *symbolLabel(const QString &systemName, int size, const QColor &color, QWidget *parent = nullptr);

// The secondary text colour of a palette (for notes, dates and list names).
QColor secondaryTextColor(const QPalette &palette);
inline const QColor expiredRed(0xff, 0x3b, 0x30);

// User text for a label: escaped, with links clickable only where the link opener opens them, drawn in `linkColor`
// when one is given. Returns whether any link is live; without one the text is meant for a plain-text label as it
// stands.
bool linkedHtml(const TextWithLinks &text, QString *html, const QColor &linkColor = {});

// The start of a text, at most `length` characters and no character cut in two, with the links found in it; links
// that may go on past the cut are left out, since what they lead to is not known.
TextWithLinks linkedStart(const QString &text, qsizetype length);
// The same with an ellipsis after a cut: what a row shows of a text of any length.
TextWithLinks shownStart(const QString &text, qsizetype length);

// The text with a break opportunity (a zero-width space) between the characters of each word too long for a line,
// so that a wrapping label breaks such a word instead of growing wider than its row.
QString breakableLongWords(const QString &text);

// User text whose links open when clicked, through the same opener as the link chips (which checks them again). A
// click beside the links is left to the widgets around the label (a row opens its editor).
class LinkedTextLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkedTextLabel(QWidget *parent = nullptr);
    // Plain text, or escaped rich text when the text has links that may be opened.
    void setUserText(const QString &text);
    void setUserText(const TextWithLinks &text);
    // Measured once per width: the layouts around a wrapped label ask for it many times over, and each time it lays
    // out the whole text. (Set word wrap, indent and alignment before the label is first measured.)
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The row's menu, not the label's own one for links.
    void contextMenuEvent(QContextMenuEvent *event) override { event->ignore(); }
    // Links take the link colour of a new appearance at once: rich text keeps the colours it was made with.
    void changeEvent(QEvent *event) override;

private:
    bool m_openedLink = false;
    // What is shown with live links; empty when the text is plain.
    TextWithLinks m_linkedText;
    // Heights by width, as measured since the text or font last changed.
    mutable QList<std::pair<int, int>> m_heights;
};

// A label that shows at most `maxLines` lines as they wrap and ends the last shown one with an ellipsis when the text
// goes on. Links shown whole are live. Of a long text only the start that so many lines can show is laid out and
// searched for links: a megabyte of notes costs a row no more than a paragraph.
class ElidedLabel : public LinkedTextLabel
{
    Q_OBJECT
public:
    // The characters a line is given room for, far more than the widest popover shows.
    static constexpr qsizetype charactersPerLine = 1000;

    ElidedLabel(const QString &text, int maxLines, QWidget *parent = nullptr);
    QString fullText() const { return m_text; }
    // The text as shown at the label's width.
    QString shownText() const { return m_shown; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Shown
    {
        QString text;
        int lines = 1;
    };
    // The text and its number of lines in a label `width` wide.
    Shown elided(int width) const;
    void showAt(int width);

    QString m_text;
    // The start of the text with its links; links that may go on past its end are left out.
    TextWithLinks m_links;
    QString m_shown;
    int m_maxLines;
};
