// The plot's cost on the GUI thread. A board sends three series at 1 000 lines a second,
// faster than 9 600 baud allows; the terminal hands what came to the plot once a frame, 30
// frames a second, and the event loop repaints it. The plot is measured at the size it has
// in the terminal panel and widened across the window, with smooth and with noisy signals
// (noise draws the longest curves). First, the memory the plot holds after up to an hour of
// such lines.

#include "BenchSupport.h"

#include "gui/serial/PlotView.h"
#include "gui/serial/SerialPlot.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>

namespace {

constexpr int linesPerSecond = 1000;
constexpr int framesPerSecond = 30;
constexpr int frames = 300;

// What the board prints in `lines` lines from line `first` on: a sonar's distance, a light
// level and a counter; noisy signals jump anywhere in their range at every line.
QString boardLines(qint64 first, int lines, bool noisy)
{
    QRandomGenerator random{quint32(first)};
    QString text;
    for (qint64 n = first; n < first + lines; ++n) {
        const int distance = noisy ? random.bounded(400) : int(60 + 40 * std::sin(n / 300.0));
        const int light = noisy ? random.bounded(1024) : 500 + random.bounded(10);
        text += QStringLiteral("distance:%1 light:%2 counter:%3\r\n")
                        .arg(distance)
                        .arg(light)
                        .arg(n % 1000);
    }
    return text;
}

// The text of each frame, made before the clock starts.
std::vector<QString> frameTexts(bool noisy)
{
    const int lines = linesPerSecond / framesPerSecond;
    std::vector<QString> texts;
    for (int i = 0; i < frames; ++i)
        texts.push_back(boardLines(600 + qint64(i) * lines, lines, noisy));
    return texts;
}

class Bench
{
public:
    explicit Bench(const QSize &size)
    {
        m_plot.resize(size);
        m_plot.show();
        // Full from the start, as after the first half second.
        m_plot.addText(boardLines(0, 600, false));
        QCoreApplication::processEvents();
    }

    // One frame: the lines that came since the last, then the repaint.
    void frame(const QString &text)
    {
        m_plot.addText(text);
        QCoreApplication::processEvents();
    }

    void repaint() { m_plot.view().repaint(); }

private:
    SerialPlot m_plot;
};

void perFrame(const char *name, const QSize &size)
{
    for (bool noisy : {false, true}) {
        Bench bench(size);
        const std::vector<QString> texts = frameTexts(noisy);
        const double frame = medianMs(frames, [&](int i) { bench.frame(texts[size_t(i)]); });
        const double paint = medianMs(frames, [&](int) { bench.repaint(); });
        const char *signal = noisy ? "noisy" : "smooth";
        const int lines = linesPerSecond / framesPerSecond;
        std::printf("plot_frame_%s_%s N=%d median_ms=%.3f runs=%d\n",
                    name,
                    signal,
                    lines,
                    frame,
                    frames);
        std::printf("plot_paint_only_%s_%s N=%d median_ms=%.3f runs=%d\n",
                    name,
                    signal,
                    lines,
                    paint,
                    frames);
        std::fflush(stdout);
    }
}

// All the frames of a second together, so that no slow frame hides behind the median.
void perSecond(const char *name, const QSize &size)
{
    Bench bench(size);
    const std::vector<QString> texts = frameTexts(true);
    const int runs = frames / framesPerSecond;
    const double ms = medianMs(runs, [&](int run) {
        for (int i = 0; i < framesPerSecond; ++i)
            bench.frame(texts[size_t(run * framesPerSecond + i)]);
    });
    std::printf("plot_one_second_%s_noisy N=%d median_ms=%.3f runs=%d\n",
                name,
                linesPerSecond,
                ms,
                runs);
    std::fflush(stdout);
}

long residentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The points held, and the growth of the process's memory after the first thousand lines,
// while lines keep coming: up to an hour's worth at 1 000 lines a second.
void memory()
{
    SerialPlot plot;
    plot.addText(boardLines(0, 1000, true));
    const long start = residentKib();
    qint64 fed = 1000;
    for (qint64 until : {100000LL, 1000000LL, 3600000LL}) {
        for (; fed < until; fed += 1000)
            plot.addText(boardLines(fed, 1000, true));
        int points = 0;
        for (const PlotSeries &series : plot.data().series())
            points += int(series.points().size());
        std::printf("plot_memory N=%lld points=%d series=%d rss_kib=%ld growth_kib=%ld\n",
                    fed,
                    points,
                    int(plot.data().series().size()),
                    residentKib(),
                    residentKib() - start);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const WindowBenchEnvironment environment(argc, argv);
    // The terminal panel's plot in a 1440 x 900 window, at the panel's width and widened.
    const QSize panel(266, 845);
    const QSize wide(1386, 845);
    memory();
    perFrame("panel", panel);
    perFrame("wide", wide);
    perSecond("panel", panel);
    perSecond("wide", wide);
    return 0;
}
