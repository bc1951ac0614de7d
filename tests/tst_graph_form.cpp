// The trend graph window: one point appended per reading and the plot
// redrawn once per turn of the events, the elapsed-time label, ClearGraph
// and the X range buttons; and, as the per-reading step of demonstration
// and trigger readings, the table row, the record and the roll-over.

#include "core/panel.h"
#include "core/run_clock.h"
#include "keys/trigger_key.h"
#include "platform/program_folder.h"
#include "platform/time_of_day.h"
#include "platform/twips.h"
#include "runs/readings_table.h"
#include "runs/record_step.h"
#include "windows/trend_graph_window.h"

#include "support/files.h"
#include "support/reading_setup.h"
#include "support/run_fixture.h"
#include "support/tick_labels.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <qcustomplot.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kStart(QDate(2013, 5, 6), QTime(14, 22, 33));

// The window listening to a run on a panel without a window, the run's
// recorder on a fixed clock, in a program folder of its own.
struct GraphFixture
{
    GraphFixture()
    {
        rt::setProgramFolder(dir.path());
        state.LOG_NAME = u"demo"_s;
        state.SETTING.REC_EVERY = u"1"_s;
        state.MODE1 = u"DCV"_s;
        recorder.setClock([this] { return now; });
        form.connectRun(run);
    }
    ~GraphFixture() { rt::setProgramFolder({}); }

    // One reading at the seconds its record carries, as a trigger press
    // takes it: the reading and the clock, then the step.
    bool reading(const QString &display1, qint32 elapsed)
    {
        state.DISPLAY1 = display1;
        state.ELAPSED_SECS = elapsed;
        now = kStart.addSecs(elapsed);
        return runs::SHOW_Graph(run, runs::GraphClock::Trigger);
    }
    // One demonstration tick of a run, on the run clock.
    bool tick(const QString &display1)
    {
        state.DISPLAY1 = display1;
        return runs::SHOW_Graph(run, runs::GraphClock::Run);
    }

    QCPGraph *plot() { return form.CWGraph1->graph(0); }
    QString saveFolder() const { return dir.path() + u"/SAVE DATA"_s; }

    QTemporaryDir dir;
    shell::DmmLink link;
    PanelParts parts{link};
    shell::PanelState &state = parts.state;
    shell::CheckControl &SAVE_CHK = parts.controls.SAVE_CHK;
    shell::StatusLog &status = parts.status;
    QDateTime now = kStart;
    runs::ReadingsTableModel table;
    runs::ManualRunClock clock;
    runs::RunContext run{parts.panel, table, clock};
    runs::Recorder &recorder = run.recorder;
    runs::Graph_Form form;
};

} // namespace

class TestGraphForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void elapsedLabel_data();
    void elapsedLabel();
    void pointsAreAppended_data();
    void pointsAreAppended();
    void valueLabelsInOneForm_data();
    void valueLabelsInOneForm();
    void triggerReadingsAcrossARangeChange();
    void triggerReadingsOnALineOfTheirOwn_data();
    void triggerReadingsOnALineOfTheirOwn();
    void axisLabelsKeepApart_data();
    void axisLabelsKeepApart();
    void redrawnOncePerTurnOfEvents();
    void clearGraphEmptiesAndResetsAxes();
    void readingGoesToTableAndFile();
    void notSavingStillCountsAndRollsOver();
    void rollOverStartsNewFileAndTable();
    void zoomOut_data();
    void zoomOut();
    void returnDataTableRestartsNumbering();
    void unconnectedWindowOnlyWaits();
};

void TestGraphForm::elapsedLabel_data()
{
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("start") << 0 << u"00:00:00"_s;
    QTest::newRow("hour, minutes, seconds") << 3725 << u"01:02:05"_s;
    QTest::newRow("days are dropped") << 90061 << u"01:01:01"_s;
}

void TestGraphForm::elapsedLabel()
{
    QFETCH(int, elapsed);
    GraphFixture f;
    QCOMPARE(f.form.SHOW_Time->text(), u"00:00:00"_s);
    QCOMPARE(f.form.S_Time->text(), u"Time:"_s);
    f.reading(u"1_V"_s, elapsed);
    QTEST(f.form.SHOW_Time->text(), "shown");
}

