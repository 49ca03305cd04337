#pragma once

// The open-with panel: Open button, summary, the remembered applications
// (row 0 the default application) with add and remove. The window places it,
// hands in the selected pictures and shows the failure bubbles it signals.

#include "browser/model/OpenWithList.h"
#include "browser/model/PictureOpening.h"
#include "core/PicInfo.h"
#include "platform/Applications.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

class OpenWithPanel : public QWidget {
    Q_OBJECT
public:
    // What the panel asks of the desktop; tests replace it.
    struct Services {
        std::function<QStringList()> recommendedApplications;
        std::function<bool(const QString&)> isStillInstalled;
        std::function<Result<platform::ApplicationEntry>(const QString&)> describe;
        std::function<std::optional<QString>(QWidget*)> chooseApplication;
        std::function<Result<void>(const QString& application, const QStringList& files)> launch;

        static Services desktop();
    };

    OpenWithPanel(QVariantList& entries, PreferenceAccess& settings, Services services, QWidget* parent = nullptr);

    // Every rebuild: seeds the list the first time, reloads the table and
    // selects the row of the stored choice.
    void loadControls();
    // Every refresh of the selection.
    void updatePanel(bool anyPictureSelected);
    // Open with the stored choice, or each picture with its default application.
    void openPictures(const QList<PicInfo>& selectedInDisplayOrder);
    void openWithDefaultApplications(const QList<PicInfo>& selectedInDisplayOrder);

    QPushButton* openButton() const { return openButton_; }
    QPushButton* addButton() const { return addButton_; }
    QPushButton* removeButton() const { return removeButton_; }
    QLabel* summary() const { return summary_; }
    QTableWidget* table() const { return table_; }

signals:
    // The Open button: the window answers with openPictures(selection).
    void openRequested();
    // At most once per open action; the window shows the matching bubble.
    // `launchFailure`: what a refused launch said (empty when pictures were
    // only skipped).
    void someImagesCouldNotBeOpen(bool withDefaultApplications, const QString& launchFailure);

private:
    void reloadTable();
    void selectStoredRow();
    int selectedRow() const;
    QString nameOf(const QString& application) const;
    void run(const OpenPlan& plan, bool withDefaultApplications);

    OpenWithList list_;
    Services services_;
    bool anyPictureSelected_ = false;
    bool reloading_ = false;
    QPushButton* openButton_;
    QPushButton* addButton_;
    QPushButton* removeButton_;
    QLabel* summary_;
    QTableWidget* table_;
};
