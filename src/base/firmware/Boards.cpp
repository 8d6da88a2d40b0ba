/*
 * Holds the fixed lists of boards and programmers and what is derived from a board. A board is
 * known by its name or by its position in boardNames(), and the position is what links it to
 * tables kept elsewhere.
 */
#include "Boards.h"

#include "ToolchainContract.h"

#include <QDebug>

#include <array>

namespace {

// The proposed programmer of every board, by board index.
const std::array<const char *, 10> proposedProgrammers = {
        "Arduino", "Arduino", "Arduino", "Arduino", "Arduino",
        "Arduino", "AVR109",  "Arduino", "Wiring",  "AVR109"};

} // namespace

const QStringList &boardNames()
{
    // The order is a contract: proposedProgrammers, the layouts in BoardPinTable.cpp and the
    // NodeMCU constants (3) there and in ProgramUploader.cpp all go by this position.
    static const QStringList names = {
            QStringLiteral("Arduino Uno"),
            QStringLiteral("Arduino Nano 168"),
            QStringLiteral("Arduino Nano 328"),
            QStringLiteral("NodeMCU v3"),
            QStringLiteral("Arduino Mini 328P"),
            QStringLiteral("Arduino Mini 168"),
            QStringLiteral("Arduino Micro"),
            QStringLiteral("Arduino Mega 1280"),
            QStringLiteral("Arduino Mega 2560"),
            QStringLiteral("Arduino Leonardo"),
    };
    return names;
}

const QStringList &programmerNames()
{
    static const QStringList names = {
            QStringLiteral("Arduino"),
            QStringLiteral("AVR ISP"),
            QStringLiteral("USB ASP"),
            QStringLiteral("AVR109"),
            QStringLiteral("Wiring"),
            QStringLiteral("Arduino FT232R"),
            QStringLiteral("STK500 V2"),
    };
    return names;
}

QString recommendedProgrammer(int boardIndex)
{
    // A failed indexOf() gives -1, which ends here instead of indexing the array.
    if (boardIndex < 0 || boardIndex >= int(proposedProgrammers.size())) {
        qDebug() << "Board is not support yet!";
        return QStringLiteral("Arduino");
    }
    // Index 8, the Mega 2560, gives "Wiring".
    return QLatin1String(proposedProgrammers[size_t(boardIndex)]);
}

QString boardDefine(const QString &boardName)
{
    // The name is not looked up, so an unlisted one is converted too.
    QString define = boardName.toUpper();
    define.replace(QLatin1Char(' '), QLatin1Char('_'));
    define.replace(QLatin1Char('-'), QLatin1Char('_'));
    return define;
}

QString virtualBoardPort()
{
    return QLatin1String(ToolchainContract::Variable::virtualBoardPort);
}
