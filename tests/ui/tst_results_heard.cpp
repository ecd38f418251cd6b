// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Results heard once: right after a key whose handler writes into a box, a
// screen reader is told the new text through a change of the focused box's
// description, which Orca says; the written box's name comes first when the
// focus is elsewhere. What a screen reader would be told is followed here
// through the description changes as they are told, and the focus moves.
#include <QAccessible>

#include <chrono>

#include "description_change.h"
#include "key_script.h"
#include "window_fixture.h"

using namespace std::chrono_literals;

namespace {

struct Told {
    QString Object;
    QString Event;
    QString Said;
};

// Everything told while it lives, in order: focus moves and description
// changes, with the description as told.
class Reader {
public:
    Reader()
    {
        OnDescriptionChanged = [this](QWidget& widget, const QString& description) {
            Heard.push_back({widget.objectName(), QStringLiteral("description"), description});
        };
        Focus = QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget*, QWidget* now) {
            if (now)
                Heard.push_back({now->objectName(), QStringLiteral("focus"), QString()});
        });
    }
    ~Reader()
    {
        OnDescriptionChanged = nullptr;
        QObject::disconnect(Focus);
    }

    std::vector<Told> Heard;

private:
    QMetaObject::Connection Focus;
};

// What the focused box's description says after a key, as "box: words",
// when it is no box's own description and has changed.
void ReadAfterKey(QStringList& said, QString& last)
{
    auto* focused = dynamic_cast<TEdit*>(QApplication::focusWidget());
    if (!focused)
        return;
    const QString now = QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Description);
    const QString heard = focused->objectName() + QStringLiteral(": ") + now;
    if (now.isEmpty() || now == focused->accessibleDescription() || heard == last)
        return;
    said << heard;
    last = heard;
}

} // namespace

class TestResultsHeard : public QObject {
    Q_OBJECT

private slots:
    void init() { TCalckey::MessagePause = 20ms; }
    void cleanup() { TCalckey::MessagePause = 1500ms; }
    void results_data();
    void results();
    void descriptionComesBackAfterTheFocusLeft();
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
    // Orca says itself what the main block's Enter writes into the focused
    // box, not what the keypad's Enter writes.
    QTest::newRow("result in the focused display") << "12 KP+ 3 Enter" << QStringList{} << false;
    QTest::newRow("keypad Enter's result in the focused display") << "12 KP+ 3 KPEnter" << QStringList{"Edit: 15"} << false;
    QTest::newRow("result from another box") << "12 KP+ 3 Tab Enter" << QStringList{"Franc: Affichage de la calculatrice 15"} << false;
    QTest::newRow("second point") << "1.5 KP." << QStringList{"Edit: Une seule virgule suffit !"} << false;
    QTest::newRow("division by zero") << "12 KP/ 0 Enter" << QStringList{} << false;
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

// Typed one step at a time; the announcement stays until the focus leaves,
// so each step's is read after it.
void TestResultsHeard::results()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, said);
    QFETCH(bool, fails);

    WindowFixture zelvar;
    QStringList heard;
    QString last;
    for (const QString& step : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        TypeQtKeys(step);
        QCoreApplication::processEvents();
        ReadAfterKey(heard, last);
    }
    QVERIFY2(heard == said, qPrintable(QStringLiteral("heard: ") + heard.join(QStringLiteral(" | "))));
    QCOMPARE(!Reported(zelvar).isEmpty(), fails);
}

// The focused box gets its own description back once the focus has left it,
// after the new focus is told: a screen reader then no longer says it.
void TestResultsHeard::descriptionComesBackAfterTheFocusLeft()
{
    WindowFixture zelvar;
    Reader reader;
    TypeQtKeys("Tab 100 Right Tab");
    QCoreApplication::processEvents();
    const QString own = zelvar.Main().findChild<QWidget*>("Franc")->accessibleDescription();
    QStringList told;
    for (const Told& t : reader.Heard)
        told << t.Object + " " + t.Event + (t.Said.isEmpty() ? QString() : " " + t.Said);
    QCOMPARE(told,
             (QStringList{"Franc focus", "Franc description Montant en euros 15.24", "Total focus",
                          "Franc description " + own}));
    QCOMPARE(QAccessible::queryAccessibleInterface(zelvar.Main().findChild<QWidget*>("Franc"))
                 ->text(QAccessible::Description),
             own);
}

// A second key with the same result is heard again: the description is
// emptied in between, as a screen reader says only a change.
void TestResultsHeard::sameResultTwice()
{
    WindowFixture zelvar;
    Reader reader;
    TypeQtKeys("Tab 100 Right Right");
    QCoreApplication::processEvents();
    QStringList descriptions;
    for (const Told& t : reader.Heard)
        if (t.Event == QLatin1String("description"))
            descriptions << t.Said;
    QCOMPARE(descriptions, (QStringList{"Montant en euros 15.24", "", "Montant en euros 15.24"}));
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
    for (const Told& told : reader.Heard)
        QVERIFY2(told.Event != QLatin1String("description"), qPrintable(told.Object + ": " + told.Said));
}

ZELVAR_TEST_MAIN(TestResultsHeard)
#include "tst_results_heard.moc"
