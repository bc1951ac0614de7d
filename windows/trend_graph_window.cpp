#include "windows/trend_graph_window.h"

#include "platform/runtime.h"
#include "platform/twips.h"
#include "core/panel.h"
#include "runs/record_step.h"
#include "windows/axis_ticks.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <qcustomplot.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace runs {

namespace {

// A run's first view: 00:00:00 to 00:01:40.
constexpr double kFirstWindowSecs = 100;

// Seconds of an hh:mm:ss caption; 0 for anything else.
qint64 captionSeconds(const QString &caption)
{
    const QStringList parts = caption.split(u':');
    if (parts.size() != 3)
        return 0;
    qint64 seconds = 0;
    for (const QString &part : parts)
        seconds = seconds * 60 + rt::toWhole(part).value_or(0);
    return seconds;
}

// Run time in hh:mm:ss on whole seconds, minutes or hours, in at most as
// many steps as asked for, and fewer where their labels need the room.
class RunTimeTicker : public windows::RoomyTicker<QCPAxisTickerTime>
{
public:
    using RoomyTicker::RoomyTicker;

protected:
    double preferredStep(const QCPRange &range) override
    {
        double step = QCPAxisTickerTime::getTickStep(range);
        // The next round step up is the one chosen for a wider range.
        QCPRange wider = range;
        for (int tries = 0; tries < 32 && step > 0 && range.size() / step > tickCount(); ++tries) {
            wider.upper = wider.lower + wider.size() * 1.25;
            step = std::max(step, QCPAxisTickerTime::getTickStep(wider));
        }
        return step;
    }
};

} // namespace

Graph_Form::Graph_Form(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(u"Graph"_s);
    CWGraph1 = new QCustomPlot(this);
    CWGraph1->addGraph();
    windows::keepTickLabelsApart(CWGraph1);
    S_Time = new QLabel(u"Time:"_s, this);
    SHOW_Time = new QLabel(this);
    CW_BUTT = new QPushButton(u"Zoo Out"_s, this);
    CW_BUTT->setCheckable(true);
    Command1 = new QPushButton(u"Return DATA Table"_s, this);
    // Part of the window's design; it selects nothing.
    Ran_CHK = new QCheckBox(u"Random Number"_s, this);
    connect(CW_BUTT, &QPushButton::toggled, this, &Graph_Form::CW_BUTT_ValueChanged);
    Form_Load();
    // On its own as it is in the main window; there the window's frame and
    // title take their part of the designed size.
    resize(rt::twipsSize(6630, 5000));
    placeControls();
}

void Graph_Form::connectRun(RunContext &run)
{
    m_state = &run.panel.state;
    connect(&run.events, &RunEvents::pointTaken, this, &Graph_Form::addPoint);
    connect(&run.events, &RunEvents::graphCleared, this, [this] {
        SHOW_Time->setText(u"00:00:00"_s);
        ClearGraph();
    });
    connect(Command1, &QPushButton::clicked, this, [&run] { Graph_Command1_Click(run); });
}

void Graph_Form::Form_Load()
{
    SHOW_Time->setText(u"00:00:00"_s);
    ClearGraph();
}

void Graph_Form::ClearGraph()
{
    while (CWGraph1->graphCount() > 1)
        CWGraph1->removeGraph(CWGraph1->graphCount() - 1);
    CWGraph1->graph(0)->data()->clear();
    m_hasValues = false;
    m_family.reset();
    m_valueFormat.clear();
    CWGraph1->yAxis->setTicker(QSharedPointer<windows::PlainTicker>::create(CWGraph1->yAxis));
    CWGraph1->xAxis->setLabel(u"Timer"_s);
    CWGraph1->yAxis->setLabel(u"Range MODE"_s);
    setTimeAxis();
    CWGraph1->xAxis->setRange(0, kFirstWindowSecs);
    CWGraph1->yAxis->setRange(0, 1);
    CWGraph1->replot(QCustomPlot::rpQueuedReplot);
}

void Graph_Form::setTimeAxis()
{
    auto ticker = QSharedPointer<RunTimeTicker>::create(CWGraph1->xAxis);
    ticker->setTimeFormat(u"%h:%m:%s"_s);
    ticker->setTickCount(5);
    CWGraph1->xAxis->setTicker(ticker);
}

