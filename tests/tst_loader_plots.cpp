// Plotting a loaded file: the whole file and a range of points on both
// graphs, the range checks with their messages in order, the Y range and
// the axis formats, files that do not start at point 1, one record, equal
// point numbers, gaps in the numbering, and a run's own recorded file.

#include "formats/recorded_data.h"
#include "loader/axis_units.h"
#include "loader/file_loading.h"
#include "loader/load_plots.h"
#include "loader/loader_state.h"
#include "loader/sliced_work.h"
#include "platform/dialogs.h"
#include "platform/panel_timer.h"
#include "platform/runtime.h"
#include "support/run_fixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <new>
#include <thread>

using namespace Qt::StringLiterals;
using loader::LoadGraph;

namespace {

const QDateTime kCreated(QDate(2013, 5, 6), QTime(12, 34, 56));

struct Rec
{
    qint32 point;
    QString MODE1;
    QString DISPLAY1;
    QString MODE2 = {};
    QString DISPLAY2 = {};
};

// A recorded file as the writer lays it out.
QByteArray fileOf(const QList<Rec> &records)
{
    QByteArray bytes = formats::headerBytes(kCreated);
    qint64 second = 0;
    for (const Rec &r : records) {
        ++second;
        bytes += formats::recordLine({r.point, formats::elapsedText(second), kCreated.addSecs(second),
                                      r.MODE1, r.DISPLAY1, r.MODE2, r.DISPLAY2})
                     .toUtf8();
    }
    return bytes;
}

// Points `from` to `to`, display 1 in volts.
QList<Rec> volts(int from, int to, const std::function<double(int)> &value)
{
    QList<Rec> records;
    for (int point = from; point <= to; ++point)
        records.append({point, u"DCV"_s, rt::pattern(value(point), u"0.000") + u"_V"_s});
    return records;
}

double millivolts(int point) { return 1 + point / 1000.0; }

QList<double> range(double from, double to)
{
    QList<double> out;
    for (double x = from; x <= to; ++x)
        out.append(x);
    return out;
}

struct LoaderFixture
{
    void load(const QByteArray &bytes)
    {
        const QString path = dir.filePath(u"loaded.txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        loader::loadRecordedFile(ld, path);
    }
    void setRange(const QString &start, const QString &end)
    {
        ld.START_TEXT = start;
        ld.END_TEXT = end;
    }
    QString lastMessage() const
    {
        return messages.messages().isEmpty() ? QString() : messages.messages().last().text;
    }
    // A plot beside the window is over when its result is shown.
    void waitForPlot() { QTRY_VERIFY_WITH_TIMEOUT(!ld.plotting(), 60000); }

    QTemporaryDir dir;
    loader::Loader ld;
    rt::MessageRecorder messages;
};

} // namespace

class TestLoaderPlots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholeFile();
    void rangeOfPoints();
    void rangeInputErrors_data();
    void rangeInputErrors();
    void emptyGrid_data();
    void emptyGrid();
    void valueRangeAndFormat_data();
    void valueRangeAndFormat();
    void unplottableValues_data();
    void unplottableValues();
    void formatsByFunction_data();
    void formatsByFunction();
    void fileNumberedFrom501();
    void oneRecord();
    void equalPointNumbers();
    void startMovesUpToTheStep();
    void gapsInTheNumbering();
    void recordedRunLiesOnItsOwnAxis();
    void fastRunOverloadIsAGap();
    void slicedPlotIsTheWholePlot_data();
    void slicedPlotIsTheWholePlot();
    void longPlotProgressAndCancel_data();
    void longPlotProgressAndCancel();
    void panelTicksRunDuringALongPlot_data();
    void panelTicksRunDuringALongPlot();
    void emptyValuesAreNoPoints_data();
    void emptyValuesAreNoPoints();
    void eachGraphInTheUnitOfItsReadings_data();
    void eachGraphInTheUnitOfItsReadings();
};

void TestLoaderPlots::wholeFile()
{
    LoaderFixture t;
    t.load(fileOf(volts(1, 500, millivolts)));
    QSignalSpy changed(&t.ld, &loader::Loader::graphsChanged);
    QSignalSpy told(&t.ld, &loader::Loader::told);
    loader::Graph_SHOW_BUTT_Click(t.ld);
    QCOMPARE(changed.size(), 1);
    QVERIFY(t.messages.messages().isEmpty());

    for (const LoadGraph *g : {&t.ld.LOAD_Graph, &t.ld.LOAD_Graph2}) {
        QCOMPARE(g->xCaption, u"Total Points"_s);
        QCOMPARE(g->xFrom, 1.0);  // "00001"
        QCOMPARE(g->xTo, 500.0);  // "00500"
        QCOMPARE(g->xMajorDivisions, 10);
        QCOMPARE(g->xMinorDivisions, 5);
    }
    const LoadGraph &g1 = t.ld.LOAD_Graph;
    // A point of value 0 before the first, then each record at its point.
    QCOMPARE(g1.x, QList<double>{0.0} + range(1, 500));
    QCOMPARE(g1.y.size(), 501);
    QCOMPARE(g1.y[0], 0.0);
    QCOMPARE(g1.yCaption, u"DCV"_s);
    for (int point : {1, 250, 500})
        QCOMPARE(g1.y[point], double(float(millivolts(point))));
    QCOMPARE(g1.yFormat, u"*1\" V\""_s);  // 1.5 V at most

    // No display 2 in the file: no line at all, no caption, no format,
    // and the status log says why.
    const LoadGraph &g2 = t.ld.LOAD_Graph2;
    QCOMPARE(g2.yCaption, QString());
    QVERIFY(g2.x.isEmpty() && g2.y.isEmpty());
    QCOMPARE(g2.yRange, std::nullopt);
    QCOMPARE(g2.yFormat, std::nullopt);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0][0].toString(), u"Plot: display 2 has no value in points 00001 to 00500; nothing to plot on its graph."_s);
}

void TestLoaderPlots::rangeOfPoints()
{
    LoaderFixture t;
    QList<Rec> records = volts(1, 500, millivolts);
    for (Rec &r : records) {
        r.MODE2 = u"DCV"_s;
        r.DISPLAY2 = rt::pattern(-r.point, u"0") + u"_mV"_s;
    }
    t.load(fileOf(records));
    t.setRange(u"100"_s, u"200"_s);
    loader::SET_SHOW_BUTT_Click(t.ld);
    QVERIFY(t.messages.messages().isEmpty());

    for (const LoadGraph *g : {&t.ld.LOAD_Graph, &t.ld.LOAD_Graph2}) {
        QCOMPARE(g->xFrom, 100.0);
        QCOMPARE(g->xTo, 200.0);
        QCOMPARE(g->x, QList<double>{0.0} + range(100, 200));
    }
    // Graph 1 starts with the first value at X = 0, graph 2 with 0.
    const LoadGraph &g1 = t.ld.LOAD_Graph;
    QCOMPARE(g1.y.first(), double(float(millivolts(100))));
    QCOMPARE(g1.y[1], double(float(millivolts(100))));
    QCOMPARE(g1.y.last(), double(float(millivolts(200))));
    const LoadGraph &g2 = t.ld.LOAD_Graph2;
    QCOMPARE(g2.y.first(), 0.0);
    QCOMPARE(g2.y[1], double(float(-0.1)));
    QCOMPARE(g2.y.last(), double(float(-0.2)));
    QCOMPARE(g2.yCaption, u"DCV"_s);
    QCOMPARE(g2.yFormat, u"*1000\" mV\""_s);
    QCOMPARE(t.ld.START_TEXT, u"100"_s);
}

