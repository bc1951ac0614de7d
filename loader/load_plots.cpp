#include "loader/load_plots.h"

#include "formats/reading_value.h"
#include "loader/axis_units.h"
#include "loader/loader_state.h"
#include "platform/dialogs.h"
#include "platform/huge_pages.h"
#include "platform/runtime.h"
#include "platform/thread_priority.h"
#include "reading/reading_rows.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace loader {

namespace {

using Column = LoadGridModel::Column;

// A plot's rows are converted by the plot's thread and up to this many
// helpers. One core is left to the window's thread.
constexpr int kMostHelpers = 7;

// What a plot reads: the records it owns a share of, which rows, and the
// plot's own settings, all taken on the window's thread as it starts.
struct PlotInput
{
    std::shared_ptr<const formats::RecordedData> records;
    PlotKind kind = PlotKind::WholeFile;
    int firstRow = 1;  // the grid rows plotted
    int lastRow = 0;
    qint32 step = 0;     // LD_POINT_STEP
    double start = 0;    // Plot Range: the X of its first row
    int slice = 1 << 14;
    int helpers = 0;  // -1: as the machine has cores
    qsizetype besideFrom = 0;
    std::function<std::shared_ptr<const GraphPoints>(const LoadGraph &)> makeGraphPoints;

    int rows() const { return lastRow - firstRow + 1; }
    QStringView cell(int row, int column, formats::FieldBuffer &buffer) const
    {
        return LoadGridModel::cell(*records, row, column, buffer);
    }
    QString cell(int row, int column) const
    {
        formats::FieldBuffer buffer;
        return cell(row, column, buffer).toString();
    }
};

// The plot's pace: its Cancel and the end of the window, heard between
// slices, and its progress, reported as it goes (none for a plot made at
// once).
struct PlotPace
{
    const std::atomic<bool> &cancel;
    std::stop_token stop;
    std::function<void(int percent)> report;

    bool cancelled() const { return cancel || stop.stop_requested(); }
    // Reports the progress `done` (0 to 1), and answers whether the plot
    // was cancelled.
    bool cancelledAt(double done) const
    {
        if (report)
            report(int(std::clamp(done, 0.0, 1.0) * 100));
        return cancelled();
    }
};

// `size` values of a graph, 0 until they are written, kept in huge pages
// where the system has them: a million points are filled at once.
QList<double> newValues(qsizetype size)
{
    QList<double> values;
    values.reserve(size);
    rt::adviseHugePages(values.data(), values.capacity() * qsizetype(sizeof(double)));
    values.resize(size);
    return values;
}

// The X values and both graphs' values. Fresh pages are the slowest part
// of plotting millions of points: those lists are made side by side.
std::array<QList<double>, 3> newValueLists(qsizetype size, bool sideBySide)
{
    std::array<QList<double>, 3> lists;
    if (!sideBySide) {
        for (QList<double> &list : lists)
            list = newValues(size);
        return lists;
    }
    std::array<std::exception_ptr, 2> failures;
    {
        std::array<std::jthread, 2> helpers;
        for (std::size_t i = 0; i < helpers.size(); ++i) {
            try {
                helpers[i] = std::jthread([&, i] {
                    try {
                        lists[i] = newValues(size);
                    } catch (...) {
                        failures[i] = std::current_exception();
                    }
                });
            } catch (const std::system_error &) {
                lists[i] = newValues(size);  // no thread to be had
            }
        }
        lists[2] = newValues(size);
    }
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    return lists;
}

void resetGraph(LoadGraph &graph)
{
    // Let go of the points rather than clear them: a cleared list keeps
    // its room, and millions of points are a lot of room.
    graph.x = {};
    graph.y = {};
    graph.drawn.reset();
    graph.xCaption = u"Total Points"_s;
    graph.yCaption = u"Range MODE"_s;
    // Nothing of the last plot's values or unit stays for the next.
    graph.yRange.reset();
    graph.yFormat.reset();
    graph.xMajorDivisions = 10;
    graph.xMinorDivisions = 5;
    graph.xFrom = 0;
    graph.xTo = 100;
}

void resetGraphs(Loader &ld)
{
    resetGraph(ld.LOAD_Graph);
    resetGraph(ld.LOAD_Graph2);
}

double pointOf(const LoadGridModel &grid, int row)
{
    return rt::leadingNumber(grid.cell(row, Column::Point));
}

// A tenth of the span above and below the values. One value, or many
// alike, still get a band around them, so their flat line shows. Worked in
// double precision: the span of two single-precision values may not fit in
// one.
std::pair<double, double> valueRange(float low, float high)
{
    double margin = std::abs(double(high) - double(low)) / 10;
    if (margin == 0)
        margin = low != 0 ? std::abs(double(low)) / 10 : 1.0;
    return {double(low) - margin, double(high) + margin};
}

// An empty reading (a display that was off, or a resistance reading the
// recorder filled with its wide space), a word ("OL", "OPEN", "HIGH"), the
// instrument's overload as a fast run records it ("+9.90000000E+37") and a
// value beyond single precision ("1e999_V") are gaps in the line, never a
// point.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// The first row of a display whose value could not be plotted.
struct Unplotted
{
    int display = 0;
    int row = 0;
};

// One display's values over a run of rows: the smallest and the greatest
// of those that could be plotted, and the first row that could not.
struct DisplayValues
{
    float low = 0;
    float high = 0;
    bool anyPlotted = false;
    int unplottedRow = 0;  // 0: none

