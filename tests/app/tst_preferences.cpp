/*
 * Checks how settings are stored and read back, and what becomes of missing, broken, special or
 * out-of-range input and of writes that fail. The usual path is to write prefs.json or lang.json
 * into the test home, load it into a local Preferences, compare the fields, then save and read the
 * file again. load() reports through the loaded flag and debug messages, save() through its result
 * and a dialog box, which ScriptedDialogs records. HOME decides where the files lie, so init()
 * sets up a new home before a test asks for a path.
 */
#include "base/app/LanguageChoice.h"
#include "base/app/Preferences.h"
#include "base/app/Translations.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedDialogs.h"
#include "support/SpecialFiles.h"
#include "support/TestEnvironment.h"
#include "support/UnprivilegedUser.h"

#include <QtTest>

#include <pwd.h>
#include <unistd.h>

namespace {

// Passed to load() in place of the real screen, so the clamping limits are the same on any
// machine.
const QRect screen(0, 0, 1920, 1040);

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson();
}

} // namespace

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstStartUsesDefaults();
    void perUserFolderWithoutHome_data();
    void perUserFolderWithoutHome();
    void languageFile_data();
    void languageFile();
    void languageChoiceIsWrittenAndReadBack_data();
    void languageChoiceIsWrittenAndReadBack();
    void choosingALanguageTellsWhenItApplies_data();
    void choosingALanguageTellsWhenItApplies();
    void specialFilesReadAsMissing_data();
    void specialFilesReadAsMissing();
    void unreadableFileIsKeptBesideIt_data();
    void unreadableFileIsKeptBesideIt();
    void geometryIsClamped_data();
    void geometryIsClamped();
    void scaleFactor_data();
    void scaleFactor();
    void workspaceZoom_data();
    void workspaceZoom();
    void buildFolder_data();
    void buildFolder();
    void backgroundColourRoundTrip();
    void programmerIsReadOnlyWhenPresent();
    void savingWritesEveryKey();
    void unwritableFileIsReported();
    void fullDiskKeepsTheOldFile();

private:
    std::unique_ptr<TestEnvironment> m_home;
    ScriptedDialogs *m_dialogs = nullptr;
};

void TestPreferences::init()
{
    m_home.reset(); // the previous home restores HOME before the next one sets it
    m_home = std::make_unique<TestEnvironment>();
    // Installed anew for each data row, because the tests count the recorded boxes from zero.
    m_dialogs = ScriptedDialogs::install();
}

void TestPreferences::firstStartUsesDefaults()
{
    const QString languagePath = m_home->path() + "/ZolvexStudio/lang.json";
    // ignoreMessage() also demands the message: the test fails if it doesn't come. It has to be
    // set up before the call that prints it.
    QTest::ignoreMessage(
            QtDebugMsg,
            qPrintable(QString("Can't open preferences file:  \"%1\"").arg(languagePath)));
    // A missing file means Russian. A file that exists but names no language gives an empty string
    // instead, as languageFile() shows.
    QCOMPARE(readUiLanguage(), QString("Russian"));

    Preferences prefs;
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^Can't open preferences file: .*prefs.json\"$"));
    prefs.load(Preferences::preferencesFilePath(), screen);
    QVERIFY(!prefs.loaded);
    QCOMPARE(prefs.uiScaleFactor, 1.0f);
    QCOMPARE(prefs.backgroundColor, QColor(57, 57, 57));
    QCOMPARE(prefs.buildFolder, QDir::toNativeSeparators(m_home->path() + "/ZolvexStudio/"));
    // Without a file load() leaves the width at 0; the main window then works out a placement of
    // its own.
    QCOMPARE(prefs.windowWidth, 0);
    QCOMPARE(prefs.lastProjectPath, QString());
}

void TestPreferences::perUserFolderWithoutHome_data()
{
    QTest::addColumn<QByteArray>("home"); // null: HOME unset
    QTest::addColumn<bool>("unprivileged");
    // QByteArray() is null, while QByteArray("") is empty but not null. isNull() tells the rows
    // apart, since an unset HOME and an empty one are different cases.
    QTest::newRow("HOME unset") << QByteArray() << false;
    QTest::newRow("HOME empty") << QByteArray("") << false;
    QTest::newRow("HOME unset, account without a home folder") << QByteArray() << true;
}

