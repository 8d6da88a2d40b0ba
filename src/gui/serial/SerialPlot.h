#pragma once

#include "base/serial/PlotData.h"
#include "base/serial/PlotLineParser.h"

#include <QWidget>

class PlotView;
class QPushButton;

// The terminal's plot of the numbers the board prints: every line that holds numbers adds a
// point to each of its series. The buttons pause the picture and freeze the value axis.
class SerialPlot : public QWidget
{
    Q_OBJECT

public:
    explicit SerialPlot(QWidget *parent = nullptr);
    ~SerialPlot() override;

    // Text as it arrives: the lines it completes go into the plot.
    void addText(const QString &text);
    // Forgets the lines so far; a line not yet ended is still read when it ends.
    void clear();
    // The board starts again: the lines so far are forgotten, and what arrives next starts
    // a new line, the end of the last one being lost.
    void startAfresh();

    const PlotData &data() const { return m_data; }
    PlotView &view() const { return *m_view; }
    QPushButton &pauseButton() const { return *m_pauseButton; }
    QPushButton &freezeScaleButton() const { return *m_freezeScaleButton; }

private:
    PlotLineParser m_parser;
    PlotData m_data;
    PlotView *m_view;
    QPushButton *m_pauseButton;
    QPushButton *m_freezeScaleButton;
};
