// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>

#include "bitbtn.h"
#include "qt_internals.h"
#include "screen_fit.h"
#include "virtual_keys.h"
#include "win_control.h"
#include "x11_window.h"

// Every form is a top-level window of its own: a window the window manager
// knows as transient for the main window would be held above it.
TForm::TForm() : QWidget(nullptr, Qt::Window)
{
}

void TForm::Adopt(TFormOwner& owner, const TEventBoundary& boundary)
{
    Owner = &owner;
    for (TBitBtn* button : findChildren<TBitBtn*>())
        button->Boundary = &boundary;
}

void TForm::SetDesignedBounds(int left, int top, int width, int height)
{
    resize(width - 2 * FrameBorder, height - 2 * FrameBorder - CaptionHeight);
    move(left, top);
}

void TForm::Show()
{
    setVisible(true);
}

void TForm::Hide()
{
    setVisible(false);
}

void TForm::setVisible(bool visible)
{
    if (!visible) {
        const bool wasActive = isActiveWindow();
        Withdraw();
        if (wasActive)
            ReturnToMainForm();
        return;
    }
    if (isMinimized()) {
        // Shown minimised (showMinimized()), it stays so, unactivated.
        if (!isVisible()) {
            Map(false);
            return;
        }
        // Minimised on its own, a window without a task-bar entry has no
        // other way back on screen.
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    Map(true);
}

bool TForm::IsMainForm() const
{
    return Owner && Owner->MainWindow() == this;
}

// The one way a form goes on screen: in its place, out of the task bar
// unless it is the main window, and raised and activated or left as it
// comes. The window manager may focus a window it maps all the same; the
// application object then knows what to make of it.
void TForm::Map(bool activate)
{
    if (!isVisible()) {
        Place();
        WatchWindow();
        if (!IsMainForm())
            KeepOffTaskBar(*this);
        setAttribute(Qt::WA_ShowWithoutActivating, !activate);
        NoFocusOnMap(*this, !activate);
        IconicOnMap(*this, isMinimized());
        QWidget::setVisible(true);
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
    if (activate) {
        raise();
        qt_internals::RequestActivation(*this);
    }
}

// The form watches its window's exposure, to take its frame afresh when it
// comes back (eventFilter). Qt makes the window at the first showing, once
// the window is placed (made earlier, it would take a frame's place for
// its client's), and keeps it.
void TForm::WatchWindow()
{
    winId();
    if (windowHandle() && windowHandle() != Watched) {
        Watched = windowHandle();
        Watched->installEventFilter(this);
    }
}

// The first showing puts the window at its designed place, or a
// desktop-centred one in the middle of its screen's available area (the
// screen less its panels); either way moved the least that brings its whole
// frame into that area, as a window designed for a large screen may run
// past the edge of a small one. Until the window manager has framed it, the
// frame is the designed one; the real one is fitted again once known
// (FitFrame). A window shown before goes back where it was left (a window
// comes off the screen only through Withdraw, which notes where). Its
// client area is put back, which the window manager honours to the pixel
// whether or not Qt already knows the frame, where a frame position would
// be taken for the client's when the frame is not known yet.
void TForm::Place()
{
    if (LeftAt) {
        setGeometry(*LeftAt);
        FrameToLearn = true;
        Wanted.reset();
        return;
    }
    const QScreen* where = screen();
    if (!where)
        return;
    const QRect area = where->availableGeometry();
    const QSize outer = size() + QSize(2 * FrameBorder, 2 * FrameBorder + CaptionHeight);
    Wanted = Position == TPosition::poDesktopCenter ? screen_fit::Centred(outer, area) : pos();
    move(screen_fit::Inside(QRect(*Wanted, outer), area));
}

// Once the window manager has framed the window at its first showing: its
// frame may be larger or smaller than the designed one, and the least move
// from the place wanted is taken again with the real one.
void TForm::FitFrame()
{
    const QRect frame = frameGeometry();
    const QScreen* where = screen();
    if (!Wanted || !where || frame == geometry())
        return;
    const QPoint inside = screen_fit::Inside(QRect(*Wanted, frame.size()), where->availableGeometry());
    Wanted.reset();
    if (inside != frame.topLeft())
        move(inside);
}

// Qt's widget keeps its own copy of the frame, taken at each move of its
// window; a window put back where it was is not moved, and would report its
// client's place as its frame's until the next move. Once the window
// manager has framed it again, the copy is taken afresh.
bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && FrameToLearn && watched == windowHandle() && windowHandle()->isExposed()) {
        FrameToLearn = false;
        LearnFrame();
    }
    return QWidget::eventFilter(watched, event);
}

