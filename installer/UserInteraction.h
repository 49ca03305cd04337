#pragma once
// What the installer asks of the person and of the desktop. The window uses
// the Qt versions; tests answer through their own.

#include <QString>

namespace installer {

enum class AlertStyle { Informational, Critical };

struct Alert {
    AlertStyle style = AlertStyle::Informational;
    QString message;
    QString informative;
    QString firstButton = QStringLiteral("OK");
    QString secondButton;  // empty: one button
};

// An informational alert with the single button "OK".
inline Alert notice(const QString& message, const QString& informative) {
    Alert alert;
    alert.message = message;
    alert.informative = informative;
    return alert;
}

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    virtual void beep() = 0;
    // True when the first button ended the alert.
    virtual bool alert(const Alert& alert) = 0;
    // A host bundle chosen by hand; empty on cancel.
    virtual QString chooseApplication(const QString& startFolder, const QString& message) = 0;
    // A folder to install into; empty on cancel.
    virtual QString chooseFolder(const QString& startFolder, const QString& prompt, const QString& message) = 0;
};

class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void openFolder(const QString& folder) = 0;
    virtual void revealItem(const QString& path) = 0;
};

}  // namespace installer
