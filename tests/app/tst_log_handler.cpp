/*
 * Checks the message handler that writes the program's log: the text of a line for each message
 * type, the folder it goes to, and the condition for installing it. The tests change two things
 * shared by the whole process, the current folder and the Qt message handler, so init() records
 * both and cleanup() puts them back, also after a check that failed halfway. Which handler is
 * active is found by swapping: qInstallMessageHandler() returns the one it replaces.
 */
#include "base/app/LogHandler.h"
#include "support/SpecialFiles.h"

#include <QtTest>

namespace {

QString readLog(const QString &folder)
{
    QFile file(folder + "/log.txt");
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestLogHandler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lineForms_data();
    void lineForms();
    void handlerAppendsToTheCurrentFolder();
    void installedOnlyWhenTheLogExists();
    void specialLogIsIgnored_data();
    void specialLogIsIgnored();

private:
    QString m_startFolder;
    QtMessageHandler m_testHandler = nullptr;
};

void TestLogHandler::init()
{
    m_startFolder = QDir::currentPath();
    // Installing null returns the current handler, and the next line puts it back at once.
    m_testHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(m_testHandler);
}

void TestLogHandler::cleanup()
{
    qInstallMessageHandler(m_testHandler);
    QDir::setCurrent(m_startFolder);
}

void TestLogHandler::lineForms_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("line");
    QTest::newRow("debug") << int(QtDebugMsg) << "hello"
                           << "Debug: hello";
    QTest::newRow("empty debug") << int(QtDebugMsg) << ""
                                 << "Debug: ";
    QTest::newRow("critical") << int(QtCriticalMsg) << "bad"
                              << "Critical: bad";
    QTest::newRow("fatal") << int(QtFatalMsg) << "worse"
                           << "Fatal: worse";
    QTest::newRow("warning never") << int(QtWarningMsg) << "w"
                                   << "";
    QTest::newRow("info never") << int(QtInfoMsg) << "i"
                                << "";
    // The message may itself hold a %1. It has to come through unchanged, which a later arg() call
    // on the finished line would break.
    QTest::newRow("percent kept") << int(QtDebugMsg) << "100% %1"
                                  << "Debug: 100% %1";
}

void TestLogHandler::lineForms()
{
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(QString, line);
    QCOMPARE(logLine(QtMsgType(type), message), line);
}

void TestLogHandler::handlerAppendsToTheCurrentFolder()
{
    QTemporaryDir first;
    QTemporaryDir second;
    qInstallMessageHandler(logMessageHandler);
    QDir::setCurrent(first.path());
    qDebug() << "System language name: " << QString("Russian");
    qWarning() << "not written";
    qCritical() << "Ошибка";
    // The folder changes while the handler stays installed. "later" must land in the second
    // folder, so the path of the log can't be fixed at installation.
    QDir::setCurrent(second.path());
    qDebug() << "later";
    qInstallMessageHandler(m_testHandler);

    // Two spaces follow "name:" because the literal ends in one and qDebug() adds another between
    // items. The quotes come from streaming a QString. The warning leaves no line.
    QCOMPARE(readLog(first.path()),
             QString("Debug: System language name:  \"Russian\"\nCritical: Ошибка\n"));
    QCOMPARE(readLog(second.path()), QString("Debug: later\n"));
}

void TestLogHandler::installedOnlyWhenTheLogExists()
{
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    installLogHandlerIfPresent();
    QVERIFY(qInstallMessageHandler(m_testHandler) == m_testHandler);

    QFile(folder.filePath("log.txt")).open(QIODevice::WriteOnly);
    installLogHandlerIfPresent();
    QVERIFY(qInstallMessageHandler(m_testHandler) == &logMessageHandler);
}

void TestLogHandler::specialLogIsIgnored_data()
{
    QTest::addColumn<QString>("device"); // empty: a FIFO
    QTest::addColumn<bool>("linked");
    for (const SpecialFileKind &kind : specialFileKinds())
        QTest::newRow(kind.name) << kind.device << kind.linked;
}

// A FIFO named log.txt would block the program at its first message.
void TestLogHandler::specialLogIsIgnored()
{
    QFETCH(QString, device);
    QFETCH(bool, linked);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    QVERIFY(makeSpecialFile(folder.filePath("log.txt"), device, linked));
    installLogHandlerIfPresent();
    QVERIFY(qInstallMessageHandler(m_testHandler) == m_testHandler);

    // Run in a child, so a handler stuck on opening the FIFO can't hold up the test program
    // itself. The 0 is returned after the handler is done, and so proves that it came back.
    const std::optional<int> logged = resultInChild([] {
        logMessageHandler(QtDebugMsg, QMessageLogContext(), "into a FIFO");
        return 0;
    });
    QCOMPARE(logged, std::optional<int>(0));
    QVERIFY(isSpecial(folder.filePath("log.txt")));
}

QTEST_MAIN(TestLogHandler)
#include "tst_log_handler.moc"