// The window manager may draw the frame, or change it, after the window is
// on screen: the copy is taken again each time, once Qt has heard of it.
bool TForm::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    if (FrameExtentsChanged(eventType, message))
        QMetaObject::invokeMethod(this, &TForm::LearnFrame, Qt::QueuedConnection);
    return QWidget::nativeEvent(eventType, message, result);
}

void TForm::LearnFrame()
{
    // A hidden window keeps the place it was given until it is shown.
    QWindow* handle = windowHandle();
    if (handle && handle->isVisible()) {
        qt_internals::RetakeFrame(*handle);
        FitFrame();
    }
}

void TForm::Withdraw()
{
    if (isVisible())
        LeftAt = geometry();
    QWidget::setVisible(false);
}

// The main window becomes the active one. When it already is, at the
// window system's level, no activation event will come: the return from
// this window is then reported here.
void TForm::ReturnToMainForm()
{
    TForm* main = Owner ? Owner->MainWindow() : nullptr;
    if (!main || IsMainForm() || !main->isVisible())
        return;
    if (QApplication::activeWindow() == main)
        Owner->FormActivated(main);
    else
        qt_internals::RequestActivation(*main);
}

std::vector<TWinControl*> TForm::TabList() const
{
    std::vector<TWinControl*> list;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto* control = dynamic_cast<TWinControl*>(child);
        if (control && child->isVisibleTo(this) && child->isEnabled())
            list.push_back(control);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder < b->TabOrder; });
    return list;
}

void TForm::SelectNext(TWinControl* current, bool forward)
{
    const std::vector<TWinControl*> list = TabList();
    if (list.empty())
        return;
    const auto found = std::find(list.begin(), list.end(), current);
    std::size_t index = 0;
    if (found == list.end())
        index = forward ? 0 : list.size() - 1;
    else if (forward)
        index = std::size_t(found - list.begin() + 1) % list.size();
    else
        index = (std::size_t(found - list.begin()) + list.size() - 1) % list.size();
    list[index]->Widget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

TBitBtn* TForm::CancelButton() const
{
    for (TBitBtn* button : findChildren<TBitBtn*>(Qt::FindDirectChildrenOnly))
        if (button->Cancel && button->isVisibleTo(this) && button->isEnabled())
            return button;
    return nullptr;
}

bool TForm::DialogKey(TWinControl* focused, Word key, TShiftState shift)
{
    if (focused && focused->WantsKey(key))
        return false;
    auto* button = dynamic_cast<TBitBtn*>(focused);
    switch (key) {
    case VK_TAB:
        if (shift.Contains(ssCtrl) || shift.Contains(ssAlt))
            return false;
        SelectNext(focused, !shift.Contains(ssShift));
        return true;
    case VK_ESCAPE:
        if (!shift.Empty())
            return false;
        if (TBitBtn* cancel = CancelButton()) {
            cancel->Click();
            return true;
        }
        return false;
    case VK_RETURN:
        if (!shift.Empty() || !button)
            return false;
        button->Click();
        return true;
    case VK_RIGHT:
    case VK_DOWN:
    case VK_LEFT:
    case VK_UP:
        if (!button)
            return false;
        SelectNext(focused, key == VK_RIGHT || key == VK_DOWN);
        return true;
    default: return false;
    }
}

bool TForm::Accelerator(TChar ch)
{
    if (ch >= 'a' && ch <= 'z')
        ch = ch - 'a' + 'A';
    for (TBitBtn* button : findChildren<TBitBtn*>(Qt::FindDirectChildrenOnly)) {
        if (button->Accelerator() == ch && button->isVisibleTo(this) && button->isEnabled()) {
            button->Click();
            return true;
        }
    }
    return false;
}

bool TForm::event(QEvent* event)
{
    // A form no one adopted has no one to report it to.
    if (event->type() == QEvent::WindowActivate && Owner)
        Owner->FormActivated(this);
    return QWidget::event(event);
}

void TForm::changeEvent(QEvent* event)
{
    // Minimising the main window minimises the program, which the
    // application object takes off the screen and brings back. Maximising
    // or restoring from maximised leaves it alone.
    if (event->type() == QEvent::WindowStateChange && IsMainForm()) {
        const bool wasMinimized =
            static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMinimized);
        if (isMinimized() && !wasMinimized)
            Owner->MainFormMinimized();
        else if (!isMinimized() && wasMinimized)
            Owner->MainFormRestored();
    }
    QWidget::changeEvent(event);
}

void TForm::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program; any other window only hides,
    // keeping its place and contents for its next showing. A click on its
    // close box counts as activating it first, whether the window manager
    // gave it the focus or not, so the main window is always returned to.
    event->ignore();
    if (IsMainForm()) {
        Owner->Terminate();
        return;
    }
    if (Owner)
        Owner->FormActivated(this);
    Withdraw();
    ReturnToMainForm();
}