void TestGraphForm::pointsAreAppended_data()
{
    QTest::addColumn<QString>("display1");
    QTest::addColumn<double>("value");
    QTest::newRow("volts") << u"1.234567_V"_s << 1.234567;
    QTest::newRow("negative milli, in the base unit") << u"-0.5_mA"_s << -0.0005;
    QTest::newRow("kilohertz with its capital K") << u"012.3456_K_Hz"_s << 12345.6;
    QTest::newRow("demonstration kilo") << u"12.345K"_s << 12345.0;
    QTest::newRow("exponent form") << u"+1.5E+03"_s << 1500.0;
    // A word is no point: a gap in the line.
    QTest::newRow("overload is a gap") << u"OL"_s << qQNaN();
    QTest::newRow("open is a gap") << u"OPEN"_s << qQNaN();
}

// Each reading adds one point at its elapsed time; the points before it
// stay as they were.
void TestGraphForm::pointsAreAppended()
{
    QFETCH(QString, display1);
    QFETCH(double, value);
    GraphFixture f;
    f.reading(u"2_V"_s, 1);
    f.reading(u"3_V"_s, 2);
    f.reading(display1, 3);
    QCOMPARE(f.plot()->dataCount(), 3);
    QCOMPARE(f.plot()->data()->at(0)->key, 1.0);
    QCOMPARE(f.plot()->data()->at(0)->value, 2.0);
    QCOMPARE(f.plot()->data()->at(1)->value, 3.0);
    QCOMPARE(f.plot()->data()->at(2)->key, 3.0);
    QCOMPARE(f.plot()->data()->at(2)->value, value);
    // The value axis takes in every point, and only the points.
    for (int i = 0; i < 3; ++i)
        if (!std::isnan(f.plot()->data()->at(i)->value))
            QVERIFY(f.form.CWGraph1->yAxis->range().contains(f.plot()->data()->at(i)->value));
    if (std::isnan(value))
        QVERIFY(f.form.CWGraph1->yAxis->range().lower > 1);

    // Within a run, on the run clock to the fraction, readings in one second
    // keep apart, on a line of their own; each record carries its time
    // rounded.
    f.state.runPhase = shell::RunPhase::Timed;
    f.clock.advance(std::chrono::milliseconds(3250));
    f.tick(u"4_V"_s);
    QCOMPARE(f.state.ELAPSED_SECS, 3);
    f.clock.advance(std::chrono::milliseconds(250));
    f.tick(u"5_V"_s);
    QCOMPARE(f.state.ELAPSED_SECS, 4);
    QCOMPARE(f.plot()->dataCount(), 3);
    QCOMPARE(f.form.CWGraph1->graph(1)->dataCount(), 2);
    QCOMPARE(f.form.CWGraph1->graph(1)->data()->at(0)->key, 3.25);
    QCOMPARE(f.form.CWGraph1->graph(1)->data()->at(1)->key, 3.5);
}

// Readings that come faster than the events run cost one redraw, not one
// each.
// Whatever the readings' size, the value axis writes its numbers out in
// full, thousands grouped, each with the same places: never "500000"
// beside "1·10⁶". Readings of one unit name it, with the prefix their size
// takes, as the loader's axes do; readings of no unit, or of two units, are
// plain numbers.
void TestGraphForm::valueLabelsInOneForm_data()
{
    QTest::addColumn<QStringList>("modes");  // MODE1 of each reading
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<QString>("pattern");  // every label matches
    QTest::newRow("millions of ohms") << QStringList(2, u"2W"_s) << QStringList{u"500000_Ohm"_s, u"5000000_Ohm"_s}
                                      << uR"(^\d(\.\d+)? MOhm$)"_s;
    QTest::newRow("millionths of an ampere") << QStringList(2, u"DCI"_s)
                                             << QStringList{u"0.0000125_A"_s, u"0.0000175_A"_s}
                                             << uR"(^\d{2}(\.\d+)? uA$)"_s;
    QTest::newRow("around zero") << QStringList(2, u"DCV"_s) << QStringList{u"-0.25_V"_s, u"0.25_V"_s}
                                 << uR"(^-?\d{1,3} mV$)"_s;
    QTest::newRow("dBm, never a prefix") << QStringList(2, u"dBm"_s)
                                         << QStringList{u"-10.0000_dBm"_s, u"-20.0000_dBm"_s}
                                         << uR"(^-\d{1,2}(\.\d+)? dBm$)"_s;
    QTest::newRow("no unit: millions in full") << QStringList(2, u"DIODE"_s)
                                               << QStringList{u"500000"_s, u"5000000"_s}
                                               << uR"(^\d{1,3}(,\d{3})*$)"_s;
    QTest::newRow("AC and DC volts: one unit") << QStringList{u"ACV"_s, u"DCV"_s}
                                               << QStringList{u"-0.25_V"_s, u"0.25_V"_s}
                                               << uR"(^-?\d{1,3} mV$)"_s;
    QTest::newRow("two units: millionths in full") << QStringList{u"DCI"_s, u"DCV"_s}
                                                       << QStringList{u"0.0000125_A"_s, u"0.0000175_V"_s}
                                                       << uR"(^0\.0000\d{2,3}$)"_s;
}