// Qt answers the root folder for a missing HOME, which would put the settings into
// "//ZolvexStudio/" (as root, a folder at the top of the file system).
void TestPreferences::perUserFolderWithoutHome()
{
    QFETCH(QByteArray, home);
    QFETCH(bool, unprivileged);
    if (home.isNull())
        qunsetenv("HOME");
    else
        qputenv("HOME", home);
    // An optional, so the change of account can start in one row and end with reset() before the
    // checks, not at the end of the function.
    std::optional<UnprivilegedUser> user;
    if (unprivileged)
        user.emplace();
    const passwd *account = ::getpwuid(::geteuid());
    QVERIFY(account);
    // Copied at once, because getpwuid() returns storage that a later lookup may overwrite.
    const QString accountHome = QFile::decodeName(account->pw_dir);
    const QString folder = Preferences::perUserFolder();
    user.reset();
    // HOME is set back by hand before the folder is checked, because a check that fails or skips
    // leaves the function.
    qputenv("HOME", m_home->path().toUtf8());

    // Three outcomes: an ordinary account must give its own home folder, even though HOME is of no
    // use; an account without one falls back to the temporary folder; if the account taken does
    // have a home, the fallback can't be tried and the row is skipped.
    if (!unprivileged) {
        QVERIFY(QFileInfo(accountHome).isDir());
        QCOMPARE(folder, QDir::cleanPath(accountHome) + "/ZolvexStudio/");
    } else if (QFileInfo(accountHome).isDir()) {
        QSKIP("the test runs as an account that has a home folder; it needs root to take one "
              "that has none (\"nobody\")");
    } else {
        QCOMPARE(folder, QDir::tempPath() + "/ZolvexStudio/");
    }
}

void TestPreferences::languageFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("language");
    QTest::newRow("russian") << QByteArray(R"({"ui_lang": "Russian"})") << "Russian";
    QTest::newRow("english") << QByteArray(R"({"ui_lang": "English"})") << "English";
    // From here on the file is there but holds no usable language. The empty answer keeps this
    // apart from a missing file, which reads as Russian.
    QTest::newRow("missing key") << QByteArray(R"({"lang": "Russian"})") << "";
    QTest::newRow("not a string") << QByteArray(R"({"ui_lang": 1})") << "";
    QTest::newRow("not an object") << QByteArray(R"(["Russian"])") << "";
    QTest::newRow("broken json") << QByteArray("{\"ui_lang\": ") << "";
}

void TestPreferences::languageFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, language);
    m_home->writeFile("ZolvexStudio/lang.json", content);
    QCOMPARE(readUiLanguage(), language);
}

void TestPreferences::languageChoiceIsWrittenAndReadBack_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("language");
    QTest::newRow("no file") << QByteArray() << "English";
    QTest::newRow("other language") << QByteArray(R"({"ui_lang": "English"})") << "Russian";
    // A file with other keys is added to, while the broken one in the next row has to give way to
    // a readable file.
    QTest::newRow("wrong key kept") << QByteArray(R"({"language": "Russian"})") << "English";
    QTest::newRow("broken json") << QByteArray("{\"ui_lang\": ") << "Russian";
}

void TestPreferences::languageChoiceIsWrittenAndReadBack()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, language);
    const QString path = m_home->path() + "/ZolvexStudio/lang.json";
    if (!before.isNull())
        m_home->writeFile("ZolvexStudio/lang.json", before);
    QVERIFY(writeUiLanguage(language));
    QCOMPARE(readUiLanguage(), language);
    // Whatever else a hand-written file held stays.
    const QJsonObject previous = QJsonDocument::fromJson(before).object();
    for (auto it = previous.begin(); it != previous.end(); ++it) {
        // ui_lang is the one key meant to change. With {"language": "Russian"} stored and English
        // chosen, the file must end with both keys.
        if (it.key() != "ui_lang")
            QCOMPARE(readJson(path).value(it.key()), it.value());
    }
    QVERIFY(m_dialogs->boxes.isEmpty());
}

