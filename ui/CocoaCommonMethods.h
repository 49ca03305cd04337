#pragma once

// File helpers shared by several controllers: choosing a file or folder,
// folder and trash tests, a file's kind, and the dark-mode test. The chooser
// and the trash locations are the services' (a replacement, else the file
// dialogs and the current user's trash). Main thread (the choosers are modal).

#include <QString>

#include <optional>

struct PluginServices;

class CocoaCommonMethods {
public:
    explicit CocoaCommonMethods(PluginServices& services) : services_(services) {}

    // One file (no folders); its path, or none when cancelled.
    std::optional<QString> chooseFileWithMessage(const QString& message) const;
    // As above with "Choose a file:".
    std::optional<QString> chooseFile() const;
    // One folder, with "Choose a folder:"; its path, or none.
    std::optional<QString> chooseFolder() const;

    // Something exists at the path and it is a folder.
    static bool checkFolderExistance(const QString& path);
    // The path lies inside a trash folder (home trash or its volume's).
    bool isTrashedFileAtPath(const QString& path) const;
    // The palette's window colour is dark.
    static bool isRunningDarkMode();
    // The description of the file's content type, or "Unknown Kind" when the
    // path is empty, missing or of no describable type.
    static QString fileKindString(const QString& path);

private:
    PluginServices& services_;
};
