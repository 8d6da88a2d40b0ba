#include <QtTest>

#include <unistd.h>

// The installation as a classroom computer gets it: this build tree installed with
// `cmake --install` under /usr in a temporary DESTDIR, then used through the commands on
// the path, from a folder of the user's, as a teacher or a double-click would.

namespace {

const QString projectFixture = QStringLiteral(ZOLVEX_FIXTURES "/zvx2ino_program.zvx");
const QString mimeType = QStringLiteral("application/x-zolvex-project");
const QString mimeIcon = QStringLiteral("application-x-zolvex-project");
// Generous: the sanitizer build starts slowly on a busy machine. Waiting ends as soon
// as the awaited thing is there.
constexpr int startDeadlineMs = 120000;

struct Result
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Result run(const QString &program,
           const QStringList &arguments,
           const QString &folder = QString(),
           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Result result;
    if (!process.waitForFinished(startDeadlineMs)) {
        process.kill();
        process.waitForFinished();
        result.err = process.program().toUtf8() + " did not finish";
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString linkText(const QString &path)
{
    char text[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(text, int(length)));
}

// The rest of the first line of `text` that begins with `start`.
QString valueAfter(const QString &text, const QString &start)
{
    const QRegularExpression line(QStringLiteral("^%1(.*)$").arg(QRegularExpression::escape(start)),
                                  QRegularExpression::MultilineOption);
    return line.match(text).captured(1);
}

// The value of `key` in the [Desktop Entry] group of a menu entry.
QString desktopValue(const QByteArray &entry, const QString &key)
{
    return valueAfter(QString::fromUtf8(entry), key + QLatin1Char('='));
}

// The paragraph of a Debian copyright file whose first line is `firstLine`.
QString copyrightParagraph(const QString &copyright, const QString &firstLine)
{
    const QStringList paragraphs = copyright.split(QStringLiteral("\n\n"));
    for (const QString &paragraph : paragraphs) {
        if (paragraph.section(QLatin1Char('\n'), 0, 0) == firstLine)
            return paragraph;
    }
    return QString();
}

} // namespace

class tst_install : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void installedFile_data();
    void installedFile();
    void runTreeIsInstalledWhole();
    void commandLeadsIntoProgramFolder_data();
    void commandLeadsIntoProgramFolder();
    void zvx2inoOnPathConvertsProject();
    void commandOpensProjectInProgram();
    void menuEntryIsValid();
    void menuEntryNamesInstalledParts();
    void mimeTypeMapsProjectFiles();
    void changelogNamesThisVersion();
    void copyrightNamesTheLicence();
    void sourceCarriesTheWholeLicence();
    void maintainerIsOneAndReal();

private:
    QString installed(const QString &path) const { return m_prefix + QLatin1Char('/') + path; }
    QProcessEnvironment userEnvironment() const;
    // The changelog as installed, unpacked; empty when it cannot be.
    QByteArray installedChangelog() const;
    QString startDisplay();
    bool windowAppears(const QString &display, const QString &titlePattern);

    QTemporaryDir m_destdir;
    QString m_prefix;
    QTemporaryDir m_user;
    QProcess m_display;
    QProcess m_program;
};

void tst_install::initTestCase()
{
    QVERIFY(m_destdir.isValid());
    QVERIFY(m_user.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), m_destdir.path());
    const Result install = run(QStringLiteral(ZOLVEX_CMAKE),
                               {QStringLiteral("--install"),
                                QStringLiteral(ZOLVEX_BUILD_DIR),
                                QStringLiteral("--prefix"),
                                QStringLiteral("/usr")},
                               QString(),
                               environment);
    QVERIFY2(install.exitCode == 0, install.err.constData());
    m_prefix = m_destdir.path() + QStringLiteral("/usr");
    QVERIFY(QDir(m_user.path()).mkpath(QStringLiteral("home")));
    QVERIFY(QFile::copy(projectFixture, m_user.filePath(QStringLiteral("robot.zvx"))));
}

void tst_install::cleanup()
{
    for (QProcess *process : {&m_program, &m_display}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(startDeadlineMs))
                process->kill();
            process->waitForFinished();
        }
    }
}

