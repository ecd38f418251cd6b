// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Zelvar as a blind user meets it: Orca, the screen reader Debian ships,
// runs on the test's X server, the program is started as from a desktop
// where a screen reader runs (nothing forces Qt's accessibility on), keys
// are typed through the X server, and what Orca says after each step is
// checked: the window and the first box at start, each box entered with its
// whole amount, every result as it is written, the failure report, the help
// window, and the keypad's calculations in both of Orca's layouts. Where
// Orca's releases differ (Debian 12 has Orca 43, Debian 13 Orca 48), a row
// says what each release does.
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <memory>

#include "screen_reader.h"
#include "started_program.h"
#include "window_fixture.h"
#include "x_desktop.h"

using namespace xdesktop;
using Layout = ScreenReader::Layout;

namespace {

// Keys typed at once (xdotool's names, one space between), then what Orca
// must say before the next step: each of Heard at least once, each of Once
// exactly once (a result heard twice is as bad as one not heard), none of
// Never. With no keys, the step is the program's start.
struct Step {
    Step() = default;
    Step(const QString& keys, const QStringList& heard = {}, const QStringList& once = {},
         const QStringList& never = {})
        : Keys(keys), Heard(heard), Once(once), Never(never)
    {
    }

    QString Keys;
    QStringList Heard;
    QStringList Once;
    QStringList Never;
};
using Steps = QList<Step>;

// Orca has done with a key when it writes nothing for Settled (it writes
// every event it handles); no step takes it longer than SpeechTimeout.
constexpr int SpeechTimeout = 20000;
constexpr int Settled = 1000;

// The text of a box of the program as the accessibility layer gives it to
// every assistive technology, read through pyatspi (which Orca itself
// uses), from the box's accessible name. Null when it cannot be read.
QString BoxText(const QProcessEnvironment& environment, const QString& name)
{
    static const char* const script = R"(
import sys, pyatspi
def find(node):
    if node is None:
        return None
    if node.name == sys.argv[1] and node.getRole() == pyatspi.ROLE_TEXT:
        return node
    for child in node:
        found = find(child)
        if found:
            return found
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.name == "zelvar":
        box = find(app)
        if box:
            sys.stdout.write(box.queryText().getText(0, -1))
            sys.exit(0)
sys.exit(1)
)";
    QProcess python;
    python.setProcessEnvironment(environment);
    // Debian's Python, where the pyatspi that comes with Orca is.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), name});
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        qWarning("reading the box %s failed: %s", qPrintable(name), python.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(python.readAllStandardOutput());
}

// Occurrences of a text in what was said.
qsizetype Count(const QString& said, const QString& text)
{
    qsizetype count = 0;
    for (qsizetype at = said.indexOf(text); at >= 0; at = said.indexOf(text, at + 1))
        ++count;
    return count;
}

// What is wrong with what Orca said after a step, or nothing.
QString Fault(const Step& step, const QString& said)
{
    for (const QString& text : step.Heard)
        if (!said.contains(text))
            return QStringLiteral("Orca did not say \"%1\"").arg(text);
    for (const QString& text : step.Once)
        if (const qsizetype count = Count(said, text); count != 1)
            return QStringLiteral("Orca said \"%1\" %2 times").arg(text).arg(count);
    for (const QString& text : step.Never)
        if (said.contains(text))
            return QStringLiteral("Orca said \"%1\"").arg(text);
    return {};
}

// The expectation of the running Orca's release: of the releases a row
// names, the latest one not after it.
template <typename T>
T ForRelease(std::initializer_list<std::pair<int, T>> byRelease)
{
    const T* chosen = &byRelease.begin()->second;
    for (const auto& [release, expected] : byRelease)
        if (release <= ScreenReader::Release())
            chosen = &expected;
    return *chosen;
}

bool SetNumLock(Keyboard& keyboard, bool on)
{
    if (NumLockOn() == on)
        return true;
    return keyboard.Type({QStringLiteral("Num_Lock")}) && QTest::qWaitFor([&] { return NumLockOn() == on; }, 5000);
}

} // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Layout)

class TestScreenReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void speaks_data();
    void speaks();

private:
    ScreenReader* Reader(Layout layout);

    std::unique_ptr<ScreenReader> Orca;
    Layout OrcaLayout = Layout::Desktop;
    Keyboard Keys;
    std::unique_ptr<Program> Zelvar;
};

void TestScreenReader::initTestCase()
{
    if (!Available())
        QSKIP("no X server");
    // The runs that set up their X server (tools/test.sh) install Orca too.
    if (QStandardPaths::findExecutable(QStringLiteral("orca")).isEmpty()) {
        if (qEnvironmentVariableIsSet("ZELVAR_REQUIRE_X"))
            QFAIL("Orca is not installed (Debian package orca)");
        QSKIP("Orca is not installed (Debian package orca)");
    }
    QVERIFY2(Keys.Open(), qPrintable(Keys.Failure()));
}

void TestScreenReader::cleanup()
{
    // The lock state outlives the test: leave it as found, while the
    // program still has the keys (see speaks()).
    const bool left = SetNumLock(Keys, false);
    Zelvar.reset();
    QVERIFY(left);
}

void TestScreenReader::cleanupTestCase()
{
    Orca.reset();
}

// Orca in the layout asked, started once for the rows that share it. Orca
// 48 knows the objects it found dead by a hash that a later program's
// objects may share, for up to a minute: it would take the next program's
// window and boxes for dead ones and follow none of them. There each
// program gets an Orca of its own.
ScreenReader* TestScreenReader::Reader(Layout layout)
{
    constexpr int ForgetsDeadObjectsLate = 48;
    if (Orca && OrcaLayout == layout && ScreenReader::Release() < ForgetsDeadObjectsLate)
        return Orca.get();
    Orca.reset();
    auto reader = std::make_unique<ScreenReader>();
    if (!reader->Start(layout)) {
        qWarning("%s", qPrintable(reader->Failure()));
        return nullptr;
    }
    Orca = std::move(reader);
    OrcaLayout = layout;
    return Orca.get();
}

