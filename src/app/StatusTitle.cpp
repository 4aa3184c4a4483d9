/*
 * Builds the tray's title and tooltip texts from a count and an optional preview, and clamps the
 * popover's size to the screen. Both title functions share composeTitle and differ only in the
 * count text: the bare number for the title, a localized phrase for the tooltip.
 */
#include "app/StatusTitle.h"

#include "data/Localization.h"

#include <algorithm>

namespace {

const QString separator = u" \u00B7 "_qs;

QString composeTitle(qint64 count, const QString &countText, const std::optional<QString> &preview,
                     bool hideCounterWhenPreviewShown)
{
    // Worked: count 3 with preview "5m: Call" gives "3 · 5m: Call"; hidden, or with count 0 or -1,
    // it gives "5m: Call" alone; with no preview and count 0 it gives an empty string.
    if (preview) {
        if (count >= 1 && !hideCounterWhenPreviewShown)
            return countText + separator + *preview;
        return *preview;
    }
    return count >= 1 ? countText : QString();
}

QString countDescription(qint64 count, NvlMenuBarCounterType counter)
{
    switch (counter) {
    case NvlMenuBarCounterType::due: return nvlLocalized(LocalizedKey::menuBarDueCountDescription, {count});
    case NvlMenuBarCounterType::today: return nvlLocalized(LocalizedKey::menuBarTodayCountDescription, {count});
    case NvlMenuBarCounterType::allReminders:
        return nvlLocalized(LocalizedKey::menuBarAllRemindersCountDescription, {count});
    // A disabled counter falls through to the plain number.
    case NvlMenuBarCounterType::disabled: break;
    }
    return QString::number(count);
}

} // namespace

QString composeMenuBarTitle(qint64 count, const std::optional<QString> &preview, bool hideCounterWhenPreviewShown)
{
    return composeTitle(count, QString::number(count), preview, hideCounterWhenPreviewShown);
}

QString composeMenuBarToolTipTitle(qint64 count, NvlMenuBarCounterType counter, const std::optional<QString> &preview,
                                   bool hideCounterWhenPreviewShown)
{
    // The phrase is built only for a count of 1 or more, since composeTitle drops the count text
    // otherwise.
    return composeTitle(count, count >= 1 ? countDescription(count, counter) : QString(), preview,
                        hideCounterWhenPreviewShown);
}

QString composeStatusToolTip(const QString &title, const QStringList &problems)
{
    QStringList lines{title.isEmpty() ? u"Nuvolet"_qs : title};
    // Empty problem strings add no blank lines.
    for (const QString &problem : problems) {
        if (!problem.isEmpty())
            lines.append(problem);
    }
    return lines.join(u'\n');
}

bool menuBarHasContent(qint64 count, const std::optional<QString> &preview)
{
    return count > 0 || preview.has_value();
}

QSizeF clampedPopoverSize(const QSizeF &wanted, const QRectF &screenVisibleFrame)
{
    // Worked: a screen 1920 wide gives min(600, max(240, 1840)) = 600. One 300 wide gives max(240,
    // 220) = 240, so the floor wins even past the screen's margin. Height works the same way with
    // 300, 1000 and 120.
    const qreal maxWidth = std::min(600.0, std::max(240.0, screenVisibleFrame.width() - 80));
    const qreal maxHeight = std::min(1000.0, std::max(300.0, screenVisibleFrame.height() - 120));
    return QSizeF(std::min(maxWidth, std::max(240.0, wanted.width())),
                  std::min(maxHeight, std::max(300.0, wanted.height())));
}
