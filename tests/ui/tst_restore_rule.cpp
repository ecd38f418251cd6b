// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Minimising and restoring, without windows: what each activation means in
// each phase, when coming back is over, and the machine that holds the
// phase, driven through whole stories of events. One row a
// path the program's windows can take; the window suites drive the same
// paths through real windows.
#include <QTest>

#include <optional>
#include <variant>
#include <vector>

#include "restoring.h"

namespace restoring {

// The two rules inside the machine, tried row by row.
class RestoringProbe {
public:
    using TStanding = TRestoring::TStanding;
    using TReturnHere = TRestoring::TReturnHere;
    using TDecision = TRestoring::TDecision;
    using TProgress = TRestoring::TProgress;
    using TOver = TRestoring::TOver;
    static TDecision Decide(const TStanding& standing, const TActivated& activation)
    {
        return TRestoring::Decide(standing, activation);
    }
    static TOver ComingBackOver(const TProgress& progress) { return TRestoring::ComingBackOver(progress); }
};
using TStanding = RestoringProbe::TStanding;
using TReturnHere = RestoringProbe::TReturnHere;
using TDecision = RestoringProbe::TDecision;
using TProgress = RestoringProbe::TProgress;
using TOver = RestoringProbe::TOver;

} // namespace restoring

using namespace restoring;

namespace {

// One event fed to the machine, the answer it must give, and the phase it
// must be in then, where the row says.
using TEvent = std::variant<TActivated, TNamed, TMainMinimized, TMainRestored, TInput, TTick, TChecked>;
struct TStep {
    TEvent Event;
    TAnswer Answer = {};
    std::optional<TPhase> Phase = std::nullopt;
};
using TScript = std::vector<TStep>;

} // namespace

Q_DECLARE_METATYPE(restoring::TStanding)
Q_DECLARE_METATYPE(restoring::TActivated)
Q_DECLARE_METATYPE(restoring::TDecision)
Q_DECLARE_METATYPE(restoring::TProgress)
Q_DECLARE_METATYPE(restoring::TOver)
Q_DECLARE_METATYPE(TScript)

class TestRestoreRule : public QObject {
    Q_OBJECT

private slots:
    void activation_data();
    void activation();
    void comingBackOver_data();
    void comingBackOver();
    void machine_data();
    void machine();
};

namespace {

constexpr TPhase OnScreen = TPhase::OnScreen;
constexpr TPhase OffScreen = TPhase::OffScreen;
constexpr TPhase OffScreenUnused = TPhase::OffScreenUnused;
constexpr TPhase ComingBack = TPhase::ComingBack;
constexpr TMeaning OnActivate = TMeaning::OnActivate;
constexpr TMeaning Nothing = TMeaning::Nothing;
constexpr TMeaning Ignored = TMeaning::Ignored;
constexpr TMeaning Returned = TMeaning::Returned;
constexpr TMeaning SendBack = TMeaning::SendBack;
constexpr TReturnHere No = TReturnHere::No;
constexpr TReturnHere Yes = TReturnHere::Yes;
constexpr TReturnHere WhenNamed = TReturnHere::WhenNamed;

} // namespace