    // The value of `row`, as it is plotted.
    double take(int row, QStringView text)
    {
        // GRID_NUM_C's value: its cut of the text before a "%" is no use here.
        const std::optional<double> number = formats::readingValue(text);
        if (!number)
            return kGap;
        const float value = float(*number);
        if (!std::isfinite(value)) {
            if (unplottedRow == 0)
                unplottedRow = row;
            return kGap;
        }
        if (reading::isOverloadValue(value))
            return kGap;  // the reading was "OL"
        low = anyPlotted ? std::min(low, value) : value;
        high = anyPlotted ? std::max(high, value) : value;
        anyPlotted = true;
        return value;
    }
    // Followed by the rows of `next`.
    void join(const DisplayValues &next)
    {
        if (unplottedRow == 0)
            unplottedRow = next.unplottedRow;
        if (next.anyPlotted) {
            low = anyPlotted ? std::min(low, next.low) : next.low;
            high = anyPlotted ? std::max(high, next.high) : next.high;
            anyPlotted = true;
        }
    }
    // No row held a number: every reading was empty or a word.
    bool allEmpty() const { return !anyPlotted && unplottedRow == 0; }
};

// What a display's readings are drawn against: its function, and for
// display 2 in a math function the function of display 1 beside it, which
// names the unit ("REL" of volts is not "REL" of ohms).
struct FunctionKey
{
    QString function;
    QString mode1;  // display 2 in a math function: display 1's function
    bool followsMode1 = false;

    bool holds(QStringView rowFunction, QStringView rowMode1) const
    {
        return rowFunction == function && (!followsMode1 || rowMode1 == mode1);
    }
    bool operator==(const FunctionKey &) const = default;
    // As the status log names it: "2W", "REL of DCV".
    QString name() const { return followsMode1 ? function + u" of "_s + mode1 : function; }
};

// A function a display's readings were in, and the values of those readings.
struct FunctionValues
{
    FunctionKey key;
    DisplayValues values;
};

// A slice's rows name their functions' places in 16 bits: a slice has at
// most this many rows, and so at most this many functions.
constexpr int kMostSliceRows = 1 << 16;

// The helper threads that convert the rows take nothing from the heap (a
// thread that does keeps memory of its own after the plot): a function's
// name is held in place, the instrument's names being short, and a slice
// has room for a few functions in place.
using FunctionText = QVarLengthArray<char16_t, 16>;
constexpr int kFewFunctions = 8;

QStringView viewOf(const FunctionText &text)
{
    return QStringView(text.data(), text.size());
}

// A function a slice's readings were in, as FunctionKey names it, and the
// values of those readings.
struct SliceFunction
{
    FunctionText function;
    FunctionText mode1;
    bool followsMode1 = false;
    DisplayValues values;

