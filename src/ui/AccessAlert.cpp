/*
 * Hands AppState a function that shows the access question and answers whether its settings button
 * was pressed.
 */
#include "ui/AccessAlert.h"
#include "model/AppState.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

void installAccessAlert()
{
    AppState::setAccessAlertPresenter(
        [](const QString& title, const QString& body, const QString& openSettings, const QString& later) {
            QMessageBox alert(QMessageBox::Warning, title, title);
            alert.setInformativeText(body);
            QPushButton* first = alert.addButton(openSettings, QMessageBox::AcceptRole);
            alert.addButton(later, QMessageBox::RejectRole);
            alert.setDefaultButton(first);
            alert.setWindowFlag(Qt::WindowStaysOnTopHint);
            // Shown and raised before exec(), which blocks until the alert is answered.
            alert.show();
            alert.raise();
            alert.activateWindow();
            alert.exec();
            // The later button and Escape both give false.
            return alert.clickedButton() == first;
        });
}
