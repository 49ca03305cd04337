// What a driven run may ask of a host beyond its windows. The installer,
// driven the same way, has no host behind it and offers none of these.
#pragma once

#include <QString>
#include <QStringList>

class QAction;

namespace xthost::shell {

// How the host's question about a project's unsaved changes (Quit, Close,
// Open, the window's close box) is answered.
enum class UnsavedChangesAnswer { Ask, Save, Discard, Cancel };

class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // From here on the question is answered so, without being shown.
    virtual void answerUnsavedChanges(UnsavedChangesAnswer answer) = 0;
    virtual bool openProject(const QString& path, QString* error) = 0;
    // The menu tree, one item a line, with the command states brought up to date.
    virtual QStringList menuLines() = 0;
    // The menu item of that title with its state up to date, or nullptr.
    virtual QAction* menuItem(const QString& title) = 0;
};

}  // namespace xthost::shell