void TestGraphForm::valueLabelsInOneForm()
{
    QFETCH(QStringList, modes);
    QFETCH(QStringList, readings);
    QFETCH(QString, pattern);
    GraphFixture f;
    for (qsizetype i = 0; i < readings.size(); ++i) {
        f.state.MODE1 = modes[i];
        f.reading(readings[i], qint32(i + 1));
    }
    f.form.CWGraph1->replot();
    const QList<QString> labels = f.form.CWGraph1->yAxis->tickVectorLabels();
    QVERIFY(labels.size() >= 3);
    const QRegularExpression form(pattern);
    const auto places = [](const QString &label) { return label.contains(u'.') ? label.size() - label.indexOf(u'.') : 0; };
    for (const QString &label : labels) {
        QVERIFY2(form.match(label).hasMatch(), qPrintable(QStringList(labels).join(u" | ")));
        QCOMPARE(places(label), places(labels.first()));
    }
}

// Trigger-key readings in auto range, across a change of range: each
// plotted in volts, on one axis that names the unit; an overload between
// them ("Detect", too long for the display) is a gap, and the axis takes
// in only the readings.
void TestGraphForm::triggerReadingsAcrossARangeChange()
{
    RunFixture t;
    runs::Graph_Form form;
    form.connectRun(t.run);
    const keys::KeyHooks hooks{.openScanner = {}, .recordTriggered = [&t] { runs::SHOW_Graph(t.run, runs::GraphClock::Trigger); }};
    QVERIFY(setUp(t.f.panel, {u"READ_OK"_s, u"EXT_LAB"_s, u"AUTO_LAB1"_s}));
    t.f.state.MODE1 = u"DCV"_s;
    t.f.state.MODE1_RANGE = u"AUTO"_s;
    rt::FixedTimeOfDay now(3600);
    const struct
    {
        const char16_t *instrument;  // display 1's reading on the instrument
        const char16_t *recorded;    // DISPLAY1 as the table and the file have it
        double plotted;
    } presses[] = {
        {u"0.11", u"110.0000_mV", 0.11},
        {u"5",    u"05.00000_V",  5.0},
        {u"9.9E+37", u"Detect", qQNaN()},
        {u"0.0025", u"002.5000_mV", 0.0025},
    };
    for (int i = 0; i < int(std::size(presses)); ++i) {
        QVERIFY(t.f.sim.instrument.setStates(u"trigger=ext,display1=%1"_s.arg(QStringView(presses[i].instrument))));
        now.set(3601 + i);
        QVERIFY(keys::TRIG_IMG_ENTER(t.f.panel, hooks));
        QCOMPARE(t.f.state.DISPLAY1, QStringView(presses[i].recorded));
        QCOMPARE(form.CWGraph1->graph(0)->dataCount(), i + 1);
        QCOMPARE(form.CWGraph1->graph(0)->data()->at(i)->value, presses[i].plotted);
    }
    QVERIFY(t.messages.messages().isEmpty());
    const QCPRange values = form.CWGraph1->yAxis->range();
    QVERIFY2(values.lower < 0.0025 && values.lower > -1 && values.upper > 5 && values.upper < 6,
             qPrintable(u"%1 to %2"_s.arg(values.lower).arg(values.upper)));
    form.CWGraph1->replot();
    const QList<QString> labels = form.CWGraph1->yAxis->tickVectorLabels();
    QVERIFY(labels.size() >= 3);
    const QRegularExpression volts(uR"(^-?\d+(\.\d+)? V$)"_s);
    for (const QString &label : labels)
        QVERIFY2(volts.match(label).hasMatch(), qPrintable(QStringList(labels).join(u" | ")));
}

