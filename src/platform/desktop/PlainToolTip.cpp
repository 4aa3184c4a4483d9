#include "platform/desktop/PlainToolTip.h"

#include <QTextDocument>

QString plainToolTip(const QString &text)
{
    // Text that cannot be taken for markup stays as it is, so the tray and the desktop see the same words.
    if (!Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}
