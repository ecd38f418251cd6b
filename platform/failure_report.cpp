#include "failure_report.h"

#include <QMessageBox>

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
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
