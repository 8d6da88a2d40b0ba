/*
 * Keeps the choice as names and looks the indexes up in the tables on each call, so the two cannot
 * drift apart. The setters all end in set(), the one place that emits changed().
 */
#include "BoardChoice.h"

#include "Boards.h"

BoardChoice::BoardChoice(QObject *parent)
    : QObject(parent)
    , m_board(boardNames().constFirst())
    , m_programmer(programmerNames().constFirst())
{}

int BoardChoice::boardIndex() const
{
    return boardNames().indexOf(m_board);
}

int BoardChoice::programmerIndex() const
{
    return programmerNames().indexOf(m_programmer);
}

QString BoardChoice::boardDefine() const
{
    return ::boardDefine(m_board);
}

bool BoardChoice::isVirtualBoard() const
{
    return m_port == virtualBoardPort();
}

QString BoardChoice::portDevice() const
{
    // The virtual board's port name opens nothing, so its serial line stands in.
    return isVirtualBoard() ? m_virtualBoardDevice : m_port;
}

void BoardChoice::setBoard(const QString &board)
{
    if (boardNames().contains(board))
        set(m_board, board);
}

void BoardChoice::setProgrammer(const QString &programmer)
{
    if (programmerNames().contains(programmer))
        set(m_programmer, programmer);
}

void BoardChoice::setPort(const QString &port)
{
    set(m_port, port);
}

void BoardChoice::setVirtualBoardDevice(const QString &device)
{
    set(m_virtualBoardDevice, device);
}

void BoardChoice::set(QString &field, const QString &value)
{
    // An equal value emits nothing, so a listener that writes back what it read starts no endless
    // loop.
    if (field == value)
        return;
    field = value;
    emit changed();
}