    bool holds(QStringView rowFunction, QStringView rowMode1) const
    {
        return rowFunction == viewOf(function) && (!followsMode1 || rowMode1 == viewOf(mode1));
    }
    bool is(const FunctionKey &key) const
    {
        return key.followsMode1 == followsMode1 && key.holds(viewOf(function), viewOf(mode1));
    }
    FunctionKey key() const { return {viewOf(function).toString(), viewOf(mode1).toString(), followsMode1}; }
};

// One display's readings over one slice of rows: the functions met, each
// once and in the order met, the function of each row where the slice
// changes function, and which function the first value plotted was in. A
// file whose function changes on every record has a stretch a record, but
// only as many functions as the instrument has, each named once a slice.
struct DisplaySlice
{
    int firstRow = 0;
    int rows = 0;
    QVarLengthArray<SliceFunction, kFewFunctions> functions;
    // Room for each row's place in `functions`, from `firstRow` on; written
    // only once the slice changes function.
    quint16 *rowFunctions = nullptr;
    bool changes = false;
    int current = 0;       // the place of the last row's function
    int firstValued = -1;  // -1: no value plotted

    // The value of `row`, as it is plotted, its reading `text` taken in
    // `function` (display 1's function is `mode1`).
    double take(int display, int row, QStringView function, QStringView mode1, QStringView text)
    {
        if (functions.empty() || !functions[current].holds(function, mode1)) {
            current = placeOf(display, function, mode1);
            if (!changes && current != 0) {
                // The slice's first change: the rows before it were all in its first function.
                std::fill_n(rowFunctions, row - firstRow, quint16(0));
                changes = true;
            }
        }
        if (changes)
            rowFunctions[row - firstRow] = quint16(current);
        const double value = functions[current].values.take(row, text);
        if (firstValued < 0 && !std::isnan(value))
            firstValued = current;
        return value;
    }
    // The place of the function of the slice's `i`th row.
    int functionOf(int i) const { return changes ? rowFunctions[i] : 0; }

