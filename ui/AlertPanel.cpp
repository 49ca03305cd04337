#include "ui/AlertPanel.h"

#include "ui/PluginServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
std::function<int(const AlertRequest&)>& Handler() {
    return CurrentPluginServices().alertHandler;
}
}  // namespace

void SetAlertPanelHandler(std::function<int(const AlertRequest&)> handler) {
    Handler() = std::move(handler);
}

int RunAlertPanel(const QString& message, const QString& informative, const QString& firstButton,
                  const QString& secondButton) {
    if (Handler()) return Handler()({message, informative, firstButton, secondButton});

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
    return second && box.clickedButton() == second ? kAlertSecondButton : kAlertFirstButton;
}
