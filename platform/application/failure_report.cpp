// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "failure_report.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <memory>

#include "errors.h"
#include "qt_internals.h"
#include "x11_window.h"

std::string FailureMessage(const std::exception& failure)
{
    if (const auto* own = dynamic_cast<const zelvar::Exception*>(&failure))
        return own->Message();
    return failure.what();
}

std::string FailureReportText(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

namespace {

// Qt takes its own request to activate a window for the activation itself.
// The box, so taken for active, may be closed before a busy window manager
// ever focused it; Qt then waits for the keyboard to come back to the window
// below, which it never left, and at length declares no window active. At
// that moment the window is activated again if it has the keyboard. The
// watch ends there, with the window, or once that moment is long past: a
// later loss of the focus is the user's doing.
void KeepActive(const QPointer<QWidget>& window)
{
    // Qt waits 400 ms for the keyboard's return after it left the focus
    // window; a window manager under load may take seconds to move it at
    // all.
    constexpr int WatchMs = 5000;
    auto watch = std::make_shared<QMetaObject::Connection>();
    *watch = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, window, [window, watch](QWindow* focused) {
        if (focused)
            return;
        QObject::disconnect(*watch);
        if (window && window->isVisible() && HasKeyboardFocus(*window))
            qt_internals::RequestActivation(*window);
    });
    QTimer::singleShot(WatchMs, window, [watch] { QObject::disconnect(*watch); });
}

} // namespace

void ShowFailureReport(const std::string& title, const std::string& message)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title),
                    QString::fromStdString(FailureReportText(message)), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("FailureReport"));
    // The message may quote what the user typed: shown as it is, never read
    // as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // The window that was active gets the focus back, with the control that
    // had it, whatever the window manager would pick.
    const QPointer<QWidget> active = QApplication::activeWindow();
    box.exec();
    if (active && active->isVisible()) {
        qt_internals::RequestActivation(*active);
        KeepActive(active);
    }
}
