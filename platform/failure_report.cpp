// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "failure_report.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "errors.h"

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
    if (active && active->isVisible())
        active->activateWindow();
}