    int placeOf(int display, QStringView function, QStringView mode1)
    {
        const auto met = std::find_if(functions.cbegin(), functions.cend(),
                                      [&](const SliceFunction &f) { return f.holds(function, mode1); });
        if (met != functions.cend())
            return int(met - functions.cbegin());
        SliceFunction &added = functions.emplace_back();
        added.function.append(function.utf16(), function.size());
        added.followsMode1 = unitFollowsMode1(display, function);
        if (added.followsMode1)
            added.mode1.append(mode1.utf16(), mode1.size());
        return int(functions.size() - 1);
    }
};
using SliceDisplays = std::array<DisplaySlice, 2>;

// What the slices of a plot found, in row order, and the room for their
// rows' functions (only the rows of slices that change function are
// written, and so only those take memory).
struct ConvertedRows
{
    std::vector<SliceDisplays> slices;
    std::array<std::unique_ptr<quint16[]>, 2> rowFunctions;
};

// Both displays' values of the input's rows, written from `y1[0]` and
// `y2[0]` on, and each row's point number from `x[0]` on when `x` is given.
struct RowValues
{
    const PlotInput &in;
    double *x;
    double *y1;
    double *y2;
};

// One slice of the rows, `from` to `to`; where a display changes function,
// its rows' functions are written from `room[d]` on. The slice is worked on
// here, in this thread's own memory, and handed over whole: the slices of
// other threads lie beside it.
SliceDisplays convertSlice(const RowValues &rows, int from, int to, const std::array<quint16 *, 2> &room)
{
    SliceDisplays displays;
    for (std::size_t d = 0; d < 2; ++d) {
        displays[d].firstRow = from;
        displays[d].rows = to - from + 1;
        displays[d].rowFunctions = room[d];
    }
    formats::FieldBuffer buffer;
    formats::FieldBuffer mode1Buffer;
    formats::FieldBuffer mode2Buffer;
    for (int row = from; row <= to; ++row) {
        const std::size_t i = std::size_t(row - rows.in.firstRow);
        if (rows.x)
            rows.x[i] = rt::leadingNumber(rows.in.cell(row, Column::Point, buffer));
        const QStringView mode1 = rows.in.cell(row, Column::Mode1, mode1Buffer);
        const QStringView mode2 = rows.in.cell(row, Column::Mode2, mode2Buffer);
        rows.y1[i] = displays[0].take(1, row, mode1, mode1, rows.in.cell(row, Column::Display1, buffer));
        rows.y2[i] = displays[1].take(2, row, mode2, mode1, rows.in.cell(row, Column::Display2, buffer));
    }
    return displays;
}

// Converts the rows a slice at a time. The slices are shared out between
// the plot's thread and helper threads, which only read the records and
// write each its own slices' values; the plot's thread reports after each
// of its slices. Returns nothing when the plot was cancelled.
std::optional<ConvertedRows> convertRows(const PlotPace &pace, const RowValues &rows)
{
    const PlotInput &in = rows.in;
    const int sliceRows = std::clamp(in.slice, 1, kMostSliceRows);
    const int count = in.rows();
    const int slices = (count + sliceRows - 1) / sliceRows;
    ConvertedRows converted;
    converted.slices.resize(std::size_t(std::max(slices, 0)));
    for (std::unique_ptr<quint16[]> &room : converted.rowFunctions) {
        // Fresh pages, as the values' lists are: in huge pages where the system has them.
        room = std::make_unique_for_overwrite<quint16[]>(std::size_t(std::max(count, 0)));
        rt::adviseHugePages(room.get(), qsizetype(std::max(count, 0)) * qsizetype(sizeof(quint16)));
    }
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::exception_ptr failure;
    std::mutex failureLock;
    // Converts the next slice; false when there is none left.
    const auto work = [&] {
        const int slice = stop || pace.cancelled() ? slices : next++;
        if (slice >= slices)
            return false;
        try {
            const int from = in.firstRow + slice * sliceRows;
            const std::size_t first = std::size_t(from - in.firstRow);
            converted.slices[std::size_t(slice)] =
                convertSlice(rows, from, std::min(from + sliceRows - 1, in.lastRow),
                             {converted.rowFunctions[0].get() + first, converted.rowFunctions[1].get() + first});
        } catch (...) {
            const std::lock_guard lock(failureLock);
            failure = std::current_exception();
            stop = true;
            return false;
        }
        ++done;
        return true;
    };

    const int cores = int(std::thread::hardware_concurrency());
    const int helperCount = std::min(in.helpers >= 0 ? in.helpers : std::min(cores - 2, kMostHelpers), slices - 1);
    // Each helper is joined before the values it writes go out of scope.
    std::vector<std::jthread> helpers;
    helpers.reserve(std::size_t(std::max(helperCount, 0)));
    try {
        for (int i = 0; i < helperCount; ++i)
            helpers.emplace_back([&] {
                while (work()) {
                }
            });
    } catch (const std::system_error &) {
        // No more threads to be had: the plot's thread does the rest.
    }
    while (work())
        if (slices > 1 && pace.cancelledAt(double(done) / slices))
            stop = true;
    helpers.clear();  // joined
    if (failure)
        std::rethrow_exception(failure);
    if (pace.cancelled())
        return std::nullopt;
    return converted;
}

// What one graph draws: the readings of one function, the first that
// holds a value in the rows plotted. Readings of other functions would lie
// on an axis of another unit: they are gaps, and the status log names them.
struct Drawn
{
    FunctionKey key;
    DisplayValues values;                         // of the readings drawn, and every row's unplotted
    std::vector<std::pair<FunctionKey, int>> others;  // left out, with the first row of each
};

// What display `d`'s graph draws, from its slices, whose values are
// written from `y[0]` (row `firstRow`) on: the readings of the functions
// not drawn become gaps.
Drawn chooseDrawn(const std::vector<SliceDisplays> &slices, std::size_t d, double *y, int firstRow)
{
    // Every function met, once, in the order met; each slice's functions'
    // places among them.
    std::vector<FunctionValues> all;
    std::vector<std::vector<int>> places(slices.size());
    int drawnAt = -1;
    int unplottedRow = 0;
    for (std::size_t s = 0; s < slices.size(); ++s) {
        const DisplaySlice &slice = slices[s][d];
        for (const SliceFunction &function : slice.functions) {
            auto met = std::find_if(all.begin(), all.end(),
                                    [&](const FunctionValues &f) { return function.is(f.key); });
            if (met == all.end()) {
                all.push_back({function.key(), {}});
                met = all.end() - 1;
            }
            met->values.join(function.values);
            places[s].push_back(int(met - all.begin()));
            const int unplotted = function.values.unplottedRow;
            if (unplotted != 0 && (unplottedRow == 0 || unplotted < unplottedRow))
                unplottedRow = unplotted;
        }
        if (drawnAt < 0 && slice.firstValued >= 0)
            drawnAt = places[s][std::size_t(slice.firstValued)];
    }
    if (drawnAt < 0) {
        // No reading to draw: the graph is named after the first function met.
        const auto named = std::find_if(all.cbegin(), all.cend(),
                                        [](const FunctionValues &f) { return !f.key.function.isEmpty(); });
        if (named != all.cend())
            drawnAt = int(named - all.cbegin());
    }

    Drawn drawn;
    if (drawnAt >= 0) {
        drawn.key = all[std::size_t(drawnAt)].key;
        drawn.values = all[std::size_t(drawnAt)].values;
    }
    drawn.values.unplottedRow = unplottedRow;
    if (all.size() < 2)
        return drawn;  // one function throughout: nothing left out

    // The readings of the functions not drawn become gaps; the first
    // stretch of each that holds a value is named, from its first row on.
    // A stretch may go on across slices.
    std::vector<bool> named(all.size());
    int function = -1;  // of the stretch under way
    int from = 0;       // its first row
    for (std::size_t s = 0; s < slices.size(); ++s) {
        const DisplaySlice &slice = slices[s][d];
        if (!slice.changes && places[s][0] == drawnAt) {
            function = drawnAt;
            continue;  // drawn whole
        }
        for (int i = 0; i < slice.rows; ++i) {
            const int place = places[s][std::size_t(slice.functionOf(i))];
            const int row = slice.firstRow + i;
            if (place != function) {
                function = place;
                from = row;
            }
            double &value = y[row - firstRow];
            if (place == drawnAt || std::isnan(value))
                continue;
            value = kGap;
            if (!named[std::size_t(place)]) {
                named[std::size_t(place)] = true;
                drawn.others.emplace_back(all[std::size_t(place)].key, from);
            }
        }
    }
    return drawn;
}

// What a plot gives the window's thread: both graphs' points, captions,
// Y ranges and formats (none: the axis keeps its own), what could not be
// plotted, and whether a display had no value at all.
struct PlotResult
{
    bool cancelled = false;
    bool outOfMemory = false;
    std::array<LoadGraph, 2> graphs;
    std::array<std::optional<Unplotted>, 2> unplotted;
    std::array<bool, 2> allEmpty{};
    // A status line for a display whose function changed, naming what it left out.
    std::array<QString, 2> leftOut;
};

// The status line for readings left out of a display's graph: "display 1
// draws its DCV readings; those of 2W (from point 00006) and Hz (from point
// 00011) are gaps".
QString leftOutLine(const PlotInput &in, int display, const Drawn &drawn)
{
    if (drawn.others.empty())
        return {};
    QStringList others;
    for (const auto &[key, row] : drawn.others)
        others.append(u"%1 (from point %2)"_s.arg(key.name(), in.cell(row, Column::Point)));
    return u"Plot: display %1 changes function in points %2 to %3; its graph draws the %4 readings, and those of %5 "
           u"are gaps. Plot Range over a stretch of one function draws it in its own unit."_s
        .arg(display)
        .arg(in.cell(in.firstRow, Column::Point), in.cell(in.lastRow, Column::Point), drawn.key.name(),
             others.join(u", "_s));
}

// One display's graph from the readings it draws: their function names it
// and picks the first format; their size picks the scaled one. A display
// without one value to plot gets no points at all.
void showDisplay(PlotResult &out, int display, const PlotInput &in, const QList<double> &x, QList<double> y,
                 const Drawn &drawn)
{
    LoadGraph &graph = out.graphs[std::size_t(display - 1)];
    const DisplayValues &values = drawn.values;
    graph.yCaption = drawn.key.function;
    graph.yFormat = firstFormat(display, in.kind, drawn.key.function, drawn.key.mode1);
    if (values.unplottedRow != 0)
        out.unplotted[std::size_t(display - 1)] = Unplotted{display, values.unplottedRow};
    out.allEmpty[std::size_t(display - 1)] = values.allEmpty();
    out.leftOut[std::size_t(display - 1)] = leftOutLine(in, display, drawn);
    if (!values.anyPlotted)
        return;

    graph.x = x;
    graph.y = std::move(y);
    graph.yRange = valueRange(values.low, values.high);
    const UnitFamily family = displayFamily(display, drawn.key.function, drawn.key.mode1);
    if (auto format = scaledFormat(family, graphPrefix(family, std::max(std::abs(values.high), std::abs(values.low)))))
        graph.yFormat = std::move(format);
}

// The plot itself, on whichever thread runs it: it reads only its input.
PlotResult makePlot(const PlotInput &in, const PlotPace &pace)
{
    PlotResult out;
    out.cancelled = true;
    const qsizetype rows = in.rows();
    if (pace.cancelledAt(0))
        return out;
    auto [x, y1, y2] = newValueLists(rows + 1, rows >= in.besideFrom);
    if (pace.cancelled())
        return out;
    const bool whole = in.kind == PlotKind::WholeFile;
    if (whole) {
        // Each record at its own point number, so a file that continues an
        // earlier run's numbering lies on its own X axis; a point of value
        // 0 one step before the first.
        x[0] = rt::leadingNumber(in.cell(in.firstRow, Column::Point)) - in.step;
    } else {
        // Point S at S, each further row one step on; before it, graph 1
        // has its first value at 0, graph 2 the value 0.
        for (qsizetype i = 0; i < rows; ++i)
            x[i + 1] = in.start + double(i) * in.step;
    }
    std::optional<ConvertedRows> converted =
        convertRows(pace, {in, whole ? x.data() + 1 : nullptr, y1.data() + 1, y2.data() + 1});
    if (!converted || pace.cancelledAt(1))
        return out;
    const Drawn drawn1 = chooseDrawn(converted->slices, 0, y1.data() + 1, in.firstRow);
    const Drawn drawn2 = chooseDrawn(converted->slices, 1, y2.data() + 1, in.firstRow);
    converted.reset();  // before the graphs' points are made
    if (!whole)
        y1[0] = y1[1];

    showDisplay(out, 1, in, x, std::move(y1), drawn1);
    showDisplay(out, 2, in, x, std::move(y2), drawn2);
    x = {};
    if (in.makeGraphPoints) {
        for (LoadGraph &graph : out.graphs) {
            if (pace.cancelled())
                return out;
            graph.drawn = in.makeGraphPoints(graph);
        }
    }
    out.cancelled = pace.cancelled();
    return out;
}

// The plot, or why there is none: no memory for its points ends the plot,
// not the program.
PlotResult runPlot(const PlotInput &in, const PlotPace &pace)
{
    try {
        return makePlot(in, pace);
    } catch (const std::bad_alloc &) {
        PlotResult none;
        none.cancelled = true;
        none.outOfMemory = true;
        return none;
    }
}

// One message for both graphs, naming each display's first row left out.
void tellUnplotted(const PlotInput &in, const std::array<std::optional<Unplotted>, 2> &displays)
{
    QStringList lines;
    for (const std::optional<Unplotted> &u : displays) {
        if (!u)
            continue;
        const Column column = u->display == 1 ? Column::Display1 : Column::Display2;
        lines.append(u"Display%1 of row %2 (point %3), \"%4\", is beyond the graph's range and is not plotted."_s
                         .arg(u->display)
                         .arg(u->row)
                         .arg(in.cell(u->row, Column::Point), in.cell(u->row, column)));
    }
    if (!lines.isEmpty())
        rt::messageBox(lines.join(u'\n'), u"plot error"_s, rt::MessageIcon::Exclamation);
}

// The plot's result, on the window's thread, in one swap: both graphs at
// once, or both left empty by a Cancel.
void showPlot(Loader &ld, const PlotInput &in, PlotResult &result)
{
    if (result.cancelled) {
        RESET_LOAD_GRAPHS(ld);
        ld.setPlotting(false);
        Q_EMIT ld.told(result.outOfMemory ? u"Plot stopped: there is no memory for its points; both graphs are left empty."_s
                                          : u"Plot cancelled: both graphs are left empty."_s);
        return;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        LoadGraph &graph = i == 0 ? ld.LOAD_Graph : ld.LOAD_Graph2;
        LoadGraph &made = result.graphs[i];
        graph.x = std::move(made.x);
        graph.y = std::move(made.y);
        graph.drawn = std::move(made.drawn);
        graph.yCaption = made.yCaption;
        // Each plot sets its own: a function without a unit leaves none.
        graph.yRange = made.yRange;
        graph.yFormat = std::move(made.yFormat);
    }
    Q_EMIT ld.graphsChanged();
    ld.setPlotting(false);
    for (std::size_t i = 0; i < 2; ++i)
        if (result.allEmpty[i])
            Q_EMIT ld.told(u"Plot: display %1 has no value in points %2 to %3; nothing to plot on its graph."_s
                               .arg(i + 1)
                               .arg(in.cell(in.firstRow, Column::Point), in.cell(in.lastRow, Column::Point)));
    for (const QString &line : result.leftOut)
        if (!line.isEmpty())
            Q_EMIT ld.told(line);
    tellUnplotted(in, result.unplotted);
}

// Plots at once when the rows are few; otherwise on a thread of its own,
// the window's thread hearing of its progress and taking its result when
// it is done.
void startPlot(Loader &ld, PlotInput in)
{
    ld.plotCancelled = false;
    in.records = ld.LOAD_Grid.shared();
    in.slice = ld.plotSlice;
    in.besideFrom = ld.besideFrom;
    in.makeGraphPoints = ld.makeGraphPoints;
    if (in.rows() < ld.besideFrom) {
        in.helpers = 0;
        PlotResult result = runPlot(in, {ld.plotCancelled, {}, {}});
        return showPlot(ld, in, result);
    }
    in.helpers = ld.plotHelpers;
    if (ld.plotThread.joinable())
        ld.plotThread.join();  // the last plot's, which has told its end
    ld.setPlotting(true);
    const auto input = std::make_shared<const PlotInput>(std::move(in));
    const qint64 progressAfter = ld.progressAfter.count();
    try {
        ld.plotThread = std::jthread([&ld, input, progressAfter](std::stop_token stop) {
            rt::lowerThreadPriority();  // and its helpers with it
            QElapsedTimer clock;
            clock.start();
            int shown = -1;
            // Emitted here, heard on the window's thread.
            const auto report = [&](int percent) {
                if (clock.elapsed() >= progressAfter && percent != shown) {
                    shown = percent;
                    Q_EMIT ld.plotProgress(percent);
                }
            };
            const auto result = std::make_shared<PlotResult>(runPlot(*input, {ld.plotCancelled, stop, report}));
            if (stop.stop_requested())
                return;
            QMetaObject::invokeMethod(&ld, [&ld, input, result] { showPlot(ld, *input, *result); },
                                      Qt::QueuedConnection);
        });
    } catch (const std::system_error &) {
        // No thread to be had: plotted here.
        PlotResult result = runPlot(*input, {ld.plotCancelled, {}, {}});
        showPlot(ld, *input, result);
    }
}

void tenKeyError()
{
    rt::messageBox(u"Ten key in is error."_s);
}

void inputError(const QString &text)
{
    rt::messageBox(text, u"Input error"_s, rt::MessageIcon::Critical);
}

} // namespace

