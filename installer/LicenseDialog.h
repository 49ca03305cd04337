#pragma once
// The licence agreement, shown over the installer window. Accepted means the
// user agreed; rejected means they did not and the installer should quit.

#include <QDialog>

namespace installer {

class LicenseDialog : public QDialog {
    Q_OBJECT

public:
    explicit LicenseDialog(QWidget* parent = nullptr);
};

}  // namespace installer