void TestLoaderPlots::rangeInputErrors_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::newRow("end before start") << u"200"_s << u"100"_s << u"The \"START NUM\"(200) > \"End NUM\"(100)"_s;
    QTest::newRow("start before the first point") << u"0"_s << u"10"_s << u"The \"START NUM\" < \"00001\""_s;
    QTest::newRow("end after the last point") << u"1"_s << u"600"_s << u"The \"END Time\" > \"00500\""_s;
    QTest::newRow("end before start comes first") << u"600"_s << u"0"_s << u"The \"START NUM\"(600) > \"End NUM\"(0)"_s;
    QTest::newRow("start before first comes before end after last")
        << u"0"_s << u"600"_s << u"The \"START NUM\" < \"00001\""_s;
    QTest::newRow("12:30 reads as 12") << u"12:30"_s << u"11"_s << u"The \"START NUM\"(12:30) > \"End NUM\"(11)"_s;
}

void TestLoaderPlots::rangeInputErrors()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    LoaderFixture t;
    t.load(fileOf(volts(1, 500, millivolts)));
    loader::Graph_SHOW_BUTT_Click(t.ld);
    const LoadGraph before = t.ld.LOAD_Graph;

    QSignalSpy changed(&t.ld, &loader::Loader::graphsChanged);
    t.setRange(start, end);
    loader::SET_SHOW_BUTT_Click(t.ld);
    QCOMPARE(t.messages.messages().size(), 1);
    const rt::Message &m = t.messages.messages().first();
    QCOMPARE(m.text, message);
    QCOMPARE(m.title, u"Input error"_s);
    QCOMPARE(m.icon, rt::MessageIcon::Critical);
    // The graphs keep the previous plot.
    QCOMPARE(changed.size(), 0);
    QCOMPARE(t.ld.LOAD_Graph.x, before.x);
    QCOMPARE(t.ld.LOAD_Graph.xFrom, before.xFrom);
}

void TestLoaderPlots::emptyGrid_data()
{
    QTest::addColumn<QByteArray>("file");  // empty: the grid cleared instead
    QTest::newRow("cleared grid") << QByteArray();
    QTest::newRow("rejected file") << QByteArray("   2013/05/06-12:34:56,\r\n");
    QTest::newRow("header only") << formats::headerBytes(kCreated);
}

void TestLoaderPlots::emptyGrid()
{
    QFETCH(QByteArray, file);
    LoaderFixture t;
    t.load(fileOf(volts(1, 5, millivolts)));
    loader::Graph_SHOW_BUTT_Click(t.ld);
    if (!file.isEmpty())
        t.load(file);
    else
        t.ld.LOAD_Grid.Clear_L_GRID();
    t.messages.clear();

    loader::Graph_SHOW_BUTT_Click(t.ld);
    loader::SET_SHOW_BUTT_Click(t.ld);
    const QList<rt::Message> expected{
        {u"The Grid is no data"_s, u"ERROR"_s, rt::MessageIcon::Critical},
        {u"The Grid is no data!"_s, u"ERROR"_s, rt::MessageIcon::Critical},
    };
    QCOMPARE(t.messages.messages().size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(t.messages.messages()[i].text, expected[i].text);
        QCOMPARE(t.messages.messages()[i].title, expected[i].title);
        QCOMPARE(t.messages.messages()[i].icon, expected[i].icon);
    }
    // "Plot Graph" cleared both graphs before it found nothing to plot.
    QVERIFY(t.ld.LOAD_Graph.x.isEmpty());
    QVERIFY(t.ld.LOAD_Graph2.x.isEmpty());
    QCOMPARE(t.ld.LOAD_Graph.yCaption, u"Range MODE"_s);
}

void TestLoaderPlots::valueRangeAndFormat_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QString>("format");

    QTest::newRow("1 V to 3 V") << u"DCV"_s << QStringList{u"1.000_V"_s, u"2.500_V"_s, u"3.000_V"_s}
                                << 0.8 << 3.2 << uR"(*1" V")"_s;
    QTest::newRow("-5 V to -1 V: 5 decides the prefix")
        << u"DCV"_s << QStringList{u"-1.000_V"_s, u"-5.000_V"_s} << -5.4 << -0.6 << uR"(*1" V")"_s;
    QTest::newRow("-0.5 V to 0.2 V") << u"ACV"_s << QStringList{u"-500.0_mV"_s, u"0.2000_V"_s}
                                     << -0.57 << 0.27 << uR"(*1000" mV")"_s;
    QTest::newRow("0 to 1 exactly") << u"DCV"_s << QStringList{u"0.000_V"_s, u"1.000_V"_s} << -0.1 << 1.1
                                    << uR"(*1000" mV")"_s;
    QTest::newRow("just over 1000 V") << u"DCV"_s << QStringList{u"999.0_V"_s, u"1.0005_kV"_s}
                                      << 998.85 << 1000.65 << uR"(*0.001" kV")"_s;
    QTest::newRow("all 0") << u"DCV"_s << QStringList{u"0_V"_s, u"0_V"_s} << -1.0 << 1.0
                           << uR"(*1000000" uV")"_s;
    QTest::newRow("constant readings") << u"DCV"_s << QStringList{u"1.500_V"_s, u"1.500_V"_s} << 1.35 << 1.65
                                       << uR"(*1" V")"_s;
    QTest::newRow("kilohms") << u"2W"_s << QStringList{u"10.0001_kOhm"_s, u"12_kOhm"_s} << 9800.11 << 12199.99
                             << uR"(*0.001" kOhm")"_s;
    QTest::newRow("empty resistance reading is no value") << u"4W"_s << QStringList{u"\u3000"_s, u"2_MOhm"_s}
                                                           << 1800000.0 << 2200000.0 << uR"(*0.000001" MOhm")"_s;
    QTest::newRow("dBm: a level in its own numbers")
        << u"dBm"_s << QStringList{u"-10.0000_dBm"_s, u"-20.0000_dBm"_s} << -21.0 << -9.0 << uR"(*1" dBm")"_s;
    QTest::newRow("kilohertz with its capital K")
        << u"Hz"_s << QStringList{u"012.3456_K_Hz"_s, u"012.3556_K_Hz"_s} << 12344.6 << 12356.6
        << uR"(*0.001" kHz")"_s;
    QTest::newRow("words are gaps: the range from the numbers alone")
        << u"2W"_s << QStringList{u"OL"_s, u"1.000_kOhm"_s, u"OPEN"_s, u"2.000_kOhm"_s, u"Detect"_s} << 900.0
        << 2100.0 << uR"(*0.001" kOhm")"_s;
}

void TestLoaderPlots::valueRangeAndFormat()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, readings);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QString, format);
    QList<Rec> records;
    for (const QString &reading : readings)
        records.append({qint32(records.size() + 1), mode, reading});
    LoaderFixture t;
    t.load(fileOf(records));
    for (int plot = 0; plot < 2; ++plot) {
        if (plot == 0) {
            loader::Graph_SHOW_BUTT_Click(t.ld);
        } else {
            t.setRange(u"1"_s, QString::number(records.size()));
            loader::SET_SHOW_BUTT_Click(t.ld);
        }
        const LoadGraph &g = t.ld.LOAD_Graph;
        QVERIFY(g.yRange);
        QVERIFY2(qAbs(g.yRange->first - low) < 1e-4 * qMax(1.0, qAbs(low)), qPrintable(QString::number(g.yRange->first)));
        QVERIFY2(qAbs(g.yRange->second - high) < 1e-4 * qMax(1.0, qAbs(high)), qPrintable(QString::number(g.yRange->second)));
        QCOMPARE(g.yFormat, format);
    }
}

