// Hosts a virtual board for tests that must end the program around it the hard way: prints
// the board's hand-over address on a line of its own, then serves until it is killed.

#include "base/virtualboard/VirtualBoard.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: board_host PROGRAM_FOLDER\n", stderr);
        return 2;
    }
    VirtualBoard board(QString::fromLocal8Bit(argv[1]));
    std::printf("%s\n", board.handOverAddress().toLocal8Bit().constData());
    std::fflush(stdout);
    return app.exec();
}
