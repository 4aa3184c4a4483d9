// The program-wide look on a real X server: popups are windows of their own, drawn by the window system.
#include "NvlTest.h"
#include "XvfbServer.h"
#include "app/StyleKit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QCompleter>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {
XvfbServer *g_server = nullptr;

// The field's frame: its two outermost rings of pixels.
QList<QRgb> frame(const QImage &image)
{
    QList<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (x < 2 || y < 2 || x >= image.width() - 2 || y >= image.height() - 2)
                pixels.append(image.pixel(x, y));
    return pixels;
}
} // namespace

class PopupStyleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!g_server->isRunning())
            QSKIP("Xvfb is not installed");
        applyApplicationStyle();
    }

    // Popups are windows of their own: the popover's see-through lists must not reach them, or they show black.
    void shouldDrawPopupListsOnTheirOwnBackground_data()
    {
        QTest::addColumn<bool>("comboBox");
        QTest::newRow("completion list") << false;
        QTest::newRow("combo box list") << true;
    }
    void shouldDrawPopupListsOnTheirOwnBackground()
    {
        QFETCH(bool, comboBox);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QLineEdit field;
        QCompleter completer(QStringList{u"alpha"_qs, u"alpine"_qs, u"also"_qs});
        QComboBox combo;
        combo.addItems({u"Work"_qs, u"Home"_qs, u"Errands"_qs});
        layout->addWidget(&field);
        layout->addWidget(&combo);
        field.setCompleter(&completer);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window); // no window manager here hands out the focus
        QWidget *popup = nullptr;
        if (comboBox) {
            combo.showPopup();
            popup = combo.view()->window();
        } else {
            field.setFocus();
            QTest::keyClicks(&field, u"al"_qs);
            popup = completer.popup();
        }
        QTRY_VERIFY(popup->isVisible());
        // The empty part of the list, right of its short texts, shows the list's base colour once it is drawn.
        const QColor base = QApplication::palette().color(QPalette::Base);
        QColor pixel;
        const auto onBase = [&] {
            const QImage shown = popup->screen()->grabWindow(popup->winId()).toImage();
            pixel = shown.isNull() ? QColor() : shown.pixelColor(shown.width() - 6, shown.height() / 2);
            return pixel.isValid() && std::abs(pixel.lightness() - base.lightness()) < 24;
        };
        QTRY_VERIFY2(onBase(), qPrintable(pixel.name() + u" for "_qs + base.name()));
    }

    // The date picker's month grid is a popup of the popover's date field: its days stand on the base colour, not on
    // the see-through background of the popover's own lists (black on X11, and the dates black on black).
    void shouldDrawTheDatePickerOfThePopoverOnItsOwnBackground()
    {
        QApplication::setPalette(QApplication::style()->standardPalette());
        QWidget window;
        window.setObjectName(u"popoverWindow"_qs);
        auto *layout = new QVBoxLayout(&window);
        QDateEdit edit(QDate(2026, 3, 12));
        edit.setCalendarPopup(true);
        layout->addWidget(&edit);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        edit.setFocus();
        QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 6, edit.height() / 2));
        QWidget *popup = edit.calendarWidget()->window();
        QTRY_VERIFY(popup->isVisible());
        auto *grid = edit.calendarWidget()->findChild<QAbstractItemView *>();
        QVERIFY(grid);
        const QRect cells(grid->viewport()->mapTo(popup, QPoint(0, 0)), grid->viewport()->size());
        QVERIFY(!cells.isEmpty());
        // Light, once it is drawn.
        qint64 lightness = 0;
        const auto light = [&] {
            const QImage shown = popup->screen()->grabWindow(popup->winId()).toImage();
            qint64 sum = 0, count = 0;
            for (int y = cells.top(); y <= cells.bottom(); y += 2)
                for (int x = cells.left(); x <= cells.right(); x += 2, ++count)
                    sum += QColor(shown.pixel(x, y)).lightness();
            lightness = count > 0 ? sum / count : 0;
            return lightness > 150;
        };
        QTRY_VERIFY2(light(), qPrintable(QString::number(lightness)));
    }

    // Inside the popover a focused field draws no focus ring.
    void shouldDrawNoFocusRingInThePopover()
    {
        QWidget window;
        window.setObjectName(u"popoverWindow"_qs);
        auto *layout = new QVBoxLayout(&window);
        QLineEdit field;
        QLineEdit other;
        layout->addWidget(&field);
        layout->addWidget(&other);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window); // no window manager here hands out the focus
        other.setFocus();
        QTRY_VERIFY(other.hasFocus());
        const QImage unfocused = field.grab().toImage();
        field.setFocus();
        QTRY_VERIFY(field.hasFocus());
        QCOMPARE(frame(field.grab().toImage()), frame(unfocused));
    }
};

int main(int argc, char **argv)
{
    return runOnXvfb<QApplication, PopupStyleTest>(argc, argv, g_server, XvfbUse::ShowWindows);
}

#include "tst_popupstyle.moc"