void TestLoaderPlots::unplottableValues_data()
{
    // Display 1 in volts or kilohms, display 2 beside it.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("readings1");
    QTest::addColumn<QStringList>("readings2");
    QTest::addColumn<double>("low");  // graph 1's Y range
    QTest::addColumn<double>("high");
    QTest::addColumn<QString>("message");

    const auto beyond = [](int row, int display, const QString &text) {
        return u"Display%1 of row %2 (point %3), \"%4\", is beyond the graph's range and is not plotted."_s.arg(display)
            .arg(row)
            .arg(rt::pattern(row, u"00000"), text);
    };
    QTest::newRow("1e999 among volts")
        << u"DCV"_s << QStringList{u"1.000_V"_s, u"1e999_V"_s, u"3.000_V"_s} << QStringList() << 0.8 << 3.2
        << beyond(2, 1, u"1e999_V"_s);
    QTest::newRow("9E+37 kilohms first")
        << u"2W"_s << QStringList{u"9E+37_kOhm"_s, u"1_kOhm"_s, u"2_kOhm"_s} << QStringList() << 900.0 << 2100.0
        << beyond(1, 1, u"9E+37_kOhm"_s);
    QTest::newRow("nothing plottable") << u"DCV"_s << QStringList{u"1e999_V"_s, u"-1e999_V"_s} << QStringList()
                                       << qQNaN() << qQNaN() << beyond(1, 1, u"1e999_V"_s);
    QTest::newRow("values from 1E9 up are the instrument's overload: gaps, told as nothing")
        << u"DCV"_s << QStringList{u"3.4E+38_V"_s, u"1.000_V"_s, u"-9.9E+37_V"_s, u"2.000_V"_s} << QStringList()
        << 0.9 << 2.1 << QString();
    QTest::newRow("both displays, each named")
        << u"DCV"_s << QStringList{u"1.000_V"_s, u"2.000_V"_s, u"-1e40_V"_s}
        << QStringList{u"1_V"_s, u"1e999_V"_s, u"1e999_V"_s} << 0.9 << 2.1
        << beyond(3, 1, u"-1e40_V"_s) + u"\n"_s + beyond(2, 2, u"1e999_V"_s);
}

void TestLoaderPlots::unplottableValues()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, readings1);
    QFETCH(QStringList, readings2);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QString, message);
    QList<Rec> records;
    for (const QString &reading : readings1)
        records.append({qint32(records.size() + 1), mode, reading, mode, readings2.value(records.size())});
    LoaderFixture t;
    t.load(fileOf(records));
    for (int plot = 0; plot < 2; ++plot) {
        t.messages.clear();
        if (plot == 0) {
            loader::Graph_SHOW_BUTT_Click(t.ld);
        } else {
            t.setRange(u"1"_s, QString::number(records.size()));
            loader::SET_SHOW_BUTT_Click(t.ld);
        }
        if (message.isEmpty()) {
            QVERIFY(t.messages.messages().isEmpty());
        } else {
            QCOMPARE(t.messages.messages().size(), 1);
            QCOMPARE(t.lastMessage(), message);
            QCOMPARE(t.messages.messages()[0].title, u"plot error"_s);
        }
        // What could not be plotted, and an empty reading, is a gap; the
        // rest is plotted, and the axis is set from it. A graph without one
        // value to plot has no points.
        for (const LoadGraph *g : {&t.ld.LOAD_Graph, &t.ld.LOAD_Graph2}) {
            const QStringList &readings = g == &t.ld.LOAD_Graph ? readings1 : readings2;
            const auto plottable = [](const QString &reading) {
                QStringView text = reading;
                const std::optional<double> value = loader::GRID_NUM_C(text);
                return value && std::isfinite(float(*value)) && std::abs(*value) < 1e9;
            };
            const bool any = std::any_of(readings.cbegin(), readings.cend(), plottable);
            if (!any) {
                QVERIFY(g->y.isEmpty() && g->x.isEmpty());
                continue;
            }
            QCOMPARE(g->y.size(), records.size() + 1);
            for (int row = 1; row <= records.size(); ++row) {
                const QString reading = readings.value(row - 1);
                QStringView text = reading;
                const std::optional<double> value = loader::GRID_NUM_C(text);
                QCOMPARE(std::isnan(g->y[row]), !plottable(reading));
                if (plottable(reading))
                    QCOMPARE(float(g->y[row]), float(*value));
            }
            QVERIFY(g->yRange && std::isfinite(g->yRange->first) && std::isfinite(g->yRange->second));
        }
        if (std::isnan(low)) {
            QCOMPARE(t.ld.LOAD_Graph.yRange, std::nullopt);
            continue;
        }
        const auto [from, to] = *t.ld.LOAD_Graph.yRange;
        QVERIFY2(qAbs(from - low) < 1e-4 * qMax(1.0, qAbs(low)), qPrintable(QString::number(from)));
        QVERIFY2(qAbs(to - high) < 1e-4 * qMax(1.0, qAbs(high)), qPrintable(QString::number(to)));
    }
}

void TestLoaderPlots::formatsByFunction_data()
{
    QTest::addColumn<QList<Rec>>("records");
    QTest::addColumn<QString>("format1");
    QTest::addColumn<QString>("format2");

    // Display 2 in REL takes the unit of display 1's function.
    QTest::newRow("REL with Mode 1 DCV: volts")
        << QList<Rec>{{1, u"DCV"_s, u"1.0_V"_s, u"REL"_s, u"0.5_V"_s}, {2, u"DCV"_s, u"1.1_V"_s, u"REL"_s, u"0.6_V"_s}}
        << uR"(*1" V")"_s << uR"(*1000" mV")"_s;
    QTest::newRow("REL with Mode 1 Diode: first format stays")
        << QList<Rec>{{1, u"Diode"_s, u"0.6_V"_s, u"REL"_s, u"0.1_V"_s}, {2, u"Diode"_s, u"0.6_V"_s, u"REL"_s, u"0.2_V"_s}}
        << uR"(*1000" mV")"_s << uR"("mV")"_s;
    QTest::newRow("MX+B: the family of Mode 1 beside it")
        << QList<Rec>{{1, u"2W"_s, u"2_kOhm"_s, u"MX+B"_s, u"5_kOhm"_s}, {2, u"2W"_s, u"2_kOhm"_s, u"MX+B"_s, u"5_kOhm"_s}}
        << uR"(*0.001" kOhm")"_s << uR"(*0.001" kOhm")"_s;
    QTest::newRow("HOLD on display 2")
        << QList<Rec>{{1, u"DCV"_s, u"1_V"_s, u"HOLD"_s, u"25.00 %"_s}, {2, u"DCV"_s, u"2_V"_s, u"HOLD"_s, u"30.00 %"_s}}
        << uR"(*1" V")"_s << uR"(*1" %")"_s;
}

void TestLoaderPlots::formatsByFunction()
{
    QFETCH(QList<Rec>, records);
    QFETCH(QString, format1);
    QFETCH(QString, format2);
    LoaderFixture t;
    t.load(fileOf(records));
    loader::Graph_SHOW_BUTT_Click(t.ld);
    QCOMPARE(t.ld.LOAD_Graph.yFormat, format1);
    QCOMPARE(t.ld.LOAD_Graph2.yFormat, format2);

    // A function the tables do not know has no unit: nothing of the last
    // plot's unit stays on its axes.
    for (const QString &unknown : {u"DIODE"_s, u"dcv"_s}) {
        t.load(fileOf({{1, unknown, u"1_V"_s, unknown, u"1_V"_s}, {2, unknown, u"2_V"_s, unknown, u"2_V"_s}}));
        loader::Graph_SHOW_BUTT_Click(t.ld);
        QCOMPARE(t.ld.LOAD_Graph.yCaption, unknown);
        QCOMPARE(t.ld.LOAD_Graph.yFormat, std::nullopt);
        QCOMPARE(t.ld.LOAD_Graph2.yFormat, std::nullopt);
        QCOMPARE(t.ld.LOAD_Graph.y, (QList<double>{0, 1, 2}));
    }
}