// A demonstration run of 30 s, ended, or switched to external trigger at
// 13 s; then TRIG presses some seconds after the switch. Each spell is a
// line of its own, never joined to the run's; every point lies at the time
// its record carries; and a run the switch back lets go on keeps to its own
// line, on its own clock.
void TestGraphForm::triggerReadingsOnALineOfTheirOwn_data()
{
    QTest::addColumn<int>("runFor");           // seconds of ticks before the switch
    QTest::addColumn<QList<int>>("pressAt");   // seconds after the switch
    QTest::addColumn<bool>("runGoesOn");       // the run waits for the switch back
    QTest::newRow("after a 30 s run") << 30 << QList<int>{5, 12, 16} << false;
    QTest::newRow("during a run, external trigger at 13 s") << 13 << QList<int>{6} << true;
}

void TestGraphForm::triggerReadingsOnALineOfTheirOwn()
{
    using namespace std::chrono_literals;
    QFETCH(int, runFor);
    QFETCH(QList<int>, pressAt);
    QFETCH(bool, runGoesOn);
    RunFixture t;  // 0.5 min
    t.demonstration();
    t.f.controls.SAVE_CHK.checked = true;
    t.f.state.MODE1_RANGE = u"10V"_s;
    runs::Graph_Form form;
    form.connectRun(t.run);
    const keys::KeyHooks hooks{.openScanner = {},
                               .recordTriggered = [&t] { runs::SHOW_Graph(t.run, runs::GraphClock::Trigger); }};
    const double switchAt = 50000;
    rt::FixedTimeOfDay now(switchAt - runFor);
    t.start();
    for (int second = 1; second <= runFor; ++second) {
        t.clock.advance(1s);
        now.set(switchAt - runFor + second);
        t.runTicks();
    }
    t.f.timers.STOP_Timer.tick();
    QCOMPARE(t.f.state.runPhase, runGoesOn ? shell::RunPhase::Timed : shell::RunPhase::Idle);

    t.f.display.setLit(display::Lamp::SHIFT_LAB, true);
    QVERIFY(keys::TRIG_IMG_ENTER(t.f.panel, hooks));
    QVERIFY(t.f.state.externalTrigger);
    for (const int after : pressAt) {
        now.set(switchAt + after);
        t.clock.advance(std::chrono::seconds(after) - t.clock.monotonic() + std::chrono::seconds(runFor));
        QVERIFY(keys::TRIG_IMG_ENTER(t.f.panel, hooks));
    }
    QList<double> runTimes;
    for (int second = 1; second <= runFor; ++second)
        runTimes.append(second);
    if (runGoesOn) {
        // Back to internal: the run's next tick, a second later, on its
        // own clock and its own line.
        t.f.display.setLit(display::Lamp::SHIFT_LAB, true);
        QVERIFY(keys::TRIG_IMG_ENTER(t.f.panel, hooks));
        t.clock.advance(1s);
        t.runTicks();
        runTimes.append(runFor + pressAt.last() + 1);
    }

    QCustomPlot *plot = form.CWGraph1;
    QCOMPARE(plot->graphCount(), 2);
    const auto keys = [](QCPGraph *line) {
        QList<double> out;
        for (auto point = line->data()->constBegin(); point != line->data()->constEnd(); ++point)
            out.append(point->key);
        return out;
    };
    QCOMPARE(keys(plot->graph(0)), runTimes);
    QList<double> triggerTimes;
    for (const int after : pressAt)
        triggerTimes.append(after);
    QCOMPARE(keys(plot->graph(1)), triggerTimes);

    // Each point where its record says, in the order they were taken.
    QList<double> recorded;
    static const QRegularExpression elapsed(uR"((\d\d):(\d\d):(\d\d))"_s);
    for (const QString &path : t.files()) {
        for (const QByteArray &record : RunFixture::records(path)) {
            const QRegularExpressionMatch m = elapsed.match(QString::fromLatin1(record));
            QVERIFY2(m.hasMatch(), record.constData());
            recorded.append(m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt());
        }
    }
    QList<double> taken = runTimes.mid(0, runFor) + triggerTimes + runTimes.mid(runFor);
    QCOMPARE(recorded, taken);
    QVERIFY(t.messages.messages().isEmpty());
}

