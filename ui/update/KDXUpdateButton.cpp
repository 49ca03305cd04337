#include "ui/update/KDXUpdateButton.h"

KDXUpdateButton::KDXUpdateButton(const QString& title, QWidget* parent) : QPushButton(title, parent) {
    // The update window lays its buttons out itself; a default button would
    // steal Return from "Close".
    setAutoDefault(false);
}
