/*
 * Builds the agreement window: a read-only view of the licence text compiled in as a resource,
 * with the two answers below it. The buttons map straight onto QDialog's accept and reject, so the
 * caller learns the answer from the dialog's result alone. Closing the window or pressing Escape
 * also rejects in QDialog, so it counts as Disagree.
 */
#include "LicenseDialog.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace installer {

LicenseDialog::LicenseDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("License Agreement"));
    setWindowModality(Qt::WindowModal);
    QFile file(QStringLiteral(":/installer/License.txt"));
    auto* text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    if (file.open(QIODevice::ReadOnly)) text->setPlainText(QString::fromUtf8(file.readAll()));
    auto* disagree = new QPushButton(tr("Disagree"), this);
    auto* agree = new QPushButton(tr("Agree"), this);
    agree->setDefault(true);
    connect(agree, &QPushButton::clicked, this, &QDialog::accept);
    connect(disagree, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(disagree);
    buttons->addWidget(agree);
    auto* column = new QVBoxLayout(this);
    column->addWidget(text);
    column->addLayout(buttons);
    resize(520, 420);
}

}  // namespace installer