void tst_install::installedFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");

    const auto row = [](const char *path, bool executable) {
        QTest::newRow(path) << QString::fromLatin1(path) << executable;
    };
    row("bin/zolvex-studio", true);
    row("bin/zvx2ino", true);
    row("lib/zolvex-studio/ZolvexStudio", true);
    row("lib/zolvex-studio/zvx2ino", true);
    row("lib/zolvex-studio/images/code_icon.png", false);
    row("lib/zolvex-studio/examples/index.json", false);
    row("lib/zolvex-studio/examples/01-blink.zvx", false);
    row("lib/zolvex-studio/python/python", true);
    row("lib/zolvex-studio/quellix-esp-core-lib/run-platformio.py", false);
    row("lib/zolvex-studio/quellix-esp-core-lib/libraries/Servo/src/Servo.h", false);
    row("share/applications/zolvex-studio.desktop", false);
    row("share/mime/packages/zolvex-studio.xml", false);
    row("share/icons/hicolor/scalable/apps/zolvex-studio.svg", false);
    row("share/icons/hicolor/16x16/apps/zolvex-studio.png", false);
    row("share/icons/hicolor/256x256/apps/zolvex-studio.png", false);
    row("share/icons/hicolor/scalable/mimetypes/application-x-zolvex-project.svg", false);
    row("share/icons/hicolor/48x48/mimetypes/application-x-zolvex-project.png", false);
    row("share/man/man1/zvx2ino.1.gz", false);
    row("share/man/man1/zolvex-studio.1.gz", false);
    row("share/doc/zolvex-studio/copyright", false);
    row("share/doc/zolvex-studio/changelog.gz", false);
}

void tst_install::installedFile()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);

    const QFileInfo file(installed(path));
    QVERIFY2(file.isFile(), qPrintable(path));
    QVERIFY(file.size() > 0);
    QCOMPARE(file.isExecutable(), executable);
}

// A program or folder that is added to the run tree later must be installed too, or the
// installed program would miss what it finds beside itself when run from the build.
void tst_install::runTreeIsInstalledWhole()
{
    const QDir runTree(QStringLiteral(ZOLVEX_RUN_DIR));
    const QDir programFolder(installed(QStringLiteral("lib/zolvex-studio")));
    const QStringList entries = runTree.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QVERIFY(!entries.isEmpty());
    for (const QString &entry : entries)
        QVERIFY2(programFolder.exists(entry), qPrintable(entry + " is not installed"));
}

void tst_install::commandLeadsIntoProgramFolder_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("program");

    QTest::newRow("zolvex-studio") << "zolvex-studio" << "ZolvexStudio";
    QTest::newRow("zvx2ino") << "zvx2ino" << "zvx2ino";
}

// Relative, so that the commands still work wherever the tree is unpacked.
void tst_install::commandLeadsIntoProgramFolder()
{
    QFETCH(QString, command);
    QFETCH(QString, program);

    const QFileInfo link(installed(QStringLiteral("bin/") + command));
    QVERIFY(link.isSymLink());
    QCOMPARE(linkText(link.filePath()), QStringLiteral("../lib/zolvex-studio/") + program);
    QVERIFY(QFileInfo(link.symLinkTarget()).isExecutable());
}

QByteArray tst_install::installedChangelog() const
{
    const Result unpacked
            = run(QStringLiteral("gzip"),
                  {QStringLiteral("-dc"),
                   installed(QStringLiteral("share/doc/zolvex-studio/changelog.gz"))});
    return unpacked.exitCode == 0 ? unpacked.out : QByteArray();
}

QProcessEnvironment tst_install::userEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_user.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("PATH"),
                       installed(QStringLiteral("bin:")) + environment.value(QStringLiteral("PATH")));
    return environment;
}

void tst_install::zvx2inoOnPathConvertsProject()
{
    const Result fromBuild = run(QStringLiteral(ZOLVEX_RUN_DIR "/zvx2ino"), {projectFixture});
    QCOMPARE(fromBuild.exitCode, 0);

    // Started by name from the user's folder, with the project named relative to it.
    const Result fromPath = run(QStringLiteral("env"),
                                {QStringLiteral("zvx2ino"), QStringLiteral("robot.zvx")},
                                m_user.path(),
                                userEnvironment());
    QVERIFY2(fromPath.exitCode == 0, fromPath.err.constData());
    QVERIFY(fromPath.out.contains("void setup() {"));
    QCOMPARE(fromPath.out, fromBuild.out);
}

