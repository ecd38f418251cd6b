// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QIcon>
#include <QStyleFactory>

#include <ranges>

#include "edit.h"
#include "failure_report.h"
#include "form.h"
#include "images.h"
#include "keyboard_model.h"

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
    QApplication::setWindowIcon(
        XpmIcon({QStringLiteral(":/mainicon-16.xpm"), QStringLiteral(":/mainicon-32.xpm")}));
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
    MainForm = nullptr;
    LastActiveForm = nullptr;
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
    if (OnException) {
        OnException(failure);
        return;
    }
    ShowFailureReport(Title, FailureMessage(failure));
}

void TApplication::FormActivated(TForm* form)
{
    if (form == LastActiveForm)
        return;
    LastActiveForm = form;
    if (form->OnActivate)
        Guard([form] { form->OnActivate(form); });
    // The focused box is entered afresh: its text is selected, so that
    // typing replaces the "0" the activation may just have written.
    if (auto* edit = dynamic_cast<TEdit*>(form->focusWidget()))
        edit->selectAll();
}
