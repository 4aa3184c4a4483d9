#pragma once

#include "editor/views/RowWrapping.h"

#include <QLayout>

// A row of the form that goes onto further lines when it is narrow: pieces at their own widths (flow), or in two
// columns sharing the row that become one piece per line when they do not fit side by side (columns). Pieces are
// centred on their line.
class WrappingLayout : public QLayout
{
public:
    enum class Mode { flow, columns };

    explicit WrappingLayout(Mode mode, QWidget *parent = nullptr);
    ~WrappingLayout() override;

    // Between the lines of a wrapped row.
    static constexpr int lineSpacing = 4;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    QList<QLayoutItem *> visibleItems() const;
    QList<rowwrapping::Slot> slotsFor(const QList<QLayoutItem *> &items, int width) const;
    // Places the pieces in `rect` when `apply`; returns the height they take.
    int arrange(const QRect &rect, bool apply) const;
    int horizontalSpacing() const;

    Mode m_mode;
    QList<QLayoutItem *> m_items;
};