void TestPreferences::choosingALanguageTellsWhenItApplies_data()
{
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("told");
    const QString russian = "Язык интерфейса сменится при следующем запуске программы.";
    const QString english = "The program will be in the new language the next time you start it.";
    // The box carries the text in both languages, Russian first, with an empty line between.
    // Choosing the language already in use brings no box.
    QTest::newRow("to English") << "Russian"
                                << "English" << russian + "\n\n" + english;
    QTest::newRow("back to Russian") << "Russian"
                                     << "Russian" << QString();
}

void TestPreferences::choosingALanguageTellsWhenItApplies()
{
    QFETCH(QString, inUse);
    QFETCH(QString, chosen);
    QFETCH(QString, told);
    registerTranslationResources();
    // The language the program is running in; the box appears when the choice differs from it.
    preferences().uiLanguage = inUse;
    QVERIFY(LanguageChoice::choose(chosen, nullptr));
    QCOMPARE(readUiLanguage(), chosen);
    QCOMPARE(m_dialogs->texts(), told.isEmpty() ? QStringList() : QStringList(told));
}

void TestPreferences::specialFilesReadAsMissing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("device"); // empty: a FIFO
    QTest::addColumn<bool>("linked");
    for (const char *file : {"prefs.json", "lang.json"}) {
        for (const SpecialFileKind &kind : specialFileKinds())
            QTest::addRow("%s %s", file, kind.name) << file << kind.device << kind.linked;
    }
}

// Read before any window appears: a FIFO would block the start for ever. The child that
// reads them must end at once, as if the files were missing.
void TestPreferences::specialFilesReadAsMissing()
{
    QFETCH(QString, file);
    QFETCH(QString, device);
    QFETCH(bool, linked);
    const QString path = m_home->userFolder() + file;
    QVERIFY(makeSpecialFile(path, device, linked));

    // The lambda gives 1 when the file counted as missing. An empty optional doesn't equal 1
    // either, so a child without a result fails the comparison.
    const std::optional<int> missing = resultInChild([&] {
        if (file == "lang.json")
            return int(readUiLanguage() == "Russian");
        Preferences prefs;
        prefs.load(path, screen);
        return int(!prefs.loaded);
    });
    QCOMPARE(missing, std::optional<int>(1));
    // The special file must still be there: reading may not replace it or move it aside, as
    // happens to an unreadable preferences file.
    QVERIFY(isSpecial(path));
}

void TestPreferences::unreadableFileIsKeptBesideIt_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("cut short") << QByteArray(R"({"build_folder": "/home/ученик/сборка",
                                                "ui_scale_factor": 1.5, "window_wi)");
    // Valid JSON, but load() needs an object at the top, so an array counts as unreadable too.
    QTest::newRow("no object") << QByteArray(R"(["/home/ученик/сборка"])");
    QTest::newRow("empty") << QByteArray();
}

// What the user set by hand must not be lost to the defaults written at the next exit.
void TestPreferences::unreadableFileIsKeptBesideIt()
{
    QFETCH(QByteArray, content);
    const QString path = Preferences::preferencesFilePath();
    const QRegularExpression keptLine(
            R"(^Preferences file is unreadable: ".+" - kept as ".+/prefs-unreadable-[-0-9]+\.json"$)");
    // Two runs, so the second meets a file already kept by the first and has to find another name
    // for its own.
    for (int run = 1; run <= 2; ++run) {
        m_home->writeFile("ZolvexStudio/prefs.json", content);
        Preferences prefs;
        QTest::ignoreMessage(QtDebugMsg, keptLine);
        prefs.load(path, screen);
        QVERIFY(!prefs.loaded);
        QCOMPARE(prefs.buildFolder, Preferences::defaultBuildFolder());
        QVERIFY(prefs.save(path));
        QCOMPARE(readJson(path).value("studio_version").toString(), QString("2.1.4"));

        // A file kept earlier is never overwritten by a later one.
        const QDir folder(m_home->userFolder());
        const QStringList kept = folder.entryList({"prefs-unreadable-*.json"}, QDir::Files);
        // One kept file after the first run and two after the second. Both must hold the same
        // bytes, since each run writes the same content.
        QCOMPARE(kept.size(), run);
        for (const QString &name : kept) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
    }
}