void TestLoaderPlots::fileNumberedFrom501()
{
    LoaderFixture t;
    t.load(fileOf(volts(501, 1000, millivolts)));
    QCOMPARE(t.ld.LD_POINT_STEP, 1);
    loader::Graph_SHOW_BUTT_Click(t.ld);
    const LoadGraph &g = t.ld.LOAD_Graph;
    QCOMPARE(g.xFrom, 501.0);
    QCOMPARE(g.xTo, 1000.0);
    // On its own axis: the lead point one step before point 501.
    QCOMPARE(g.x, QList<double>{500.0} + range(501, 1000));
    QCOMPARE(g.y[1], double(float(millivolts(501))));

    t.setRange(u"600"_s, u"700"_s);
    loader::SET_SHOW_BUTT_Click(t.ld);
    QVERIFY(t.messages.messages().isEmpty());
    QCOMPARE(g.x, QList<double>{0.0} + range(600, 700));
    QCOMPARE(g.y[1], double(float(millivolts(600))));
    QCOMPARE(g.y.last(), double(float(millivolts(700))));
}

void TestLoaderPlots::oneRecord()
{
    LoaderFixture t;
    // A longer file first: its rows must not speak for the next one.
    t.load(fileOf(volts(1, 3, millivolts)));
    t.load(fileOf({{42, u"ACI"_s, u"0.250_A"_s}}));
    QVERIFY(t.messages.messages().isEmpty());
    QCOMPARE(t.ld.LD_POINT_STEP, 1);
    QCOMPARE(t.ld.START_TEXT, u"00042"_s);
    QCOMPARE(t.ld.END_TEXT, u"00042"_s);

    loader::Graph_SHOW_BUTT_Click(t.ld);
    const LoadGraph &g = t.ld.LOAD_Graph;
    QCOMPARE(g.yCaption, u"ACI"_s);  // the record's row, not the empty row below it
    QCOMPARE(g.x, (QList<double>{41, 42}));
    QCOMPARE(g.y, (QList<double>{0, 0.25}));
    QCOMPARE(g.xFrom, 42.0);
    QCOMPARE(g.xTo, 42.0);
    QVERIFY(g.yRange && g.yRange->first < 0.25 && g.yRange->second > 0.25);
    QCOMPARE(g.yFormat, uR"(*1000" mA")"_s);

    loader::SET_SHOW_BUTT_Click(t.ld);
    QVERIFY(t.messages.messages().isEmpty());
    QCOMPARE(g.x, (QList<double>{0, 42}));
    QCOMPARE(g.y, (QList<double>{0.25, 0.25}));
}

void TestLoaderPlots::equalPointNumbers()
{
    LoaderFixture t;
    t.load(fileOf({{5, u"DCV"_s, u"1_V"_s}, {5, u"DCV"_s, u"2_V"_s}}));
    QCOMPARE(t.ld.LD_POINT_STEP, 0);
    t.setRange(u"5"_s, u"5"_s);
    loader::SET_SHOW_BUTT_Click(t.ld);
    QCOMPARE(t.messages.messages().size(), 1);
    const rt::Message &m = t.messages.messages().first();
    QCOMPARE(m.text, u"Ten key in is error."_s);
    QCOMPARE(m.title, QString());
    QCOMPARE(m.icon, rt::MessageIcon::None);
    // The whole file still plots.
    loader::Graph_SHOW_BUTT_Click(t.ld);
    QCOMPARE(t.messages.messages().size(), 1);
    QCOMPARE(t.ld.LOAD_Graph.x, (QList<double>{5, 5, 5}));
}

void TestLoaderPlots::startMovesUpToTheStep()
{
    LoaderFixture t;
    QList<Rec> records;
    for (int point = 2; point <= 20; point += 2)
        records.append({point, u"DCV"_s, QString::number(point) + u"_V"_s});
    t.load(fileOf(records));
    QCOMPARE(t.ld.LD_POINT_STEP, 2);
    QSignalSpy boxes(&t.ld, &loader::Loader::rangeBoxesChanged);
    t.setRange(u"3"_s, u"9"_s);
    loader::SET_SHOW_BUTT_Click(t.ld);
    QVERIFY(t.messages.messages().isEmpty());
    QCOMPARE(t.ld.START_TEXT, u"4"_s);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(t.ld.LOAD_Graph.x, (QList<double>{0, 4, 6, 8}));
    QCOMPARE(t.ld.LOAD_Graph.y, (QList<double>{4, 4, 6, 8}));
}

void TestLoaderPlots::gapsInTheNumbering()
{
    LoaderFixture t;
    t.load(fileOf({{1, u"DCV"_s, u"1_V"_s}, {2, u"DCV"_s, u"2_V"_s}, {3, u"DCV"_s, u"3_V"_s},
                   {10, u"DCV"_s, u"10_V"_s}}));
    t.setRange(u"1"_s, u"10"_s);
    loader::SET_SHOW_BUTT_Click(t.ld);
    QVERIFY(t.messages.messages().isEmpty());
    // Ten points asked for, four records there: no more are read.
    QCOMPARE(t.ld.LOAD_Graph.y, (QList<double>{1, 1, 2, 3, 10}));
    QVERIFY(t.ld.LOAD_Graph2.y.isEmpty());  // no display 2 in the file

    t.setRange(u"6"_s, u"10"_s);  // would start past the last record
    loader::SET_SHOW_BUTT_Click(t.ld);
    QCOMPARE(t.lastMessage(), u"Ten key in is error."_s);
}

void TestLoaderPlots::recordedRunLiesOnItsOwnAxis()
{
    // A run that continues the numbering of earlier ones, recorded by the
    // program's own run on the simulated instrument.
    RunFixture run(sim::Faults{}, u"0.05"_s);  // 3 s at 1000 ms
    run.f.state.RECORD_COUNT = 500;
    run.start();
    run.runTicks();
    QCOMPARE(run.files().size(), 1);

    loader::Loader ld;
    rt::MessageRecorder messages;
    loader::loadRecordedFile(ld, run.files().first());
    QVERIFY(messages.messages().isEmpty());
    QCOMPARE(ld.LOAD_Grid.records(), 3);
    QCOMPARE(ld.START_TEXT, u"00501"_s);
    QCOMPARE(ld.END_TEXT, u"00503"_s);
    loader::Graph_SHOW_BUTT_Click(ld);
    QCOMPARE(ld.LOAD_Graph.x, (QList<double>{500, 501, 502, 503}));
    QCOMPARE(ld.LOAD_Graph.yCaption, u"DCV"_s);
    QVERIFY(ld.LOAD_Graph.yFormat.has_value());
}

