// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QIcon>
#include <QStyleFactory>
#include <QWindow>

#include <ranges>
#include <utility>

#include "announcements.h"
#include "edit.h"
#include "event_boundary.h"
#include "failure_report.h"
#include "form.h"
#include "images.h"
#include "keyboard_model.h"
#include "qt_internals.h"
#include "x11_window.h"

TApplication* Application = nullptr;

namespace {

const QEvent::Type QuitRequestEvent = QEvent::Type(QEvent::registerEventType());

} // namespace

TApplication::TApplication() : Keyboard(std::make_unique<KeyboardModel>())
{
    Application = this;
    TForm::SetOwner(this);
    event_boundary::SetFailureHandler([this](const std::exception& failure) { HandleException(failure); });
    // The user's first key or click ends restoring; installed after the
    // keyboard model's filter, this one sees each event first.
    qApp->installEventFilter(this);
    // The window manager naming the active window (WhenNamed).
    qApp->installNativeEventFilter(this);
    RestoreWatch.setInterval(25);
    connect(&RestoreWatch, &QTimer::timeout, this, &TApplication::WatchRestoring);
}

TApplication::~TApplication()
{
    qApp->removeNativeEventFilter(this);
    qApp->removeEventFilter(this);
    DestroyForms();
    event_boundary::SetFailureHandler(nullptr);
    TForm::SetOwner(nullptr);
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    // One look everywhere, whatever the desktop's theme.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(XpmIcon({QStringLiteral(":/mainicon-16.xpm"), QStringLiteral(":/mainicon-32.xpm")}));
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::Adopt(TForm* form)
{
    Forms.push_back(form);
    if (!MainForm)
        MainForm = form;
}

void TApplication::DestroyForms()
{
    for (TForm* form : std::views::reverse(Forms))
        delete form;
    Forms.clear();
    HiddenWithMain.clear();
    SetPhase(restore_rule::TPhase::OnScreen);
    MainForm = nullptr;
    LastActiveForm = nullptr;
    LastActiveOnScreen = nullptr;
    AwaitingName = nullptr;
}

int TApplication::Run()
{
    if (MainForm)
        MainForm->Show();
    if (!Terminated) {
        QEventLoop loop;
        Loop = &loop;
        loop.exec();
        Loop = nullptr;
    }
    DestroyForms();
    return 0;
}

void TApplication::Terminate()
{
    QCoreApplication::postEvent(this, new QEvent(QuitRequestEvent));
}

void TApplication::customEvent(QEvent* event)
{
    if (event->type() != QuitRequestEvent)
        return;
    Terminated = true;
    // A failure report still open gives way, so the loop can end.
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        box->reject();
    if (Loop)
        Loop->exit(0);
}

void TApplication::ProcessMessages()
{
    // A handler that shows its pending messages shows its results: they are
    // heard now, while they show.
    announcements::SayPending();
    Keyboard->DeliverCharacters();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Keyboard->DeliverCharacters();
}

bool TApplication::Guard(const std::function<void()>& handler)
{
    return event_boundary::Guard(handler);
}

void TApplication::HandleException(const std::exception& failure)
{
    announcements::Discard();
    if (OnException) {
        OnException(failure);
        return;
    }
    ShowFailureReport(Title, FailureMessage(failure));
}

void TApplication::FormActivated(TForm* form)
{
    using namespace restore_rule;
    const TDecision decision = Decide({
        .Phase = CurrentPhase,
        .HasReturnForm = ReturnTo != nullptr,
        .IsReturnForm = form == ReturnTo,
        .IsMainForm = form->IsMainForm(),
        .WasLastActive = form == LastActiveForm,
        .MainOnScreen = OnScreen(MainForm),
        .WindowManagerNames = WindowManagerNamesActive(),
    });
    AwaitingName = nullptr;
    switch (decision.ReturnHere) {
    case TReturnHere::Yes: LastActiveOnScreen = form; break;
    case TReturnHere::WhenNamed:
        AwaitingName = form;
        // Named already, its naming came in before the activation.
        NamedOrInput();
        break;
    case TReturnHere::No: break;
    }
    switch (decision.Meaning) {
    case TMeaning::SendBack: qt_internals::RequestActivation(*ReturnTo); return;
    case TMeaning::Nothing:
    case TMeaning::Ignored:
    case TMeaning::Returned: return;
    case TMeaning::OnActivate: break;
    }
    LastActiveForm = form;
    if (form->OnActivate) {
        // The reset of the boxes is no result of a key.
        announcements::NotAResult reset;
        Guard([form] { form->OnActivate(form); });
    }
    // The focused box is entered afresh: its text is selected, so that
    // typing replaces the "0" the activation may just have written.
    if (auto* edit = dynamic_cast<TEdit*>(form->focusWidget()))
        edit->selectAll();
}

// The window manager has named the form waiting for it active, or the user
// is at the form: it is the one to return to if the main window is still
// on screen. A window focused while the main one went off the screen is
// named only once the window manager has marked the main one minimised.
void TApplication::NamedOrInput(bool userInput)
{
    TForm* form = AwaitingName;
    if (!form || !restore_rule::ActsOnScreen(CurrentPhase, ReturnTo != nullptr))
        return;
    if (!userInput && !NamedActive(*form))
        return;
    AwaitingName = nullptr;
    if (OnScreen(MainForm))
        LastActiveOnScreen = form;
}

bool TApplication::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (AwaitingName && ActiveWindowNamed(eventType, message))
        NamedOrInput();
    return false;
}