void TestPreferences::geometryIsClamped_data()
{
    QTest::addColumn<QJsonObject>("stored");
    QTest::addColumn<QRect>("loaded");
    QTest::newRow("inside") << QJsonObject{{"window_position_x", 10},
                                           {"window_position_y", 20},
                                           {"window_width", 800},
                                           {"window_height", 600}}
                            << QRect(10, 20, 800, 600);
    // Negative positions become 0, and the size is raised to the smallest window, 300 by 200.
    QTest::newRow("too small") << QJsonObject{{"window_position_x", -50},
                                              {"window_position_y", -1},
                                              {"window_width", 100},
                                              {"window_height", 50}}
                               << QRect(0, 0, 300, 200);
    // The size is cut to the screen. The position is limited so that the smallest window still
    // fits: 1920 - 300 = 1620 and 1040 - 200 = 840. It doesn't depend on the size that was loaded,
    // so the rectangle may reach past the screen.
    QTest::newRow("too far and too big") << QJsonObject{{"window_position_x", 5000},
                                                        {"window_position_y", 5000},
                                                        {"window_width", 9000},
                                                        {"window_height", 9000}}
                                         << QRect(1620, 840, 1920, 1040);
    // A missing or wrongly typed number reads as 0, then the same limits apply: a width of 0
    // becomes 300.
    QTest::newRow("keys missing") << QJsonObject{{"window_position_x", 7}} << QRect(7, 0, 300, 200);
    QTest::newRow("wrong types") << QJsonObject{{"window_position_x", "7"}, {"window_width", true}}
                                 << QRect(0, 0, 300, 200);
}

void TestPreferences::geometryIsClamped()
{
    QFETCH(QJsonObject, stored);
    QFETCH(QRect, loaded);
    m_home->writeFile("ZolvexStudio/prefs.json", json(stored));
    Preferences prefs;
    prefs.load(Preferences::preferencesFilePath(), screen);
    // A file whose values had to be corrected still counts as loaded.
    QVERIFY(prefs.loaded);
    QCOMPARE(QRect(prefs.windowX, prefs.windowY, prefs.windowWidth, prefs.windowHeight), loaded);
}

void TestPreferences::scaleFactor_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<float>("loaded");
    QTest::addColumn<double>("written");
    QTest::newRow("missing") << QJsonValue() << 1.0f << 1.0;
    QTest::newRow("zero") << QJsonValue(0) << 1.0f << 1.0;
    QTest::newRow("negative") << QJsonValue(-2) << 1.0f << 1.0;
    QTest::newRow("0.01") << QJsonValue(0.01) << 1.0f << 1.0;
    QTest::newRow("just above 0.01: no panel tabs") << QJsonValue(0.011) << 1.0f << 1.0;
    // The limits are 0.5 and 4.0, both included. A value outside isn't moved to the nearer limit
    // but replaced by 1.0: 0.49 gives 1.0, not 0.5.
    QTest::newRow("too small to read") << QJsonValue(0.49) << 1.0f << 1.0;
    QTest::newRow("smallest") << QJsonValue(0.5) << 0.5f << 0.5;
    QTest::newRow("1.25") << QJsonValue(1.25) << 1.25f << 1.25;
    // The factor is held as a float, so 1.1 becomes the nearest float and goes back to the file as
    // 1.100000023841858.
    QTest::newRow("1.1 as a float") << QJsonValue(1.1) << 1.1f << 1.100000023841858;
    QTest::newRow("largest") << QJsonValue(4.0) << 4.0f << 4.0;
    QTest::newRow("too large for a window") << QJsonValue(4.5) << 1.0f << 1.0;
    QTest::newRow("absurd") << QJsonValue(1e30) << 1.0f << 1.0;
    QTest::newRow("text") << QJsonValue("2") << 1.0f << 1.0;
}

void TestPreferences::scaleFactor()
{
    QFETCH(QJsonValue, stored);
    QFETCH(float, loaded);
    QFETCH(double, written);
    QJsonObject object;
    if (!stored.isUndefined() && !stored.isNull())
        object.insert("ui_scale_factor", stored);
    m_home->writeFile("ZolvexStudio/prefs.json", json(object));

    Preferences prefs;
    prefs.load(Preferences::preferencesFilePath(), screen);
    QCOMPARE(prefs.uiScaleFactor, loaded);
    QVERIFY(prefs.save(Preferences::preferencesFilePath()));
    QCOMPARE(readJson(Preferences::preferencesFilePath()).value("ui_scale_factor").toDouble(),
             written);
}

