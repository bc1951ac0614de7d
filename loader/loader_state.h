#pragma once
// What the loader window holds: the table of the file read last, the range
// boxes, the point step and both graphs as plain data. The window paints
// it and hears of changes by signal.

#include "loader/load_grid.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace loader {

// What the window draws a graph's line from, made by the plot from the
// graph's values beside the window, so that the window only takes it over.
struct GraphPoints
{
    virtual ~GraphPoints() = default;
};

// One graph: its points in the order they were appended, its captions, the
// axis ranges and the Y axis format. An empty value is NaN in `y`: a gap in
// the line, and no point.
struct LoadGraph
{
    QList<double> x;
    QList<double> y;
    // The window's own points of `x` and `y`, when the plot made them.
    std::shared_ptr<const GraphPoints> drawn;
    QString xCaption;
    QString yCaption;
    double xFrom = 0;
    double xTo = 100;
    int xMajorDivisions = 10;
    int xMinorDivisions = 5;
    // Left as they are until a plot sets them: the graph's own range and
    // number format before the first plot.
    std::optional<std::pair<double, double>> yRange;
    std::optional<QString> yFormat;
};

class Loader : public QObject
{
    Q_OBJECT
public:
    explicit Loader(QObject *parent = nullptr) : QObject(parent) {}

    LoadGridModel LOAD_Grid;
    QString START_TEXT;
    QString END_TEXT;
    // The point-number step of the loaded file, used by the range plot.
    qint32 LD_POINT_STEP = 0;
    LoadGraph LOAD_Graph;   // display 1
    LoadGraph LOAD_Graph2;  // display 2
    bool loading = false;   // "Data loading" is shown and the buttons wait

    // A file is read a slice at a time, the window painting in between; a
    // load that runs longer than `progressAfter` shows its progress.
    std::chrono::milliseconds progressAfter{500};
    qint64 loadSlice = 1 << 20;  // bytes
    // Asked for by the progress's Cancel: the load stops before its next line.
    bool loadCancelled = false;
    void cancelLoad() { loadCancelled = true; }
    // A plot of `besideFrom` rows or more runs on a thread of its own, on
    // values it owns, and the window's thread takes its result in one swap:
    // a run logging meanwhile keeps its pace, and the window answers
    // throughout. Fewer rows take less time than starting a thread and are
    // plotted at once. A plot that runs longer than `progressAfter` shows
    // its progress.
    qsizetype besideFrom = 20000;
    // That thread converts the rows this many at a time, shared out with
    // helper threads.
    int plotSlice = 1 << 14;  // rows
    int plotHelpers = -1;     // helper threads; -1: one per core beside the plot's and the window's, at most 7
    // Asked for by the plot's Cancel, in any stage of the plot: both graphs
    // are left empty, and a status line says so.
    std::atomic<bool> plotCancelled{false};
    void cancelPlot() { plotCancelled = true; }
    // A plot is under way beside the window.
    bool plotting() const { return m_plotting; }
    // The window's points of a graph, made on the plot's thread: a pure
    // function of the graph's values (set by the window, which alone knows
    // its graphs).
    std::function<std::shared_ptr<const GraphPoints>(const LoadGraph &)> makeGraphPoints;

    void setLoading(bool on)
    {
        loading = on;
        Q_EMIT loadingChanged(on);
    }
    void setPlotting(bool on)
    {
        m_plotting = on;
        Q_EMIT plottingChanged(on);
    }

Q_SIGNALS:
    // "Data loading" to be shown (and painted at once) or hidden.
    void loadingChanged(bool loading);
    // A plot beside the window started or ended (its graphs shown, or
    // left empty by its Cancel).
    void plottingChanged(bool plotting);
    // How far a long load has come, 0 to 100; from its first half second on.
    void loadProgress(int percent);
    // The same for a long plot.
    void plotProgress(int percent);
    void rangeBoxesChanged();
    void graphsChanged();
    // A line for the program's status log.
    void told(const QString &line);

private:
    bool m_plotting = false;

public:
    // The thread of the plot under way. Declared last, so that it is the
    // first to go: a window closed during a plot stops it (within a slice)
    // before anything it reads is gone.
    std::jthread plotThread;
};

} // namespace loader
