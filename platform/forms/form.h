// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// TForm: a top-level window of the program. It owns its controls, knows
// their tab order, takes the dialog keys (Tab, Escape, Enter, the arrows on
// a button) and the accelerators, and reports its activation.
#pragma once

#include <QWidget>

#include <optional>
#include <vector>

#include "vcl_types.h"
#include "win_control.h"

class TBitBtn;
class TEventBoundary;
class QWindow;

enum class TPosition { poDesigned, poDesktopCenter };

class TForm;

// Whoever runs the program's forms (the application object), handed to
// each form it adopts: a form tells it of its activation, of the main
// window minimised or restored, and of the main window closed.
class TFormOwner {
public:
    virtual TForm* MainWindow() const = 0;
    virtual void FormActivated(TForm* form) = 0;
    virtual void MainFormMinimized() = 0;
    virtual void MainFormRestored() = 0;
    virtual void Terminate() = 0;

protected:
    ~TFormOwner() = default;
};

class TForm : public QWidget, public TAcceleratorOwner {
public:
    TForm();

    // Taken in by the application object: the owner the form reports to,
    // and the boundary its buttons' clicks run through. A form never
    // adopted (a test's) reports to no one.
    void Adopt(TFormOwner& owner, const TEventBoundary& boundary);

    TNotifyEvent OnActivate;
    TPosition Position = TPosition::poDesigned;

    // Outer bounds, frame and title bar included, as designed.
    void SetDesignedBounds(int left, int top, int width, int height);

    // Makes the window visible, brings it to the front and activates it. The
    // first showing of a desktop-centred window centres it in the screen's
    // available area, and any window's first showing keeps its whole frame
    // inside that area; a minimised window comes back on screen. Any form
    // but the main window stays out of the task bar, which has the main
    // window alone.
    void Show();
    // Hides the window; if it was active, the main window takes over.
    void Hide();
    // Qt's show(), hide() and setVisible() do what Show and Hide do.
    void setVisible(bool visible) override;

    // The dialog-key step: true when the window used the key, which then
    // goes no further.
    bool DialogKey(TWinControl* focused, Word key, TShiftState shift);
    // Clicks the button whose accelerator is this letter; true if one was.
    bool Accelerator(TChar ch) override;

    // Focusable controls in tab order.
    std::vector<TWinControl*> TabList() const;

    // True for the application's main window.
    bool IsMainForm() const;

    // For the owner, which takes the forms off the screen with the main
    // window and brings them back: on screen, activated or not; off the
    // screen, its place noted.
    void Map(bool activate);
    void Withdraw();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The client size for designed outer sizes, by the classic frame: a
    // 4-pixel sizeable border on every side and a 19-pixel caption.
    static constexpr int FrameBorder = 4;
    static constexpr int CaptionHeight = 19;

    void SelectNext(TWinControl* current, bool forward);
    TBitBtn* CancelButton() const;
    void ReturnToMainForm();
    void WatchWindow();
    void Place();
    void LearnFrame();
    void FitFrame();

    TFormOwner* Owner = nullptr;

    // Where the window's client area was when it was last hidden, empty
    // until then: a window never hidden is at its first showing. Qt knows
    // it from the window system's own notices, whether or not it knows the
    // frame yet.
    std::optional<QRect> LeftAt;
    // Put back where it was, the window is not moved, and Qt's widget
    // keeps the frame it took while the window was unframed.
    bool FrameToLearn = false;
    // At the first showing, until the window manager's frame is known: where
    // the frame's corner would go on a screen large enough, the designed
    // place or the centred one.
    std::optional<QPoint> Wanted;
    // The window whose exposure this form watches, once.
    QWindow* Watched = nullptr;
};