void TestRestoreRule::activation_data()
{
    QTest::addColumn<TStanding>("standing");
    QTest::addColumn<TActivated>("activation");
    QTest::addColumn<TDecision>("decision");

    QTest::newRow("start-up: main window first shown")
        << TStanding{} << TActivated{.IsMainForm = true} << TDecision{OnActivate, Yes};
    QTest::newRow("help shown by the Help button") << TStanding{} << TActivated{} << TDecision{OnActivate, Yes};
    QTest::newRow("back from help: click into the main window")
        << TStanding{} << TActivated{.IsMainForm = true} << TDecision{OnActivate, Yes};
    QTest::newRow("back from help: hidden or closed")
        << TStanding{} << TActivated{.IsMainForm = true} << TDecision{OnActivate, Yes};
    QTest::newRow("help clicked again") << TStanding{} << TActivated{} << TDecision{OnActivate, Yes};
    QTest::newRow("main: back from another program")
        << TStanding{.WasLastActive = true} << TActivated{.IsMainForm = true} << TDecision{Nothing, Yes};
    QTest::newRow("main: failure report closed")
        << TStanding{.WasLastActive = true} << TActivated{.IsMainForm = true} << TDecision{Nothing, Yes};
    QTest::newRow("help: back from another program")
        << TStanding{.WasLastActive = true} << TActivated{} << TDecision{Nothing, Yes};
    QTest::newRow("help focused as the main window goes iconic")
        << TStanding{} << TActivated{.MainOnScreen = false} << TDecision{OnActivate, No};
    // Where the window manager names the active window (X11), a window but
    // the main one becomes the one to return to only once it is named: one
    // focused by the window manager as it minimises the main window looks
    // just like the user's choice until then.
    QTest::newRow("X11: main window activated")
        << TStanding{} << TActivated{.IsMainForm = true, .WindowManagerNames = true} << TDecision{OnActivate, Yes};
    QTest::newRow("X11: help shown by the Help button")
        << TStanding{} << TActivated{.WindowManagerNames = true} << TDecision{OnActivate, WhenNamed};
    QTest::newRow("X11: help focused before main is marked minimised")
        << TStanding{} << TActivated{.WindowManagerNames = true} << TDecision{OnActivate, WhenNamed};
    QTest::newRow("X11: help back from another program")
        << TStanding{.WasLastActive = true} << TActivated{.WindowManagerNames = true} << TDecision{Nothing, WhenNamed};
    QTest::newRow("X11: help focused as main goes iconic")
        << TStanding{} << TActivated{.MainOnScreen = false, .WindowManagerNames = true} << TDecision{OnActivate, No};
    QTest::newRow("X11: minimised, help focused")
        << TStanding{.Phase = OffScreen} << TActivated{.MainOnScreen = false, .WindowManagerNames = true}
        << TDecision{Ignored, No};
    QTest::newRow("X11: restoring, help focused")
        << TStanding{.Phase = ComingBack} << TActivated{.WindowManagerNames = true} << TDecision{SendBack, No};
    QTest::newRow("minimised: help focused by the window manager")
        << TStanding{.Phase = OffScreen} << TActivated{.MainOnScreen = false} << TDecision{Ignored, No};
    QTest::newRow("minimised: main focused by the window manager")
        << TStanding{.Phase = OffScreen, .IsReturnForm = true, .WasLastActive = true}
        << TActivated{.IsMainForm = true, .MainOnScreen = false} << TDecision{Ignored, No};
    QTest::newRow("started minimised: first showing")
        << TStanding{.Phase = OffScreenUnused} << TActivated{.IsMainForm = true, .MainOnScreen = false}
        << TDecision{OnActivate, Yes};
    QTest::newRow("restoring: main, the form to return to")
        << TStanding{.Phase = ComingBack, .IsReturnForm = true, .WasLastActive = true} << TActivated{.IsMainForm = true}
        << TDecision{Returned, No};
    QTest::newRow("restoring: help, the form to return to")
        << TStanding{.Phase = ComingBack, .IsReturnForm = true, .WasLastActive = true} << TActivated{}
        << TDecision{Returned, No};
    QTest::newRow("restoring: help mapped and focused")
        << TStanding{.Phase = ComingBack} << TActivated{} << TDecision{SendBack, No};
    QTest::newRow("restoring: main focused, help to return to")
        << TStanding{.Phase = ComingBack} << TActivated{.IsMainForm = true} << TDecision{SendBack, No};
    QTest::newRow("restoring: help's late activation, main seen active")
        << TStanding{.Phase = ComingBack} << TActivated{} << TDecision{SendBack, No};
    QTest::newRow("restoring: help minimised alone focused all the same")
        << TStanding{.Phase = ComingBack} << TActivated{} << TDecision{SendBack, No};
    QTest::newRow("restored: the user clicks into help") << TStanding{} << TActivated{} << TDecision{OnActivate, Yes};
    QTest::newRow("restored: the user comes back to main from help")
        << TStanding{} << TActivated{.IsMainForm = true} << TDecision{OnActivate, Yes};
}

void TestRestoreRule::activation()
{
    QFETCH(TStanding, standing);
    QFETCH(TActivated, activation);
    QFETCH(TDecision, decision);

    const TDecision decided = RestoringProbe::Decide(standing, activation);
    QCOMPARE(int(decided.Meaning), int(decision.Meaning));
    QCOMPARE(int(decided.ReturnHere), int(decision.ReturnHere));
}

