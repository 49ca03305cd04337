// The stand-in host: the host's side of the XTensions interface over an
// in-memory layout model. The shell application and the tests drive it
// through this class; plug-ins reach it only through xt/xtapi.h.
#pragma once

#include <xt/xtapi.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace xthost {

class Model;  // the layout model (Model.h)

// A plug-in bundle found in an XTensions folder.
struct PluginBundle {
    QString bundlePath;   // ".../Norvel Lumora 2027.xnt"
    QString identifier;   // Info.json "identifier"
    QString version;      // Info.json "version"
    QString libraryPath;  // the shared library inside the bundle
    QString name;         // Info.json "name"
};

class Host {
public:
    // One host per process: plug-ins call plain C functions that reach it.
    static Host& instance();

    // ---- documents -------------------------------------------------------
    // Opens a project file (our JSON format, docs/PROJECT_FORMAT.md) and makes
    // its first layout current. On failure returns false, fills *error with a
    // message naming the place (field or line) and keeps what was open.
    bool openProject(const QString& path, QString* error);
    // Opens a project from JSON text (for tests); `path` is where it would live
    // and where saving writes it; an empty path makes a project that was never
    // saved (no project file, and saving fails).
    bool openProjectFromJson(const QByteArray& json, const QString& path, QString* error);
    void closeProject();
    // Writes the open project back to its file atomically.
    bool saveProject(QString* error);
    bool hasProject() const;
    // The open project changed since it was opened or saved.
    bool hasUnsavedChanges() const;
    Model& model();
    const Model& model() const;

    // ---- plug-ins --------------------------------------------------------
    // Bundles of a folder: directories ending in ".xnt" with Contents/Info.json.
    static std::vector<PluginBundle> findPlugins(const QString& xtensionsFolder, QStringList* problems);
    // dlopens the bundle's library and activates it (activation, then set-up).
    // Returns the activation status; *error says why a bundle could not load.
    int32_t loadPlugin(const PluginBundle& bundle, QString* error);
    // Activates an entry directly (tests link the plug-in in).
    int32_t activate(XTActivateProc entry);
    // Makes a bundle known without loading its library, so the resources group
    // can open it by identifier (tests that link the plug-in in). loadPlugin
    // does this itself. A later bundle with the same identifier replaces it.
    void addBundle(const PluginBundle& bundle);
    // Host events handed to the registered callbacks, in registration order
    // (set-up record registrations first, then the callback object's):
    // menuBuild calls code 6 with an XTMenuBuildRec for hostMenu; menuUpdate
    // calls code 7 with an XTMenuBuildRec for the last built menu;
    // languageChanged stores the id and calls code 5 with an XTLanguageRec;
    // deactivateAll calls code 4 with a null record, then drops every
    // registration and registered command and unloads the libraries (they stay
    // mapped: RTLD_NODELETE, since plug-in objects may outlive deactivation).
    void menuBuild(QMenu* hostMenu);
    void menuUpdate();
    void languageChanged(int16_t languageId);
    void deactivateAll();
    // How many callbacks of a code are registered (set-up record and callback
    // object together).
    int registeredCallbacks(int32_t code) const;
    // Commands registered by plug-ins: command id -> (xtension id, item id).
    bool isCommandRegistered(int32_t commandId) const;

    // ---- configuration for tests ----------------------------------------
    // Answers of accept() in turn; once the list runs out, accept() is true.
    void setAcceptAnswers(std::vector<bool> answers);
    // Makes requestGroup() fail for one group id.
    void failGroup(int32_t groupId);
    // Removes one of the host XTensions (Table, Drop Shadow, Layers, Colour).
    void removeXTension(uint32_t xtensionId);
    // Makes a named host function return `code` (or its zero answer for
    // functions without a status) from its (skip+1)-th call on. Names are
    // "group.function", e.g. "documents.currentDocId", "glue.prepare". A failed
    // call changes nothing and leaves its out-parameters at 0 / null / false
    // (document ids and project ids at -1, an empty string answer at true);
    // functions that answer an id or a pointer answer 0 / null, a doc id -1;
    // functions without a result do nothing. The names:
    //   application.currentLanguage .callbackObject .resourcesFolder
    //   resources.open .loadStringTable .lookup .close
    //   menus.newCommandId .registerCommand
    //   documents.currentDocId .layoutOfDoc .docOfLayout .viewOfLayout .makeCurrent
    //   preferences.layoutUnits
    //   display.masterDisplay .setMasterDisplay .lastMasterSpread .showMasterPage
    //   pages.pageCount .spreadOfPage          spreads.spreadCount
    //   boxes.firstBox .nextBox .selectedBox .selectBox .scrollToBox .viewOfBox
    //   boxRecords.copyRecord .freeRecord .storeRecord .pageInfo .pageLabel
    //   boxInfo.isPictureBox .isGroup .parentGroup
    //   pictures.reimport .status .pictureRef .state .fileType .colorModel
    //     .resolution .bounds .modificationDate .fileRef .source
    //   files.makeRef .disposeRef .size .path .isValid .refFromPath .saveFrontDocument
    //   filters.findExportFilter .exportBox .importPicture
    //     .importPicture.status (the import answers 0 with the code as its status)
    //   uris.make .dispose
    //   projects.currentProject .name .layoutCount .layoutAt .layoutName .projectFile
    //     .hasUnsavedChanges
    //   undo.begin .end        errors.report        system.flag .setFlag
    //   strings.fromText .fromBytes .text .isEmpty .release
    //   layers.layerOfBox .firstLayer .nextLayer .moveBoxToLayer .layerByName .layerName
    //   dropShadow.isShadowCopy              color.boxProfile
    //   glue.prepare .requestGroup .registerCallback .xtensionCallbackBase .xtensionGroupBase
    //   activate.accept .registerSetup .finish
    //   callbacks.register .unregister       (the callback object)
    // An unknown name is reported with qWarning and otherwise ignored.
    void injectFailure(const std::string& function, int32_t code, int skip = 0);
    // Every name injectFailure knows.
    static const std::vector<std::string>& injectableFunctions();
    void clearInjections();
    // Resets every test configuration and closes the project; also the undo
    // depth, save count, system flag, language, reported errors and scrolled
    // box. Activated plug-ins and known bundles stay (see deactivateAll).
    void reset();

    // ---- host state a plug-in changes ------------------------------------
    int16_t languageId() const;
    int16_t systemFlag() const;
    int undoDepth() const;  // open undo groups
    // Closed undo groups that changed box records, and undoing the last one
    // (the boxes' records back as they were); false when there is none.
    int undoStepCount() const;
    bool undoLastStep();
    int savesRequested() const;       // saveFrontDocument calls
    QString resourcesFolder() const;  // the host application's resources
    void setResourcesFolder(const QString& folder);

    // Errors reported through the errors group, oldest first.
    std::vector<int16_t> reportedErrors() const;
    // The box the last successful scrollToBox showed; 0 when none.
    xtboxid lastScrolledBox() const;
    // Handles plug-ins hold and have not given back.
    struct HandleCounts {
        int strings = 0;
        int fileRefs = 0;
        int uris = 0;
        int resources = 0;
        int boxRecords = 0;
    };
    HandleCounts liveHandles() const;

    // Renders a picture box to PNG (the export filter's work): the picture's
    // file scaled to at most 512 pixels, or a grey placeholder with the file's
    // name when it cannot be read. Written atomically.
    bool exportBoxPng(xtboxid box, const QString& pngPath, QString* error);

    struct Impl;
    Impl& impl();

private:
    Host();
    ~Host();
    std::unique_ptr<Impl> d;
};

}  // namespace xthost
