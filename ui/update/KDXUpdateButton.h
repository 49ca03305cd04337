// A push button that carries the web address it opens (the update window's
// "Download", "What’s New…" and "Learn More…" buttons).
#pragma once

#include <QPushButton>
#include <QString>

class KDXUpdateButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString urlString READ urlString WRITE setUrlString)

public:
    explicit KDXUpdateButton(const QString& title = {}, QWidget* parent = nullptr);

    QString urlString() const { return urlString_; }
    void setUrlString(const QString& urlString) { urlString_ = urlString; }

private:
    QString urlString_;
};
