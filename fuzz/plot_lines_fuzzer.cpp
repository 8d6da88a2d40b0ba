// Feeds arbitrary bytes to the terminal's plot as a board would send them: decoded as UTF-8
// in arrivals cut at every 0xff byte (a byte UTF-8 never uses), read into lines and series,
// and painted, live, paused and with a frozen scale. The plot's bounds must hold after every
// arrival: no more series than allowed, no more points in one than the capacity, every
// value finite and no larger than the largest magnitude, and a value axis that is a finite,
// non-empty range.

#include "FuzzApplication.h"
#include "base/serial/PlotLineParser.h"
#include "gui/serial/PlotView.h"
#include "gui/serial/SerialPlot.h"

#include <QImage>
#include <QPushButton>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "plot bound broken: %s\n", what);
    std::abort();
}

void checkBounds(const SerialPlot &plot)
{
    const PlotData &data = plot.data();
    require(int(data.series().size()) <= PlotData::maxSeries, "too many series");
    for (const PlotSeries &series : data.series()) {
        require(!series.isEmpty(), "an empty series is kept");
        require(int(series.points().size()) <= PlotData::capacity, "too many points");
        for (const QPointF &point : series.points()) {
            require(std::abs(point.y()) <= PlotLineParser::maxMagnitude, "value out of bounds");
            require(point.x() >= data.firstLine() && point.x() <= data.lineCount(),
                    "point outside the lines shown");
        }
    }
    const auto [low, high] = plot.view().valueRange();
    require(std::isfinite(low) && std::isfinite(high) && high > low, "value axis broken");
}

void paint(SerialPlot &plot)
{
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    plot.render(&image);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startFuzzApplication("plot_lines_fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    SerialPlot plot;
    // A narrow panel, or one too small for its own margins.
    plot.resize(size % 2 ? QSize(266, 600) : QSize(30, 20));
    const QList<QByteArray> arrivals = bytes.split('\xff');
    for (int i = 0; i < arrivals.size(); ++i) {
        plot.addText(QString::fromUtf8(arrivals.at(i)));
        checkBounds(plot);
        if (i == arrivals.size() / 2) {
            paint(plot);
            plot.freezeScaleButton().click();
            plot.pauseButton().click();
        }
    }
    paint(plot);
    plot.pauseButton().click();
    checkBounds(plot);
    paint(plot);
    return 0;
}
