/*
 * Turns the program's arguments into an ordered list of script actions and a plug-in folder, and
 * sets up Qt's offscreen platform. One table decides which options exist, what the help says and
 * which action each one makes. QCommandLineParser checks the words first, then a second pass
 * collects the actions in the order given and checks the form of each value, so a bad one is
 * reported before any action runs. The platform functions work as a pair through QT_QPA_PLATFORM:
 * the choice must be made before the Qt application object is created, because Qt reads the
 * variable then, and restored after that.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace xthost::shell {

namespace {

using Kind = ScriptAction::Kind;

// Empty means the variable was not rewritten and there is nothing to restore.
QByteArray platformChoice;  // QT_QPA_PLATFORM as it was before the offscreen screen

// How an action's value is written, checked before anything runs.
enum class ValueShape {
    None,                       // a flag
    Text,                       // anything
    Milliseconds,               // a whole number, 0 or more
    NameEqualsValue,            // "name=value"
    NameColonPlace,             // "name:place"
    NameColonPlaceEqualsTitle,  // "name:place=title"
    UnsavedAnswer,              // "save", "discard" or "cancel"
};

// One row per action: what the command line accepts, what --help lists and
// which action runs all come from here.
struct ActionInfo {
    const char* name;
    Kind kind;
    ValueShape shape;
    // Must be nullptr exactly when the shape is None: this pointer decides whether the next word
    // is taken as the value, while the shape decides how that value is checked.
    const char* valueName;  // nullptr: a flag
    const char* description;
    // Rows that leave this out are offered to every command set.
    bool hostOnly = false;
};

constexpr ActionInfo kActions[] = {
    {"project", Kind::OpenProject, ValueShape::Text, "file", "Open a project file.", true},
    {"menus", Kind::PrintMenus, ValueShape::None, nullptr, "Print the menu tree with each item's state, then exit.",
     true},
    {"invoke", Kind::Invoke, ValueShape::Text, "title", "Choose the menu item with that title.", true},
    {"grab", Kind::Grab, ValueShape::Text, "file", "Write the front window to a PNG file."},
    {"dark", Kind::DarkPalette, ValueShape::None, nullptr,
     "Use a dark palette from here on, as a dark desktop theme does."},
    {"light", Kind::LightPalette, ValueShape::None, nullptr,
     "Use the light palette the host started with from here on, as switching the desktop back does."},
    {"click", Kind::Click, ValueShape::Text, "name", "Click the button with that object name in the front window."},
    {"close", Kind::Close, ValueShape::None, nullptr, "Close the front window, as its close box does."},
    {"accept", Kind::Accept, ValueShape::None, nullptr, "Accept the front dialog, as its default button does."},
    {"wait", Kind::Wait, ValueShape::Milliseconds, "ms", "Wait that many milliseconds before the next action."},
    {"quit", Kind::Quit, ValueShape::None, nullptr, "Close any modal window and quit."},
    {"print-text", Kind::PrintText, ValueShape::Text, "name",
     "Print the text of the widget with that object name in the front window."},
    {"print-state", Kind::PrintState, ValueShape::Text, "name",
     "Print whether the widget with that object name is shown, enabled and checked."},
    {"print-geometry", Kind::PrintGeometry, ValueShape::Text, "name",
     "Print where on the screen the widget with that object name is and its size: \"x,y wxh\"."},
    {"print-view", Kind::PrintView, ValueShape::Text, "view[:column]",
     "Print each row of the view with that object name, * marking a selected row: every cell and the row's named "
     "roles, or only that column's cell."},
    {"print-fit", Kind::PrintFit, ValueShape::Text, "view",
     "Print how many rows and columns of the view with that object name show whole, and the cells and column "
     "titles whose text is cut; of a scroll area, the size of its content and of the room it is shown in."},
    {"set-text", Kind::SetText, ValueShape::NameEqualsValue, "name=text",
     "Type the text into the field with that object name."},
    {"press", Kind::PressKey, ValueShape::Text, "[name=]key",
     "Press a key (Return, Escape, F2 …) in that widget, or where the focus is."},
    {"choose", Kind::Choose, ValueShape::NameEqualsValue, "name=item",
     "Choose an item of the pop-up or of the button's menu with that object name: a number picks by position "
     "(from 0), any other text by title (\"Submenu>Item\")."},
    {"select", Kind::Select, ValueShape::NameColonPlace, "view:rows",
     "Select exactly those rows of the view with that object name: \"2\", \"0,2,5\" or the text a row shows; "
     "\"view:+rows\" adds them to the selection."},
    {"click-header", Kind::ClickHeader, ValueShape::NameColonPlace, "view:column",
     "Click that column's header of the table with that object name."},
    {"double-click", Kind::DoubleClick, ValueShape::NameColonPlace, "view:row",
     "Double-click that row of the view with that object name."},
    {"context-menu", Kind::ContextMenu, ValueShape::NameColonPlaceEqualsTitle, "view:row=title",
     "Right-click that row (-1: below the last) and choose that menu item."},
    {"trigger", Kind::Trigger, ValueShape::NameColonPlace, "name:title",
     "Trigger the action with that title of the widget with that object name.", true},
    {"choose-file", Kind::ChooseFile, ValueShape::Text, "path",
     "Answer the open file or folder chooser with that path."},
    {"unsaved-changes", Kind::AnswerUnsavedChanges, ValueShape::UnsavedAnswer, "save|discard|cancel",
     "From here on, answer the question about a project's unsaved changes (Quit, Close, Open, the window's close "
     "box) with Save, Don't Save or Cancel instead of showing it. --quit never asks.",
     true},
};

// The one setting; everything else on the command line is an action.
constexpr char kXtensionsOption[] = "xtensions";

bool offered(const ActionInfo& info, CommandSet commands) {
    return commands == CommandSet::Host || !info.hostOnly;
}

// Returns a pointer into the static table, so it stays valid. A host-only name gives nullptr
// outside the host set, just as an unknown name does.
const ActionInfo* findAction(QStringView name, CommandSet commands) {
    for (const ActionInfo& info : kActions)
        if (name == QLatin1String(info.name) && offered(info, commands)) return &info;
    return nullptr;
}

// Looks only at the form; whether a widget, row or file exists is not checked here. A missing
// separator gives index -1 and an empty name gives 0, so "> 0" refuses both: "=x" fails, while
// "field=" passes and means an empty text.
bool hasShape(ValueShape shape, const QString& value) {
    const qsizetype eq = value.indexOf(QLatin1Char('='));
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    switch (shape) {
        case ValueShape::None:
        case ValueShape::Text:
            return true;
        case ValueShape::Milliseconds: {
            bool ok = false;
            // toInt returns 0 for text that is no number, which would pass the range test, so ok
            // is needed too. It must stay on the right of &&, since toInt sets it first.
            return value.toInt(&ok) >= 0 && ok;
        }
        case ValueShape::NameEqualsValue:
            return eq > 0;
        case ValueShape::NameColonPlace:
            return colon > 0;
        case ValueShape::NameColonPlaceEqualsTitle:
            // The "=" is searched for from the colon on, and at least one character must lie
            // between them. In "view:-1=Copy" the colon is at 4 and the "=" at 7, which passes; in
            // "view:=Copy" the "=" is at 5, not above 5, and is refused.
            return colon > 0 && value.indexOf(QLatin1Char('='), colon) > colon + 1;
        case ValueShape::UnsavedAnswer:
            return value == QLatin1String("save") || value == QLatin1String("discard") ||
                   value == QLatin1String("cancel");
    }
    return false;
}

// Writes to error only when it returns nullopt, and error must not be null. A flag arrives with an
// empty value and always passes.
std::optional<ScriptAction> makeAction(const ActionInfo& info, const QString& value, QString* error) {
    if (!hasShape(info.shape, value)) {
        *error = QStringLiteral("--%1 needs %2, not \"%3\"")
                     .arg(QLatin1String(info.name), QLatin1String(info.valueName), value);
        return std::nullopt;
    }
    ScriptAction action{info.kind, value};
    // Cannot fail here, as hasShape has already converted the same text.
    if (info.shape == ValueShape::Milliseconds) action.milliseconds = value.toInt();
    return action;
}

}  // namespace

void chooseOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Goes on only for the plain name, whether set just above or by the caller; a value with its
    // own options is left as it is.
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen") return;
    // The platform reads its screens from a file named in the variable.
    static QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/offscreen-screens-XXXXXX.json"));
    // The file object is static because QTemporaryFile deletes its file when destroyed, and Qt
    // opens it by name only after this function has returned. If it cannot be written, the plain
    // offscreen platform stays in force.
    if (!screens.open()) return;
    screens.write(R"({"screens": [{"name": "Offscreen", "width": 1920, "height": 1200}]})");
    // Pushes the buffered text out to the file, so that a reader opening it by name finds it
    // complete.
    if (!screens.flush()) return;
    platformChoice = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
}

// Processes started after this inherit the earlier value and not the one naming the temporary
// file. Calling it before the application object exists would lose the configured screen.
void restorePlatformChoice() {
    if (!platformChoice.isEmpty()) qputenv("QT_QPA_PLATFORM", platformChoice);
}

// The first argument must be the program's name, which both passes skip. On a refused value or
// stray word it returns nullopt with the message in error, which must not be null.
std::optional<CommandLine> parseCommandLine(const QStringList& arguments, QString* error, CommandSet commands,
                                            const QString& description) {
    // QCommandLineParser checks the words and serves --help; it cannot tell
    // the order of different options, so a second pass reads them in order.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        description.isEmpty() ? QStringLiteral("Stand-in page-layout host for XTensions plug-ins.") : description);
    parser.addHelpOption();
    parser.addVersionOption();
    if (commands == CommandSet::Host)
        parser.addOption(QCommandLineOption(QLatin1String(kXtensionsOption),
                                            QStringLiteral("XTensions folder to load plug-ins from (default: "
                                                           "\"XTensions\" next to the program)."),
                                            QStringLiteral("dir")));
    for (const ActionInfo& info : kActions) {
        if (!offered(info, commands)) continue;
        // Descriptions are read as UTF-8 because some hold characters outside ASCII, such as the
        // ellipsis in that of "press".
        QCommandLineOption option(QLatin1String(info.name), QString::fromUtf8(info.description));
        // With a value name the parser expects a value after the option; without one it treats the
        // option as a flag.
        if (info.valueName) option.setValueName(QLatin1String(info.valueName));
        parser.addOption(option);
    }
    // Prints help, version or an unknown option's message and exits.
    parser.process(arguments);
    // No option uses bare words, so one left over, such as "now" in "--quit now", is an error.
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first());
        return std::nullopt;
    }

    CommandLine result;
    // Must split words just as the parser did. For "--click ok --wait=50", the first step takes
    // "ok" by moving i on, and the next splits "wait=50" at its "=". Repeated actions are each
    // kept, in order.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (word == QLatin1String("--")) break;
        if (!word.startsWith(QLatin1String("--"))) continue;  // a value, already taken below
        const QString body = word.mid(2);
        const qsizetype eq = body.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? body : body.left(eq);
        if (name == QLatin1String(kXtensionsOption)) {
            // Given more than once, the last folder wins.
            result.xtensionsFolder = eq < 0 ? arguments.value(++i) : body.mid(eq + 1);
            continue;
        }
        const ActionInfo* info = findAction(name, commands);
        if (!info) continue;
        QString value;
        // Only the first "=" divides option and value, so "--set-text=field=a" gives the value
        // "field=a", whose own "=" is left for the action. Past the end of the list, value()
        // returns an empty string where operator[] would be out of range.
        if (info->valueName) value = eq < 0 ? arguments.value(++i) : body.mid(eq + 1);
        std::optional<ScriptAction> action = makeAction(*info, value, error);
        // One bad value discards the actions collected so far, so a caller never gets a partial
        // script.
        if (!action) return std::nullopt;
        result.actions.push_back(std::move(*action));
    }
    return result;
}

}  // namespace xthost::shell
