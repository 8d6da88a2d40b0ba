// The cost of showing what the board prints in the serial terminal. A board printing as
// fast as 115 200 baud allows sends 11 520 bytes a second; they arrive in chunks of 1 to 64
// bytes, as lines of 20 to 80 characters. Each arrival is handled the way the event loop
// handles it, repaint included, with the view following the end or scrolled up by the user.
// A board that never prints a line end is measured over an hour of its output, and after a
// single 10 MB line, as a pseudo-terminal delivers it at once.

#include "BenchSupport.h"

#include "gui/app/UI_Manager.h"
#include "gui/core/Surface.h"
#include "gui/core/UI_Panel.h"
#include "gui/serial/SerialTerminalPanel.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWidget>

#include <cstdio>

namespace {

constexpr int runs = 11;
constexpr int bytesPerSecond = 115200 / 10;
constexpr int terminalPanel = 3;

// What the board prints: numbered lines of `length` characters, line feed included.
QByteArray boardOutput(int bytes, int length)
{
    QByteArray output;
    for (int line = 0; output.size() < bytes; ++line) {
        QByteArray text = "t=" + QByteArray::number(line) + " value=";
        text = text.leftJustified(length - 1, 'x', true) + '\n';
        output += text;
    }
    output.truncate(bytes);
    return output;
}

class Bench
{
public:
    Bench()
    {
        m_host.resize(1600, 900);
        m_host.show();
        m_manager = std::make_unique<UI_Manager>(
                m_host.size(), &m_host, QString(), nullptr, QRect(0, 0, 1920, 1080));
        openTerminal();
    }

    SerialTerminalPanel &terminal() const { return m_manager->terminalPanel(); }

    // The output filled with `lines` lines, the view at the end or at the top.
    void fill(int lines, bool follow)
    {
        QPlainTextEdit &output = terminal().output();
        output.clear();
        if (lines > 0) {
            const QString line = QString(39, QLatin1Char('x')) + QLatin1Char('\n');
            QString text = line.repeated(lines);
            text.chop(1);
            output.setPlainText(text);
        }
        QScrollBar *bar = output.verticalScrollBar();
        bar->setValue(follow ? bar->maximum() : 0);
        QCoreApplication::processEvents();
    }

    // Every chunk as the port delivers it; the show timer fires as often as it would in
    // real time, and the event loop repaints after it. The loop's own turn for each
    // arrival is the port's cost, not the terminal's, and is left out.
    void show(const QByteArray &output, int chunk)
    {
        const int bytesPerShow = bytesPerSecond * SerialTerminalPanel::showIntervalMs / 1000;
        int shown = 0;
        for (int at = 0; at < output.size(); at += chunk) {
            terminal().showReceived(output.mid(at, chunk));
            if (at + chunk - shown >= bytesPerShow || at + chunk >= output.size()) {
                terminal().showPending();
                QCoreApplication::processEvents();
                shown = at + chunk;
            }
        }
    }

    void repaintOutput() { terminal().output().viewport()->repaint(); }

    // The window a little larger or smaller, as a resize by the user.
    void relayout(int run)
    {
        const int change = run % 2 ? 40 : -40;
        m_manager->relayout(m_host.width() + change, m_host.height() + change);
        QCoreApplication::processEvents();
    }

private:
    void openTerminal()
    {
        const Surface &strip = m_manager->surface(UI_Manager::PanelSurface);
        const UI_Panel &panel = *m_manager->panels()[terminalPanel];
        const int t = strip.height() > 0 ? 25 : 0;
        const QPoint tab = strip.pos() + QPoint(t, panel.tabTop() + t);
        QMouseEvent press(
                QEvent::MouseButtonPress, tab, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(
                QEvent::MouseButtonRelease, tab, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        m_manager->mousePressed(&press);
        m_manager->mouseReleased(&release);
    }

    QWidget m_host;
    std::unique_ptr<UI_Manager> m_manager;
};

void oneSecond(Bench &bench)
{
    for (bool follow : {true, false}) {
        const char *view = follow ? "following" : "scrolled_up";
        for (int length : {20, 80}) {
            const QByteArray output = boardOutput(bytesPerSecond, length);
            for (int chunk : {1, 8, 64}) {
                const double ms = medianMs(
                        runs,
                        [&](int) { bench.show(output, chunk); },
                        [&] { bench.fill(0, follow); });
                std::printf("one_second_115200_%s_line%d_chunk%d N=%d median_ms=%.3f runs=%d\n",
                            view,
                            length,
                            chunk,
                            int(output.size()),
                            ms,
                            runs);
                std::fflush(stdout);
            }
        }
    }
}

// The cost of a chunk must not grow with the lines already shown, up to the bound and at
// it, where every new line drops the oldest.
void perChunkAsTheOutputFills(Bench &bench)
{
    constexpr int chunks = 200;
    const QByteArray output = boardOutput(64 * chunks, 40);
    for (bool follow : {true, false}) {
        const char *view = follow ? "following" : "scrolled_up";
        // At the bound every new line drops the oldest.
        for (int lines : {0, 2500, 5000, SerialTerminalPanel::historyLines}) {
            const double ms = medianMs(
                    runs, [&](int) { bench.show(output, 64); }, [&] { bench.fill(lines, follow); });
            std::printf("chunk64_%s_filled N=%d median_ms=%.4f runs=%d\n",
                        view,
                        lines,
                        ms / chunks,
                        runs);
            std::fflush(stdout);
        }
    }
}

// The cost of a second of output without line ends must stay what it was at the start,
// however long the line has grown: measured at the start, after a minute, ten minutes and
// an hour of it.
void endlessLine(Bench &bench)
{
    constexpr int measured = 5;
    const QByteArray second(bytesPerSecond, 'x');
    bench.fill(0, true);
    int fed = 0;
    for (int seconds : {0, 60, 600, 3600}) {
        for (; fed < seconds; ++fed)
            bench.show(second, 64);
        const double ms = medianMs(measured, [&](int) { bench.show(second, 64); });
        fed += measured;
        std::printf("endless_line_115200_one_second_after N=%d median_ms=%.3f runs=%d\n",
                    seconds,
                    ms,
                    measured);
        std::fflush(stdout);
    }
}

// A 10 MB line that arrives at once, and what any event costs after it: a repaint of the
// output and a new layout of the window.
void tenMegabyteLine(Bench &bench)
{
    constexpr int measured = 3;
    const QByteArray line(10 << 20, 'x');
    const double arrival = medianMs(
            measured, [&](int) { bench.show(line, line.size()); }, [&] { bench.fill(0, true); });
    std::printf("ten_mb_line_at_once N=%d median_ms=%.3f runs=%d\n",
                int(line.size()),
                arrival,
                measured);
    std::fflush(stdout);
    const double repaint = medianMs(measured, [&](int) { bench.repaintOutput(); });
    std::printf("repaint_after_ten_mb_line N=%d median_ms=%.3f runs=%d\n",
                int(line.size()),
                repaint,
                measured);
    std::fflush(stdout);
    const double relayout = medianMs(measured, [&](int run) { bench.relayout(run); });
    std::printf("window_relayout_after_ten_mb_line N=%d median_ms=%.3f runs=%d\n",
                int(line.size()),
                relayout,
                measured);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    const WindowBenchEnvironment environment(argc, argv);
    Bench bench;
    oneSecond(bench);
    perChunkAsTheOutputFills(bench);
    tenMegabyteLine(bench);
    endlessLine(bench);
    return 0;
}
