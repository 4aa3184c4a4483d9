#pragma once

#include "data/PreferenceEnums.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// The tray item's title: the counter and the preview joined by " · ". A count of 0 or less (-1 when the counter
// is off) shows no number; with a preview the number is left out when the user hides it.
QString composeMenuBarTitle(qint64 count, const std::optional<QString> &preview, bool hideCounterWhenPreviewShown);
// The same title with the number said in words for what it counts ("3 reminders due today · 5m: Call"): the tray
// shows the number alone on its icon, the tooltip says what it is.
QString composeMenuBarToolTipTitle(qint64 count, NvlMenuBarCounterType counter, const std::optional<QString> &preview,
                                   bool hideCounterWhenPreviewShown);

// The tray item's tooltip: the title, or the program's name when the title is empty, then each problem on a line.
QString composeStatusToolTip(const QString &title, const QStringList &problems);

// Whether the tray shows something beside the icon, so the icon may be hidden.
bool menuBarHasContent(qint64 count, const std::optional<QString> &preview);

// The popover's size kept within 240 × 300 and 600 × 1000, and within the screen's free area less 80 × 120.
QSizeF clampedPopoverSize(const QSizeF &wanted, const QRectF &screenVisibleFrame);