// Coming back holds against an activation still on its way: Qt naming the
// form to return to active, with every window exposed, is not enough until
// it has held for the settle time, and still holds once what the window
// system has sent is taken in; the user's first key or click ends it at
// once, and the bound whatever else holds.
void TestRestoreRule::comingBackOver_data()
{
    QTest::addColumn<TProgress>("progress");
    QTest::addColumn<TOver>("over");

    constexpr int S = SettleMs;
    constexpr int B = BoundMs;
    QTest::newRow("just mapped, nothing active yet") << TProgress{} << TOver::No;
    QTest::newRow("late activation: target just seen active")
        << TProgress{.ReturnFormActive = true, .AllBack = true, .ElapsedMs = 40} << TOver::No;
    QTest::newRow("target active, not yet for the settle time")
        << TProgress{.ReturnFormActive = true, .AllBack = true, .HeldMs = S - 1, .ElapsedMs = S + 60} << TOver::No;
    QTest::newRow("target active for the settle time")
        << TProgress{.ReturnFormActive = true, .AllBack = true, .HeldMs = S, .ElapsedMs = S + 60} << TOver::OnceChecked;
    QTest::newRow("target active, a window not yet exposed")
        << TProgress{.ReturnFormActive = true, .ElapsedMs = S + 60} << TOver::No;
    QTest::newRow("another window active") << TProgress{.AllBack = true, .ElapsedMs = S + 60} << TOver::No;
    QTest::newRow("the user's first key or click") << TProgress{.ElapsedMs = 10, .UserInput = true} << TOver::Yes;
    QTest::newRow("the user's key, target active")
        << TProgress{.ReturnFormActive = true, .AllBack = true, .ElapsedMs = 10, .UserInput = true} << TOver::Yes;
    QTest::newRow("bound not reached") << TProgress{.AllBack = true, .ElapsedMs = B - 1} << TOver::No;
    QTest::newRow("bound reached, target never active") << TProgress{.AllBack = true, .ElapsedMs = B} << TOver::Yes;
    QTest::newRow("bound reached, a window never exposed")
        << TProgress{.ReturnFormActive = true, .ElapsedMs = B} << TOver::Yes;
    // At the bound there is no check to wait for.
    QTest::newRow("bound reached, target settled")
        << TProgress{.ReturnFormActive = true, .AllBack = true, .HeldMs = S, .ElapsedMs = B} << TOver::Yes;
}

void TestRestoreRule::comingBackOver()
{
    QFETCH(TProgress, progress);
    QFETCH(TOver, over);
    QCOMPARE(int(RestoringProbe::ComingBackOver(progress)), int(over));
}