// A fast run on the simulated instrument records its overload samples as
// the instrument sends them; the loader draws them as gaps among the
// ordinary samples, whose volts set the axis.
void TestLoaderPlots::fastRunOverloadIsAGap()
{
    using namespace std::chrono_literals;
    RunFixture run(sim::Faults{}, u"0.05"_s);  // 3 s
    run.setInterval(u"16.667"_s);
    run.clock.at(1500ms, [&] { QVERIFY(run.f.sim.instrument.setStates(u"display1=ol"_s)); });
    run.clock.at(2500ms, [&] { QVERIFY(run.f.sim.instrument.setStates(u"display1=auto"_s)); });
    run.start();
    run.runTicks();
    QCOMPARE(run.files().size(), 1);
    const QList<QByteArray> records = RunFixture::records(run.files().first());
    const auto overload = [](const QByteArray &record) { return record.contains("+9.90000000E+37"); };
    QVERIFY(std::any_of(records.cbegin(), records.cend(), overload));
    QVERIFY(!std::all_of(records.cbegin(), records.cend(), overload));

    loader::Loader ld;
    rt::MessageRecorder messages;
    loader::loadRecordedFile(ld, run.files().first());
    QSignalSpy told(&ld, &loader::Loader::told);
    loader::Graph_SHOW_BUTT_Click(ld);
    QVERIFY(messages.messages().isEmpty());
    const LoadGraph &g = ld.LOAD_Graph;
    QCOMPARE(g.y.size(), records.size() + 1);
    for (int row = 1; row <= records.size(); ++row)
        QCOMPARE(std::isnan(g.y[row]), overload(records[row - 1]));
    QCOMPARE(g.yCaption, u"DCV"_s);
    QCOMPARE(g.yFormat, uR"(*1" V")"_s);  // DC volts drift near 1.2 V
    QVERIFY(g.yRange && g.yRange->second < 2);
    QVERIFY(told.size() == 1 && told[0][0].toString().contains(u"display 2 has no value"_s));
}

// A long plot's rows are converted beside the window in slices, shared
// between the plot's thread and helper threads and finished in any order;
// what it plots is what one pass over the rows on the window's thread
// plots. The file puts the extremes, the unplottable values and the
// function changes in different slices: each slice meets its functions in
// an order of its own, and a stretch of one function goes on across
// slices.
void TestLoaderPlots::slicedPlotIsTheWholePlot_data()
{
    QTest::addColumn<int>("slice");    // rows
    QTest::addColumn<int>("helpers");  // -1: as the machine has cores
    QTest::newRow("slices of 7, on the plot's thread alone") << 7 << 0;
    QTest::newRow("slices of 7, with helpers") << 7 << -1;
    QTest::newRow("one row each, with helpers") << 1 << -1;
    QTest::newRow("slices of 64, three helpers") << 64 << 3;
}

void TestLoaderPlots::slicedPlotIsTheWholePlot()
{
    QFETCH(int, slice);
    QFETCH(int, helpers);
    QList<Rec> records;
    for (int point = 1; point <= 1000; ++point) {
        const double wave = std::sin(point / 40.0);
        Rec r{point, point < 700 ? u"DCV"_s : u"2W"_s, rt::pattern(wave, u"0.0000") + u"_V"_s, u"ACV"_s,
              rt::pattern(-wave * 2, u"0.000") + u"_mV"_s};
        if (point == 5 || point == 6)
            r = {point, u"2W"_s, u"\u3000"_s, u"ACV"_s, u"0.5_mV"_s};  // no value: not named
        if (point >= 100 && point < 104)
            r.MODE1 = u"Hz"_s;
        if (point == 800 || point == 801)
            r.MODE1 = u"DCV"_s;  // volts again: drawn
        if ((point >= 300 && point < 310) || (point >= 710 && point < 720))
            r.MODE2 = u"REL"_s;  // of the volts, then of the ohms
        if (point >= 710 && point < 716)
            r.DISPLAY2.clear();  // named from 710 all the same
        if (point == 333)
            r.DISPLAY1 = u"7.5_V"_s;  // the greatest
        if (point == 512)
            r.DISPLAY1 = u"-9_V"_s;  // the smallest
        if (point == 3 || point == 600)
            r.DISPLAY2 = u"1e999_V"_s;
        if (point == 950)
            r.DISPLAY1 = u"-1e40_V"_s;
        records.append(r);
    }
    struct Plot
    {
        LoadGraph g1;
        LoadGraph g2;
        QStringList messages;
        QStringList told;
    };
    const auto plot = [&](int sliceRows, int helperCount, bool beside, bool range) {
        LoaderFixture t;
        t.load(fileOf(records));
        t.ld.plotSlice = sliceRows;
        t.ld.plotHelpers = helperCount;
        t.ld.besideFrom = beside ? 0 : 1 << 30;
        t.messages.clear();
        QSignalSpy toldSpy(&t.ld, &loader::Loader::told);
        if (range) {
            t.setRange(u"2"_s, u"990"_s);
            loader::SET_SHOW_BUTT_Click(t.ld);
        } else {
            loader::Graph_SHOW_BUTT_Click(t.ld);
        }
        t.waitForPlot();
        QStringList texts;
        for (const rt::Message &m : t.messages.messages())
            texts.append(m.text);
        QStringList told;
        for (const QList<QVariant> &line : toldSpy)
            told.append(line[0].toString());
        return Plot{t.ld.LOAD_Graph, t.ld.LOAD_Graph2, texts, told};
    };
    // NaN is no value equal to itself: the gaps compare as gaps.
    const auto samePoints = [](const QList<double> &a, const QList<double> &b) {
        return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                          [](double p, double q) { return p == q || (std::isnan(p) && std::isnan(q)); });
    };
    for (const bool range : {false, true}) {
        const Plot whole = plot(1 << 20, 0, false, range);
        const Plot sliced = plot(slice, helpers, true, range);
        QCOMPARE(whole.g1.x.size(), range ? 990 : 1001);
        QCOMPARE(whole.messages.size(), 1);  // rows 950 and 3 named
        QCOMPARE(sliced.messages, whole.messages);
        QCOMPARE(sliced.told, whole.told);
        for (const auto &[a, b] : {std::pair{&whole.g1, &sliced.g1}, std::pair{&whole.g2, &sliced.g2}}) {
            QCOMPARE(b->x, a->x);
            QVERIFY(samePoints(b->y, a->y));
            QCOMPARE(b->yRange, a->yRange);
            QCOMPARE(b->yCaption, a->yCaption);
            QCOMPARE(b->yFormat, a->yFormat);
        }
        QVERIFY(whole.messages[0].contains(u"row 950"_s) && whole.messages[0].contains(u"row 3 "_s));
        // Display 1 changes from DCV to 2W at point 700: the 2W readings are
        // gaps, the volts of points 800 and 801 are drawn. Only the
        // functions with a value are named.
        QVERIFY(!std::isnan(whole.g1.y[1]) && std::isnan(whole.g1.y.last()));
        const int row800 = range ? 799 : 800;  // Plot Range starts at point 2
        QVERIFY(std::isnan(whole.g1.y[row800 - 1]) && !std::isnan(whole.g1.y[row800])
                && !std::isnan(whole.g1.y[row800 + 1]) && std::isnan(whole.g1.y[row800 + 2]));
        QCOMPARE(whole.g1.yCaption, u"DCV"_s);
        QCOMPARE(whole.g2.yCaption, u"ACV"_s);
        const QString points = range ? u"00002 to 00990"_s : u"00001 to 01000"_s;
        QCOMPARE(whole.told,
                 (QStringList{u"Plot: display 1 changes function in points %1; its graph draws the DCV readings, and "
                              "those of Hz (from point 00100), 2W (from point 00700) are gaps. Plot Range over a "
                              "stretch of one function draws it in its own unit."_s.arg(points),
                              u"Plot: display 2 changes function in points %1; its graph draws the ACV readings, and "
                              "those of REL of DCV (from point 00300), REL of 2W (from point 00710) are gaps. Plot "
                              "Range over a stretch of one function draws it in its own unit."_s.arg(points)}));
        QVERIFY2(whole.g1.yRange->first < -9 && whole.g1.yRange->second > 7.5, "the extremes of all slices");
    }
}

