#include "Preferences.h"

#include "base/core/AppConstants.h"
#include "base/core/Dialogs.h"
#include "base/core/HomeFolder.h"
#include "base/core/SafeFile.h"
#include "base/core/SpecialFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Scales outside these bounds count as unset. Larger ones make pictures too big to
// allocate. Below half size the labels shrink to an unreadable few pixels and the panel
// tabs towards nothing (at 0.011 they vanish), and nothing in the program could set
// the scale back.
constexpr float smallestScale = 0.5f;
constexpr float largestScale = 4.0f;

// The content of a settings file, or nothing when it cannot be opened. Anything but a
// regular file counts as missing: a FIFO would block the start for ever.
std::optional<QByteArray> readSettingsFile(const QString &path)
{
    QFile file(path);
    if (!openRegularFile(file)) {
        qDebug() << "Can't open preferences file: " << path;
        return std::nullopt;
    }
    return file.readAll();
}

// A name beside `path` that no file has yet, telling when the file was put aside.
QString unreadableFileName(const QString &path)
{
    const QFileInfo info(path);
    const QString base = info.dir().filePath(
            info.completeBaseName() + QStringLiteral("-unreadable-")
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")));
    QString name = base + QLatin1Char('.') + info.suffix();
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QStringLiteral("-%1.").arg(n) + info.suffix();
    return name;
}

// The preferences file holds no settings that can be read (a crash may have cut it
// short while the user edited it). It would be replaced at exit; what the user set by
// hand is kept beside it instead.
void keepUnreadableFile(const QString &path, const QJsonParseError &error)
{
    const QString kept = unreadableFileName(path);
    const QString reason = error.error == QJsonParseError::NoError
                                   ? QStringLiteral("it holds no JSON object")
                                   : QStringLiteral("%1 at offset %2")
                                             .arg(error.errorString())
                                             .arg(error.offset);
    const bool renamed = QFile::rename(path, kept);
    qDebug() << "Preferences file is unreadable:" << reason
             << (renamed ? "- kept as" : "- cannot be kept as") << kept;
}

} // namespace

QString Preferences::perUserFolder()
{
    return homeFolder() + QLatin1Char('/') + AppConstants::applicationName + QLatin1Char('/');
}

QString Preferences::defaultBuildFolder()
{
    return QDir::toNativeSeparators(perUserFolder());
}

QString Preferences::languageFilePath()
{
    return perUserFolder() + AppConstants::languageFileName;
}

QString Preferences::preferencesFilePath()
{
    return perUserFolder() + AppConstants::preferencesBaseName + QStringLiteral(".json");
}

void Preferences::load(const QString &path, const QRect &availableGeometry)
{
    buildFolder = defaultBuildFolder();
    loaded = false;
    const std::optional<QByteArray> content = readSettingsFile(path);
    if (!content)
        return;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*content, &error);
    if (!document.isObject()) {
        keepUnreadableFile(path, error);
        return;
    }
    const QJsonObject json = document.object();
    const int w = availableGeometry.width();
    const int h = availableGeometry.height();
    windowX = std::min(w - 300,
                       std::max(0, json.value(QStringLiteral("window_position_x")).toInt()));
    windowY = std::min(h - 200,
                       std::max(0, json.value(QStringLiteral("window_position_y")).toInt()));
    windowWidth = std::min(w, std::max(300, json.value(QStringLiteral("window_width")).toInt()));
    windowHeight = std::min(h, std::max(200, json.value(QStringLiteral("window_height")).toInt()));

    lastSelectedSerialPort = json.value(QStringLiteral("last_selected_serial_port")).toString();
    lastSelectedBoard = json.value(QStringLiteral("last_selected_board")).toString();
    lastProjectPath = json.value(QStringLiteral("last_project_path")).toString();

    uiScaleFactor = float(json.value(QStringLiteral("ui_scale_factor")).toDouble());
    if (!(uiScaleFactor >= smallestScale && uiScaleFactor <= largestScale))
        uiScaleFactor = 1.0f;

    // Older files have no zoom: they start at 100 %. The workspace holds it to its limits.
    workspaceZoom = json.value(QStringLiteral("workspace_zoom")).toDouble(1.0);
    if (!(workspaceZoom > 0 && std::isfinite(workspaceZoom)))
        workspaceZoom = 1.0;

    if (json.contains(QStringLiteral("last_selected_programmer")))
        lastSelectedProgrammer = json.value(QStringLiteral("last_selected_programmer")).toString();
    if (json.contains(QStringLiteral("background_color")))
        backgroundColor = QColor(json.value(QStringLiteral("background_color")).toString());
    if (json.contains(QStringLiteral("build_folder"))) {
        const QString folder
                = QDir::toNativeSeparators(json.value(QStringLiteral("build_folder")).toString());
        buildFolder = QDir::isRelativePath(folder) ? defaultBuildFolder() : folder;
    }
    loaded = true;
}

