#include "windows/loader_window.h"

#include "loader/file_loading.h"
#include "loader/load_plots.h"
#include "loader/view_choice.h"
#include "platform/huge_pages.h"
#include "platform/twips.h"
#include "windows/axis_ticks.h"
#include "windows/column_widths.h"
#include "windows/form_place.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <qcustomplot.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace loader {

namespace {

// The window's inside, in twips: as wide as designed, and tall enough for
// the table and the button panel that run to its foot (the graphs' area
// takes the designed 7800).
constexpr int kWidth = 11800;
constexpr int kHeight = 7950;
// The table and the button panel start together below the graphs' area.
constexpr int kBottomTop = 4880;
// In the button panel, right of the buttons: "View Graph" and "Set Range".
constexpr int kBoxLeft = 1710;
constexpr int kBoxWidth = 2280;

// Below this many points each one is marked, so a short file (one record
// included) shows its readings and not only the lines between them.
constexpr int kMarkedPointsUpTo = 100;

// The X axis: about as many major ticks as asked for, fewer where their
// labels need the room, on whole point numbers, and a fixed number of minor
// divisions between two of them.
class PointTicker : public windows::PlainTicker
{
public:
    PointTicker(QCPAxis *axis, const LoadGraph &graph)
        : PlainTicker(axis), m_minor(std::max(graph.xMinorDivisions, 1))
    {
        setTickCount(std::max(graph.xMajorDivisions, 1));
    }

protected:
    double preferredStep(const QCPRange &range) override
    {
        return std::max(1.0, PlainTicker::preferredStep(range));
    }
    int getSubTickCount(double) override { return m_minor - 1; }

private:
    int m_minor;
};

// An empty graph's value axis: as a new graph has it, so a reset graph
// shows nothing of the plot before.
const QCPRange kEmptyValueRange(0, 5);

QCustomPlot *newGraph(QWidget *parent)
{
    auto *plot = new QCustomPlot(parent);
    plot->addGraph();
    // Until a plot sets them.
    plot->xAxis->setTicker(QSharedPointer<windows::PlainTicker>::create(plot->xAxis));
    plot->yAxis->setTicker(QSharedPointer<windows::PlainTicker>::create(plot->yAxis));
    plot->yAxis->setRange(kEmptyValueRange);
    plot->graph(0)->setAdaptiveSampling(true);
    windows::keepTickLabelsApart(plot);
    return plot;
}

// The points of `graph` as the graph takes them, built once and handed over
// whole: a million of them are plotted as fast as the graph draws them,
// its own adaptive sampling drawing no more of a pixel column than its
// extremes. A long plot builds them on its own thread, so the window only
// takes them over.
struct DrawnPoints : GraphPoints
{
    QSharedPointer<QCPGraphDataContainer> data;
};

std::shared_ptr<const GraphPoints> makeDrawnPoints(const LoadGraph &graph)
{
    const qsizetype count = std::min(graph.x.size(), graph.y.size());
    QVector<QCPGraphData> points;
    points.reserve(count);
    rt::adviseHugePages(points.data(), points.capacity() * qsizetype(sizeof(QCPGraphData)));
    for (qsizetype i = 0; i < count; ++i)
        points.emplaceBack(graph.x[i], graph.y[i]);
    auto drawn = std::make_shared<DrawnPoints>();
    drawn->data = QSharedPointer<QCPGraphDataContainer>::create();
    drawn->data->set(points, std::is_sorted(graph.x.cbegin(), graph.x.cend()));
    return drawn;
}

QSharedPointer<QCPGraphDataContainer> drawnPoints(const LoadGraph &graph)
{
    const auto *made = dynamic_cast<const DrawnPoints *>(graph.drawn.get());
    if (made)
        return made->data;
    return static_cast<const DrawnPoints &>(*makeDrawnPoints(graph)).data;
}

void paintGraph(QCustomPlot *plot, const LoadGraph &graph)
{
    QCPGraph *line = plot->graph(0);
    line->setData(drawnPoints(graph));
    line->setScatterStyle(graph.x.size() <= kMarkedPointsUpTo ? QCPScatterStyle(QCPScatterStyle::ssDisc, 4)
                                                              : QCPScatterStyle());

    plot->xAxis->setLabel(graph.xCaption);
    plot->xAxis->setTicker(QSharedPointer<PointTicker>::create(plot->xAxis, graph));
    double from = graph.xFrom;
    double to = graph.xTo;
    if (from == to) {  // one point: keep it in the middle
        from -= 1;
        to += 1;
    }
    plot->xAxis->setRange(from, to);

    plot->yAxis->setLabel(graph.yCaption);
    if (graph.x.isEmpty()) {
        // Reset, or nothing to plot: nothing of an earlier plot shows here.
        plot->yAxis->setRange(kEmptyValueRange);
        plot->yAxis->setTicker(QSharedPointer<windows::PlainTicker>::create(plot->yAxis));
    } else {
        if (graph.yRange)
            plot->yAxis->setRange(graph.yRange->first, graph.yRange->second);
        if (graph.yFormat)
            plot->yAxis->setTicker(QSharedPointer<windows::FormatTicker>::create(plot->yAxis, *graph.yFormat));
        else  // readings without a unit: plain numbers, nothing of an earlier plot's unit
            plot->yAxis->setTicker(QSharedPointer<windows::PlainTicker>::create(plot->yAxis));
    }
    plot->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace

Form_LD::Form_LD(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(u"Form3"_s);

    LOAD_Graph = newGraph(this);
    LOAD_Graph2 = newGraph(this);
    m_plotMargins = LOAD_Graph->axisRect()->minimumMargins();
    LOAD_Grid = new QTableView(this);
    LOAD_Grid->setModel(&m_loader.LOAD_Grid);
    m_loader.makeGraphPoints = makeDrawnPoints;

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    struct Button { QPushButton **slot; const char16_t *caption; QRect twips; };
    const Button buttons[] = {
        {&OPEN_FILE_BUTT, u"Open File", {120, 480, 1500, 495}},
        {&Graph_SHOW_BUTT, u"Plot Graph", {120, 1080, 1500, 495}},
        {&SET_SHOW_BUTT, u"Plot Range", {120, 1680, 1500, 495}},
        {&Quit_BUTT, u"Return to Main", {120, 2280, 1500, 615}},
    };
    for (const Button &b : buttons) {
        *b.slot = new QPushButton(QString::fromUtf16(b.caption), Frame1);
        (*b.slot)->setGeometry(rt::twipsRect(b.twips.x(), b.twips.y(), b.twips.width(), b.twips.height()));
    }
    LOAD_LAB = new QLabel(u"Data loading"_s, Frame1);
    LOAD_LAB->setGeometry(rt::twipsRect(120, 120, 1500, 300));
    LOAD_LAB->setStyleSheet(u"color: red"_s);

    DISPLAY_Frame = new QGroupBox(u"View Graph"_s, Frame1);
    // The two boxes keep the buttons' margin from the panel's right edge.
    DISPLAY_Frame->setGeometry(rt::twipsRect(kBoxLeft, 120, kBoxWidth, 1575));
    for (int i = 0; i < kViewChoices; ++i) {
        auto *option = new QRadioButton(kGraphLayouts[std::size_t(i)].caption.toString(), DISPLAY_Frame);
        option->setGeometry(rt::twipsRect(120, 360 + i * 375, 2130, 330));
        connect(option, &QRadioButton::clicked, this, [this, i] { DIS_SHOW_OPT_Click(i); });
        DIS_SHOW_OPT[std::size_t(i)] = option;
    }

    Frame = new QGroupBox(u"Set Range"_s, Frame1);
    Frame->setGeometry(rt::twipsRect(kBoxLeft, 1680, kBoxWidth, 1215));
    Label1 = new QLabel(u"Start Point"_s, Frame);
    Label1->setGeometry(rt::twipsRect(120, 360, 950, 255));
    Label2 = new QLabel(u"End Point"_s, Frame);
    START_TEXT = new QLineEdit(Frame);
    // Just below their labels.
    START_TEXT->setGeometry(rt::twipsRect(120, 615, 855, 375));
    END_TEXT = new QLineEdit(Frame);
    END_TEXT->setGeometry(rt::twipsRect(1320, 615, 855, 375));
    START_TEXT->installEventFilter(this);
    END_TEXT->installEventFilter(this);

    connect(OPEN_FILE_BUTT, &QPushButton::clicked, this, [this] { OPEN_FILE_BUTT_Click(m_loader); });
    connect(Graph_SHOW_BUTT, &QPushButton::clicked, this, [this] { Graph_SHOW_BUTT_Click(m_loader); });
    connect(SET_SHOW_BUTT, &QPushButton::clicked, this, [this] { SET_SHOW_BUTT_Click(m_loader); });
    connect(Quit_BUTT, &QPushButton::clicked, this, [this] { shell::unloadForm(this); });
    connect(START_TEXT, &QLineEdit::textEdited, this, [this](const QString &text) { m_loader.START_TEXT = text; });
    connect(END_TEXT, &QLineEdit::textEdited, this, [this](const QString &text) { m_loader.END_TEXT = text; });

    connect(&m_loader, &Loader::loadingChanged, this, &Form_LD::showLoading);
    connect(&m_loader, &Loader::plottingChanged, this, &Form_LD::showPlotting);
    connect(&m_loader, &Loader::loadProgress, this, [this](int percent) {
        showProgress(u"Data loading"_s, percent, &Loader::cancelLoad);
    });
    connect(&m_loader, &Loader::plotProgress, this, [this](int percent) {
        showProgress(u"Plotting"_s, percent, &Loader::cancelPlot);
    });
    connect(&m_loader, &Loader::rangeBoxesChanged, this, &Form_LD::showRangeBoxes);
    connect(&m_loader, &Loader::graphsChanged, this, &Form_LD::showGraphs);

    Form_Load();
}

QSize Form_LD::sizeHint() const
{
    return rt::twipsSize(kWidth, kHeight);
}

void Form_LD::Form_Load()
{
    DIS_SHOW_OPT[0]->setChecked(true);
    DIS_SHOW_OPT_Click(0);
    LOAD_LAB->hide();
    resize(rt::twipsSize(kWidth, kHeight));
    LOAD_Graph->setGeometry(rt::twipsRect(120, 45, 11595, 4800));
    LOAD_Grid->setGeometry(rt::twipsRect(120, kBottomTop, 7390, 2940));
    Frame1->setGeometry(rt::twipsRect(7620, kBottomTop, 4110, 3015));
    RESET_LOAD_GRAPHS(m_loader);
    SET_L_Grid();
    Label2->setGeometry(rt::twipsRect(1315, 360, 950, 255));
}

void Form_LD::SET_L_Grid()
{
    // Up to a million rows of one height: fixed sections spare the view
    // from measuring each of them.
    QHeaderView *rows = LOAD_Grid->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    LOAD_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    LOAD_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LOAD_Grid->setWordWrap(false);
    fitGridToFont();
}

void Form_LD::fitGridToFont()
{
    LOAD_Grid->verticalHeader()->setDefaultSectionSize(LOAD_Grid->fontMetrics().height() + 6);
    QList<windows::ColumnFit> columns;
    for (const LoadColumn &column : kLoadColumns)
        columns.append({column.widthTwips, column.widest()});
    windows::fitColumns(LOAD_Grid, columns);
}

void Form_LD::changeEvent(QEvent *event)
{
    // The table's font follows the window's.
    if (event->type() == QEvent::FontChange && LOAD_Grid)
        fitGridToFont();
    QWidget::changeEvent(event);
}

void Form_LD::DIS_SHOW_OPT_Click(int index)
{
    const GraphLayout &layout = loader::DIS_SHOW_OPT_Click(index);
    const QRect &g1 = layout.graph1;
    const QRect &g2 = layout.graph2;
    LOAD_Graph->setGeometry(rt::twipsRect(g1.x(), g1.y(), g1.width(), g1.height()));
    LOAD_Graph2->setGeometry(rt::twipsRect(g2.x(), g2.y(), g2.width(), g2.height()));
    LOAD_Graph->setVisible(layout.graph1Shown);
    LOAD_Graph2->setVisible(layout.graph2Shown);
    alignPlotAreas();
}

void Form_LD::alignPlotAreas()
{
    // What each graph's own labels need beside its plot area, from the
    // margins it has without the other.
    const std::array<QCustomPlot *, 2> plots{LOAD_Graph, LOAD_Graph2};
    std::array<QMargins, 2> need;
    for (std::size_t i = 0; i < plots.size(); ++i) {
        plots[i]->axisRect()->setMinimumMargins(m_plotMargins);
        QCPLayoutGrid *layout = plots[i]->plotLayout();
        layout->update(QCPLayoutElement::upPreparation);
        layout->update(QCPLayoutElement::upMargins);
        need[i] = plots[i]->axisRect()->margins();
    }
    // Both plot areas from the rightmost left edge to the leftmost right
    // edge, in the window.
    int left = std::numeric_limits<int>::min();
    int right = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < plots.size(); ++i) {
        const QRect at = plots[i]->geometry();
        left = std::max(left, at.left() + need[i].left());
        right = std::min(right, at.left() + at.width() - need[i].right());
    }
    for (QCustomPlot *plot : plots) {
        const QRect at = plot->geometry();
        plot->axisRect()->setMinimumMargins(QMargins(left - at.left(), m_plotMargins.top(),
                                                     at.left() + at.width() - right, m_plotMargins.bottom()));
        plot->replot(QCustomPlot::rpQueuedReplot);
    }
}

void Form_LD::enableActions()
{
    const bool idle = !m_loader.loading && !m_loader.plotting();
    for (QPushButton *button : {OPEN_FILE_BUTT, Graph_SHOW_BUTT, SET_SHOW_BUTT})
        button->setEnabled(idle);
}

void Form_LD::showPlotting(bool plotting)
{
    enableActions();
    if (!plotting)
        delete m_progress;  // the plot is over
}

void Form_LD::showLoading(bool loading)
{
    LOAD_LAB->setVisible(loading);
    enableActions();
    // Paint the notice now: a short load ends before the window paints again.
    if (loading && isVisible())
        LOAD_LAB->repaint();
    if (!loading)
        delete m_progress;
}

void Form_LD::showProgress(const QString &label, int percent, void (Loader::*cancel)())
{
    // A report that comes after the work's end (it was on its way) shows
    // nothing.
    if (!m_loader.loading && !m_loader.plotting())
        return;
    if (!m_progress) {
        m_progress = new QProgressDialog(label, u"Cancel"_s, 0, 100, this);
        m_progress->setMinimumDuration(0);
        m_progress->setAutoReset(false);
        m_progress->setAutoClose(false);
        connect(m_progress, &QProgressDialog::canceled, &m_loader, cancel);
        if (m_loader.loading) {
            // A load runs on the window's thread: the progress lets events
            // run as its value is set, and of all clicks only its Cancel
            // gets through.
            m_progress->setWindowModality(Qt::ApplicationModal);
        } else {
            // A plot runs beside the window, which answers meanwhile: its
            // progress blocks nothing (a run's START and Stop included).
            m_progress->setWindowModality(Qt::NonModal);
        }
        m_progress->show();
    }
    // A modal progress lets events run as its value is set. It lets none
    // run for a value it already shows: then they are let run here.
    if (m_progress->value() == percent) {
        if (m_progress->isModal())
            QCoreApplication::processEvents();
    } else {
        m_progress->setValue(percent);
    }
}

void Form_LD::showRangeBoxes()
{
    if (START_TEXT->text() != m_loader.START_TEXT)
        START_TEXT->setText(m_loader.START_TEXT);
    if (END_TEXT->text() != m_loader.END_TEXT)
        END_TEXT->setText(m_loader.END_TEXT);
}

void Form_LD::showGraphs()
{
    // A long plot made its points on its own thread: the graphs take them
    // over whole. A short one's are made here.
    paintGraph(LOAD_Graph, m_loader.LOAD_Graph);
    paintGraph(LOAD_Graph2, m_loader.LOAD_Graph2);
    alignPlotAreas();
}

bool Form_LD::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == START_TEXT || watched == END_TEXT) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only keys that type a character reach the filter (Backspace and
        // Ctrl+V included); moving keys, Delete and Tab do not.
        const bool moves = key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab
                           || key->key() == Qt::Key_Backtab;
        if (key->key() == Qt::Key_Backspace || (!key->text().isEmpty() && !moves)) {
            int code = key->key() == Qt::Key_Backspace ? 8 : key->text().at(0).unicode();
            rangeBoxKeyPress(code);
            if (code == 0)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace loader
