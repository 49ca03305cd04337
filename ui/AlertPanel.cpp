/*
 * Asks the services' handler for the answer if one is set, and otherwise builds a modal message
 * box and translates the pressed button into a return code.
 */
#include "ui/AlertPanel.h"

#include "ui/PluginServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

int RunAlertPanel(const PluginServices& services, const QString& message, const QString& informative,
                  const QString& firstButton, const QString& secondButton) {
    if (services.alertHandler) return services.alertHandler({message, informative, firstButton, secondButton});

    // The innermost modal dialog comes first as parent, so that the alert opens over it and not
    // over the window it blocks.
    QMessageBox box(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                      : QApplication::activeWindow());
    box.setObjectName(QStringLiteral("alertPanel"));
    box.setIcon(QMessageBox::Information);
    box.setText(message);
    box.setInformativeText(informative);
    QPushButton* first =
        box.addButton(firstButton.isEmpty() ? QStringLiteral("OK") : firstButton, QMessageBox::AcceptRole);
    first->setObjectName(QStringLiteral("alertFirstButton"));
    QPushButton* second = nullptr;
    if (!secondButton.isEmpty()) {
        second = box.addButton(secondButton, QMessageBox::RejectRole);
        second->setObjectName(QStringLiteral("alertSecondButton"));
    }
    box.setDefaultButton(first);
    box.exec();
    // With no second title `second` is null, so however the box is closed the result is 1000.
    return second && box.clickedButton() == second ? kAlertSecondButton : kAlertFirstButton;
}