void TestScreenReader::speaks_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<bool>("numLock");
    QTest::addColumn<Steps>("steps");
    // The display's text at the end, when it matters.
    QTest::addColumn<QString>("display");

    const QString toHelp = TabsBetween(QStringLiteral("Edit"), QStringLiteral("BitBtn2")).join(u' ')
        + QStringLiteral(" Return");
    const QString toEuro = TabsBetween(QStringLiteral("Franc"), QStringLiteral("Euro")).join(u' ');
    const QString euroToFranc = QString(toEuro).replace(QStringLiteral("Tab"), QStringLiteral("shift+Tab"));

    // Orca's default layout, as most users have it.
    // clang-format off
    QTest::newRow("start: the window and the first box") << Layout::Desktop << false << Steps{{"", {"Zelvar.", "0"}}} << QString();
    QTest::newRow("Tab into a box holding 0") << Layout::Desktop << false << Steps{{"Tab", {"Montant en francs text. 0 selected.", "Prix en francs. Flèche droite : le convertit en euros ; flèche gauche : reçoit la conversion du montant en euros."}}} << QString();
    // Keys said as they are typed: a digit typed over a selection, where
    // nothing else says it (the text's change is said "Selection deleted.";
    // the box is not read again). In GNOME 48's Wayland session only the
    // compositor hands Orca the keys, and Orca then says Tab "tab", where
    // through X it says "Tab" (Plasma 6.3's Wayland session): there the
    // word tells the way the keys came.
    const Step tab = qEnvironmentVariableIsSet("ZELVAR_SESSION_BUS") ? Step("Tab", {"tab"}) : Step("Tab");
    QTest::newRow("key echo of Tab, then of digits over a selection") << Layout::Desktop << false << Steps{tab, {"1 0 0", {}, {"1"}}} << QString();
    QTest::newRow("key echo of digits") << Layout::Desktop << false << Steps{{"End"}, {"1 2 3", {"1 2 3"}}} << QString();
    QTest::newRow("Tab into Euro holding 15.24") << Layout::Desktop << false << Steps{{"Tab 1 0 0 Right"}, {toEuro, {"Montant en euros text. 15.24 selected."}}} << QString();
    QTest::newRow("Shift+Tab into Franc holding 100") << Layout::Desktop << false << Steps{{"Tab 1 0 0 Tab"}, {"shift+Tab", {"Montant en francs text. 100 selected."}}} << QString();
    QTest::newRow("caret to the start of 99.97") << Layout::Desktop << false << Steps{{"Tab 9 9 period 9 7"}, {"Home", {}, {"9"}}} << QString();
    QTest::newRow("caret up a line in 99.97") << Layout::Desktop << false << Steps{{"Tab 9 9 period 9 7"}, {"Up", {"99.97"}}} << QString();
    QTest::newRow("typical use: 100 F paid with 200 F") << Layout::Desktop << false << Steps{{"Tab 1 0 0"}, {"Right", {"Montant en euros 15.24"}, {"15.24"}}, {"Tab 2 0 0"}, {"Down", {"À rendre en euros 15.25"}, {"15.25"}}, {"Tab", {"Montant en euros text. 15.24 selected."}}} << QString();
    QTest::newRow("Left with the focus in Euro") << Layout::Desktop << false << Steps{{"Tab " + toEuro + " 1 5 period 2 4"}, {"Left", {"Montant en francs 99.97"}, {"99.97"}}} << QString();
    QTest::newRow("Left with the focus in Franc") << Layout::Desktop << false << Steps{{"Tab " + toEuro + " 1 5 period 2 4 " + euroToFranc}, {"Left", {"99.97"}, {"99.97"}}} << QString();
    QTest::newRow("the same result twice") << Layout::Desktop << false << Steps{{"Tab 1 0 0 Right"}, {"Right", {}, {"Montant en euros 15.24"}}} << QString();
    // Where am I (the keypad's Enter, Num Lock off) reads the box as it is,
    // its own description included, not the result said before. Orca 43
    // takes the activation of a window that comes right after its own
    // command for a side effect of its key grab, and would not say the next
    // row's window: a key of the program's ends the row.
    QTest::newRow("where am I after a result") << Layout::Desktop << false << Steps{{"Tab 1 0 0 Right"}, {"KP_Enter", {"Prix en francs. Flèche droite : le convertit en euros ; flèche gauche : reçoit la conversion du montant en euros."}, {}, {"15.24"}}, {"Tab"}} << QString();
    QTest::newRow("a key that writes nothing") << Layout::Desktop << false << Steps{{"Tab 1 0 0 Right"}, {"Up", {}, {}, {"15.24"}}} << QString();
    QTest::newRow("failure report") << Layout::Desktop << false << ForRelease<Steps>({{43, {{"BackSpace Return", {"alert Zelvar. '' is not a valid floating point value. OK push button."}}}}, {48, {{"BackSpace Return", {"alert Zelvar. '' is not a valid floating point value.", "OK button."}}}}}) << QString();
    QTest::newRow("help window") << Layout::Desktop << false << Steps{{toHelp, {"Aide", "Texte d'aide", "Zelvar est une calculatrice simple qui ne s'encombre pas de souris..."}}} << QString();
    // clang-format on

    // The keypad with Num Lock on, keys typed as a keyboard sends them (the
    // keypad's "1" is the key of KP_End). In Orca's desktop layout, Orca 43
    // takes the keypad for its own commands, and the sum never comes; Orca
    // 48 leaves it to the program.
    // clang-format off
    QTest::newRow("keypad, desktop layout: 12 + 3 Enter") << Layout::Desktop << true << ForRelease<Steps>({{43, {{"KP_End KP_Down KP_Add KP_Next KP_Enter", {}, {}, {"15"}}}}, {48, {{"KP_End KP_Down KP_Add KP_Next KP_Enter"}}}}) << ForRelease<QString>({{43, QString()}, {48, "15"}});
    QTest::newRow("keypad: 12 + 3 Enter") << Layout::Laptop << true << Steps{{"KP_End KP_Down KP_Add KP_Next KP_Enter"}} << "15";
    QTest::newRow("keypad: Enter's result") << Layout::Laptop << true << Steps{{"KP_End KP_Down KP_Add KP_Next"}, {"KP_Enter", {"15"}, {"15"}}} << "15";
    QTest::newRow("keypad, then the main Enter") << Layout::Laptop << true << Steps{{"KP_End KP_Down KP_Add KP_Next"}, {"Return", {"15"}, {"15"}}} << "15";
    QTest::newRow("keypad: a second point") << Layout::Laptop << true << Steps{{"KP_End KP_Delete"}, {"KP_Delete", {"Une seule virgule suffit !"}, {"Une seule virgule suffit !"}}} << QString();
    // clang-format on
}

