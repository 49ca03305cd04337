#pragma once

// Modal choosers for one file or one folder, behind an interface so tests
// (and headless runs) can answer them without a dialog.

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

namespace platform {

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Files only, single selection. The chosen path, or none when cancelled.
    virtual std::optional<QString> chooseFile(const QString& message) = 0;
    // Folders only, single selection; new folders may be made.
    virtual std::optional<QString> chooseFolder(const QString& message) = 0;
};

// QFileDialog, run modally over the active window.
class DialogFileChooser : public FileChooser {
public:
    std::optional<QString> chooseFile(const QString& message) override;
    std::optional<QString> chooseFolder(const QString& message) override;
};

// Gives queued answers in order (none once they run out, as if cancelled)
// and records the messages it was shown.
class CannedFileChooser : public FileChooser {
public:
    void queueAnswer(std::optional<QString> answer) { answers_.push_back(std::move(answer)); }
    const QStringList& messagesShown() const { return messages_; }

    std::optional<QString> chooseFile(const QString& message) override { return answer(message); }
    std::optional<QString> chooseFolder(const QString& message) override { return answer(message); }

private:
    std::optional<QString> answer(const QString& message);

    std::deque<std::optional<QString>> answers_;
    QStringList messages_;
};

}  // namespace platform
