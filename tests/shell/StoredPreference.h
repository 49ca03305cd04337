// Reads back a preference from the settings file the plug-in wrote.
#pragma once

#include "core/settings/SettingsKeys.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTemporaryDir>

inline QJsonValue StoredPreference(const QTemporaryDir& home, const QString& key) {
    QFile file(home.filePath("config/com.norvelsoftware.XTension.Lumora18.Bundle.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonObject suite = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject preferences = suite["values"][kPreferencesSuiteKey]["value"].toObject();
    return preferences[key].toObject()["value"];
}

// A stored number; -1 when there is none.
inline double StoredNumber(const QTemporaryDir& home, const QString& key) {
    return StoredPreference(home, key).toDouble(-1);
}
