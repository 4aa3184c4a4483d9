#pragma once

#include "data/PreferenceEnums.h"
#include "data/TextUtilities.h"

#include <QColor>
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

// User text for a label: escaped, with links clickable only where opening them is safe. Returns whether any link is
// live; without one the text is meant for a plain-text label as it stands.
bool linkedHtml(const TextWithLinks &text, QString *html);
// Sets user text on a label: plain text, or escaped rich text with live links when it has safe ones. The label
// opens a clicked link through the desktop after checking it again.
void setUserText(QLabel *label, const QString &text);

// The text with a break opportunity (a zero-width space) between the characters of each word too long for a line,
// so that a wrapping label breaks such a word instead of growing wider than its row.
QString breakableLongWords(const QString &text);

// A label that shows at most `maxLines` lines and ends the last shown one with an ellipsis.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    ElidedLabel(const QString &text, int maxLines, QWidget *parent = nullptr);
    QString fullText() const { return m_text; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString elided(int width) const;

    QString m_text;
    int m_maxLines;
};