// However long the run and however wide its readings, the graph's tick
// labels stand apart, enough of them to read the axes by: at the window's
// designed size, and in a window made narrower after the plot, as the
// resize alone lays the graph out.
void TestGraphForm::axisLabelsKeepApart_data()
{
    QTest::addColumn<qint32>("elapsed");  // of the last reading
    QTest::addColumn<bool>("zoomOut");
    QTest::addColumn<int>("widthTwips");
    for (const int width : {6630, 4400}) {
        QTest::addRow("first 100 s of a 10-hour run, %d twips wide", width) << 36000 << false << width;
        for (const qint32 elapsed : {1, 100, 3725, 43200, 86399})
            QTest::addRow("Zoo Out, %d s, %d twips wide", elapsed, width) << elapsed << true << width;
    }
}

void TestGraphForm::axisLabelsKeepApart()
{
    QFETCH(qint32, elapsed);
    QFETCH(bool, zoomOut);
    QFETCH(int, widthTwips);
    GraphFixture f;
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    f.reading(u"1234567.5_Ohm"_s, 1);
    f.reading(u"7654321.25_Ohm"_s, elapsed);
    f.form.CW_BUTT->setChecked(zoomOut);
    QCustomPlot *plot = f.form.CWGraph1;
    plot->replot();
    QCoreApplication::processEvents();
    f.form.resize(rt::twipsSize(widthTwips, 5000));
    QCoreApplication::processEvents();
    QCOMPARE(f.form.width(), rt::twipsToPixels(widthTwips));
    for (const QCPAxis *axis : {plot->xAxis, plot->yAxis}) {
        const QList<QString> labels = axis->tickVectorLabels();
        const QString all = QStringList(labels.cbegin(), labels.cend()).join(u" | ");
        QVERIFY2(labels.size() >= (axis == plot->xAxis ? 2 : 3), qPrintable(all));
        QVERIFY2(crowdedTickLabels(*axis).isEmpty(), qPrintable(crowdedTickLabels(*axis) + u": "_s + all));
    }
}

void TestGraphForm::redrawnOncePerTurnOfEvents()
{
    GraphFixture f;
    QCoreApplication::processEvents();
    QSignalSpy replots(f.form.CWGraph1, &QCustomPlot::afterReplot);
    for (int i = 1; i <= 20; ++i)
        f.reading(u"%1_V"_s.arg(i), i);
    QCOMPARE(replots.size(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(replots.size(), 1);
    QCOMPARE(f.plot()->dataCount(), 20);
}

void TestGraphForm::clearGraphEmptiesAndResetsAxes()
{
    GraphFixture f;
    f.form.CW_BUTT->setChecked(true);
    f.reading(u"7_V"_s, 500);
    f.reading(u"8_V"_s, 501);
    f.form.CW_BUTT->setChecked(false);
    f.form.CW_BUTT->setChecked(true);
    QCOMPARE(f.form.CWGraph1->xAxis->range().upper, 501.0);

    f.form.ClearGraph();
    QCOMPARE(f.plot()->dataCount(), 0);
    QCOMPARE(f.form.CWGraph1->xAxis->range(), QCPRange(0, 100));
    QCOMPARE(f.form.CWGraph1->xAxis->label(), u"Timer"_s);
    QCOMPARE(f.form.CWGraph1->yAxis->label(), u"Range MODE"_s);
    QVERIFY(f.form.CWGraph1->xAxis->ticker().dynamicCast<QCPAxisTickerTime>());
    // The value axis forgets the old run's values.
    f.reading(u"-2_V"_s, 1);
    QVERIFY(f.form.CWGraph1->yAxis->range().upper < 7);
}

void TestGraphForm::readingGoesToTableAndFile()
{
    GraphFixture f;
    f.SAVE_CHK.checked = true;
    QVERIFY(f.recorder.create());
    f.state.MODE2 = u"2W"_s;
    f.state.MODE2_ON = true;
    f.state.DISPLAY2 = u"1.5_kOhm"_s;
    QVERIFY(f.reading(u"1.234567_V"_s, 5));

    QCOMPARE(f.state.RECORD_COUNT, 1);
    QCOMPARE(f.table.rowCount(), 1);
    const runs::ReadingRow &row = f.table.row(1);
    QCOMPARE(row.point, 1);
    QCOMPARE(row.when, kStart.addSecs(5));
    QCOMPARE(row.DISPLAY1, u"1.234567_V"_s);
    QCOMPARE(row.DISPLAY2, u"1.5_kOhm"_s);

    const QList<QByteArray> lines = fileLines(f.recorder.path());
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[3], QByteArray("00001,   00:00:05,    2013/05/06 14:22:38,       DCV,      "
                                  "1.234567_V,        2W,       1.5_kOhm,\r"));
    QVERIFY(f.status.lines().isEmpty());
}

void TestGraphForm::notSavingStillCountsAndRollsOver()
{
    GraphFixture f;
    f.recorder.setRecordsPerFile(3);
    for (int i = 1; i <= 7; ++i)
        QVERIFY(f.reading(u"1_V"_s, i));
    QCOMPARE(f.state.RECORD_COUNT, 1);
    QCOMPARE(f.state.LOG_FILE_NO, 2);
    QCOMPARE(f.table.rowCount(), 1);
    QCOMPARE(f.plot()->dataCount(), 7);
    QCOMPARE(f.form.SHOW_Time->text(), u"00:00:07"_s);
    QVERIFY(!QFileInfo::exists(f.saveFolder()));
}

// The third reading fills the file; the fourth goes, as record 00001, to a
// new file with its header, and the table shrinks to it.
void TestGraphForm::rollOverStartsNewFileAndTable()
{
    GraphFixture f;
    f.SAVE_CHK.checked = true;
    f.recorder.setRecordsPerFile(3);
    QVERIFY(f.recorder.create());
    const QString first = f.recorder.path();
    for (int i = 1; i <= 4; ++i)
        QVERIFY(f.reading(u"%1_V"_s.arg(i), i));

    QCOMPARE(fileLines(first).size(), 6);
    const QString second = f.recorder.path();
    QVERIFY(second != first);
    QVERIFY(second.endsWith(u"demo-20130506-142236-002.txt"_s));
    const QList<QByteArray> lines = fileLines(second);
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].startsWith("    2013/05/06-14:22:36,"));
    QVERIFY(lines[3].startsWith("00001,   00:00:04,"));
    QCOMPARE(f.table.rowCount(), 1);
    QCOMPARE(f.table.row(1).DISPLAY1, u"4_V"_s);
}

