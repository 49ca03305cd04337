#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace xthost::shell {

namespace {

struct OptionInfo {
    const char* name;
    const char* valueName;  // nullptr: a flag
    const char* description;
    bool hostOnly = false;
};

constexpr OptionInfo kOptions[] = {
    {"xtensions", "dir", "XTensions folder to load plug-ins from (default: \"XTensions\" next to the program).", true},
    {"project", "file", "Open a project file.", true},
    {"menus", nullptr, "Print the menu tree with each item's state, then exit.", true},
    {"invoke", "title", "Choose the menu item with that title.", true},
    {"grab", "file", "Write the front window to a PNG file."},
    {"click", "name", "Click the button with that object name in the front window."},
    {"print-text", "name", "Print the text of the widget with that object name in the front window."},
    {"close", nullptr, "Close the front window, as its close box does."},
    {"dark", nullptr, "Use a dark palette from here on, as a dark desktop theme does."},
    {"wait", "ms", "Wait that many milliseconds before the next action."},
    {"quit", nullptr, "Close any modal window and quit."},
    {"select-row", "view:row",
     "Select that row (from 0) alone in the list or table with that object name (also view=row)."},
    {"trigger", "name:title", "Trigger the action with that title of the widget with that object name.", true},
    {"choose-file", "path", "Answer the open file or folder chooser with that path."},
    {"set-text", "name=text", "Type the text into that field, or choose that item of that pop-up."},
    {"press", "[name=]key", "Press a key (Return, Escape, F2 …) in that widget, or where the focus is."},
    {"print-rows", "name", "Print the rows of the list or table with that object name in the front window."},
    {"choose", "name=index|title",
     "Choose item or row number index of a pop-up or list, or the item of that title of a pop-up or a button's menu "
     "(\"Submenu>Item\")."},
    {"print-column", "name", "Print the first column of every row of the list or table with that object name."},
    {"print-state", "name", "Print whether the widget with that object name is shown, enabled and checked."},
    {"select-rows", "name=rows", "Select exactly those rows (\"0,2,5\") of the view with that object name."},
    {"click-header", "name:column", "Click that column's header of the table with that object name."},
    {"double-click", "name:row", "Double-click that row of the view with that object name."},
    {"context-menu", "name:row=title", "Right-click that row (-1: below the last) and choose that menu item."},
    {"print-fit", "name",
     "Print how many rows and columns of the view with that object name show whole, and the cells whose text is "
     "cut."},
    {"select-picture", "text", "Select the row showing that text in the front window's list, and only it."},
    {"add-picture", "text", "Add the row showing that text to the selection of the front window's list."},
    {"accept", nullptr, "Accept the front dialog, as its default button does."},
    {"print-view", "name", "Print every row of the view with that object name (* marks a selected row)."},
};

bool offered(const OptionInfo& info, CommandSet commands) {
    return commands == CommandSet::Host || !info.hostOnly;
}

const OptionInfo* findOption(QStringView name, CommandSet commands) {
    for (const OptionInfo& info : kOptions)
        if (name == QLatin1String(info.name) && offered(info, commands)) return &info;
    return nullptr;
}

std::optional<ScriptAction> makeAction(QStringView name, const QString& value, QString* error) {
    using Kind = ScriptAction::Kind;
    if (name == u"project") return ScriptAction{Kind::OpenProject, value};
    if (name == u"menus") return ScriptAction{Kind::PrintMenus, {}};
    if (name == u"invoke") return ScriptAction{Kind::Invoke, value};
    if (name == u"grab") return ScriptAction{Kind::Grab, value};
    if (name == u"click") return ScriptAction{Kind::Click, value};
    if (name == u"print-text") return ScriptAction{Kind::PrintText, value};
    if (name == u"close") return ScriptAction{Kind::Close, {}};
    if (name == u"quit") return ScriptAction{Kind::Quit, {}};
    if (name == u"dark") return ScriptAction{Kind::DarkPalette, {}};
    if (name == u"select-row") return ScriptAction{Kind::SelectRow, value};
    if (name == u"trigger") return ScriptAction{Kind::Trigger, value};
    if (name == u"choose-file") return ScriptAction{Kind::ChooseFile, value};
    if (name == u"set-text") return ScriptAction{Kind::SetText, value};
    if (name == u"press") return ScriptAction{Kind::PressKey, value};
    if (name == u"print-rows") return ScriptAction{Kind::PrintRows, value};
    if (name == u"print-column") return ScriptAction{Kind::PrintColumn, value};
    if (name == u"print-state") return ScriptAction{Kind::PrintState, value};
    if (name == u"choose") {
        const qsizetype eq = value.lastIndexOf(QLatin1Char('='));
        bool ok = false;
        const int index = eq > 0 ? value.mid(eq + 1).toInt(&ok) : 0;
        if (eq <= 0) {
            *error = QStringLiteral("--choose needs name=index or name=title, not \"%1\"").arg(value);
            return std::nullopt;
        }
        // A number picks by position; anything else picks by title.
        if (!ok || index < 0) return ScriptAction{Kind::ChooseTitle, value};
        return ScriptAction{Kind::Choose, value.left(eq), 0, index};
    }
    if (name == u"select-rows") return ScriptAction{Kind::SelectRows, value};
    if (name == u"click-header") return ScriptAction{Kind::ClickHeader, value};
    if (name == u"double-click") return ScriptAction{Kind::DoubleClick, value};
    if (name == u"context-menu") return ScriptAction{Kind::ContextMenu, value};
    if (name == u"print-view") return ScriptAction{Kind::PrintView, value};
    if (name == u"print-fit") return ScriptAction{Kind::PrintFit, value};
    if (name == u"accept") return ScriptAction{Kind::Accept, {}};
    if (name == u"select-picture") return ScriptAction{Kind::SelectShowing, value};
    if (name == u"add-picture") return ScriptAction{Kind::AddShowing, value};
    if (name == u"wait") {
        bool ok = false;
        const int ms = value.toInt(&ok);
        if (!ok || ms < 0) {
            *error = QStringLiteral("--wait needs a number of milliseconds, not \"%1\"").arg(value);
            return std::nullopt;
        }
        return ScriptAction{Kind::Wait, {}, ms};
    }
    return std::nullopt;
}

}  // namespace

void chooseOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

std::optional<CommandLine> parseCommandLine(const QStringList& arguments, QString* error, CommandSet commands,
                                            const QString& description) {
    // QCommandLineParser checks the words and serves --help; it cannot tell
    // the order of different options, so a second pass reads them in order.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        description.isEmpty() ? QStringLiteral("Stand-in page-layout host for XTensions plug-ins.") : description);
    parser.addHelpOption();
    parser.addVersionOption();
    for (const OptionInfo& info : kOptions) {
        if (!offered(info, commands)) continue;
        QCommandLineOption option(QLatin1String(info.name), QString::fromUtf8(info.description));
        if (info.valueName) option.setValueName(QLatin1String(info.valueName));
        parser.addOption(option);
    }
    // Prints help, version or an unknown option's message and exits.
    parser.process(arguments);
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first());
        return std::nullopt;
    }

    CommandLine result;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (word == QLatin1String("--")) break;
        if (!word.startsWith(QLatin1String("--"))) continue;  // a value, already taken below
        const QString body = word.mid(2);
        const qsizetype eq = body.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? body : body.left(eq);
        const OptionInfo* info = findOption(name, commands);
        if (!info) continue;
        QString value;
        if (info->valueName) value = eq < 0 ? arguments.value(++i) : body.mid(eq + 1);
        if (name == QLatin1String("xtensions")) {
            result.xtensionsFolder = value;
            continue;
        }
        std::optional<ScriptAction> action = makeAction(name, value, error);
        if (!action) return std::nullopt;
        result.actions.push_back(std::move(*action));
    }
    return result;
}

}  // namespace xthost::shell
