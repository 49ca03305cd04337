#pragma once

// File helpers shared by several controllers: choosing a file or folder,
// folder and trash tests, a file's kind, and the dark-mode test. Keeps no
// state of its own; the chooser and the trash locations are process-wide so
// tests can replace them. Main thread (the choosers are modal).

#include "platform/FileChooser.h"
#include "platform/Trash.h"

#include <QString>

#include <memory>
#include <optional>

class CocoaCommonMethods {
public:
    // The chooser every instance uses; nullptr restores the file dialogs.
    static void setFileChooser(std::shared_ptr<platform::FileChooser> chooser);
    // Where trash folders are looked for; none restores the current user's.
    static void setTrashLocations(std::optional<platform::TrashLocations> where);

    // One file (no folders); its path, or none when cancelled.
    std::optional<QString> chooseFileWithMessage(const QString& message) const;
    // As above with "Choose a file:".
    std::optional<QString> chooseFile() const;
    // One folder, with "Choose a folder:"; its path, or none.
    std::optional<QString> chooseFolder() const;

    // Something exists at the path and it is a folder.
    static bool checkFolderExistance(const QString& path);
    // The path lies inside a trash folder (home trash or its volume's).
    static bool isTrashedFileAtPath(const QString& path);
    // The palette's window colour is dark.
    static bool isRunningDarkMode();
    // The description of the file's content type, or "Unknown Kind" when the
    // path is empty, missing or of no describable type.
    static QString fileKindString(const QString& path);
};
