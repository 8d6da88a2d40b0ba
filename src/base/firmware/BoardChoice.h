#pragma once

#include <QObject>
#include <QString>

// The board, programmer and serial port that the program is built for and sent to. The run
// panel shows and edits the choice; the sketch, the terminal and the preferences read it.
// The board and the programmer are always entries of their tables: a name that is not in
// them changes nothing.
class BoardChoice : public QObject
{
    Q_OBJECT

public:
    explicit BoardChoice(QObject *parent = nullptr);

    QString board() const { return m_board; }
    QString programmer() const { return m_programmer; }
    // The port as the toolchain knows it; empty when none is chosen.
    QString port() const { return m_port; }
    bool isVirtualBoard() const;
    int boardIndex() const;
    int programmerIndex() const;
    // The sketch's define for the chosen board.
    QString boardDefine() const;
    // What the terminal opens for the chosen port: the port itself, or the virtual board's
    // serial line.
    QString portDevice() const;
    // Where the virtual board's serial line is; empty while there is no virtual board.
    QString virtualBoardDevice() const { return m_virtualBoardDevice; }

    void setBoard(const QString &board);
    void setProgrammer(const QString &programmer);
    void setPort(const QString &port);
    void setVirtualBoardDevice(const QString &device);

signals:
    void changed();

private:
    void set(QString &field, const QString &value);

    QString m_board;
    QString m_programmer;
    QString m_port;
    QString m_virtualBoardDevice;
};
