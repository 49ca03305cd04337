#pragma once
// The person-facing side of UserDialogs and Desktop: message boxes, file
// choosers and the desktop's file manager.

#include "UserInteraction.h"

class QWidget;

namespace installer {

class QtDialogs final : public UserDialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    void beep() override;
    bool alert(const Alert& alert) override;
    QString chooseApplication(const QString& startFolder, const QString& message) override;
    QString chooseFolder(const QString& startFolder, const QString& prompt, const QString& message) override;

private:
    QWidget* parent_;
};

class QtDesktop final : public Desktop {
public:
    void openFolder(const QString& folder) override;
    // Asks the file manager to select the item; opens its folder when no file
    // manager answers on the session bus.
    void revealItem(const QString& path) override;
};

}  // namespace installer