void TestPreferences::workspaceZoom_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<double>("loaded");
    QTest::newRow("missing: an older file") << QJsonValue() << 1.0;
    QTest::newRow("1.5") << QJsonValue(1.5) << 1.5;
    QTest::newRow("smallest") << QJsonValue(0.5) << 0.5;
    // The workspace holds larger and smaller zooms to its limits.
    QTest::newRow("beyond the largest") << QJsonValue(7) << 7.0;
    // Zero, negative and non-numeric zooms fall back to 1.0. Unlike the scale factor, a large
    // value isn't refused here, so 7 is loaded and saved as it is.
    QTest::newRow("zero") << QJsonValue(0) << 1.0;
    QTest::newRow("negative") << QJsonValue(-1) << 1.0;
    QTest::newRow("text") << QJsonValue("2") << 1.0;
}

void TestPreferences::workspaceZoom()
{
    QFETCH(QJsonValue, stored);
    QFETCH(double, loaded);
    QJsonObject object;
    if (!stored.isUndefined() && !stored.isNull())
        object.insert("workspace_zoom", stored);
    m_home->writeFile("ZolvexStudio/prefs.json", json(object));

    Preferences prefs;
    prefs.load(Preferences::preferencesFilePath(), screen);
    QCOMPARE(prefs.workspaceZoom, loaded);
    QVERIFY(prefs.save(Preferences::preferencesFilePath()));
    QCOMPARE(readJson(Preferences::preferencesFilePath()).value("workspace_zoom").toDouble(),
             loaded);
}

void TestPreferences::buildFolder_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QString>("loaded"); // "default" for the per-user folder
    // The default can't be given as a path here: the rows are made before init() creates the home
    // it lies in.
    QTest::newRow("relative") << QJsonValue("build") << "default";
    QTest::newRow("empty") << QJsonValue("") << "default";
    QTest::newRow("absolute") << QJsonValue("/tmp/sketches/") << "/tmp/sketches/";
    // The doubled separator stays: the path is taken as written and not cleaned.
    QTest::newRow("absolute, doubled separators") << QJsonValue("/tmp//x") << "/tmp//x";
}

void TestPreferences::buildFolder()
{
    QFETCH(QJsonValue, stored);
    QFETCH(QString, loaded);
    m_home->writeFile("ZolvexStudio/prefs.json", json({{"build_folder", stored}}));
    Preferences prefs;
    // A value other than the default, so the relative and empty rows show that load() sets the
    // folder anew instead of leaving the old one.
    prefs.buildFolder = "/somewhere/else";
    prefs.load(Preferences::preferencesFilePath(), screen);
    QCOMPARE(prefs.buildFolder,
             loaded == "default" ? Preferences::defaultBuildFolder()
                                 : QDir::toNativeSeparators(loaded));
}

void TestPreferences::backgroundColourRoundTrip()
{
    m_home->writeFile("ZolvexStudio/prefs.json", json({{"background_color", "#ABCDEF"}}));
    Preferences prefs;
    prefs.load(Preferences::preferencesFilePath(), screen);
    QCOMPARE(prefs.backgroundColor, QColor(0xab, 0xcd, 0xef));
    QVERIFY(prefs.save(Preferences::preferencesFilePath()));
    QCOMPARE(readJson(Preferences::preferencesFilePath()).value("background_color").toString(),
             QString("#abcdef"));

    // Text that is no colour overwrites the good one with an invalid QColor; load() puts no
    // default in its place.
    m_home->writeFile("ZolvexStudio/prefs.json", json({{"background_color", "no colour"}}));
    prefs.load(Preferences::preferencesFilePath(), screen);
    QVERIFY(!prefs.backgroundColor.isValid());
}

void TestPreferences::programmerIsReadOnlyWhenPresent()
{
    Preferences prefs;
    m_home->writeFile("ZolvexStudio/prefs.json",
                      json({{"last_selected_programmer", "AVR109"},
                            {"last_selected_board", "Arduino Micro"}}));
    prefs.load(Preferences::preferencesFilePath(), screen);
    QCOMPARE(prefs.lastSelectedProgrammer, QString("AVR109"));

    // The second file has neither key and is loaded into the same object. The programmer keeps its
    // old value, while the board is reset to an empty string.
    m_home->writeFile("ZolvexStudio/prefs.json", json({{"last_project_path", "/a/b.zvx"}}));
    prefs.load(Preferences::preferencesFilePath(), screen);
    QCOMPARE(prefs.lastSelectedProgrammer, QString("AVR109"));
    QCOMPARE(prefs.lastSelectedBoard, QString());
    QCOMPARE(prefs.lastProjectPath, QString("/a/b.zvx"));
}