void RESET_LOAD_GRAPHS(Loader &ld)
{
    resetGraphs(ld);
    Q_EMIT ld.graphsChanged();
}

void Graph_SHOW_BUTT_Click(Loader &ld)
{
    if (ld.plotting())
        return;  // its buttons wait for the plot under way
    resetGraphs(ld);
    const LoadGridModel &grid = ld.LOAD_Grid;
    const int last = grid.records();
    if (last == 0) {
        Q_EMIT ld.graphsChanged();
        rt::messageBox(u"The Grid is no data"_s, u"ERROR"_s, rt::MessageIcon::Critical);
        return;
    }

    const double first = pointOf(grid, 1);
    for (LoadGraph *graph : {&ld.LOAD_Graph, &ld.LOAD_Graph2}) {
        graph->xFrom = first;
        graph->xTo = pointOf(grid, last);
    }
    PlotInput in;
    in.kind = PlotKind::WholeFile;
    in.firstRow = 1;
    in.lastRow = last;
    in.step = ld.LD_POINT_STEP;
    startPlot(ld, std::move(in));
}

void SET_SHOW_BUTT_Click(Loader &ld)
{
    if (ld.plotting())
        return;  // its buttons wait for the plot under way
    const LoadGridModel &grid = ld.LOAD_Grid;
    if (grid.cell(1, Column::Point).isEmpty()) {
        rt::messageBox(u"The Grid is no data!"_s, u"ERROR"_s, rt::MessageIcon::Critical);
        return;
    }
    const int records = grid.records();
    const qint32 step = ld.LD_POINT_STEP;
    if (step == 0)
        return tenKeyError();

    // A start between two points moves up to the next one.
    const std::optional<qint32> start = rt::roundToWhole(rt::leadingNumber(ld.START_TEXT));
    if (!start)
        return tenKeyError();
    double S = *start;
    if (const qint64 rest = qint64(*start) % step; rest != 0) {
        S = double(qint64(*start) - rest + step);
        ld.START_TEXT = rt::numberText(S);
        Q_EMIT ld.rangeBoxesChanged();
    }
    const double E = rt::leadingNumber(ld.END_TEXT);
    if (E < S)
        return inputError(u"The \"START NUM\"("_s + ld.START_TEXT + u") > \"End NUM\"("_s
                          + ld.END_TEXT + u")"_s);
    const double first = pointOf(grid, 1);
    if (S < first)
        return inputError(u"The \"START NUM\" < \""_s + grid.cell(1, Column::Point) + u"\""_s);
    if (E > pointOf(grid, records))
        return inputError(u"The \"END Time\" > \""_s + grid.cell(records, Column::Point) + u"\""_s);

    const std::optional<qint32> count = rt::roundToWhole((E - S + 1) / step);
    const std::optional<qint32> firstRow = rt::roundToWhole((S - first) / step + 1);
    if (!count || !firstRow || *firstRow < 1 || *firstRow > records)
        return tenKeyError();
    // Numbering with gaps could put the range's end past the last record.
    const int lastRow = int(std::clamp(qint64(*firstRow) + *count - 1, qint64(*firstRow), qint64(records)));

    resetGraphs(ld);
    for (LoadGraph *graph : {&ld.LOAD_Graph, &ld.LOAD_Graph2}) {
        graph->xFrom = S;
        graph->xTo = E;
    }
    PlotInput in;
    in.kind = PlotKind::Range;
    in.firstRow = *firstRow;
    in.lastRow = lastRow;
    in.step = step;
    in.start = S;
    startPlot(ld, std::move(in));
}

} // namespace loader
