#pragma once

#include "core/UI_Panel.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextDecoder;
class QTimer;
class RunPanel;
class SerialPortManager;

// The side panel that talks to the running board over the port chosen in the run panel:
// it shows what the board sends and sends a line typed by the user. The port is open while
// the panel is.
class SerialTerminalPanel : public UI_Panel
{
    Q_OBJECT

public:
    // The output keeps the last this many lines.
    static constexpr int historyLines = 10000;
    // What arrives is shown this often at the most.
    static constexpr int showIntervalMs = 30;

    SerialTerminalPanel(Surface *background, QWidget *host, const Tab &tab, RunPanel &runPanel);
    ~SerialTerminalPanel() override;

    // Places the widgets, then opens the port when the panel has just opened and closes it
    // when the panel is closed.
    void layoutWidgets() override;

    SerialPortManager &portManager() const { return *m_portManager; }
    QPlainTextEdit &output() const { return *m_output; }
    QLineEdit &input() const { return *m_input; }
    QPushButton &sendButton() const { return *m_sendButton; }

public slots:
    // What arrived is shown with what else arrives until the show timer fires.
    void showReceived(const QByteArray &data);
    // The show timer's slot: decodes and shows what arrived since it last fired.
    void showPending();
    void send();

private:
    void createWidgets();
    void openOrClosePort();
    void openPort();
    void reportLostPort();

    RunPanel &m_runPanel;
    SerialPortManager *m_portManager;
    QPlainTextEdit *m_output;
    QLineEdit *m_input;
    QPushButton *m_sendButton;
    // Whether the port was tried since the panel opened.
    bool m_portOpen = false;
    // Kept between arrivals: a character may be split between two of them.
    std::unique_ptr<QTextDecoder> m_decoder;
    QByteArray m_pending;
    QTimer *m_showTimer;
    int m_savedScroll = 0;
};
