#include "SerialTerminalPanel.h"

#include "SerialPlot.h"
#include "base/core/Dialogs.h"
#include "base/core/Fonts.h"
#include "base/core/ScaleFactors.h"
#include "base/firmware/BoardChoice.h"
#include "base/serial/SerialPortManager.h"
#include "gui/core/Surface.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The view follows new text while it is this many pixels from the end or closer.
constexpr int followDistance = 200;
// The terminal's own lines are grey, apart from the board's black.
constexpr QRgb noticeColour = 0x707070;

std::unique_ptr<QTextDecoder> utf8Decoder()
{
    return std::unique_ptr<QTextDecoder>(QTextCodec::codecForName("UTF-8")->makeDecoder());
}

} // namespace

SerialTerminalPanel::SerialTerminalPanel(Surface *background,
                                         QWidget *host,
                                         const Tab &tab,
                                         const BoardChoice &choice)
    : UI_Panel(
            background, host, tab, QColor(162, 118, 231, 200), int(320 * ScaleFactors::current().S))
    , m_choice(choice)
    , m_portManager(new SerialPortManager(this))
    , m_decoder(utf8Decoder())
    , m_showTimer(new QTimer(this))
{
    createWidgets();
    // A board may print thousands of chunks a second; each shown by itself would cost a
    // layout and a repaint of the output.
    m_showTimer->setSingleShot(true);
    m_showTimer->setInterval(showIntervalMs);
    connect(m_showTimer, &QTimer::timeout, this, &SerialTerminalPanel::showPending);
    connect(m_portManager,
            &SerialPortManager::readDataComplete,
            this,
            &SerialTerminalPanel::showReceived);
    connect(m_portManager,
            &SerialPortManager::portLost,
            this,
            &SerialTerminalPanel::reportLostPort);
    connect(m_sendButton, &QPushButton::clicked, this, &SerialTerminalPanel::send);
    connect(m_clearButton, &QPushButton::clicked, this, &SerialTerminalPanel::clear);
    // As in every serial monitor, Enter sends too.
    connect(m_input, &QLineEdit::returnPressed, this, &SerialTerminalPanel::send);
    connect(&m_choice, &BoardChoice::changed, this, &SerialTerminalPanel::followChoice);
    layoutWidgets();
    followChoice();
}

SerialTerminalPanel::~SerialTerminalPanel() = default;

void SerialTerminalPanel::createWidgets()
{
    auto outputArea = std::make_unique<QTabWidget>();
    outputArea->setDocumentMode(true);
    // A plain text area lays out only the lines that change; a rich one lays the whole
    // output out again at every insertion.
    m_output = new QPlainTextEdit;
    m_output->setReadOnly(true);
    m_output->setFont(courierFont(10));
    m_output->setMaximumBlockCount(historyLines);
    outputArea->addTab(m_output, QCoreApplication::translate("SaveLoadPanel", "Текст"));
    m_plot = new SerialPlot;
    outputArea->addTab(m_plot, QCoreApplication::translate("SaveLoadPanel", "График"));
    // Beside the tabs, so that one button serves both.
    m_clearButton = new QPushButton(QCoreApplication::translate("SaveLoadPanel", "Очистить"));
    outputArea->setCornerWidget(m_clearButton, Qt::TopRightCorner);
    m_outputArea = addWidget(std::move(outputArea));
    m_input = addWidget(std::make_unique<QLineEdit>());
    m_sendButton = addWidget(std::make_unique<QPushButton>(
            QCoreApplication::translate("SaveLoadPanel", "Отправить")));
}

void SerialTerminalPanel::layoutWidgets()
{
    UI_Panel::layoutWidgets();
    const ScaleFactors &scale = ScaleFactors::current();
    const QPoint origin = background().pos();
    const int panelHeight = size().height();
    const int inner = std::max(0, width() - scale.T - 4);
    const int buttonWidth = std::min(int(0.3 * inner), 100);
    const int lineHeight = int(25 * scale.S);
    const int left = origin.x() + scale.T + 2;
    const int bottom = origin.y() + panelHeight - lineHeight;

    m_input->setFixedSize(inner - buttonWidth, lineHeight);
    m_input->move(left, bottom);
    m_sendButton->setFixedSize(buttonWidth, lineHeight);
    m_sendButton->move(left + m_input->width(), bottom);
    m_outputArea->move(left, origin.y() + 2);
    m_outputArea->setFixedSize(inner, std::max(0, panelHeight - 4 - lineHeight));
}

// After a refusal the user closes and opens the panel to try again.
void SerialTerminalPanel::openChanged(bool open)
{
    if (open && !m_portManager->isOpen())
        openPort();
}