void TestPreferences::savingWritesEveryKey()
{
    m_home->userFolder();
    Preferences prefs;
    prefs.windowX = 1;
    prefs.windowY = 2;
    prefs.windowWidth = 300;
    prefs.windowHeight = 400;
    prefs.lastSelectedSerialPort = "/dev/ttyUSB0";
    prefs.lastProjectPath = "/home/ученик/робот.zvx";
    QVERIFY(prefs.save(Preferences::preferencesFilePath()));
    QVERIFY(m_dialogs->boxes.isEmpty());

    const QJsonObject saved = readJson(Preferences::preferencesFilePath());
    QStringList keys = saved.keys();
    // QJsonObject keeps its keys sorted, so the list is in alphabetical order whatever the order
    // of writing.
    QCOMPARE(keys,
             QStringList({"background_color",
                          "build_folder",
                          "commit_hash",
                          "last_project_path",
                          "last_selected_board",
                          "last_selected_programmer",
                          "last_selected_serial_port",
                          "studio_version",
                          "ui_scale_factor",
                          "window_height",
                          "window_position_x",
                          "window_position_y",
                          "window_width",
                          "workspace_zoom"}));
    QCOMPARE(saved.value("studio_version").toString(), QString("2.1.4"));
    QCOMPARE(saved.value("commit_hash").toString(), QString("_"));
    QCOMPARE(saved.value("window_height").toInt(), 400);
    QCOMPARE(saved.value("last_project_path").toString(), QString("/home/ученик/робот.zvx"));
    // The default colour (57, 57, 57) in hexadecimal: 57 = 3 * 16 + 9, so 39.
    QCOMPARE(saved.value("background_color").toString(), QString("#393939"));

    Preferences reread;
    reread.load(Preferences::preferencesFilePath(), screen);
    QCOMPARE(reread.lastSelectedSerialPort, prefs.lastSelectedSerialPort);
    QCOMPARE(reread.lastProjectPath, prefs.lastProjectPath);
}

void TestPreferences::unwritableFileIsReported()
{
    // The per-user folder is a plain file, so nothing can be created inside it.
    m_home->writeFile("ZolvexStudio", "not a folder");
    Preferences prefs;
    QVERIFY(!prefs.save(Preferences::preferencesFilePath()));
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes[0].title, QString("Preferences json file open error!"));
    // The system's own text for the error comes first, then an empty line and the folder
    // concerned, not the file.
    QCOMPARE(m_dialogs->boxes[0].text,
             qt_error_string(ENOTDIR) + "\n\nНе удается записать в папку "
                     + m_home->filePath("ZolvexStudio"));
}

void TestPreferences::fullDiskKeepsTheOldFile()
{
    m_home->userFolder();
    const QByteArray old = json({{"window_width", 1234}});
    m_home->writeFile("ZolvexStudio/prefs.json", old);
    Preferences prefs;
    // Three hundred characters make the new file longer than the limit of 100 set below, whatever
    // the other keys take.
    prefs.lastProjectPath = QString(300, 'x');
    bool saved = true;
    {
        const FileSizeLimit limit(100);
        saved = prefs.save(Preferences::preferencesFilePath());
    }
    QVERIFY(!saved);
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes[0].title, QString("Preferences json file open error!"));
    QCOMPARE(m_dialogs->boxes[0].text,
             qt_error_string(EFBIG) + "\n\nНе удается записать файл "
                     + Preferences::preferencesFilePath());
    QFile file(Preferences::preferencesFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The old bytes must be untouched, so a write that fails partway may not have begun on the
    // file itself.
    QCOMPARE(file.readAll(), old);
    // No half-written temporary file may stay behind.
    QCOMPARE(QDir(m_home->userFolder()).entryList(QDir::Files), QStringList{"prefs.json"});
}

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
