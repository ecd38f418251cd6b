// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a window's frame goes on a screen's available area, without a
// window: the frame's own place where it fits, else the least move on each
// axis, and the area's edge on an axis where the frame is the larger; a
// centred frame likewise. The windows' places on real screens under the
// desktops are tst_window_manager's.
#include <QTest>

#include "screen_fit.h"

class TestScreenFit : public QObject {
    Q_OBJECT

private slots:
    void inside_data();
    void inside();
    void centred_data();
    void centred();
};

// The main window's designed frame, 597 by 148 at 480, 186, on today's
// screens; an area that starts past the corner, as beside a panel.
void TestScreenFit::inside_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("at");

    const QRect designed(480, 186, 597, 148);
    QTest::newRow("fits: kept to the pixel") << designed << QRect(0, 0, 1280, 1024) << QPoint(480, 186);
    QTest::newRow("fits exactly at the right edge") << designed << QRect(0, 0, 1077, 1024) << QPoint(480, 186);
    QTest::newRow("one pixel past the right edge") << designed << QRect(0, 0, 1076, 1024) << QPoint(479, 186);
    QTest::newRow("1024x768") << designed << QRect(0, 0, 1024, 768) << QPoint(427, 186);
    QTest::newRow("800x600") << designed << QRect(0, 0, 800, 600) << QPoint(203, 186);
    QTest::newRow("past the bottom edge") << designed << QRect(0, 0, 1280, 300) << QPoint(480, 152);
    QTest::newRow("past both edges") << designed << QRect(0, 0, 640, 200) << QPoint(43, 52);
    QTest::newRow("a panel over the top") << designed << QRect(0, 200, 1280, 824) << QPoint(480, 200);
    QTest::newRow("a panel on the left") << designed << QRect(500, 0, 780, 1024) << QPoint(500, 186);
    QTest::newRow("wider than the area") << designed << QRect(10, 20, 500, 1000) << QPoint(10, 186);
    QTest::newRow("taller than the area") << designed << QRect(10, 20, 1200, 100) << QPoint(480, 20);
    QTest::newRow("as wide as the area") << designed << QRect(10, 20, 597, 1000) << QPoint(10, 186);
    QTest::newRow("larger than the area") << designed << QRect(30, 40, 320, 100) << QPoint(30, 40);
    QTest::newRow("before the area's corner") << QRect(-50, -20, 100, 100) << QRect(0, 0, 800, 600) << QPoint(0, 0);
    // clang-format on
}

void TestScreenFit::inside()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, area);
    QFETCH(QPoint, at);
    QCOMPARE(screen_fit::Inside(frame, area), at);
}

// The help window's designed frame, 401 by 316.
void TestScreenFit::centred_data()
{
    // clang-format off
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("at");

    QTest::newRow("1280x1024") << QRect(0, 0, 1280, 1024) << QPoint(439, 354);
    QTest::newRow("below a panel") << QRect(0, 32, 1280, 992) << QPoint(439, 370);
    QTest::newRow("beside a panel") << QRect(100, 0, 1180, 1024) << QPoint(489, 354);
    QTest::newRow("smaller than the frame") << QRect(5, 6, 300, 200) << QPoint(5, 6);
    // clang-format on
}

void TestScreenFit::centred()
{
    QFETCH(QRect, area);
    QFETCH(QPoint, at);
    QCOMPARE(screen_fit::Centred(QSize(401, 316), area), at);
}

QTEST_APPLESS_MAIN(TestScreenFit)
#include "tst_screen_fit.moc"