void TestScreenReader::speaks()
{
    QFETCH(Layout, layout);
    QFETCH(bool, numLock);
    QFETCH(Steps, steps);
    QFETCH(QString, display);

    ScreenReader* orca = Reader(layout);
    QVERIFY2(orca, "Orca did not start");
    QVERIFY(orca->WaitQuiet(Settled, SpeechTimeout));

    const qsizetype started = orca->Heard();
    Zelvar = std::make_unique<Program>(QStringList{}, orca->ProgramEnvironment());
    QVERIFY(Zelvar->Started);
    QVERIFY2(QTest::qWaitFor([&] { return Zelvar->TakesKeys(); }, 10000), "the main window did not get the keys");
    // Orca has met the program: it says the window's title first.
    QVERIFY2(orca->WaitToHear(started, {QStringLiteral("Zelvar")}, SpeechTimeout, SpeechTimeout),
             qPrintable(orca->Tail()));
    QVERIFY(orca->WaitQuiet(Settled, SpeechTimeout));
    // The lock is set once the program has the keys: in GNOME 48's Wayland
    // session it is the compositor's, which Xwayland learns only while one
    // of its windows has the focus.
    if (NumLockOn() != numLock) {
        QVERIFY(SetNumLock(Keys, numLock));
        QVERIFY(orca->WaitQuiet(Settled, SpeechTimeout));
    }

    for (const Step& step : steps) {
        qsizetype mark = started;
        if (!step.Keys.isEmpty()) {
            mark = orca->Heard();
            QVERIFY(Keys.Type(step.Keys.split(u' ')));
        }
        // The verdict comes below, with all that was said. Orca may fall
        // silent for longer than Settled before a result: the second
        // point's message comes at the end of the program's pause.
        orca->WaitToHear(mark, step.Heard + step.Once, SpeechTimeout, SpeechTimeout);
        // Time for a second saying of a result, which must not come.
        QVERIFY(orca->WaitQuiet(Settled, SpeechTimeout));

        const QString said = orca->SpokenSince(mark).join(u' ');
        qDebug("after \"%s\": %s", qPrintable(step.Keys), qPrintable(said));
        const QString fault = Fault(step, said);
        QVERIFY2(fault.isEmpty(),
                 qPrintable(QStringLiteral("after \"%1\", %2; it said: %3").arg(step.Keys, fault, said)));
    }
    if (!display.isNull())
        QCOMPARE(BoxText(orca->ProgramEnvironment(), QStringLiteral("Affichage de la calculatrice")), display);
}

ZELVAR_TEST_MAIN(TestScreenReader)
#include "tst_screen_reader.moc"
