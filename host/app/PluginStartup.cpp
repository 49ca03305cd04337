#include "PluginStartup.h"

#include "Host.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace xthost::shell {

namespace {

void warn(const QString& message) {
  std::fprintf(stderr, "xthost: %s\n", message.toUtf8().constData());
}

}  // namespace

int loadPlugins(const QString& xtensionsFolder) {
  if (!QFileInfo(xtensionsFolder).isDir()) {
    warn(QStringLiteral("no XTensions folder at \"%1\"").arg(QDir::toNativeSeparators(xtensionsFolder)));
    return 0;
  }
  QStringList problems;
  const std::vector<PluginBundle> bundles = Host::findPlugins(xtensionsFolder, &problems);
  for (const QString& problem : problems) warn(problem);

  int started = 0;
  for (const PluginBundle& bundle : bundles) {
    QString error;
    const int32_t status = Host::instance().loadPlugin(bundle, &error);
    if (status == 0) {
      ++started;
      continue;
    }
    QString message = QStringLiteral("plug-in \"%1\" did not start (status %2)")
                          .arg(QFileInfo(bundle.bundlePath).fileName())
                          .arg(status);
    if (!error.isEmpty()) message += QStringLiteral(": ") + error;
    warn(message);
  }
  return started;
}

}  // namespace xthost::shell