namespace {

// The forms, as the machine knows them.
const char MainForm = 0;
const char HelpForm = 0;
const TFormId Main = &MainForm;
const TFormId Help = &HelpForm;

const TActivated MainActivated = {.Form = Main, .IsMainForm = true};
const TActivated MainActivatedX11 = {.Form = Main, .IsMainForm = true, .WindowManagerNames = true};
const TActivated HelpActivated = {.Form = Help};
const TActivated HelpActivatedX11 = {.Form = Help, .WindowManagerNames = true};

// The program's two windows, on screen unless the row says otherwise.
TSnapshot At(TTime now, TFormId active, TWindow help = {.Form = Help})
{
    return {.Now = now, .Active = active, .Windows = {{.Form = Main}, help}};
}

// The help window as the user left it.
const TWindow HelpOpen = {.Form = Help};
const TWindow HelpMinimizedAlone = {.Form = Help, .Minimized = true, .Iconic = true};
const TWindow HelpClosed = {.Form = Help, .Visible = false};

QString Name(TFormId form)
{
    return form == Main ? "main" : form == Help ? "help" : form ? "?" : "none";
}

QString Describe(const TAnswer& answer)
{
    static const char* const Meanings[] = {"OnActivate", "Nothing", "Ignored", "Returned", "SendBack"};
    QStringList parts{Meanings[int(answer.Meaning)]};
    if (answer.SendBackTo)
        parts << "send back to " + Name(answer.SendBackTo);
    for (TFormId form : answer.Withdraw)
        parts << "withdraw " + Name(form);
    for (const TBack& back : answer.MapBack)
        parts << "map back " + Name(back.Form) + (back.Minimized ? " minimised" : "");
    if (answer.MapActive)
        parts << "map active " + Name(answer.MapActive);
    for (TFormId form : answer.Iconify)
        parts << "iconify " + Name(form);
    if (answer.CheckAfterSync)
        parts << "check after sync";
    if (answer.Over)
        parts << "over";
    return parts.join(", ");
}

// The program started, the user in the main window with the help window
// open, on X where the window manager names the active window.
TScript HelpOpenThenMain()
{
    return {
        {MainActivatedX11, {.Meaning = OnActivate}},
        {HelpActivatedX11, {.Meaning = OnActivate}},
        {TNamed{Help}},
        {MainActivatedX11, {.Meaning = OnActivate}},
        {TNamed{Main}},
    };
}

// The help window open and the last active one, on X.
TScript HelpOpenAndActive()
{
    TScript script = HelpOpenThenMain();
    script.push_back({HelpActivatedX11, {.Meaning = OnActivate}});
    script.push_back({TNamed{Help}});
    return script;
}

TScript operator+(TScript head, const TScript& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The main window minimised with the help window open, then restored at
// time 0.
TStep MinimizeWithHelp()
{
    return {TMainMinimized{{HelpOpen}}, {.Withdraw = {Help}}, OffScreen};
}
TStep RestoreTo(TFormId form)
{
    return {TMainRestored{Main, 0}, {.MapBack = {{Help}}, .MapActive = form}, ComingBack};
}

} // namespace

void TestRestoreRule::machine_data()
{
    QTest::addColumn<TScript>("script");

    constexpr int S = SettleMs;
    constexpr int B = BoundMs;

    QTest::newRow("main window alone: restored, settled, checked") << TScript{
        {MainActivated, {.Meaning = OnActivate}},
        {TMainMinimized{{HelpClosed}}, {}, OffScreen},
        {TMainRestored{Main, 0}, {.MapActive = Main}, ComingBack},
        {MainActivated, {.Meaning = Returned}},
        {TTick{At(25, Main, HelpClosed)}},
        {TTick{At(25 + S - 1, Main, HelpClosed)}, {}, ComingBack},
        {TTick{At(25 + S, Main, HelpClosed)}, {.CheckAfterSync = true}},
        // Ticks that come while the window system is taken in wait for it.
        {TTick{At(25 + S + 1, Main, HelpClosed)}},
        {TChecked{At(25 + S + 2, Main, HelpClosed)}, {.Over = true}, OnScreen},
    };
    // A window manager that focuses each window it maps hands the help
    // window's activation out late: it goes back to the form to return to,
    // and the settle time starts again.
    QTest::newRow("restoring: late activation sent back") << HelpOpenThenMain()
            + TScript{
                MinimizeWithHelp(),
                {HelpActivatedX11, {.Meaning = Ignored}},
                RestoreTo(Main),
                {TTick{At(25, Main)}},
                {HelpActivatedX11, {.Meaning = SendBack, .SendBackTo = Main}},
                {TTick{At(50, Help)}},
                {TTick{At(75, Main)}},
                {TTick{At(75 + S - 1, Main)}, {}, ComingBack},
                {TTick{At(75 + S, Main)}, {.CheckAfterSync = true}},
                // The check finds one more activation on its way: not yet.
                {TChecked{At(75 + S, Help)}, {}, ComingBack},
                {TTick{At(100 + S, Main)}},
                {TTick{At(100 + 2 * S, Main)}, {.CheckAfterSync = true}},
                {TChecked{At(100 + 2 * S, Main)}, {.Over = true}, OnScreen},
            };
    // xfwm4 minimising the main window focuses the help window first and
    // marks the main window iconic after: the program takes the help
    // window's activation while the main window still looks on screen. By
    // the time the window manager names the help window active, the main
    // window is iconic; the program back on screen returns to the main one.
    QTest::newRow("late activation: named once main is iconic") << HelpOpenThenMain()
            + TScript{
                {HelpActivatedX11, {.Meaning = OnActivate}, OnScreen},
                {TNamed{.Form = Help, .MainOnScreen = false}},
                MinimizeWithHelp(),
                RestoreTo(Main),
            };
    QTest::newRow("late activation: main minimised before the naming") << HelpOpenThenMain()
            + TScript{
                {HelpActivatedX11, {.Meaning = OnActivate}, OnScreen},
                MinimizeWithHelp(),
                {TNamed{.Form = Help, .MainOnScreen = false}},
                RestoreTo(Main),
            };
    QTest::newRow("late activation: iconic already as help is focused") << HelpOpenThenMain()
            + TScript{
                {TActivated{.Form = Help, .MainOnScreen = false, .WindowManagerNames = true}, {.Meaning = OnActivate}},
                {TNamed{.Form = Help, .MainOnScreen = false}},
                MinimizeWithHelp(),
                RestoreTo(Main),
            };
    // WhenNamed: the user's choice of the help window counts once the
    // window manager names it, however that comes.
    QTest::newRow("WhenNamed: help named active") << HelpOpenAndActive()
            + TScript{
                MinimizeWithHelp(),
                RestoreTo(Help),
            };
    QTest::newRow("WhenNamed: named before the activation came") << HelpOpenThenMain()
            + TScript{
                {TActivated{.Form = Help, .WindowManagerNames = true, .Named = true}, {.Meaning = OnActivate}},
                MinimizeWithHelp(),
                RestoreTo(Help),
            };
    QTest::newRow("WhenNamed: the user's key in help") << HelpOpenThenMain()
            + TScript{
                {HelpActivatedX11, {.Meaning = OnActivate}},
                {TInput{At(0, Help)}},
                MinimizeWithHelp(),
                RestoreTo(Help),
            };
    QTest::newRow("WhenNamed: the user's key in another window") << HelpOpenThenMain()
            + TScript{
                {HelpActivatedX11, {.Meaning = OnActivate}},
                {TInput{At(0, nullptr)}},
                MinimizeWithHelp(),
                RestoreTo(Main),
            };
    QTest::newRow("WhenNamed: another window named") << HelpOpenThenMain()
            + TScript{
                {HelpActivatedX11, {.Meaning = OnActivate}},
                {TNamed{nullptr}},
                MinimizeWithHelp(),
                RestoreTo(Main),
            };
    QTest::newRow("WhenNamed: back in main before the naming") << HelpOpenThenMain()
            + TScript{
                {HelpActivatedX11, {.Meaning = OnActivate}},
                {MainActivatedX11, {.Meaning = OnActivate}},
                {TNamed{Help}},
                MinimizeWithHelp(),
                RestoreTo(Main),
            };
    // A window manager that opens a window mapped minimised all the same
    // (openbox, metacity under load): the help window the user had
    // minimised alone is minimised again, once, and counts as back only
    // once the window manager has taken it, minimised or open.
    QTest::newRow("minimised alone: mapped open, minimised again once") << TScript{
        {MainActivated, {.Meaning = OnActivate}},
        {HelpActivated, {.Meaning = OnActivate}},
        {MainActivated, {.Meaning = OnActivate}},
        {TMainMinimized{{HelpMinimizedAlone}}, {.Withdraw = {Help}}, OffScreen},
        {TMainRestored{Main, 0}, {.MapBack = {{Help, true}}, .MapActive = Main}, ComingBack},
        {TTick{At(25, Main, {.Form = Help, .Minimized = true, .Exposed = false})}},
        {TTick{At(25 + S, Main, {.Form = Help, .Minimized = true, .Exposed = false})}},
        {TTick{At(50 + S, Main, {.Form = Help, .Minimized = true})}, {.Iconify = {Help}}},
        {TTick{At(75 + S, Main, {.Form = Help})}},
        {TTick{At(100 + S, Main, HelpMinimizedAlone)}},
        {TTick{At(75 + 2 * S, Main, HelpMinimizedAlone)}, {.CheckAfterSync = true}},
        {TChecked{At(75 + 2 * S, Main, HelpMinimizedAlone)}, {.Over = true}, OnScreen},
    };
    QTest::newRow("minimised alone: mapped minimised") << TScript{
        {MainActivated, {.Meaning = OnActivate}},
        {TMainMinimized{{HelpMinimizedAlone}}, {.Withdraw = {Help}}, OffScreen},
        {TMainRestored{Main, 0}, {.MapBack = {{Help, true}}, .MapActive = Main}, ComingBack},
        {TTick{At(25, Main, {.Form = Help, .Minimized = true, .Exposed = false})}},
        {TTick{At(50, Main, HelpMinimizedAlone)}},
        {TTick{At(50 + S, Main, HelpMinimizedAlone)}, {.CheckAfterSync = true}},
        {TChecked{At(50 + S, Main, HelpMinimizedAlone)}, {.Over = true}, OnScreen},
    };
    // Coming back is over at the bound whatever else holds: a form settled at
    // the bound needs no check, and a check that keeps failing does not
    // keep coming back open.
    QTest::newRow("bound: settled at the bound") << HelpOpenAndActive()
            + TScript{
                MinimizeWithHelp(),
                RestoreTo(Help),
                {TTick{At(B - S, Help)}},
                {TTick{At(B, Help)}, {.Over = true}, OnScreen},
            };
    QTest::newRow("bound: the check fails past it") << HelpOpenAndActive()
            + TScript{
                MinimizeWithHelp(),
                RestoreTo(Help),
                {TTick{At(B - S - 25, Help)}},
                {TTick{At(B - 25, Help)}, {.CheckAfterSync = true}},
                {TChecked{At(B + 10, Main)}, {.Over = true}, OnScreen},
            };
    QTest::newRow("bound: never settled") << HelpOpenAndActive()
            + TScript{
                MinimizeWithHelp(),
                RestoreTo(Help),
                {TTick{At(B - 1, Main)}, {}, ComingBack},
                {TTick{At(B, Main)}, {.Over = true}, OnScreen},
                {MainActivatedX11, {.Meaning = OnActivate}},
            };
    QTest::newRow("the user's first key ends restoring") << HelpOpenAndActive()
            + TScript{
                MinimizeWithHelp(),
                RestoreTo(Help),
                {TInput{At(10, Main)}, {.Over = true}, OnScreen},
                {MainActivatedX11, {.Meaning = OnActivate}},
            };
    QTest::newRow("minimised again while restoring") << HelpOpenAndActive()
            + TScript{
                MinimizeWithHelp(),
                RestoreTo(Help),
                {TMainMinimized{{HelpOpen}}, {.Withdraw = {Help}}, OffScreen},
                {TTick{At(B, Main)}, {}, OffScreen},
                RestoreTo(Help),
            };
    // Mutter 48 now and then reports the main window minimised as it first
    // maps it, before the program was ever active, and restored only later:
    // the program acts as on screen meanwhile, and the help window the user
    // then leaves active is the one to return to.
    QTest::newRow("fourth phase: help active, main minimised at first map") << TScript{
        {TMainMinimized{{HelpClosed}}, {}, OffScreenUnused},
        {MainActivatedX11, {.Meaning = OnActivate}},
        {HelpActivatedX11, {.Meaning = OnActivate}},
        {TNamed{Help}, {}, OffScreenUnused},
        MinimizeWithHelp(),
        RestoreTo(Help),
    };
    QTest::newRow("fourth phase: restored with nothing to return to") << TScript{
        {TMainMinimized{{HelpClosed}}, {}, OffScreenUnused},
        {TMainRestored{Main, 0}, {.MapActive = Main}, OnScreen},
        {MainActivated, {.Meaning = OnActivate}},
    };
}

void TestRestoreRule::machine()
{
    QFETCH(TScript, script);
    TRestoring machine;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const TStep& step = script[i];
        const TAnswer answer = std::visit([&](const auto& event) { return machine.On(event); }, step.Event);
        QVERIFY2(
            answer == step.Answer,
            qPrintable(
                QStringLiteral("step %1: %2, expected %3").arg(i + 1).arg(Describe(answer), Describe(step.Answer))));
        if (step.Phase)
            QVERIFY2(machine.Phase() == *step.Phase,
                     qPrintable(QStringLiteral("step %1: phase %2, expected %3")
                                    .arg(i + 1)
                                    .arg(int(machine.Phase()))
                                    .arg(int(*step.Phase))));
    }
}

QTEST_APPLESS_MAIN(TestRestoreRule)
#include "tst_restore_rule.moc"
