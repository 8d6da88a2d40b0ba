#include "base/virtualboard/BoardFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <memory>

namespace {

constexpr int timeoutMs = 10000;

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

// The virtual board's folder in the temporary folder, and what a start does to the folders
// that killed programs left there. Programs are board hosts, each a virtual board in a
// process of its own, with a temporary folder of the test's.
class TestBoardFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startRemovesFoldersOfKilledPrograms();
    void startLeavesFoldersOfRunningPrograms();
    void startFollowsNoLinks();
    void startLeavesOtherUsersFolders();
    void folderGoesWithItsBoard();

private:
    // Starts a board host; answers its board's folder, empty when it did not start.
    QString startHost();
    void killHosts();
    QString killedHostsFolder();
    QStringList boardFolders() const;

    std::unique_ptr<QTemporaryDir> m_temp;
    std::vector<std::unique_ptr<QProcess>> m_hosts;
};

void TestBoardFolder::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
}

void TestBoardFolder::cleanup()
{
    killHosts();
    m_hosts.clear();
    m_temp.reset();
}

QString TestBoardFolder::startHost()
{
    auto host = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), m_temp->path());
    host->setProcessEnvironment(environment);
    host->start(QStringLiteral(ZOLVEX_BOARD_HOST), {m_temp->path()});
    if (!host->waitForReadyRead(timeoutMs))
        return QString();
    // The host prints its board's hand-over socket, which lies in the board's folder.
    const QString address = QString::fromLocal8Bit(host->readLine().trimmed());
    m_hosts.push_back(std::move(host));
    return QFileInfo(address).absolutePath();
}

// Kills the hosts started so far, as a crash would end them.
void TestBoardFolder::killHosts()
{
    for (const auto &host : m_hosts) {
        host->kill();
        host->waitForFinished(timeoutMs);
    }
}

QString TestBoardFolder::killedHostsFolder()
{
    const QString folder = startHost();
    killHosts();
    return folder;
}

QStringList TestBoardFolder::boardFolders() const
{
    return QDir(m_temp->path()).entryList({QStringLiteral("board_host-*")}, QDir::Dirs);
}

void TestBoardFolder::startRemovesFoldersOfKilledPrograms()
{
    const QString first = startHost();
    const QString second = startHost();
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    killHosts();
    QVERIFY(QFileInfo(first).isDir() && QFileInfo(second).isDir());
    const QString next = startHost();
    QVERIFY(!QFileInfo::exists(first));
    QVERIFY(!QFileInfo::exists(second));
    QCOMPARE(boardFolders(), QStringList{QFileInfo(next).fileName()});
}

void TestBoardFolder::startLeavesFoldersOfRunningPrograms()
{
    const QString running = startHost();
    QVERIFY(!running.isEmpty());
    startHost();
    QVERIFY(QFileInfo(running).isDir());
    QVERIFY(QFileInfo::exists(running + QStringLiteral("/board")));
    QCOMPARE(boardFolders().size(), 2);
}

// A link named like a board's folder, and a link inside an abandoned one, lead to folders
// whose files must stay.
void TestBoardFolder::startFollowsNoLinks()
{
    const QString abandoned = killedHostsFolder();
    QTemporaryDir outside;
    writeFile(outside.filePath(QStringLiteral("keep")), "keep");
    // With an abandoned board's lock, the folder behind the link looks abandoned too.
    QVERIFY(QFile::copy(abandoned + QStringLiteral("/program.lock"),
                        outside.filePath(QStringLiteral("program.lock"))));
    QVERIFY(QFile::link(outside.path(), m_temp->filePath(QStringLiteral("board_host-link00"))));
    QVERIFY(QFile::link(outside.path(), abandoned + QStringLiteral("/inside")));
    startHost();
    QVERIFY(!QFileInfo::exists(abandoned));
    QVERIFY(QFileInfo(m_temp->filePath(QStringLiteral("board_host-link00"))).isSymLink());
    QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("keep"))));
    QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("program.lock"))));
}

void TestBoardFolder::startLeavesOtherUsersFolders()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a folder to another user");
    const QString abandoned = killedHostsFolder();
    QProcess chown;
    chown.start(QStringLiteral("chown"),
                {QStringLiteral("-R"), QStringLiteral("nobody"), abandoned});
    QVERIFY(chown.waitForFinished(timeoutMs) && chown.exitCode() == 0);
    startHost();
    QVERIFY(QFileInfo(abandoned).isDir());
    QVERIFY(QFileInfo::exists(abandoned + QStringLiteral("/program.lock")));
}

void TestBoardFolder::folderGoesWithItsBoard()
{
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", m_temp->path().toLocal8Bit());
    QString path;
    {
        BoardFolder folder;
        QVERIFY(folder.isValid());
        path = folder.path();
    }
    qputenv("TMPDIR", previous);
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(m_temp->path()).absoluteFilePath());
    QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("tst_board_folder-")));
    QVERIFY(!QFileInfo::exists(path));
}

QTEST_MAIN(TestBoardFolder)
#include "tst_board_folder.moc"