void TApplication::MainFormMinimized()
{
    AwaitingName = nullptr;
    SetPhase(restore_rule::TPhase::Minimized, LastActiveOnScreen);
    for (TForm* form : Forms) {
        if (form != MainForm && form->isVisible()) {
            HiddenWithMain.push_back({form, form->isMinimized()});
            form->Withdraw();
        }
    }
}

void TApplication::MainFormRestored()
{
    const std::vector<THidden> hidden = std::exchange(HiddenWithMain, {});
    // Minimised before it was ever active, the program has nothing to go
    // back to: its first activation is an ordinary one.
    TForm* target = ReturnTo;
    if (target) {
        LastActiveForm = target;
        LastActiveOnScreen = target;
        SetPhase(restore_rule::TPhase::Restoring, target);
    } else {
        SetPhase(restore_rule::TPhase::OnScreen);
    }
    // Each comes back as it was: one the user had minimised alone stays
    // minimised.
    for (const THidden& form : hidden) {
        if (form.Minimized && !form.Form->isMinimized())
            form.Form->setWindowState(form.Form->windowState() | Qt::WindowMinimized);
        form.Form->Map(false);
        if (form.Minimized && CurrentPhase == restore_rule::TPhase::Restoring)
            BackMinimized.push_back(form.Form);
    }
    TForm* active = target ? target : MainForm;
    if (active && active->isVisible())
        active->Map(true);
}

void TApplication::SetPhase(restore_rule::TPhase next, TForm* returnTo)
{
    CurrentPhase = next;
    ReturnTo = next == restore_rule::TPhase::OnScreen ? nullptr : returnTo;
    BackMinimized.clear();
    if (next == restore_rule::TPhase::Restoring) {
        RestoreClock.start();
        HeldSince.invalidate();
        UserInput = false;
        RestoreWatch.start();
    } else {
        RestoreWatch.stop();
    }
}

void TApplication::WatchRestoring()
{
    if (CurrentPhase != restore_rule::TPhase::Restoring || Syncing)
        return;
    // A window manager may open a window mapped minimised, as one of the
    // program's own coming back with the active one (openbox, metacity):
    // once it is on screen, it is minimised again, once. Qt may still hold
    // it minimised, so the window manager is asked directly.
    std::erase_if(BackMinimized, [](TForm* form) {
        const QWindow* handle = form->windowHandle();
        if (!form->isVisible() || !handle || !handle->isExposed() || Iconic(*form))
            return false;
        Iconify(*form);
        return true;
    });
    const bool active = ReturnTo && QApplication::activeWindow() == ReturnTo;
    const bool allBack = AllBack();
    if (!active || !allBack)
        HeldSince.invalidate();
    else if (!HeldSince.isValid())
        HeldSince.start();
    const bool over = restore_rule::RestoringOver({
        .ReturnFormActive = active,
        .AllBack = allBack,
        .HeldMs = HeldSince.isValid() ? int(HeldSince.elapsed()) : 0,
        .ElapsedMs = int(RestoreClock.elapsed()),
        .UserInput = UserInput,
    });
    if (over && active && allBack && !UserInput && !Settled())
        return;
    if (over)
        SetPhase(restore_rule::TPhase::OnScreen);
}

// The settle time runs on the clock, which goes on while a busy machine
// keeps the program waiting: a window manager's activation of another
// window may already be on its way when the time is up. What the window
// system has sent is taken in first; the form must still be active then.
bool TApplication::Settled()
{
    if (Syncing)
        return false;
    Syncing = true;
    QGuiApplication::sync();
    Syncing = false;
    if (CurrentPhase != restore_rule::TPhase::Restoring)
        return false;
    if (QApplication::activeWindow() == ReturnTo && AllBack())
        return true;
    HeldSince.invalidate();
    return false;
}

bool TApplication::OnScreen(TForm* form) const
{
    return form && form->isVisible() && !form->isMinimized() && form->windowHandle()
        && form->windowHandle()->isExposed() && !Iconic(*form);
}

bool TApplication::AllBack() const
{
    for (TForm* form : Forms)
        if (form->isVisible() && !form->isMinimized() && !OnScreen(form))
            return false;
    // A window brought back minimised is back once the window manager has
    // taken it, minimised or open; opened, it is minimised again meanwhile.
    for (TForm* form : BackMinimized) {
        const QWindow* handle = form->windowHandle();
        if (form->isVisible() && !Iconic(*form) && !(handle && handle->isExposed()))
            return false;
    }
    return true;
}

bool TApplication::eventFilter(QObject* watched, QEvent* event)
{
    if (AwaitingName && QApplication::activeWindow() == AwaitingName
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
        NamedOrInput(true);
    if (CurrentPhase == restore_rule::TPhase::Restoring
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)) {
        UserInput = true;
        WatchRestoring();
    }
    return QObject::eventFilter(watched, event);
}
