// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Results heard once: right after a key whose handler writes into a box, a
// screen reader is told the new text through a change of the focused box's
// description, which Orca says; the written box's name comes first when the
// focus is elsewhere. Offscreen, with no accessibility on, the description
// is read after each key; on X the change events themselves are recorded as
// a screen reader's bridge gets them (through Qt's update handler).
#include <QAccessible>

#include <chrono>

#include "key_script.h"
#include "window_fixture.h"

using namespace std::chrono_literals;

namespace {

struct Told {
    QString Object;
    QString Event;
    QString Said;
};

std::vector<Told>& Heard()
{
    static std::vector<Told> heard;
    return heard;
}

// What a bridge would pass on: focus moves and description changes, with
// the description as it reads at that moment.
void Listen(QAccessibleEvent* event)
{
    QAccessibleInterface* speech = event->accessibleInterface();
    if (!speech || !event->object())
        return;
    if (event->type() == QAccessible::Focus)
        Heard().push_back({event->object()->objectName(), QStringLiteral("focus"), QString()});
    else if (event->type() == QAccessible::DescriptionChanged)
        Heard().push_back(
            {event->object()->objectName(), QStringLiteral("description"), speech->text(QAccessible::Description)});
}

// A screen reader on for the test's life, listening as above; where the
// platform has no accessibility, it cannot be on.
class ReaderOn {
public:
    ReaderOn() : Previous(QAccessible::installUpdateHandler(Listen)), WasActive(QAccessible::isActive())
    {
        QAccessible::setActive(true);
        Heard().clear();
    }
    ~ReaderOn()
    {
        QAccessible::setActive(WasActive);
        QAccessible::installUpdateHandler(Previous);
    }
    bool On() const { return QAccessible::isActive(); }

private:
    QAccessible::UpdateHandler Previous;
    bool WasActive;
};

#define REQUIRE_READER(reader)                                                                                         \
    if (!(reader).On())                                                                                                \
    QSKIP("no accessibility on this platform (offscreen); the x11 run has it")

// What the focused box's description says after a key, as "box: words",
// when it is no box's own description and has changed.
void ReadAfterKey(WindowFixture& zelvar, QStringList& said, QString& last)
{
    auto* focused = dynamic_cast<TEdit*>(QApplication::focusWidget());
    if (!focused)
        return;
    const QString now = QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Description);
    const QString heard = focused->objectName() + QStringLiteral(": ") + now;
    if (now.isEmpty() || now == focused->accessibleDescription() || heard == last)
        return;
    Q_UNUSED(zelvar);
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
    // Orca says itself what Enter writes into the focused box.
    QTest::newRow("result in the focused display") << "12 KP+ 3 Enter" << QStringList{} << false;
    QTest::newRow("result from another box") << "12 KP+ 3 Tab Enter" << QStringList{"Franc: Affichage de la calculatrice 15"} << false;
    QTest::newRow("second point") << "1.5 KP." << QStringList{"Edit: Une seule virgule suffit !"} << false;
    QTest::newRow("division by zero") << "12 KP/ 0 Enter" << QStringList{} << false;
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
        ReadAfterKey(zelvar, heard, last);
    }
    QVERIFY2(heard == said, qPrintable(QStringLiteral("heard: ") + heard.join(QStringLiteral(" | "))));
    QCOMPARE(!Reported(zelvar).isEmpty(), fails);
}

// The focused box gets its own description back once the focus has left it,
// after the new focus is told: a screen reader then no longer says it.
void TestResultsHeard::descriptionComesBackAfterTheFocusLeft()
{
    WindowFixture zelvar;
    ReaderOn reader;
    REQUIRE_READER(reader);
    TypeQtKeys("Tab 100 Right Tab");
    QCoreApplication::processEvents();
    const QString own = zelvar.Main().findChild<QWidget*>("Franc")->accessibleDescription();
    QStringList told;
    for (const Told& t : Heard())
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
    ReaderOn reader;
    REQUIRE_READER(reader);
    TypeQtKeys("Tab 100 Right Right");
    QCoreApplication::processEvents();
    QStringList descriptions;
    for (const Told& t : Heard())
        if (t.Event == QLatin1String("description"))
            descriptions << t.Said;
    QCOMPARE(descriptions, (QStringList{"Montant en euros 15.24", "", "Montant en euros 15.24"}));
}

// The "0"s written when the main window becomes active, at the start and on
// coming back from the help window, are no result.
void TestResultsHeard::startAndReturnSayNothing()
{
    ReaderOn reader;
    REQUIRE_READER(reader);
    WindowFixture zelvar;
    zelvar.Help().Show();
    QVERIFY(WaitActive(zelvar.Help()));
    zelvar.Help().Hide();
    QVERIFY(WaitActive(zelvar.Main()));
    QCoreApplication::processEvents();
    QCOMPARE(zelvar.Main().findChild<TEdit*>("Edit")->text(), "0");
    for (const Told& told : Heard())
        QVERIFY2(told.Event != QLatin1String("description"), qPrintable(told.Object + ": " + told.Said));
}

ZELVAR_TEST_MAIN(TestResultsHeard)
#include "tst_results_heard.moc"
