// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's start-up when a window cannot be built: the start-up
// failure box, and no window of the program shown. (The exit status is seen
// from outside, in the desktop suite, which starts such a program.)
#include <QAbstractButton>
#include <QMessageBox>

#include <optional>

#include "damaged_window.h"
#include "window_fixture.h"

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void damagedWindowStopsTheStart();
};

void TestStartup::damagedWindowStopsTheStart()
{
    struct Seen {
        QString Caption, Text;
        Qt::TextFormat Format = Qt::AutoText;
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons Buttons;
        bool MainWindowShown = true;
    };
    std::optional<Seen> seen;
    // Reads the box once it is open, then answers it.
    BoxWatcher reader([&](QMessageBox& box) {
        reader.Stop();
        seen = Seen{box.windowTitle(),     box.text(),
                    box.textFormat(),      box.icon(),
                    box.standardButtons(), Calckey && Calckey->isVisible()};
        box.button(QMessageBox::Ok)->click();
    });

    TApplication application;
    QVERIFY(!zelvar::StartApplication(application, CreateDamagedWindows));
    Application = nullptr;
    Calckey = nullptr;
    reader.Stop();

    QVERIFY2(seen, "no start-up failure box");
    QCOMPARE(seen->Caption, "Application Error");
    QCOMPARE(seen->Text, QString::fromUtf8(DamagedWindowMessage));
    // The failure's message as it is: no markup read into it.
    QCOMPARE(seen->Format, Qt::PlainText);
    QCOMPARE(seen->Icon, QMessageBox::Critical);
    QCOMPARE(seen->Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!seen->MainWindowShown);
}

ZELVAR_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