// A private X display, so that the window's title can be read: the program puts the
// project's path there only once the project has been opened.
QString tst_install::startDisplay()
{
    const QString numberFile = m_user.filePath(QStringLiteral("display"));
    m_display.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("exec Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp "
                                    "3>\"$0\" 2>/dev/null"),
                     numberFile});
    // Xvfb writes the number of the free display it took once it is ready.
    QDeadlineTimer deadline(startDeadlineMs);
    while (!deadline.hasExpired() && m_display.state() != QProcess::NotRunning) {
        const QByteArray number = readFile(numberFile);
        if (number.endsWith('\n'))
            return QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        QTest::qWait(100);
    }
    return QString();
}

bool tst_install::windowAppears(const QString &display, const QString &titlePattern)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    QDeadlineTimer deadline(startDeadlineMs);
    while (!deadline.hasExpired() && m_program.state() == QProcess::Running) {
        const Result search = run(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--name"), titlePattern},
                                  QString(),
                                  environment);
        if (search.exitCode == 0)
            return true;
        QTest::qWait(200);
    }
    return false;
}

void tst_install::commandOpensProjectInProgram()
{
    const QString display = startDisplay();
    QVERIFY2(!display.isEmpty(), "Xvfb did not start");

    QProcessEnvironment environment = userEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    m_program.setWorkingDirectory(m_user.path());
    m_program.setProcessEnvironment(environment);
    m_program.start(QStringLiteral("env"),
                    {QStringLiteral("zolvex-studio"), QStringLiteral("robot.zvx")});
    QVERIFY(m_program.waitForStarted());

    QVERIFY2(windowAppears(display, QStringLiteral("^Zolvex Studio .*\\[.*/robot\\.zvx\\]$")),
             "no window shows the project's path in its title");

    m_program.terminate();
    QVERIFY(m_program.waitForFinished(startDeadlineMs));
    // Through the link, the program took its own folder for the one it reads from. The
    // log gives it with backslashes, which the debug stream doubles.
    QString programFolder = installed(QStringLiteral("lib/zolvex-studio"));
    programFolder.replace(QLatin1Char('/'), QStringLiteral("\\\\"));
    const QString log = QString::fromUtf8(m_program.readAllStandardError());
    QVERIFY2(log.contains(QStringLiteral("appFolderPath:  \"%1\"").arg(programFolder)),
             qPrintable(log));
}

void tst_install::menuEntryIsValid()
{
    const Result validation = run(QStringLiteral("desktop-file-validate"),
                                  {installed(QStringLiteral(
                                          "share/applications/zolvex-studio.desktop"))});
    QVERIFY2(validation.exitCode == 0, validation.out.constData());
    // A hint stays: the entry belongs to two main categories, Development and Education,
    // so that it is found under both.
    QVERIFY2(!validation.out.contains("error:") && !validation.out.contains("warning:"),
             validation.out.constData());
}

void tst_install::menuEntryNamesInstalledParts()
{
    const QByteArray entry = readFile(installed(QStringLiteral(
            "share/applications/zolvex-studio.desktop")));
    QCOMPARE(desktopValue(entry, QStringLiteral("Exec")), QStringLiteral("zolvex-studio %f"));
    QVERIFY(QFileInfo(installed(QStringLiteral("bin/zolvex-studio"))).isExecutable());
    const QString icon = desktopValue(entry, QStringLiteral("Icon"));
    QVERIFY(QFileInfo::exists(
            installed(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(icon))));
    QCOMPARE(desktopValue(entry, QStringLiteral("MimeType")), mimeType + QLatin1Char(';'));
    QCOMPARE(desktopValue(entry, QStringLiteral("Categories")),
             QStringLiteral("Development;Education;"));
    for (const char *key : {"Name[ru]", "Comment", "Comment[ru]"})
        QVERIFY2(!desktopValue(entry, QString::fromLatin1(key)).isEmpty(), key);
}