void Graph_Form::addPoint(double at, double value, const QString &elapsed, const QString &function, int line)
{
    SHOW_Time->setText(elapsed);
    // Each line a graph of its own, drawn as the first: the graph joins
    // the points of one in the order of their times.
    while (CWGraph1->graphCount() <= line) {
        QCPGraph *added = CWGraph1->addGraph();
        added->setPen(CWGraph1->graph(0)->pen());
    }
    // One point more; the plot is redrawn once the events run, however many
    // points came in between. A word's NaN breaks the line there.
    CWGraph1->graph(std::max(line, 0))->addData(at, value);
    const loader::UnitFamily family = loader::displayFamily(1, function, {});
    m_family = !m_family || *m_family == family ? family : loader::UnitFamily::None;
    if (std::isfinite(value))
        widenValueAxis(value);
    nameValueUnit();
    CWGraph1->replot(QCustomPlot::rpQueuedReplot);
}

// The value axis names the readings' unit, with the prefix their size
// takes, as the loader's axes do ("200 mV"); readings of no unit, or of
// two units, are plain numbers.
void Graph_Form::nameValueUnit()
{
    using namespace loader;
    const float largest = float(std::max(std::abs(m_low), std::abs(m_high)));
    const QString format =
        m_hasValues ? scaledFormat(*m_family, prefixBySize(largest)).value_or(QString()) : QString();
    if (format == m_valueFormat)
        return;
    m_valueFormat = format;
    if (format.isEmpty())
        CWGraph1->yAxis->setTicker(QSharedPointer<windows::PlainTicker>::create(CWGraph1->yAxis));
    else
        CWGraph1->yAxis->setTicker(QSharedPointer<windows::FormatTicker>::create(CWGraph1->yAxis, format));
}

void Graph_Form::widenValueAxis(double value)
{
    if (!m_hasValues) {
        m_low = m_high = value;
        m_hasValues = true;
    } else if (value >= m_low && value <= m_high) {
        return;
    } else {
        m_low = std::min(m_low, value);
        m_high = std::max(m_high, value);
    }
    const double span = m_high - m_low;
    const double margin = span > 0 ? span * 0.05 : (m_high != 0 ? std::abs(m_high) * 0.05 : 1.0);
    CWGraph1->yAxis->setRange(m_low - margin, m_high + margin);
}

void Graph_Form::CW_BUTT_ValueChanged(bool on)
{
    if (!m_state || m_state->ELAPSED_SECS == 0)
        return;
    const qint64 shown = captionSeconds(SHOW_Time->text());
    setTimeAxis();
    CWGraph1->xAxis->setRange(0, on ? double(std::max<qint64>(shown, 1)) : kFirstWindowSecs);
    CWGraph1->replot(QCustomPlot::rpQueuedReplot);
}

void Graph_Form::placeControls()
{
    // The graph takes the window's inside above a row that holds the run
    // time and the buttons, each as wide as its caption needs in this font,
    // from the time label's designed left edge on. A row too long for the
    // window goes on below.
    const int left = rt::twipsToPixels(50);
    constexpr int kGap = 6;
    constexpr int kLabelGap = 4;  // between "Time:" and the time
    constexpr int kButtonPadding = 12;
    auto widthOf = [](QWidget *control) {
        if (auto *button = qobject_cast<QPushButton *>(control))
            return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() + 2 * kButtonPadding;
        return control->sizeHint().width();
    };
    const int timeWidth =
        std::max(SHOW_Time->sizeHint().width(), SHOW_Time->fontMetrics().horizontalAdvance(u"00:00:00"_s));
    struct Item { QWidget *control; int width; int gapBefore; };
    const Item items[] = {
        {S_Time, widthOf(S_Time), 0},
        {SHOW_Time, timeWidth, kLabelGap},
        {CW_BUTT, widthOf(CW_BUTT), kGap},
        {Command1, widthOf(Command1), kGap},
        {Ran_CHK, widthOf(Ran_CHK), kGap},
    };
    int rowHeight = 0;
    for (const Item &item : items)
        rowHeight = std::max(rowHeight, item.control->sizeHint().height());
    QList<QList<const Item *>> rows{{}};
    int x = left;
    for (const Item &item : items) {
        const int from = rows.last().isEmpty() ? left : x + item.gapBefore;
        if (!rows.last().isEmpty() && from + item.width > width() - left) {
            rows.append(QList<const Item *>());
            x = left;
        } else {
            x = from;
        }
        rows.last().append(&item);
        x += item.width;
    }
    int top = height() - kGap / 2 - int(rows.size()) * (rowHeight + kGap / 2);
    CWGraph1->setGeometry(0, 0, width(), std::max(top - kGap / 2, 0));
    for (const QList<const Item *> &row : rows) {
        x = left;
        for (const Item *item : row) {
            if (item != row.first())
                x += item->gapBefore;
            item->control->setGeometry(x, top, item->width, rowHeight);
            x += item->width;
        }
        top += rowHeight + kGap / 2;
    }
}

void Graph_Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

} // namespace runs