bool Preferences::save(const QString &path) const
{
    QJsonObject json;
    json.insert(QStringLiteral("window_position_x"), windowX);
    json.insert(QStringLiteral("window_position_y"), windowY);
    json.insert(QStringLiteral("window_width"), windowWidth);
    json.insert(QStringLiteral("window_height"), windowHeight);
    json.insert(QStringLiteral("last_selected_serial_port"), lastSelectedSerialPort);
    json.insert(QStringLiteral("last_selected_board"), lastSelectedBoard);
    json.insert(QStringLiteral("last_selected_programmer"), lastSelectedProgrammer);
    json.insert(QStringLiteral("last_project_path"), lastProjectPath);
    json.insert(QStringLiteral("ui_scale_factor"), double(uiScaleFactor));
    json.insert(QStringLiteral("workspace_zoom"), workspaceZoom);
    json.insert(QStringLiteral("studio_version"), AppConstants::studioVersion);
    json.insert(QStringLiteral("commit_hash"), AppConstants::commitHash);
    json.insert(QStringLiteral("build_folder"), buildFolder);
    json.insert(QStringLiteral("background_color"), backgroundColor.name());

    QString errorText;
    if (writeFileAtomically(path, QJsonDocument(json).toJson(QJsonDocument::Indented), errorText))
        return true;
    Dialogs::instance().message({QStringLiteral("Preferences json file open error!"),
                                 writeFailureText(path, errorText),
                                 Dialogs::Icon::Information});
    return false;
}

Preferences &preferences()
{
    static Preferences store;
    return store;
}

QString readUiLanguage()
{
    preferences().buildFolder = Preferences::defaultBuildFolder();
    const std::optional<QByteArray> content = readSettingsFile(Preferences::languageFilePath());
    if (!content) {
        preferences().loaded = false;
        return QStringLiteral("Russian");
    }
    // Content that is no JSON object reads as an empty object.
    return QJsonDocument::fromJson(*content).object().value(QStringLiteral("ui_lang")).toString();
}

bool writeUiLanguage(const QString &languageName)
{
    const QString path = Preferences::languageFilePath();
    const std::optional<QByteArray> content = readSettingsFile(path);
    QJsonObject json = content ? QJsonDocument::fromJson(*content).object() : QJsonObject();
    json.insert(QStringLiteral("ui_lang"), languageName);
    QDir().mkpath(Preferences::perUserFolder());
    QString errorText;
    if (writeFileAtomically(path, QJsonDocument(json).toJson(QJsonDocument::Indented), errorText))
        return true;
    Dialogs::instance().message({QCoreApplication::translate("LanguageChoice", "Язык интерфейса"),
                                 writeFailureText(path, errorText),
                                 Dialogs::Icon::Information});
    return false;
}

void loadPreferences(const QRect &availableGeometry)
{
    preferences().load(Preferences::preferencesFilePath(), availableGeometry);
}

void savePreferences()
{
    preferences().save(Preferences::preferencesFilePath());
}

bool preferencesLoaded()
{
    return preferences().loaded;
}
