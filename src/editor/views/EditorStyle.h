#pragma once

#include "data/PreferenceEnums.h"

#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

#include <functional>

class QAbstractScrollArea;
class QStyleOptionToolButton;

// The look the form's rows share: a secondary-coloured symbol of 12 px in a column 20 px wide, small flat buttons.
namespace editorstyle {

QColor secondaryColor(const QWidget *widget);
// Runs `apply` now and again whenever the widget's palette changes (the appearance switched while the form is open),
// so colours and symbols taken from the palette follow at once. A later call for the same widget replaces `apply`.
void followPalette(QWidget *widget, std::function<void()> apply);
// A label, line or the like in the secondary colour of its parent's palette, following the appearance.
void useSecondaryColor(QWidget *widget, QPalette::ColorRole role = QPalette::WindowText, int lighter = 100);
// The symbol drawn in one colour; made once per symbol, colour and size.
QIcon tintedIcon(NvlSymbol symbol, const QColor &color, int size = 12);
QLabel *rowIcon(NvlSymbol symbol, QWidget *parent);
// A borderless button showing a symbol in the secondary colour.
QToolButton *symbolButton(NvlSymbol symbol, const QString &accessibleName, QWidget *parent);
void setUpSymbolButton(QToolButton *button, NvlSymbol symbol, const QString &accessibleName);
// The name assistive tools read for a symbol button, also shown as its tool tip.
void setButtonName(QAbstractButton *button, const QString &name);
// A small flat text button (the add buttons of the date rows).
QToolButton *textButton(const QString &text, QWidget *parent);
// A thin flat vertical scroll bar for the form and its fields. The style's own bar fills its groove and handle with
// gradients, which the painter spreads over worker threads: close to a millisecond for the form's bar, repainted
// whenever a typed word adds or removes a row.
void useThinScrollBar(QAbstractScrollArea *area);

} // namespace editorstyle

// A rounded option or toggle button of the priority and flag rows: its background shows whether it is chosen.
class OptionButton : public QToolButton
{
    Q_OBJECT
public:
    static constexpr int buttonHeight = 20;

    explicit OptionButton(QWidget *parent = nullptr);
    // The tint colours the text and background while chosen; without one the accent colour fills the background.
    void setTint(const QColor &tint) { m_tint = tint; update(); }
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    QColor backgroundColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_tint;
    bool m_chosen = false;
};

// A symbol button with its text beside the symbol that shows the symbol alone when its row has no room for the
// text (the copy button of a narrow form); the text stays its accessible name and tool tip.
class CollapsingToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit CollapsingToolButton(QWidget *parent = nullptr);
    bool isCollapsed() const { return width() < sizeHint().width(); }
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initCollapsedOption(QStyleOptionToolButton *option) const;
};