// A long plot runs beside the window and shows its progress. Its Cancel is
// heard as the plot starts (before its value lists are made), between the
// slices of the rows' conversion, and while the graphs' own points are
// made: both graphs are left empty, and one status line says so; the next
// plot is whole. The Cancel is pressed on the plot's own thread here, so
// that it lands where the row says.
void TestLoaderPlots::longPlotProgressAndCancel_data()
{
    QTest::addColumn<bool>("range");   // "Plot Range" 1 to 300, else "Plot Graph"
    QTest::addColumn<int>("cancelAt");  // -1: never; a report's percent; 101: while the graphs' points are made
    for (const bool range : {false, true}) {
        const char *plot = range ? "Plot Range" : "Plot Graph";
        QTest::addRow("%s, progress to the end", plot) << range << -1;
        QTest::addRow("%s, cancelled as it starts, nothing converted", plot) << range << 0;
        QTest::addRow("%s, cancelled between the slices of the rows", plot) << range << 10;
        QTest::addRow("%s, cancelled making the graphs' points", plot) << range << 101;
    }
}

void TestLoaderPlots::longPlotProgressAndCancel()
{
    QFETCH(bool, range);
    QFETCH(int, cancelAt);
    LoaderFixture t;
    QList<Rec> records = volts(1, 300, millivolts);
    for (Rec &r : records) {
        r.MODE2 = u"ACV"_s;
        r.DISPLAY2 = u"0.5_V"_s;
    }
    t.load(fileOf(records));
    t.ld.besideFrom = 0;  // every plot is long here
    t.ld.progressAfter = std::chrono::milliseconds(0);
    t.ld.plotSlice = 10;
    t.ld.plotHelpers = 0;
    t.setRange(u"1"_s, u"300"_s);
    QList<int> progress;  // as the window hears it
    connect(&t.ld, &loader::Loader::plotProgress, this, [&](int percent) { progress.append(percent); });
    std::atomic<bool> pressed{false};
    connect(&t.ld, &loader::Loader::plotProgress, &t.ld, [&](int percent) {
        if (!pressed && cancelAt >= 0 && cancelAt <= 100 && percent >= cancelAt) {
            pressed = true;
            t.ld.cancelPlot();
        }
    }, Qt::DirectConnection);
    const auto made = t.ld.makeGraphPoints;
    int pointsMade = 0;
    t.ld.makeGraphPoints = [&](const LoadGraph &graph) {
        ++pointsMade;
        if (cancelAt == 101)
            t.ld.cancelPlot();
        return made ? made(graph) : nullptr;
    };
    QSignalSpy changed(&t.ld, &loader::Loader::graphsChanged);
    QSignalSpy told(&t.ld, &loader::Loader::told);
    range ? loader::SET_SHOW_BUTT_Click(t.ld) : loader::Graph_SHOW_BUTT_Click(t.ld);
    QVERIFY(t.ld.plotting());
    t.waitForPlot();

    QCOMPARE(changed.size(), 1);
    QVERIFY(t.messages.messages().isEmpty());
    QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
    QVERIFY(!progress.isEmpty() && progress.first() == 0);
    if (cancelAt < 0) {
        QVERIFY(progress.size() > 10);
        QCOMPARE(progress.last(), 100);
        QCOMPARE(t.ld.LOAD_Graph.x.size(), 301);
        QCOMPARE(pointsMade, 2);
        QVERIFY(told.isEmpty());
        return;
    }
    QVERIFY(cancelAt > 100 || pressed);
    if (cancelAt == 0)
        QCOMPARE(progress, QList<int>{0});  // not one slice converted
    else if (cancelAt <= 100)
        QVERIFY2(progress.last() >= cancelAt && progress.last() <= cancelAt + 10,
                 qPrintable(QString::number(progress.last())));
    QCOMPARE(pointsMade, cancelAt == 101 ? 1 : 0);
    for (const LoadGraph *g : {&t.ld.LOAD_Graph, &t.ld.LOAD_Graph2}) {
        QVERIFY(g->x.isEmpty() && g->y.isEmpty());
        QCOMPARE(g->yCaption, u"Range MODE"_s);
    }
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0][0].toString(), u"Plot cancelled: both graphs are left empty."_s);
    // The next plot is not cancelled by the last one's Cancel.
    t.ld.makeGraphPoints = made;
    cancelAt = -1;
    range ? loader::SET_SHOW_BUTT_Click(t.ld) : loader::Graph_SHOW_BUTT_Click(t.ld);
    t.waitForPlot();
    QCOMPARE(t.ld.LOAD_Graph.x.size(), 301);
    QCOMPARE(told.size(), 1);
}

// A run's READ_Timer keeps ticking while a long plot is under way: the
// click returns at once, the plot goes on beside the window, and the
// panel's ticks are not held. The plot here waits in its first slice until
// the run has ticked twice, so it cannot end before they come; a plot that
// held the window's thread, or the ticks, would never see them.
void TestLoaderPlots::panelTicksRunDuringALongPlot_data()
{
    QTest::addColumn<bool>("range");
    QTest::newRow("Plot Graph") << false;
    QTest::newRow("Plot Range") << true;
}