// The open port is always the chosen one's.
void SerialTerminalPanel::followChoice()
{
    const QString device = m_choice.portDevice();
    if (m_portManager->isOpen() && m_portManager->portName() != device)
        m_portManager->closePort();
    if (m_choice.isVirtualBoard() && !device.isEmpty() && !m_portManager->isOpen())
        openPort();
}

void SerialTerminalPanel::openPort()
{
    const QString port = m_choice.portDevice();
    if (port.isEmpty()) {
        Dialogs::instance().message(
                {QCoreApplication::translate("SaveLoadPanel", "Сначала выберите номер порта"),
                 QCoreApplication::translate(
                         "SaveLoadPanel",
                         "Чтобы открыть порт, выберите номер порта во вкладке запуска"),
                 Dialogs::Icon::Information});
        return;
    }
    // What arrived before is shown as it came; bytes of a character cut off by the last
    // closing belong to no one. A board restarts when its port is opened, so the plot
    // starts afresh.
    showPending();
    m_decoder = utf8Decoder();
    m_plot->startAfresh();
    m_portManager->openPort(port);
}

void SerialTerminalPanel::reportLostPort()
{
    Dialogs::instance().message(
            {QString(),
             QCoreApplication::translate(
                     "SaveLoadPanel",
                     "Связь с платой потеряна: порт %1 закрыт.\n\nЧтобы подключиться снова, "
                     "закройте и снова откройте вкладку терминала.")
                     .arg(m_portManager->portName()),
             Dialogs::Icon::Warning});
}

void SerialTerminalPanel::showReceived(const QByteArray &data)
{
    m_pending += data;
    if (!m_showTimer->isActive())
        m_showTimer->start();
}

void SerialTerminalPanel::showPending()
{
    const QString text = m_decoder->toUnicode(m_pending);
    m_pending.clear();
    if (text.isEmpty())
        return;
    m_plot->addText(text);
    const QString lines = m_lines.wrap(text);
    append(lines, QTextCharFormat());
    emit outputShown(lines);
}

// New text always goes to the end, wherever the user has clicked into the output. The view
// follows it while the user was near the end before it came; more than that may come at
// once. The scroll bar counts lines.
void SerialTerminalPanel::append(const QString &text, const QTextCharFormat &format)
{
    QTextDocument *document = m_output->document();
    QScrollBar *scrollBar = m_output->verticalScrollBar();
    m_savedScroll = scrollBar->value();
    const int followLines = followDistance / std::max(1, m_output->fontMetrics().lineSpacing());
    const bool follow = m_savedScroll > scrollBar->maximum() - followLines;
    const int lines = document->blockCount() + text.count(QLatin1Char('\n'));
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.insertText(text, format);
    // The oldest lines beyond the history went; what the user reads stays in view.
    scrollBar->setValue(follow ? scrollBar->maximum()
                               : m_savedScroll - (lines - document->blockCount()));
}

// The notice answers something the user did, so it is brought into view.
void SerialTerminalPanel::showNotice(const QString &notice)
{
    showPending();
    const QString lineEnd(QLatin1Char('\n'));
    QTextCharFormat format;
    format.setForeground(QColor(noticeColour));
    format.setFontItalic(true);
    append(m_lines.wrap((m_lines.lineLength() > 0 ? lineEnd : QString()) + notice + lineEnd),
           format);
    m_outputArea->setCurrentWidget(m_output);
    m_output->verticalScrollBar()->setValue(m_output->verticalScrollBar()->maximum());
}

void SerialTerminalPanel::send()
{
    if (!m_portManager->isOpen()) {
        showNotice(QCoreApplication::translate(
                "SaveLoadPanel",
                "Порт не открыт, строка не отправлена. Выберите порт во вкладке "
                "запуска, затем закройте и снова откройте вкладку терминала."));
        return;
    }
    m_portManager->writeData(m_input->text().toUtf8());
}

// The board goes on with the line it was printing: the plot keeps its beginning.
void SerialTerminalPanel::clear()
{
    showPending();
    m_output->clear();
    m_lines.startNewLine();
    m_plot->clear();
    emit outputCleared();
}

void SerialTerminalPanel::lendPort()
{
    if (!m_portManager->isOpen())
        return;
    m_portManager->closePort();
    m_portLent = true;
}

// The board starts its new program as the port opens again.
void SerialTerminalPanel::takePortBack()
{
    if (std::exchange(m_portLent, false))
        openPort();
}

void SerialTerminalPanel::boardRestarted(const QString &device)
{
    if (!m_portManager->isOpen() || m_portManager->portName() != device)
        return;
    showPending();
    m_plot->startAfresh();
}
