// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// TApplication: the program's one application object. It holds the title and
// the main window (the first form created), runs the message loop, takes the
// quit request in queue order, handles the pending messages on demand, and
// reports the failures that the event boundary it makes catches. It makes
// what the rooms below need and hands it to them: the keyboard model gets
// the boundary and the speech, each form it adopts gets its owner and the
// boundary, each box's Written signal reaches the speech.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "event_boundary.h"
#include "form.h"
#include "restoring.h"
#include "speech.h"

class KeyboardModel;
class QEventLoop;

class TApplication : public QObject, public QAbstractNativeEventFilter, public TFormOwner {
public:
    // Needs the QApplication to exist.
    TApplication();
    ~TApplication() override;

    // Gives the windows their look and the application its icon. The
    // number settings are the entry point's, fixed before this.
    void Initialize();

    std::string Title;
    TForm* MainForm = nullptr;
    TForm* MainWindow() const override { return MainForm; }
    bool Terminated = false;

    // Creates a form; the first one created becomes the main window.
    template <class Form>
    Form* CreateForm()
    {
        auto* form = new Form();
        Adopt(form);
        return form;
    }

    // Shows the main window and runs the message loop until the quit
    // request comes out of the queue; then destroys the windows.
    int Run();

    // Posts the quit request and returns at once: messages already queued
    // are handled first.
    void Terminate() override;

    // Delivers every message already waiting, with its handlers; never waits.
    void ProcessMessages();

    // Takes the failures in place of the failure report when set: tests
    // record them instead of showing the box.
    std::function<void(const std::exception& failure)> OnException;

    // Called by a form when it becomes the active window. What the
    // activation means is TRestoring's (restoring.h): a form's
    // OnActivate runs only when the focus comes from no window or from
    // another window of the program, not back from a message box or
    // another program, nor by the program's own doing while it is
    // minimised or restored.
    void FormActivated(TForm* form) override;

    // Called by the main window when it is minimised: the program goes off
    // the screen, its other windows with it.
    void MainFormMinimized() override;
    // Called by the main window when it is restored: the windows come back
    // as they were, the one that was active on top and active again.
    void MainFormRestored() override;

protected:
    void customEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // The restoring machine is fed the facts of the windows and answers
    // what to do with them.
    TForm* Find(restoring::TFormId id) const;
    restoring::TWindow Facts(TForm* form) const;
    bool MainOnScreen() const;
    restoring::TSnapshot TakeSnapshot() const;
    void Carry(const restoring::TAnswer& answer);
    void Tick();

    void Adopt(TForm* form);
    void HandleException(const std::exception& failure);
    void DestroyForms();

    std::vector<TForm*> Forms;
    restoring::TRestoring Restoring;
    // The machine's clock and, while coming back, its ticks.
    QElapsedTimer Clock;
    QTimer Ticks;
    // What the program says to a screen reader, and when.
    TSpeech Speech;
    // Where every handler runs; its failures come to HandleException.
    TEventBoundary Boundary;
    std::unique_ptr<KeyboardModel> Keyboard;
    QEventLoop* Loop = nullptr;
};

// The program's application object, for the windows' own handlers
// (calculator/), as the classic Forms unit offers it. The start-up (app/)
// defines and sets it; the rooms of platform/ never use it, being handed
// what they need instead.
extern TApplication* Application;
