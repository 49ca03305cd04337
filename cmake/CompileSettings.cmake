# How our libraries and programs compile. Precompiled headers: nearly every
# source of ours includes Qt's headers, and parsing them took most of a
# compile; each target precompiles the set it uses once. LUMORA_PCH=OFF builds
# without them (a source still includes what it uses).
option(LUMORA_PCH "Precompile the Qt, standard and GoogleTest headers" ON)
# Unity builds: a target's sources compile in batches, each batch one
# translation unit, so the precompiled headers load and the shared templates
# instantiate once a batch instead of once a source; a build takes about a
# third of the compiler's time. LUMORA_UNITY=OFF compiles source by source.
option(LUMORA_UNITY "Compile each target's sources in batches" ON)

set(LUMORA_PCH_CORE
  <QString> <QStringList> <QList> <QSet> <QHash> <QByteArray> <QFile> <QDir> <QFileInfo>
  <QObject> <QPointer> <QDateTime> <QLocale> <QThread> <QTimer> <QUrl> <QJsonDocument>
  <QJsonObject> <QCoreApplication> <QStandardPaths>
  <algorithm> <atomic> <functional> <map> <memory> <optional> <string> <vector>)
set(LUMORA_PCH_WIDGETS
  ${LUMORA_PCH_CORE} <QImage> <QColor> <QPainter> <QPalette> <QApplication> <QWidget>
  <QLabel> <QPushButton> <QToolButton> <QCheckBox> <QComboBox> <QLineEdit> <QDialog>
  <QFrame> <QMenu> <QAction> <QAbstractItemView> <QTableView> <QHeaderView>
  <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QStackedWidget> <QMouseEvent>)
set(LUMORA_PCH_CORE_TESTS ${LUMORA_PCH_CORE} <QTemporaryDir> <gtest/gtest.h>)
set(LUMORA_PCH_WIDGET_TESTS ${LUMORA_PCH_WIDGETS} <QTemporaryDir> <gtest/gtest.h>)
set(LUMORA_PCH_QT_TESTS ${LUMORA_PCH_WIDGET_TESTS} <QTest> <QSignalSpy>)

# lumora_compile_settings(target KIND [REUSE_PCH_FROM other]): KIND is CORE,
# WIDGETS, CORE_TESTS, WIDGET_TESTS or QT_TESTS (the last for programs that
# link Qt6::Test). REUSE_PCH_FROM takes the precompiled headers of another
# target of the same KIND instead of making them again (core, ui and the
# entry share one set, and so do the plug-in's test programs).
# GLib's headers name a struct member "signals", which Qt defines as a keyword;
# the sources that include them put them before Qt's, so they compile without
# the precompiled Qt headers and outside the batches.
#
# Test programs are built with -O1 and line tables only in the optimised
# build: their own code gains nothing from -O2, GoogleTest reports a failure's
# file and line by itself, and the two took a quarter of their compile time.
function(lumora_compile_settings target kind)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "REUSE_PCH_FROM" "")
  if(kind MATCHES "_TESTS$")
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
  endif()
  if(LUMORA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  if(LUMORA_PCH AND arg_REUSE_PCH_FROM)
    target_precompile_headers(${target} REUSE_FROM ${arg_REUSE_PCH_FROM})
  elseif(LUMORA_PCH)
    target_precompile_headers(${target} PRIVATE ${LUMORA_PCH_${kind}})
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source ${sources})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
    if(path MATCHES "\\.cpp$" AND EXISTS ${path})
      file(STRINGS ${path} glib_includes REGEX "#include <(gio|glib)")
      if(glib_includes)
        set_source_files_properties(${path} TARGET_DIRECTORY ${target}
                                    PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()

# lumora_layer(target folder): the plug-in's layers see each other's headers
# only along their link dependencies, so an include that points up a layer
# fails to compile. A layer's headers are included as "<folder>/…" from an
# include root of their own in the build tree, which holds nothing but a link
# to that folder; the root goes to whatever links the layer (core, which links
# only the platform, finds no "ui/…").
function(lumora_layer target folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
