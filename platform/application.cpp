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
#include "failure_report.h"
#include "form.h"
#include "images.h"
#include "keyboard_model.h"
#include "x11_window.h"

TApplication* Application = nullptr;

namespace {

const QEvent::Type QuitRequestEvent = QEvent::Type(QEvent::registerEventType());

} // namespace

TApplication::TApplication() : Keyboard(std::make_unique<KeyboardModel>())
{
    Application = this;
}

TApplication::~TApplication()
{
    DestroyForms();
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
    EndRestoring();
    MainForm = nullptr;
    LastActiveForm = nullptr;
    LastActiveOnScreen = nullptr;
    ActiveAtMinimize = nullptr;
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
    try {
        handler();
        return true;
    } catch (const std::exception& failure) {
        HandleException(failure);
    } catch (...) {
        HandleException(std::runtime_error("Exception"));
    }
    return false;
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
    // Minimised, or being restored, the program takes back its windows:
    // whatever the window manager focuses meanwhile is none of the user's
    // doing, and the activation goes back where the user left it.
    if (RestoringTo && form != RestoringTo)
        RestoringTo->activateWindow();
    else if (RestoringTo)
        EndRestoringWhenDone();
    if (RestoringTo || ActiveAtMinimize)
        return;
    // A window the window manager focuses while it takes the main window
    // off the screen was not the user's choice.
    if (form->IsMainForm() || OnScreen(MainForm))
        LastActiveOnScreen = form;
    if (form == LastActiveForm)
        return;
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

bool TApplication::OnScreen(TForm* form) const
{
    return form && form->isVisible() && !form->isMinimized() && form->windowHandle()
        && form->windowHandle()->isExposed() && !Iconic(*form);
}

void TApplication::ProgramMinimized()
{
    EndRestoring();
    ActiveAtMinimize = LastActiveOnScreen;
}

TForm* TApplication::ProgramRestoring()
{
    TForm* target = std::exchange(ActiveAtMinimize, nullptr);
    // Minimised before it was ever active, the program has nothing to go
    // back to: its first activation is an ordinary one.
    if (!target || !MainForm)
        return MainForm;
    LastActiveForm = target;
    LastActiveOnScreen = target;
    RestoringTo = target;
    // The user's first key or click ends the restoring whatever the window
    // manager made of it; the windows' exposure may end it too.
    qApp->installEventFilter(this);
    return target;
}

void TApplication::EndRestoringWhenDone()
{
    if (!RestoringTo || QApplication::activeWindow() != RestoringTo)
        return;
    for (TForm* form : Forms)
        if (form->isVisible() && !form->isMinimized() && !OnScreen(form))
            return;
    EndRestoring();
}

void TApplication::EndRestoring()
{
    if (!RestoringTo)
        return;
    RestoringTo = nullptr;
    qApp->removeEventFilter(this);
}

bool TApplication::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Expose: EndRestoringWhenDone(); break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress: EndRestoring(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