void TestLoaderPlots::panelTicksRunDuringALongPlot()
{
    QFETCH(bool, range);
    LoaderFixture t;
    t.load(fileOf(volts(1, 5000, millivolts)));
    t.ld.besideFrom = 1000;
    t.ld.progressAfter = std::chrono::milliseconds(0);
    t.ld.plotSlice = 100;
    t.setRange(u"10"_s, u"4990"_s);

    rt::PanelTimer READ_Timer;
    std::atomic<int> ticks{0};
    QList<bool> plottingAtTick;
    bool heldAtTick = false;
    READ_Timer.setHandler([&] {
        plottingAtTick.append(t.ld.plotting());
        heldAtTick = heldAtTick || rt::HeldTicks::active();
        ++ticks;
    });
    READ_Timer.setInterval(5);
    READ_Timer.setEnabled(true);
    std::atomic<bool> sawTicks{false};
    std::atomic<bool> waited{false};
    connect(&t.ld, &loader::Loader::plotProgress, &t.ld, [&] {
        if (waited.exchange(true))
            return;
        // Bounded, so that a plot that holds the run fails here.
        for (int i = 0; i < 10000 && ticks < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawTicks = ticks >= 2;
    }, Qt::DirectConnection);

    range ? loader::SET_SHOW_BUTT_Click(t.ld) : loader::Graph_SHOW_BUTT_Click(t.ld);
    QVERIFY(t.ld.plotting());  // the click is over, the plot is not
    t.waitForPlot();
    READ_Timer.setEnabled(false);

    QVERIFY(sawTicks);
    QVERIFY(plottingAtTick.count(true) >= 2);
    QVERIFY(!heldAtTick);
    QCOMPARE(t.ld.LOAD_Graph.y.size(), range ? 4982 : 5001);
    QVERIFY(t.messages.messages().isEmpty());
}

// An empty reading (display 2 off, or the recorder's wide-space fill) is no
// point: a few of them leave gaps in the line, and a display empty in every
// record draws no line at all, the status log saying there is nothing to
// plot. The other display is plotted as usual.
void TestLoaderPlots::emptyValuesAreNoPoints_data()
{
    QTest::addColumn<bool>("range");             // "Plot Range" 2 to 5, else "Plot Graph"
    QTest::addColumn<QStringList>("display2");   // records 1 to 6
    QTest::addColumn<QList<int>>("gaps");        // rows of display 2 left as gaps; all six: no line
    const QStringList off{u""_s, u""_s, u""_s, u""_s, u""_s, u""_s};
    const QStringList wide(6, u"\u3000"_s);
    const QStringList few{u"1.5_V"_s, u""_s, u"2.5_V"_s, u"\u3000"_s, u""_s, u"4.5_V"_s};
    // Overload, an open input, a reply too long, and the compare results.
    const QStringList words{u"OL"_s, u"OPEN"_s, u"Detect"_s, u"HIGH"_s, u"LOW"_s, u"PASS"_s};
    const QStringList someWords{u"1.5_V"_s, u"OL"_s, u"2.5_V"_s, u"HIGH"_s, u"OPEN"_s, u"4.5_V"_s};
    for (const bool range : {false, true}) {
        const char *plot = range ? "Plot Range" : "Plot Graph";
        QTest::addRow("%s, display 2 off in every record", plot) << range << off << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::addRow("%s, the wide-space fill in every record", plot) << range << wide << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::addRow("%s, a few empty values", plot) << range << few << QList<int>{2, 4, 5};
        QTest::addRow("%s, a word in every record", plot) << range << words << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::addRow("%s, a few words", plot) << range << someWords << QList<int>{2, 4, 5};
    }
}

void TestLoaderPlots::emptyValuesAreNoPoints()
{
    QFETCH(bool, range);
    QFETCH(QStringList, display2);
    QFETCH(QList<int>, gaps);
    QList<Rec> records;
    for (int point = 1; point <= display2.size(); ++point)
        records.append({point, u"DCV"_s, rt::pattern(point, u"0.000") + u"_V"_s,
                        gaps.size() == display2.size() ? QString() : u"DCV"_s, display2[point - 1]});
    LoaderFixture t;
    t.load(fileOf(records));
    QSignalSpy told(&t.ld, &loader::Loader::told);
    const int firstRow = range ? 2 : 1;
    const int lastRow = range ? 5 : 6;
    if (range) {
        t.setRange(u"2"_s, u"5"_s);
        loader::SET_SHOW_BUTT_Click(t.ld);
    } else {
        loader::Graph_SHOW_BUTT_Click(t.ld);
    }
    QVERIFY(t.messages.messages().isEmpty());
    const LoadGraph &g1 = t.ld.LOAD_Graph;
    QCOMPARE(g1.y.size(), lastRow - firstRow + 2);
    QVERIFY(std::none_of(g1.y.cbegin() + 1, g1.y.cend(), [](double v) { return std::isnan(v); }));

    const LoadGraph &g2 = t.ld.LOAD_Graph2;
    const bool nothing = gaps.size() == display2.size();
    if (nothing) {
        QVERIFY(g2.x.isEmpty() && g2.y.isEmpty());
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0][0].toString(), u"Plot: display 2 has no value in points %1 to %2; nothing to plot on its graph."_s
                                            .arg(rt::pattern(firstRow, u"00000"), rt::pattern(lastRow, u"00000")));
        return;
    }
    QVERIFY(told.isEmpty());
    QCOMPARE(g2.y.size(), lastRow - firstRow + 2);
    for (int row = firstRow; row <= lastRow; ++row) {
        const double y = g2.y[row - firstRow + 1];
        QVERIFY2(gaps.contains(row) ? std::isnan(y) : y != 0 && !std::isnan(y), qPrintable(u"row %1: %2"_s.arg(row).arg(y)));
    }
    // The Y axis is set from the values alone: no empty value pulls it to 0.
    QVERIFY(g2.yRange && g2.yRange->first > 0);
}