// The file is checked by xmllint, then read by the desktop's own tool as it is on
// installation: *.zvx files get the type, and the type its icon.
void tst_install::mimeTypeMapsProjectFiles()
{
    const QString package = installed(QStringLiteral("share/mime/packages/zolvex-studio.xml"));
    const Result lint = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), package});
    QVERIFY2(lint.exitCode == 0, lint.err.constData());

    const QString database = m_user.filePath(QStringLiteral("mime"));
    QVERIFY(QDir().mkpath(database + QStringLiteral("/packages")));
    QVERIFY(QFile::copy(package, database + QStringLiteral("/packages/zolvex-studio.xml")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), m_user.path());
    const Result update = run(QStringLiteral("update-mime-database"), {database}, QString(), environment);
    QVERIFY2(update.exitCode == 0 && update.err.isEmpty(), update.err.constData());
    QVERIFY(readFile(database + QStringLiteral("/globs2"))
                    .contains((QLatin1Char(':') + mimeType + QStringLiteral(":*.zvx\n")).toUtf8()));
    QVERIFY(readFile(database + QStringLiteral("/icons"))
                    .contains((mimeType + QLatin1Char(':') + mimeIcon).toUtf8()));
    QVERIFY(QFileInfo::exists(
            installed(QStringLiteral("share/icons/hicolor/scalable/mimetypes/%1.svg").arg(mimeIcon))));
}

// The package takes its version from the build; the changelog must have an entry for it.
void tst_install::changelogNamesThisVersion()
{
    const QByteArray changelog = installedChangelog();
    QVERIFY2(changelog.startsWith("zolvex-studio (" ZOLVEX_VERSION ") "),
             changelog.left(80).constData());
}

// In Debian's machine-readable form, where Debian keeps it: distributors' tools read the
// licence of every file from it.
void tst_install::copyrightNamesTheLicence()
{
    const QString copyright = QString::fromUtf8(
            readFile(installed(QStringLiteral("share/doc/zolvex-studio/copyright"))));
    QCOMPARE(copyright.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral(
                     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
    const QString files = copyrightParagraph(copyright, QStringLiteral("Files: *"));
    QCOMPARE(valueAfter(files, QStringLiteral("License: ")), QStringLiteral("GPL-3.0-or-later"));
    QVERIFY(!valueAfter(files, QStringLiteral("Copyright: ")).isEmpty());
    const QString licence
            = copyrightParagraph(copyright, QStringLiteral("License: GPL-3.0-or-later"));
    QVERIFY2(licence.contains(
                     QStringLiteral("either version 3 of the License, or (at your option)")),
             qPrintable(licence));
    QVERIFY(licence.contains(QStringLiteral("\"/usr/share/common-licenses/GPL-3\"")));
}

// The simulator links simavr (GPL-3.0): whoever receives the program receives the licence.
void tst_install::sourceCarriesTheWholeLicence()
{
    const QByteArray gpl = readFile(QStringLiteral("/usr/share/common-licenses/GPL-3"));
    if (gpl.isEmpty())
        QSKIP("Debian's copy of the GPL is not installed here");
    QCOMPARE(readFile(QStringLiteral(ZOLVEX_SOURCE_DIR "/LICENSE")), gpl);
}

// The control file and the changelog name the same maintainer, set in one place, and a
// real one: a placeholder address would reach every distributor's package.
void tst_install::maintainerIsOneAndReal()
{
    const QString config
            = QString::fromUtf8(readFile(QStringLiteral(ZOLVEX_BUILD_DIR "/CPackConfig.cmake")));
    const QString contact
            = QRegularExpression(QStringLiteral("^set\\(CPACK_PACKAGE_CONTACT \"(.*)\"\\)$"),
                                 QRegularExpression::MultilineOption)
                      .match(config)
                      .captured(1);
    QVERIFY2(QRegularExpression(QStringLiteral("^Zolvex Studio developers <[^@ ]+@[^@ ]+>$"))
                     .match(contact)
                     .hasMatch(),
             qPrintable(contact));
    QVERIFY2(!contact.contains(QStringLiteral(".example")), qPrintable(contact));
    const QByteArray changelog = installedChangelog();
    QVERIFY2(changelog.contains(("\n -- " + contact + "  ").toUtf8()), changelog.constData());
}

QTEST_MAIN(tst_install)
#include "tst_install.moc"
