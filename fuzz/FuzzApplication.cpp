#include "FuzzApplication.h"

#include <QApplication>

namespace {

QtMessageHandler defaultHandler = nullptr;

void dropRoutineMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        defaultHandler(type, context, text);
}

} // namespace

void startFuzzApplication(const char *name)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to its arguments and removes those it knows; the fuzzer's own
    // command line stays out of its reach.
    static int argc = 1;
    static QByteArray program(name);
    static char *argv[] = {program.data(), nullptr};
    new QApplication(argc, argv);
    defaultHandler = qInstallMessageHandler(dropRoutineMessages);
}