// Each graph draws the readings of one function, against that function's
// unit: the first function in the points plotted that holds a value names
// the caption and the axis; readings of any other function are gaps, and
// the status log names them. Nothing of an earlier file's plot stays: each
// case is plotted after a file whose display 1 was in kilohms and display 2
// in degrees F. An overload as a fast run records it is a gap.
void TestLoaderPlots::eachGraphInTheUnitOfItsReadings_data()
{
    QTest::addColumn<QList<Rec>>("records");
    QTest::addColumn<QString>("range");  // "start-end" for Plot Range; empty: Plot Graph
    QTest::addColumn<QString>("caption1");
    QTest::addColumn<QString>("format1");  // empty: none
    QTest::addColumn<QList<double>>("y1");  // the rows plotted; NaN: a gap
    QTest::addColumn<QString>("caption2");
    QTest::addColumn<QString>("format2");
    QTest::addColumn<QList<double>>("y2");  // empty: no line
    QTest::addColumn<QStringList>("told");

    const double gap = qQNaN();
    // A 200 ms run on DCV, then 2W at point 4, then Hz at point 6.
    const QList<Rec> dcvOhmHz{{1, u"DCV"_s, u"01.20000_V"_s},     {2, u"DCV"_s, u"01.30000_V"_s},
                              {3, u"DCV"_s, u"01.25000_V"_s},     {4, u"2W"_s, u"01.50004_kOhm"_s},
                              {5, u"2W"_s, u"01.60000_kOhm"_s},   {6, u"Hz"_s, u"1000.099_Hz"_s},
                              {7, u"Hz"_s, u"1000.101_Hz"_s}};
    QTest::newRow("DCV, 2W, Hz: Plot Graph draws the volts")
        << dcvOhmHz << QString() << u"DCV"_s << uR"(*1" V")"_s
        << QList<double>{1.2, 1.3, 1.25, gap, gap, gap, gap} << QString() << QString() << QList<double>{}
        << QStringList{
               u"Plot: display 2 has no value in points 00001 to 00007; nothing to plot on its graph."_s,
               u"Plot: display 1 changes function in points 00001 to 00007; its graph draws the DCV readings, and those "
               "of 2W (from point 00004), Hz (from point 00006) are gaps. Plot Range over a stretch of one function "
               "draws it in its own unit."_s};
    QTest::newRow("DCV, 2W, Hz: Plot Range over the ohms")
        << dcvOhmHz << u"4-5"_s << u"2W"_s << uR"(*0.001" kOhm")"_s << QList<double>{1500.04, 1600}
        << QString() << QString() << QList<double>{}
        << QStringList{u"Plot: display 2 has no value in points 00004 to 00005; nothing to plot on its graph."_s};
    QTest::newRow("DCV, 2W, Hz: Plot Range over the volts is named by them, not by the last record")
        << dcvOhmHz << u"1-3"_s << u"DCV"_s << uR"(*1" V")"_s << QList<double>{1.2, 1.3, 1.25}
        << QString() << QString() << QList<double>{}
        << QStringList{u"Plot: display 2 has no value in points 00001 to 00003; nothing to plot on its graph."_s};
    QTest::newRow("DCV, 2W, Hz: Plot Range from the ohms on")
        << dcvOhmHz << u"5-7"_s << u"2W"_s << uR"(*0.001" kOhm")"_s << QList<double>{1600, gap, gap}
        << QString() << QString() << QList<double>{}
        << QStringList{u"Plot: display 2 has no value in points 00005 to 00007; nothing to plot on its graph."_s,
                       u"Plot: display 1 changes function in points 00005 to 00007; its graph draws the 2W readings, "
                       "and those of Hz (from point 00006) are gaps. Plot Range over a stretch of one function draws "
                       "it in its own unit."_s};

    // Display 2 on DCV, then ACI: 15 mA is no 0.015 V.
    const QList<Rec> dcvAci{{1, u"DCV"_s, u"1_V"_s, u"DCV"_s, u"0.5_V"_s},
                            {2, u"DCV"_s, u"1_V"_s, u"ACI"_s, u"15_mA"_s},
                            {3, u"DCV"_s, u"1_V"_s, u"ACI"_s, u"16_mA"_s}};
    QTest::newRow("display 2 DCV then ACI: Plot Graph")
        << dcvAci << QString() << u"DCV"_s << uR"(*1000" mV")"_s
        << QList<double>{1, 1, 1} << u"DCV"_s << uR"(*1000" mV")"_s << QList<double>{0.5, gap, gap}
        << QStringList{u"Plot: display 2 changes function in points 00001 to 00003; its graph draws the DCV readings, "
                       "and those of ACI (from point 00002) are gaps. Plot Range over a stretch of one function draws "
                       "it in its own unit."_s};
    QTest::newRow("display 2 DCV then ACI: Plot Range over the amperes")
        << dcvAci << u"2-3"_s << u"DCV"_s << uR"(*1000" mV")"_s << QList<double>{1, 1} << u"ACI"_s
        << uR"(*1000" mA")"_s << QList<double>{0.015, 0.016} << QStringList{};

    // Display 2 switched on at point 3.
    const QList<Rec> display2Later{{1, u"DCV"_s, u"1_V"_s}, {2, u"DCV"_s, u"1_V"_s},
                                   {3, u"DCV"_s, u"1_V"_s, u"ACV"_s, u"0.5_V"_s},
                                   {4, u"DCV"_s, u"1_V"_s, u"ACV"_s, u"0.6_V"_s}};
    for (const QString &range : {QString(), u"2-4"_s})
        QTest::addRow("display 2 switched on part way, %s", range.isEmpty() ? "Plot Graph" : "Plot Range")
            << display2Later << range << u"DCV"_s << uR"(*1000" mV")"_s
            << QList<double>(range.isEmpty() ? 4 : 3, 1.0) << u"ACV"_s << uR"(*1000" mV")"_s
            << (range.isEmpty() ? QList<double>{gap, gap, 0.5, 0.6} : QList<double>{gap, 0.5, 0.6}) << QStringList{};

    // Temperatures near zero, in degrees; a run switched from F to C.
    const QList<Rec> fahrenheit{{1, u"F"_s, u"0.5_F"_s}, {2, u"F"_s, u"0.7_F"_s}};
    QTest::newRow("F near zero") << fahrenheit << QString() << u"F"_s << uR"(*1" F")"_s << QList<double>{0.5, 0.7}
                                 << QString() << QString() << QList<double>{}
                                 << QStringList{u"Plot: display 2 has no value in points 00001 to 00002; nothing to plot on its graph."_s};
    const QList<Rec> celsius{{1, u"C"_s, u"-0.4_C"_s}, {2, u"C"_s, u"0.3_C"_s}, {3, u"C"_s, u"0_C"_s}};
    QTest::newRow("C near zero, by range") << celsius << u"1-3"_s << u"C"_s << uR"(*1" C")"_s
                                           << QList<double>{-0.4, 0.3, 0} << QString() << QString() << QList<double>{}
                                           << QStringList{u"Plot: display 2 has no value in points 00001 to 00003; nothing to plot on its graph."_s};
    const QList<Rec> fahrenheitThenCelsius{{1, u"F"_s, u"70.5_F"_s}, {2, u"F"_s, u"70.7_F"_s}, {3, u"C"_s, u"21.5_C"_s}};
    QTest::newRow("F then C: Plot Range over the C reading")
        << fahrenheitThenCelsius << u"3-3"_s << u"C"_s << uR"(*1" C")"_s << QList<double>{21.5} << QString() << QString()
        << QList<double>{}
        << QStringList{u"Plot: display 2 has no value in points 00003 to 00003; nothing to plot on its graph."_s};

    // A fast run records the instrument's replies as they came.
    const QList<Rec> fastOverload{{1, u"DCV"_s, u"+1.20000000E+00"_s}, {2, u"DCV"_s, u"+9.90000000E+37"_s},
                                  {3, u"DCV"_s, u"+1.30000000E+00"_s}, {4, u"DCV"_s, u"-9.90000000E+37"_s}};
    for (const QString &range : {QString(), u"1-4"_s})
        QTest::addRow("overload samples of a fast run, %s", range.isEmpty() ? "Plot Graph" : "Plot Range")
            << fastOverload << range << u"DCV"_s << uR"(*1" V")"_s << QList<double>{1.2, gap, 1.3, gap} << QString()
            << QString() << QList<double>{}
            << QStringList{u"Plot: display 2 has no value in points 00001 to 00004; nothing to plot on its graph."_s};

    // Display 2 in REL takes the unit of display 1 beside it.
    const QList<Rec> relOfTwoUnits{{1, u"DCV"_s, u"1_V"_s, u"REL"_s, u"0.5_V"_s},
                                   {2, u"2W"_s, u"1_kOhm"_s, u"REL"_s, u"5_kOhm"_s}};
    QTest::newRow("REL of volts, then REL of ohms")
        << relOfTwoUnits << QString() << u"DCV"_s << uR"(*1000" mV")"_s << QList<double>{1, gap} << u"REL"_s
        << uR"(*1000" mV")"_s << QList<double>{0.5, gap}
        << QStringList{u"Plot: display 1 changes function in points 00001 to 00002; its graph draws the DCV readings, "
                       "and those of 2W (from point 00002) are gaps. Plot Range over a stretch of one function draws "
                       "it in its own unit."_s,
                       u"Plot: display 2 changes function in points 00001 to 00002; its graph draws the REL of DCV "
                       "readings, and those of REL of 2W (from point 00002) are gaps. Plot Range over a stretch of one "
                       "function draws it in its own unit."_s};
}

void TestLoaderPlots::eachGraphInTheUnitOfItsReadings()
{
    QFETCH(QList<Rec>, records);
    QFETCH(QString, range);
    QFETCH(QString, caption1);
    QFETCH(QString, format1);
    QFETCH(QList<double>, y1);
    QFETCH(QString, caption2);
    QFETCH(QString, format2);
    QFETCH(QList<double>, y2);
    QFETCH(QStringList, told);

    LoaderFixture t;
    t.load(fileOf({{1, u"2W"_s, u"5_kOhm"_s, u"F"_s, u"0.5_F"_s}, {2, u"2W"_s, u"6_kOhm"_s, u"F"_s, u"0.6_F"_s}}));
    loader::Graph_SHOW_BUTT_Click(t.ld);
    t.load(fileOf(records));
    QSignalSpy toldSpy(&t.ld, &loader::Loader::told);
    if (range.isEmpty()) {
        loader::Graph_SHOW_BUTT_Click(t.ld);
    } else {
        t.setRange(range.section(u'-', 0, 0), range.section(u'-', 1, 1));
        loader::SET_SHOW_BUTT_Click(t.ld);
    }
    QVERIFY(t.messages.messages().isEmpty());

    // The rows plotted, past the leading point; NaN compares as a gap.
    const auto samePoints = [](const QList<double> &plotted, const QList<double> &expected) {
        return std::equal(plotted.cbegin() + (plotted.isEmpty() ? 0 : 1), plotted.cend(), expected.cbegin(),
                          expected.cend(), [](double p, double q) {
                              return (std::isnan(p) && std::isnan(q)) || float(p) == float(q);
                          });
    };
    const auto text = [](const QList<double> &values) {
        QStringList out;
        for (const double v : values)
            out.append(QString::number(v));
        return out.join(u' ');
    };
    const struct
    {
        const LoadGraph &graph;
        const QString &caption;
        const QString &format;
        const QList<double> &y;
    } graphs[] = {{t.ld.LOAD_Graph, caption1, format1, y1}, {t.ld.LOAD_Graph2, caption2, format2, y2}};
    for (const auto &g : graphs) {
        QCOMPARE(g.graph.yCaption, g.caption);
        QCOMPARE(g.graph.yFormat, g.format.isEmpty() ? std::nullopt : std::optional(g.format));
        QVERIFY2(samePoints(g.graph.y, g.y), qPrintable(text(g.graph.y)));
        QCOMPARE(g.graph.yRange.has_value(), !g.y.isEmpty());
    }
    QStringList lines;
    for (const QList<QVariant> &signal : toldSpy)
        lines.append(signal[0].toString());
    QCOMPARE(lines, told);
}

QTEST_MAIN(TestLoaderPlots)
#include "tst_loader_plots.moc"