void TestGraphForm::zoomOut_data()
{
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<double>("zoomedOut");
    QTest::newRow("no run time yet: nothing changes") << 0 << 100.0;
    QTest::newRow("the run so far") << 250 << 250.0;
    QTest::newRow("past a day: the shown time") << 86400 + 30 << 30.0;
}

void TestGraphForm::zoomOut()
{
    QFETCH(int, elapsed);
    QFETCH(double, zoomedOut);
    GraphFixture f;
    QCOMPARE(f.form.CW_BUTT->text(), u"Zoo Out"_s);
    f.reading(u"1_V"_s, elapsed);
    f.form.CW_BUTT->setChecked(true);
    QCOMPARE(f.form.CWGraph1->xAxis->range(), QCPRange(0, zoomedOut));
    f.form.CW_BUTT->setChecked(false);
    QCOMPARE(f.form.CWGraph1->xAxis->range(), QCPRange(0, 100));
}

void TestGraphForm::returnDataTableRestartsNumbering()
{
    GraphFixture f;
    for (int i = 1; i <= 12; ++i)
        f.reading(u"1_V"_s, i);
    QCOMPARE(f.table.rowCount(), 13);
    QCOMPARE(f.form.Command1->text(), u"Return DATA Table"_s);
    f.form.Command1->click();
    QCOMPARE(f.state.RECORD_COUNT, 0);
    QCOMPARE(f.table.rowCount(), 13);  // the table changes with the next reading
    f.reading(u"2_V"_s, 13);
    QCOMPARE(f.table.rowCount(), 1);
    QCOMPARE(f.table.row(1).point, 1);
}

void TestGraphForm::unconnectedWindowOnlyWaits()
{
    runs::Graph_Form form;
    form.Command1->click();
    form.CW_BUTT->setChecked(true);
    QCOMPARE(form.CWGraph1->graph(0)->dataCount(), 0);
    QCOMPARE(form.CWGraph1->xAxis->range(), QCPRange(0, 100));
}

QTEST_MAIN(TestGraphForm)
#include "tst_graph_form.moc"
