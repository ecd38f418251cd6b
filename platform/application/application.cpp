// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QIcon>
#include <QStyleFactory>
#include <QWindow>

#include <algorithm>
#include <ranges>

#include "edit.h"
#include "failure_report.h"
#include "form.h"
#include "images.h"
#include "keyboard_model.h"
#include "qt_internals.h"
#include "x11_window.h"

namespace {

const QEvent::Type QuitRequestEvent = QEvent::Type(QEvent::registerEventType());

// A form as TRestoring knows it, the same whether it comes as a
// form or as Qt's widget.
restoring::TFormId Id(const QWidget* window)
{
    return window;
}

} // namespace

TApplication::TApplication()
    : Boundary([this](const std::exception& failure) { HandleException(failure); }),
      Keyboard(std::make_unique<KeyboardModel>(Boundary, Speech))
{
    // The user's first key or click ends coming back; installed after the
    // keyboard model's filter, this one sees each event first.
    qApp->installEventFilter(this);
    // The window manager naming the active window (WhenNamed).
    qApp->installNativeEventFilter(this);
    Clock.start();
    Ticks.setInterval(restoring::PollMs);
    connect(&Ticks, &QTimer::timeout, this, &TApplication::Tick);
}

TApplication::~TApplication()
{
    qApp->removeNativeEventFilter(this);
    qApp->removeEventFilter(this);
    DestroyForms();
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
    form->Adopt(*this, Boundary);
    for (TEdit* box : form->findChildren<TEdit*>())
        connect(box, &TEdit::Written, this, [this, box](const QString& text) { Speech.Written(*box, text); });
}

void TApplication::DestroyForms()
{
    for (TForm* form : std::views::reverse(Forms))
        delete form;
    Forms.clear();
    Restoring.Reset();
    Ticks.stop();
    MainForm = nullptr;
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
    Speech.Paused();
    Keyboard->DeliverCharacters();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Keyboard->DeliverCharacters();
}

void TApplication::HandleException(const std::exception& failure)
{
    Speech.Failed();
    if (OnException) {
        OnException(failure);
        return;
    }
    ShowFailureReport(Title, FailureMessage(failure));
}

void TApplication::FormActivated(TForm* form)
{
    using namespace restoring;
    const bool wmNames = WindowManagerNamesActive();
    const TAnswer answer = Restoring.On(TActivated{
        .Form = Id(form),
        .IsMainForm = form->IsMainForm(),
        .MainOnScreen = MainOnScreen(),
        .WindowManagerNames = wmNames,
        .Named = wmNames && !form->IsMainForm() && NamedActive(*form),
    });
    Carry(answer);
    if (answer.Meaning != TMeaning::OnActivate)
        return;
    if (form->OnActivate) {
        // The reset of the boxes is no result of a key.
        const TSpeech::NotAResult reset(Speech);
        Boundary.Run([form] { form->OnActivate(form); });
    }
    // The focused box is entered afresh: its text is selected, so that
    // typing replaces the "0" the activation may just have written.
    if (auto* edit = dynamic_cast<TEdit*>(form->focusWidget()))
        edit->selectAll();
}

bool TApplication::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // Asked only while a form waits for it: each question is a round trip.
    if (TForm* awaiting = Find(Restoring.AwaitingName()); awaiting && ActiveWindowNamed(eventType, message))
        Carry(Restoring.On(restoring::TNamed{
            .Form = NamedActive(*awaiting) ? Id(awaiting) : nullptr,
            .MainOnScreen = MainOnScreen(),
        }));
    return false;
}

void TApplication::MainFormMinimized()
{
    restoring::TMainMinimized event;
    for (TForm* form : Forms)
        if (form != MainForm)
            event.Others.push_back(Facts(form));
    Carry(Restoring.On(event));
}

void TApplication::MainFormRestored()
{
    Carry(Restoring.On(restoring::TMainRestored{.Main = Id(MainForm), .Now = Clock.elapsed()}));
}

void TApplication::Tick()
{
    Carry(Restoring.On(restoring::TTick{TakeSnapshot()}));
}

bool TApplication::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
        && Restoring.MindsInput(Id(QApplication::activeWindow())))
        Carry(Restoring.On(restoring::TInput{TakeSnapshot()}));
    return QObject::eventFilter(watched, event);
}

// Each answer carried out in the order the machine means it: the windows
// taken away or brought back, an activation sent back, then the check it
// asks for, whose answer is carried out in turn.
void TApplication::Carry(const restoring::TAnswer& answer)
{
    for (restoring::TFormId id : answer.Withdraw)
        if (TForm* form = Find(id))
            form->Withdraw();
    // Each comes back as it was: one the user had minimised alone stays
    // minimised.
    for (const restoring::TBack& back : answer.MapBack) {
        TForm* form = Find(back.Form);
        if (!form)
            continue;
        if (back.Minimized && !form->isMinimized())
            form->setWindowState(form->windowState() | Qt::WindowMinimized);
        form->Map(false);
    }
    if (TForm* active = Find(answer.MapActive); active && active->isVisible())
        active->Map(true);
    if (TForm* form = Find(answer.SendBackTo))
        qt_internals::RequestActivation(*form);
    for (restoring::TFormId id : answer.Iconify)
        if (TForm* form = Find(id))
            Iconify(*form);
    if (Restoring.Phase() == restoring::TPhase::ComingBack) {
        if (!Ticks.isActive())
            Ticks.start();
    } else {
        Ticks.stop();
    }
    if (answer.CheckAfterSync) {
        QGuiApplication::sync();
        Carry(Restoring.On(restoring::TChecked{TakeSnapshot()}));
    }
}

TForm* TApplication::Find(restoring::TFormId id) const
{
    if (!id)
        return nullptr;
    const auto found = std::ranges::find(Forms, id, [](TForm* form) { return Id(form); });
    return found == Forms.end() ? nullptr : *found;
}

restoring::TWindow TApplication::Facts(TForm* form) const
{
    const QWindow* handle = form->windowHandle();
    const bool visible = form->isVisible();
    return {
        .Form = Id(form),
        .Visible = visible,
        .Minimized = form->isMinimized(),
        .Exposed = handle && handle->isExposed(),
        // Asked of the X server, and of a shown window only, where it counts.
        .Iconic = visible && Iconic(*form),
    };
}

bool TApplication::MainOnScreen() const
{
    return MainForm && restoring::IsOnScreen(Facts(MainForm));
}

restoring::TSnapshot TApplication::TakeSnapshot() const
{
    restoring::TSnapshot snapshot{
        .Now = Clock.elapsed(),
        .Active = Id(QApplication::activeWindow()),
        .MainOnScreen = MainOnScreen(),
    };
    for (TForm* form : Forms)
        snapshot.Windows.push_back(Facts(form));
    return snapshot;
}
