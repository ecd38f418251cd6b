// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Results heard once: right after a key whose handler writes into a box, a
// screen reader is told the new text, said through the focused box; the
// written box's name comes first when the focus is elsewhere. What a screen
// reader would be told is followed here as the program says it; what goes
// out on the accessibility bus is tst_speech_bus's.
#include <QAccessible>

#include <chrono>

#include "accessibility_internals.h"
#include "key_script.h"
#include "speaker.h"
#include "window_fixture.h"

using namespace std::chrono_literals;

namespace {

// The messages said while it lives, in order, each as "box: words", the box
// being the one that says them.
class Reader {
public:
#if ZELVAR_QT_ANNOUNCES
    // Qt's announcements, taken where QTestAccessibility takes Qt's
    // accessibility events.
    Reader()
    {
        Listening = this;
        Before = QAccessible::installUpdateHandler(&Reader::Take);
    }
    ~Reader()
    {
        QAccessible::installUpdateHandler(Before);
        Listening = nullptr;
    }
#else
    Reader()
    {
        speaker::OnSaid = [this](QWidget& box, const QString& message) { Hear(box, message); };
    }
    ~Reader()
    {
        speaker::OnSaid = nullptr;
    }
#endif
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    QStringList Said() const
    {
        return Heard;
    }

private:
    void Hear(const QObject& box, const QString& message)
    {
        Heard << box.objectName() + QStringLiteral(": ") + message;
    }

#if ZELVAR_QT_ANNOUNCES
    static void Take(QAccessibleEvent* event)
    {
        if (Listening && event->type() == QAccessible::Announcement && event->object())
            Listening->Hear(*event->object(), static_cast<QAccessibleAnnouncementEvent*>(event)->message());
    }

    static inline Reader* Listening = nullptr;
    QAccessible::UpdateHandler Before = nullptr;
#endif
    QStringList Heard;
};

} // namespace

class TestResultsHeard : public QObject {
    Q_OBJECT

private slots:
    void init() { TCalckey::MessagePause = 20ms; }
    void cleanup() { TCalckey::MessagePause = 1500ms; }
    void results_data();
    void results();
    void ownDescriptionAfterAResult();
    void sameResultTwice();
    void startAndReturnSayNothing();
};

void TestResultsHeard::results_data()
{
    // One row a line, as a table: the keys typed after the start, then what
    // is said, in order, each as "focused box: words".
    // clang-format off
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<bool>("fails");

    QTest::newRow("francs to euros") << "Tab 100 Right" << QStringList{"Franc: Montant en euros 15.24"} << false;
    QTest::newRow("change") << "Tab 100 Right Tab 200 Down" << QStringList{"Franc: Montant en euros 15.24", "Total: À rendre en euros 15.25"} << false;
    QTest::newRow("euros to francs") << "Tab:Euro 10 Left" << QStringList{"Euro: Montant en francs 65.60"} << false;
    QTest::newRow("conversion into the display's neighbour from the display") << "Tab:Franc 100 Shift+Tab:Edit Right" << QStringList{"Edit: Montant en euros 15.24"} << false;
    QTest::newRow("result in the focused display") << "12 KP+ 3 Enter" << QStringList{"Edit: 15"} << false;
    QTest::newRow("keypad Enter's result in the focused display") << "12 KP+ 3 KPEnter" << QStringList{"Edit: 15"} << false;
    QTest::newRow("result from another box") << "12 KP+ 3 Tab Enter" << QStringList{"Franc: Affichage de la calculatrice 15"} << false;
    QTest::newRow("second point") << "1.5 KP." << QStringList{"Edit: Une seule virgule suffit !"} << false;
    QTest::newRow("division by zero") << "12 KP/ 0 Enter" << QStringList{"Edit: Division par zéro"} << false;
    QTest::newRow("division by zero by the keypad's Enter") << "12 KP/ 0 KPEnter" << QStringList{"Edit: Division par zéro"} << false;
    QTest::newRow("division by zero from another box") << "12 KP/ 0 Tab Enter" << QStringList{"Franc: Affichage de la calculatrice Division par zéro"} << false;
    QTest::newRow("typing") << "12.5" << QStringList{} << false;
    QTest::newRow("operator empties the display") << "12 KP+" << QStringList{} << false;
    QTest::newRow("clear entry") << "12 Back" << QStringList{} << false;
    QTest::newRow("clear all") << "Tab 100 Right Del" << QStringList{"Franc: Montant en euros 15.24"} << false;
    QTest::newRow("caret moves") << "Tab 100 Up Home End" << QStringList{} << false;
    QTest::newRow("conversion into the focused box") << "Tab 100 Left" << QStringList{"Franc: 0"} << false;
    QTest::newRow("failed conversion") << "Tab Back Right" << QStringList{} << true;
    QTest::newRow("failure after a result") << "Tab 100 Right Tab Back Down" << QStringList{"Franc: Montant en euros 15.24"} << true;
    // clang-format on
}

// Typed one step at a time, as a user types.
void TestResultsHeard::results()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, said);
    QFETCH(bool, fails);

    WindowFixture zelvar;
    Reader reader;
    for (const QString& step : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        TypeQtKeys(step);
        QCoreApplication::processEvents();
    }
    QVERIFY2(reader.Said() == said, qPrintable(QStringLiteral("heard: ") + reader.Said().join(QStringLiteral(" | "))));
    QCOMPARE(!Reported(zelvar).isEmpty(), fails);
}

// Said after a key, the result leaves the box as it was: its description,
// which "where am I" reads while the focus stays, is the box's own.
void TestResultsHeard::ownDescriptionAfterAResult()
{
    WindowFixture zelvar;
    Reader reader;
    TypeQtKeys("Tab 100 Right");
    QCoreApplication::processEvents();
    auto* franc = zelvar.Main().findChild<QWidget*>("Franc");
    QCOMPARE(QApplication::focusWidget(), franc);
    QCOMPARE(reader.Said(), QStringList{"Franc: Montant en euros 15.24"});
    QCOMPARE(QAccessible::queryAccessibleInterface(franc)->text(QAccessible::Description),
             franc->accessibleDescription());
}

// A second key with the same result is heard again.
void TestResultsHeard::sameResultTwice()
{
    WindowFixture zelvar;
    Reader reader;
    TypeQtKeys("Tab 100 Right Right");
    QCoreApplication::processEvents();
    QCOMPARE(reader.Said(), (QStringList{"Franc: Montant en euros 15.24", "Franc: Montant en euros 15.24"}));
}

// The "0"s written when the main window becomes active, at the start and on
// coming back from the help window, are no result.
void TestResultsHeard::startAndReturnSayNothing()
{
    Reader reader;
    WindowFixture zelvar;
    zelvar.Help().Show();
    QVERIFY(WaitActive(zelvar.Help()));
    zelvar.Help().Hide();
    QVERIFY(WaitActive(zelvar.Main()));
    QCoreApplication::processEvents();
    QCOMPARE(zelvar.Main().findChild<TEdit*>("Edit")->text(), "0");
    QCOMPARE(reader.Said(), QStringList{});
}

ZELVAR_TEST_MAIN(TestResultsHeard)
#include "tst_results_heard.moc"
