#pragma once

#include "base/serial/LineWrapper.h"
#include "gui/core/UI_Panel.h"

#include <QByteArray>
#include <QString>

#include <memory>

class BoardChoice;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextCharFormat;
class QTextDecoder;
class QTimer;
class SerialPlot;
class SerialPortManager;

// The side panel that talks to the running board over the port of the board choice:
// it shows what the board sends, as text or as a plot of its numbers, and sends a line
// typed by the user. A board restarts its program each time its port is opened, so the
// port, once open, stays open while the panel is closed: a look at another panel never
// restarts the program, and the text keeps all it printed. The virtual board's line is
// taken as soon as it is chosen, so that its program is heard from its start.
class SerialTerminalPanel : public UI_Panel
{
    Q_OBJECT

public:
    // The output keeps the last this many lines.
    static constexpr int historyLines = 10000;
    // A longer line is shown as lines of this many characters, so that what arrives costs
    // the same however long the board's line has grown.
    static constexpr int longestLine = 1024;
    // What arrives is shown this often at the most.
    static constexpr int showIntervalMs = 30;

    SerialTerminalPanel(Surface *background,
                        QWidget *host,
                        const Tab &tab,
                        const BoardChoice &choice);
    ~SerialTerminalPanel() override;

    void layoutWidgets() override;

    SerialPortManager &portManager() const { return *m_portManager; }
    // The output area: a tab with the text, a tab with the plot.
    QTabWidget &outputArea() const { return *m_outputArea; }
    QPlainTextEdit &output() const { return *m_output; }
    SerialPlot &plot() const { return *m_plot; }
    QLineEdit &input() const { return *m_input; }
    QPushButton &sendButton() const { return *m_sendButton; }
    // Beside the tabs: clears the text and the plot.
    QPushButton &clearButton() const { return *m_clearButton; }

public slots:
    // What arrived is shown with what else arrives until the show timer fires.
    void showReceived(const QByteArray &data);
    // The show timer's slot: decodes what arrived since it last fired and adds it to the text
    // and to the plot, both kept up whichever of them is in view.
    void showPending();
    // Sends the typed line; with the port closed the output says that nothing was sent.
    void send();
    // Empties the text and the plot.
    void clear();
    // The board behind `device` runs its program from the start: what the plot shows is of
    // the run before.
    void boardRestarted(const QString &device);
    // An upload needs the board's port, the virtual board's as any other: the terminal lets
    // go of it, and takes it again when the upload has ended.
    void lendPort();
    void takePortBack();

signals:
    // The text of the board's that was added to the output, and the output emptied, for
    // whatever shows the output elsewhere.
    void outputShown(const QString &text);
    void outputCleared();

protected:
    // The port is tried once per opening of the panel unless it is open already.
    void openChanged(bool open) override;

private:
    void createWidgets();
    // The port of another board is let go of; the virtual board's line is taken at once.
    void followChoice();
    void openPort();
    void reportLostPort();
    // Adds to the end of the output, which follows while the user is near the end.
    void append(const QString &text, const QTextCharFormat &format);
    // A line of the terminal's own, set apart from what the board sends.
    void showNotice(const QString &notice);

    const BoardChoice &m_choice;
    SerialPortManager *m_portManager;
    QTabWidget *m_outputArea;
    QPlainTextEdit *m_output;
    SerialPlot *m_plot;
    QLineEdit *m_input;
    QPushButton *m_sendButton;
    QPushButton *m_clearButton;
    // Kept between arrivals: a character may be split between two of them.
    std::unique_ptr<QTextDecoder> m_decoder;
    QByteArray m_pending;
    LineWrapper m_lines{longestLine};
    QTimer *m_showTimer;
    int m_savedScroll = 0;
    bool m_portLent = false;
};
