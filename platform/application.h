// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// TApplication: the program's one application object. It holds the title and
// the main window (the first form created), runs the message loop, takes the
// quit request in queue order, handles the pending messages on demand, and
// is the one boundary where failures raised in event handlers are caught and
// reported.
#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class KeyboardModel;
class QEventLoop;
class TForm;

class TApplication : public QObject {
public:
    // Needs the QApplication to exist.
    TApplication();
    ~TApplication() override;

    // Gives the windows their look and the application its icon. The
    // number settings are the entry point's, fixed before this.
    void Initialize();

    std::string Title;
    TForm* MainForm = nullptr;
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
    void Terminate();

    // Delivers every message already waiting, with its handlers; never waits.
    void ProcessMessages();

    // Runs an event handler; a failure it raises goes to the failure report.
    // Returns false when the handler failed.
    bool Guard(const std::function<void()>& handler);

    // Takes the failures in place of the failure report when set: tests
    // record them instead of showing the box.
    std::function<void(const std::exception& failure)> OnException;

    // Called by a form when it becomes the active window: runs its
    // OnActivate only when the focus comes from no window or from another
    // window of the program, not back from a message box or another program.
    void FormActivated(TForm* form);

    // The main window was minimised, taking the program off the screen.
    void ProgramMinimized();
    // The main window is restored: returns the form to activate again, the
    // one that was active when the program was minimised. Until it is
    // active and every form brought back is on screen, the activations the
    // window manager hands out while mapping the windows are the program's
    // own doing and count for nothing.
    TForm* ProgramRestoring();

protected:
    void customEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnScreen(TForm* form) const;
    void EndRestoringWhenDone();
    void EndRestoring();

    void Adopt(TForm* form);
    void HandleException(const std::exception& failure);
    void DestroyForms();

    std::vector<TForm*> Forms;
    TForm* LastActiveForm = nullptr;
    // The last form active while the main window was on screen: the one a
    // window manager's choice while minimising the program cannot replace.
    TForm* LastActiveOnScreen = nullptr;
    TForm* ActiveAtMinimize = nullptr;
    TForm* RestoringTo = nullptr;
    std::unique_ptr<KeyboardModel> Keyboard;
    QEventLoop* Loop = nullptr;
};

extern TApplication* Application;
