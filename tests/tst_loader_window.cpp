// The loader window: its first layout, the view choice, the range boxes'
// key filter, "Data loading" while a file is read, the table view and the
// two graphs as the loader's state has them, tick labels in the axis
// formats, and "Return to Main".

#include "display/value_units.h"
#include "formats/recorded_data.h"
#include "loader/file_loading.h"
#include "loader/load_plots.h"
#include "loader/view_choice.h"
#include "platform/dialogs.h"
#include "platform/runtime.h"
#include "platform/twips.h"
#include "reading/db_results.h"
#include "reading/reply_parser.h"
#include "runs/record_step.h"
#include "windows/dialogs_window.h"
#include "windows/loader_window.h"

#include "support/run_fixture.h"
#include "support/tick_labels.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <qcustomplot.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kCreated(QDate(2013, 5, 6), QTime(12, 34, 56));

// A recorded file of the given points; display 2 only where a function for
// it is given.
QByteArray fileOfPoints(const QList<qint32> &points, const QString &mode, const std::function<QString(int)> &display1,
                        const QString &mode2 = {}, const std::function<QString(int)> &display2 = {})
{
    QByteArray bytes = formats::headerBytes(kCreated);
    for (const qint32 point : points)
        bytes += formats::recordLine({point, formats::elapsedText(point), kCreated.addSecs(point), mode,
                                      display1(point), mode2, display2 ? display2(point) : QString()})
                     .toUtf8();
    return bytes;
}

QByteArray fileOf(int first, int last, const QString &mode, const std::function<QString(int)> &display1,
                  const QString &mode2 = {}, const std::function<QString(int)> &display2 = {})
{
    QList<qint32> points;
    for (int point = first; point <= last; ++point)
        points.append(point);
    return fileOfPoints(points, mode, display1, mode2, display2);
}

QString volts(int point) { return rt::pattern(1 + point / 1000.0, u"0.000") + u"_V"_s; }

QRect pixels(const QRect &twips) { return rt::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()); }

// The window on its own, the Open dialog answered with a file written in a
// folder of its own, message boxes recorded.
struct WindowFixture
{
    WindowFixture()
    {
        rt::setOpenFileHandler([this](const QString &, const QString &, const QString &) { return answer; });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    ~WindowFixture() { rt::setOpenFileHandler({}); }

    void open(const QByteArray &bytes)
    {
        answer = dir.filePath(u"loaded.txt"_s);
        QFile file(answer);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        QTest::mouseClick(form.OPEN_FILE_BUTT, Qt::LeftButton);
    }
    static void type(QLineEdit *box, const QString &text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    // The Y tick labels as drawn now.
    static QStringList yLabels(QCustomPlot *plot)
    {
        plot->replot();
        return QStringList(plot->yAxis->tickVectorLabels().cbegin(), plot->yAxis->tickVectorLabels().cend());
    }

    QTemporaryDir dir;
    QString answer;
    rt::MessageRecorder messages;
    loader::Form_LD form;
};

} // namespace

class TestLoaderWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstLayout();
    void viewChoice_data();
    void viewChoice();
    void rangeBoxKeys_data();
    void rangeBoxKeys();
    void openListAndPlot();
    void recordedTextsPlotAtTheirValue();
    void refusedFileKeepsRangeBoxesAndPlot();
    void tickLabels_data();
    void tickLabels();
    void pointAxisInFull();
    void noUnitOfAnEarlierFile();
    void axisLabelsKeepApart_data();
    void axisLabelsKeepApart();
    void resetLeavesNothingOfThePlot_data();
    void resetLeavesNothingOfThePlot();
    void bothGraphsShareTheirPlotEdges_data();
    void bothGraphsShareTheirPlotEdges();
    void oneRecordStaysInSight();
    void longRunDrawsTheSameLine();
    void longLoadShowsCancellableProgress();
    void longPlotShowsProgress();
    void cancelInEachStageOfAPlot_data();
    void cancelInEachStageOfAPlot();
    void cancelHeardAtARepeatedValue();
    void openDialogShowsNamesWhole_data();
    void openDialogShowsNamesWhole();
    void closeDuringAPlot();
    void returnToMain();
};

void TestLoaderWindow::firstLayout()
{
    WindowFixture t;
    loader::Form_LD &f = t.form;
    QCOMPARE(f.windowTitle(), u"Form3"_s);
    // As wide as designed, and tall enough for the table and the button
    // panel below the graphs' area.
    QCOMPARE(f.width(), rt::twipsToPixels(11800));
    QVERIFY(f.rect().contains(f.Frame1->geometry()));
    QVERIFY(f.rect().contains(f.LOAD_Grid->geometry()));
    QVERIFY(f.LOAD_LAB->isHidden());
    QCOMPARE(f.LOAD_LAB->text(), u"Data loading"_s);
    QCOMPARE(f.OPEN_FILE_BUTT->text(), u"Open File"_s);
    QCOMPARE(f.Graph_SHOW_BUTT->text(), u"Plot Graph"_s);
    QCOMPARE(f.SET_SHOW_BUTT->text(), u"Plot Range"_s);
    QCOMPARE(f.Quit_BUTT->text(), u"Return to Main"_s);
    QCOMPARE(f.Frame->title(), u"Set Range"_s);
    QCOMPARE(f.DISPLAY_Frame->title(), u"View Graph"_s);
    QCOMPARE(f.Label1->text(), u"Start Point"_s);
    QCOMPARE(f.Label2->text(), u"End Point"_s);
    QCOMPARE(f.Label2->geometry(), rt::twipsRect(1315, 360, 950, 255));
    QCOMPARE(f.LOAD_Grid->geometry(), rt::twipsRect(120, 4880, 7390, 2940));
    // Beside the table, clear of the graphs' area.
    QCOMPARE(f.Frame1->geometry(), rt::twipsRect(7620, 4880, 4110, 3015));
    QVERIFY(!f.Frame1->geometry().intersects(f.LOAD_Graph->geometry()));
    QVERIFY(f.DIS_SHOW_OPT[0]->isChecked());
    QVERIFY(f.LOAD_Graph->isVisible());
    QVERIFY(!f.LOAD_Graph2->isVisible());
    for (QCustomPlot *plot : {f.LOAD_Graph, f.LOAD_Graph2}) {
        QCOMPARE(plot->xAxis->label(), u"Total Points"_s);
        QCOMPARE(plot->yAxis->label(), u"Range MODE"_s);
        QCOMPARE(plot->xAxis->range(), QCPRange(0, 100));
        QCOMPARE(plot->graph(0)->dataCount(), 0);
    }
    // Time is hidden; the others have their widths, or more where the
    // font needs it (tst_table_columns).
    QVERIFY(f.LOAD_Grid->isColumnHidden(1));
    QVERIFY(f.LOAD_Grid->columnWidth(0) >= rt::twipsToPixels(600));
    QVERIFY(f.LOAD_Grid->columnWidth(4) >= rt::twipsToPixels(1500));
    QCOMPARE(f.LOAD_Grid->model()->headerData(6, Qt::Horizontal).toString(), u"Display2"_s);
}

void TestLoaderWindow::viewChoice_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("shown1");
    QTest::addColumn<bool>("shown2");
    QTest::addColumn<QRect>("place1");  // twips, of the graphs shown
    QTest::addColumn<QRect>("place2");
    QTest::newRow("View Display 1") << 0 << true << false << QRect(120, 45, 11595, 4800) << QRect();
    QTest::newRow("View Display 2") << 1 << false << true << QRect() << QRect(120, 45, 11600, 4800);
    QTest::newRow("View Display 1 + 2") << 2 << true << true << QRect(120, 45, 11595, 2400)
                                        << QRect(120, 2450, 11600, 2400);
}

void TestLoaderWindow::viewChoice()
{
    QFETCH(int, option);
    QFETCH(bool, shown1);
    QFETCH(bool, shown2);
    QFETCH(QRect, place1);
    QFETCH(QRect, place2);
    WindowFixture t;
    loader::Form_LD &f = t.form;
    QCOMPARE(f.DIS_SHOW_OPT[std::size_t(option)]->text(),
             (QStringList{u"View Display 1"_s, u"View Display 2"_s, u"View Display 1 + 2"_s}[option]));
    // From another choice, by a click on the option.
    QTest::mouseClick(f.DIS_SHOW_OPT[std::size_t((option + 1) % 3)], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(f.DIS_SHOW_OPT[std::size_t(option)], Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(f.DIS_SHOW_OPT[std::size_t(option)]->isChecked());
    QCOMPARE(f.LOAD_Graph->isVisible(), shown1);
    QCOMPARE(f.LOAD_Graph2->isVisible(), shown2);
    if (shown1)
        QCOMPARE(f.LOAD_Graph->geometry(), pixels(place1));
    if (shown2)
        QCOMPARE(f.LOAD_Graph2->geometry(), pixels(place2));
}

void TestLoaderWindow::rangeBoxKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digits and colon") << u"12:30"_s << u"12:30"_s;
    QTest::newRow("letters, full stop and minus refused") << u"1a.-2"_s << u"12"_s;
    QTest::newRow("space refused") << u"1 2"_s << u"12"_s;
}

void TestLoaderWindow::rangeBoxKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    WindowFixture t;
    for (QLineEdit *box : {t.form.START_TEXT, t.form.END_TEXT}) {
        box->setFocus();
        QTest::keyClicks(box, typed);
        QCOMPARE(box->text(), shown);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), shown.chopped(1));
    }
    QCOMPARE(t.form.state().START_TEXT, shown.chopped(1));
    QCOMPARE(t.form.state().END_TEXT, shown.chopped(1));
}

void TestLoaderWindow::openListAndPlot()
{
    WindowFixture t;
    loader::Form_LD &f = t.form;
    // While the file is read, "Data loading" shows and the buttons wait.
    bool sawLoading = false;
    QObject::connect(&f.state(), &loader::Loader::loadingChanged, &f, [&](bool loading) {
        if (loading)
            sawLoading = f.LOAD_LAB->isVisible() && !f.OPEN_FILE_BUTT->isEnabled()
                         && !f.Graph_SHOW_BUTT->isEnabled() && !f.SET_SHOW_BUTT->isEnabled();
    });
    t.open(fileOf(1, 500, u"DCV"_s, volts, u"DCV"_s, volts));
    QVERIFY(sawLoading);
    QVERIFY(f.LOAD_LAB->isHidden());
    QVERIFY(f.OPEN_FILE_BUTT->isEnabled() && f.Graph_SHOW_BUTT->isEnabled() && f.SET_SHOW_BUTT->isEnabled());
    QVERIFY(t.messages.messages().isEmpty());
    QCOMPARE(f.LOAD_Grid->model()->rowCount(), 501);
    QCOMPARE(f.LOAD_Grid->model()->index(499, 4).data().toString(), u"1.500_V"_s);
    QVERIFY(f.LOAD_Grid->isColumnHidden(1));  // still, after the table was replaced
    QCOMPARE(f.START_TEXT->text(), u"00001"_s);
    QCOMPARE(f.END_TEXT->text(), u"00500"_s);

    QTest::mouseClick(f.Graph_SHOW_BUTT, Qt::LeftButton);
    for (QCustomPlot *plot : {f.LOAD_Graph, f.LOAD_Graph2}) {
        QCOMPARE(plot->graph(0)->dataCount(), 501);
        QCOMPARE(plot->xAxis->range(), QCPRange(1, 500));
    }
    QCOMPARE(f.LOAD_Graph->yAxis->label(), u"DCV"_s);
    QCOMPARE(f.LOAD_Graph->graph(0)->data()->at(500)->value, double(float(1.5)));

    WindowFixture::type(f.START_TEXT, u"100"_s);
    WindowFixture::type(f.END_TEXT, u"200"_s);
    QTest::mouseClick(f.SET_SHOW_BUTT, Qt::LeftButton);
    QVERIFY(t.messages.messages().isEmpty());
    QCOMPARE(f.LOAD_Graph->graph(0)->dataCount(), 102);
    QCOMPARE(f.LOAD_Graph->xAxis->range(), QCPRange(100, 200));

    WindowFixture::type(f.START_TEXT, u"200"_s);
    WindowFixture::type(f.END_TEXT, u"100"_s);
    QTest::mouseClick(f.SET_SHOW_BUTT, Qt::LeftButton);
    QCOMPARE(t.messages.messages().size(), 1);
    QCOMPARE(t.messages.messages()[0].text, u"The \"START NUM\"(200) > \"End NUM\"(100)"_s);
    QCOMPARE(f.LOAD_Graph->graph(0)->dataCount(), 102);
}

// The program's own readings, recorded as a run records them, opened and
// plotted: a frequency over 1.2 kHz (its capital K), a held dBm level with
// the hold reference on display 2, and a resistance run with the words an
// overload, a reply too long and an open input leave. Each number lies at
// its value in the base unit, each word is a gap, and every value-axis
// label is a number with the unit.
void TestLoaderWindow::recordedTextsPlotAtTheirValue()
{
    const double gap = qQNaN();
    using Reading = std::function<void(Panel &)>;
    // A value shown by the panel's own scaling, as a maximum or a relative
    // value is (display 1 in frequency: "012.3456_K_Hz").
    const auto shown = [](const QString &value) {
        return [value](Panel &p) {
            p.controls.MATH_LAB_enabled = false;  // no statistic: not a count
            QVERIFY(display::DIS1_SHOW_NUM(p, value));
        };
    };
    // A dBm reply while HOLD is lit: display 1 the level, display 2 the
    // hold reference in percent.
    const auto held = [](const QString &level) {
        return [level](Panel &p) {
            p.state.HOLD_ON = true;
            p.state.HOLD_REF_INT = 5;
            p.state.MODE2 = u"HOLD"_s;
            p.state.MODE2_ON = true;
            reading::dBm_C_ENTER(p, level);
        };
    };
    // A reply read in the function given.
    const auto replied = [](const QString &function, const QString &reply) {
        return [function, reply](Panel &p) {
            p.state.MODE1 = function;
            p.state.MODE1_RANGE = u"AUTO"_s;
            p.state.DISPLAY1 = reply + u",+0.000000E+00\r"_s;
            reading::READ_SHOW_PARSE(p);
        };
    };
    const struct Case
    {
        const char *name;
        QString function;
        QList<Reading> readings;
        QStringList recorded;          // display 1's text, as the file holds it
        QList<double> plotted1;        // display 1's values; NaN: a gap
        QString unit1;                 // every label of graph 1: a number and this
        QString unit2;                 // of graph 2, "" when it has no line
        QList<double> plotted2;
    } cases[] = {
        {"kilohertz", u"Hz"_s, {shown(u"12345.6"_s), shown(u"12350"_s), shown(u"12340.2"_s)},
         {u"012.3456_K_Hz"_s, u"012.3500_K_Hz"_s, u"012.3402_K_Hz"_s}, {12345.6, 12350, 12340.2}, u"kHz"_s, {}, {}},
        {"held dBm", u"ACV"_s, {held(u"-10.0000"_s), held(u"-12.5000"_s), held(u"-8.00000"_s)},
         {u"-10.0000_dBm"_s, u"-012.500_dBm"_s, u"-08.0000_dBm"_s}, {-10, -12.5, -8}, u"dBm"_s, u"%"_s, {5, 5, 5}},
        {"resistance with words", u"2W"_s,
         {replied(u"2W"_s, u"+1.500000E+03"_s), replied(u"2W"_s, u"+2.200000E+03"_s),
          replied(u"2W"_s, u"+9.90000000E+37"_s), replied(u"CONTINU"_s, u"+9.90000000E+37"_s),
          [](Panel &p) { p.state.MODE1 = u"2W"_s; p.state.DISPLAY1 = u"OL"_s; },
          replied(u"2W"_s, u"+1.800000E+03"_s)},
         {u"01.50000_kOhm"_s, u"02.20000_kOhm"_s, u"Detect"_s, u"OPEN"_s, u"OL"_s, u"01.80000_kOhm"_s},
         {1500, 2200, gap, gap, gap, 1800}, u"kOhm"_s, {}, {}},
    };
    for (const Case &c : cases) {
        RunFixture run;
        run.f.controls.SAVE_CHK.checked = true;
        QVERIFY(run.run.recorder.create());
        run.f.state.MODE1 = c.function;
        for (qsizetype i = 0; i < c.readings.size(); ++i) {
            c.readings[i](run.f.panel);
            QCOMPARE(run.f.state.DISPLAY1, c.recorded[i]);
            run.f.state.ELAPSED_SECS = qint32(i + 1);
            QVERIFY(runs::SHOW_Graph(run.run, runs::GraphClock::Trigger));
        }
        QFile recorded(run.run.recorder.path());
        QVERIFY(recorded.open(QIODevice::ReadOnly));

        WindowFixture t;
        t.open(recorded.readAll());
        QTest::mouseClick(t.form.Graph_SHOW_BUTT, Qt::LeftButton);
        QVERIFY2(t.messages.messages().isEmpty(), c.name);
        for (const int display : {1, 2}) {
            QCustomPlot *plot = display == 1 ? t.form.LOAD_Graph : t.form.LOAD_Graph2;
            const QList<double> &plotted = display == 1 ? c.plotted1 : c.plotted2;
            const QString &unit = display == 1 ? c.unit1 : c.unit2;
            if (unit.isEmpty()) {
                QCOMPARE(plot->graph(0)->dataCount(), 0);
                continue;
            }
            // After the leading point at 0, one point per record.
            QCOMPARE(plot->graph(0)->dataCount(), plotted.size() + 1);
            for (qsizetype i = 0; i < plotted.size(); ++i)
                QVERIFY2(std::isnan(plotted[i]) ? std::isnan(plot->graph(0)->data()->at(int(i) + 1)->value)
                                                : qFuzzyCompare(float(plot->graph(0)->data()->at(int(i) + 1)->value),
                                                                float(plotted[i])),
                         qPrintable(u"%1, display %2, record %3: %4"_s.arg(QLatin1StringView(c.name)).arg(display)
                                        .arg(i + 1).arg(plot->graph(0)->data()->at(int(i) + 1)->value)));
            const QStringList labels = WindowFixture::yLabels(plot);
            QVERIFY(labels.size() >= 2);
            const QRegularExpression numberAndUnit(u"^-?\\d{1,3}(,\\d{3})*(\\.\\d+)? "_s
                                                   + QRegularExpression::escape(unit) + u'$');
            for (const QString &label : labels)
                QVERIFY2(numberAndUnit.match(label).hasMatch(),
                         qPrintable(QLatin1StringView(c.name) + u": "_s + labels.join(u" | ")));
        }
    }
}

// A file whose header is refused empties the table; the range boxes and
// the graphs keep what the file before it gave them.
void TestLoaderWindow::refusedFileKeepsRangeBoxesAndPlot()
{
    WindowFixture t;
    loader::Form_LD &f = t.form;
    t.open(fileOf(11, 40, u"DCV"_s, volts, u"DCV"_s, volts));
    QTest::mouseClick(f.Graph_SHOW_BUTT, Qt::LeftButton);
    WindowFixture::type(f.END_TEXT, u"30"_s);

    // Three spaces before the year where the recorder writes four.
    const QByteArray good = fileOf(1, 3, u"DCV"_s, volts);
    t.open("   2013/05/06-12:34:56,\r\n" + good.sliced(good.indexOf('\n') + 1));
    QCOMPARE(t.messages.messages().size(), 1);
    QCOMPARE(t.messages.messages()[0].text, u"LOAD ERROR~"_s);
    QCOMPARE(f.LOAD_Grid->model()->rowCount(), 1);
    QCOMPARE(f.START_TEXT->text(), u"00011"_s);
    QCOMPARE(f.END_TEXT->text(), u"30"_s);
    QCOMPARE(f.state().LD_POINT_STEP, 1);
    for (QCustomPlot *plot : {f.LOAD_Graph, f.LOAD_Graph2}) {
        QCOMPARE(plot->graph(0)->dataCount(), 31);
        QCOMPARE(plot->xAxis->range(), QCPRange(11, 40));
    }
    QCOMPARE(f.LOAD_Graph->yAxis->label(), u"DCV"_s);
}

void TestLoaderWindow::tickLabels_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("reading");  // %1: 1 to 5
    QTest::addColumn<QString>("pattern");  // every Y tick label matches
    QTest::newRow("scaled: value times factor and the prefixed unit") << u"DCV"_s << u"%1_mV"_s
                                                                       << u"^-?\\d+(\\.\\d+)? mV$"_s;
    QTest::newRow("dBm: its own numbers") << u"dBm"_s << u"-%1.0000_dBm"_s << u"^-\\d+(\\.\\d+)? dBm$"_s;
    QTest::newRow("kilohertz with its capital K") << u"Hz"_s << u"0%1.0000_K_Hz"_s << u"^\\d+(\\.\\d+)? kHz$"_s;
    QTest::newRow("kilohms") << u"2W"_s << u"%1_kOhm"_s << u"^\\d+(\\.\\d+)? kOhm$"_s;
    QTest::newRow("degrees near zero, without a prefix") << u"F"_s << u"0.%1_F"_s << u"^-?\\d+(\\.\\d+)? F$"_s;
}

void TestLoaderWindow::tickLabels()
{
    QFETCH(QString, mode);
    QFETCH(QString, reading);
    QFETCH(QString, pattern);
    WindowFixture t;
    t.open(fileOf(1, 5, mode, [&](int point) { return reading.arg(point); }));
    QTest::mouseClick(t.form.Graph_SHOW_BUTT, Qt::LeftButton);
    const QStringList labels = WindowFixture::yLabels(t.form.LOAD_Graph);
    QVERIFY(labels.size() >= 2);
    const QRegularExpression expected(pattern);
    for (const QString &label : labels)
        QVERIFY2(expected.match(label).hasMatch(), qPrintable(labels.join(u" | ")));
}

// A graph's labels name the unit of the readings it draws: display 2
// switched on part way through a file is labelled in its own unit, never in
// that of the file plotted before; readings of a function without a unit
// are plain numbers.
void TestLoaderWindow::noUnitOfAnEarlierFile()
{
    WindowFixture t;
    QTest::mouseClick(t.form.DIS_SHOW_OPT[1], Qt::LeftButton, {}, QPoint(5, 5));
    const auto file = [](const QString &mode2, const QStringList &display2) {
        QByteArray bytes = formats::headerBytes(kCreated);
        for (int point = 1; point <= display2.size(); ++point)
            bytes += formats::recordLine({point, formats::elapsedText(point), kCreated.addSecs(point), u"DCV"_s,
                                          volts(point), display2[point - 1].isEmpty() ? QString() : mode2,
                                          display2[point - 1]})
                         .toUtf8();
        return bytes;
    };
    t.open(file(u"2W"_s, {u"1.5_kOhm"_s, u"1.6_kOhm"_s, u"1.7_kOhm"_s, u"1.8_kOhm"_s}));
    QTest::mouseClick(t.form.Graph_SHOW_BUTT, Qt::LeftButton);
    QVERIFY(WindowFixture::yLabels(t.form.LOAD_Graph2).join(u' ').contains(u"kOhm"_s));

    struct Case
    {
        QString mode2;
        QString pattern;
    };
    for (const Case &c : {Case{u"ACV"_s, uR"(^\d+ mV$)"_s}, Case{u"COUNT"_s, uR"(^\d+(\.\d+)?$)"_s}}) {
        t.open(file(c.mode2, {QString(), QString(), u"0.500_V"_s, u"0.600_V"_s, u"0.700_V"_s}));
        QTest::mouseClick(t.form.Graph_SHOW_BUTT, Qt::LeftButton);
        QCOMPARE(t.form.LOAD_Graph2->yAxis->label(), c.mode2);
        const QStringList labels = WindowFixture::yLabels(t.form.LOAD_Graph2);
        QVERIFY(labels.size() >= 2);
        const QRegularExpression expected(c.pattern);
        for (const QString &label : labels)
            QVERIFY2(expected.match(label).hasMatch(), qPrintable(c.mode2 + u": "_s + labels.join(u" | ")));
    }
}

// A run of five million points: the point axis writes every number in
// full, its thousands grouped; no power of ten beside "1,000,000". Both
// graphs in sight, each laid out at its own size.
void TestLoaderWindow::pointAxisInFull()
{
    WindowFixture t;
    QTest::mouseClick(t.form.DIS_SHOW_OPT[2], Qt::LeftButton, {}, QPoint(5, 5));
    t.open(fileOfPoints({1, 5000000}, u"DCV"_s, volts));
    QTest::mouseClick(t.form.Graph_SHOW_BUTT, Qt::LeftButton);
    for (QCustomPlot *plot : {t.form.LOAD_Graph, t.form.LOAD_Graph2}) {
        plot->replot();
        const QList<QString> labels = plot->xAxis->tickVectorLabels();
        QCOMPARE(QStringList(labels.cbegin(), labels.cend()),
                 (QStringList{u"1,000,000"_s, u"2,000,000"_s, u"3,000,000"_s, u"4,000,000"_s, u"5,000,000"_s}));
    }
}

// Whatever the file's length and the view, the graphs' tick labels stand
// apart at the window's designed size, enough of them to read the axis
// by, their numbers in full. The plot is handed to the window as the
// loader leaves it: its X range and a few points, so no file of millions
// of records is made.
void TestLoaderWindow::axisLabelsKeepApart_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("view");
    for (const int records : {1, 100, 18000, 1000000, 3000000, 10000000})
        for (int view = 0; view < loader::kViewChoices; ++view)
            QTest::addRow("%d record(s), %s", records,
                          qPrintable(loader::kGraphLayouts[std::size_t(view)].caption.toString()))
                << records << view;
}

void TestLoaderWindow::axisLabelsKeepApart()
{
    QFETCH(int, records);
    QFETCH(int, view);
    WindowFixture t;
    loader::Form_LD &f = t.form;
    QTest::mouseClick(f.DIS_SHOW_OPT[std::size_t(view)], Qt::LeftButton, {}, QPoint(5, 5));
    loader::Loader &ld = f.state();
    for (loader::LoadGraph *graph : {&ld.LOAD_Graph, &ld.LOAD_Graph2}) {
        graph->x = {0, 1, double(records)};
        graph->y = {0, 1.1, 1.3};
        graph->xFrom = 1;
        graph->xTo = records;
        graph->yCaption = u"DCV"_s;
        graph->yRange = std::pair(1.08, 1.32);
        graph->yFormat = uR"(*1" V")"_s;
    }
    Q_EMIT ld.graphsChanged();

    const QRegularExpression inFull(uR"(^\d{1,3}(,\d{3})*$)"_s);
    for (QCustomPlot *plot : {f.LOAD_Graph, f.LOAD_Graph2}) {
        if (!plot->isVisible())
            continue;
        plot->replot();
        for (const QCPAxis *axis : {plot->xAxis, plot->yAxis}) {
            const QList<QString> labels = axis->tickVectorLabels();
            const QString all = QStringList(labels.cbegin(), labels.cend()).join(u" | ");
            QVERIFY2(labels.size() >= 3, qPrintable(all));
            QVERIFY2(crowdedTickLabels(*axis).isEmpty(), qPrintable(crowdedTickLabels(*axis) + u": "_s + all));
        }
        for (const QString &label : plot->xAxis->tickVectorLabels())
            QVERIFY2(inFull.match(label).hasMatch(), qPrintable(label));
    }
}

// Open File of another file, or a Cancel of the next plot, resets both
// graphs: the point axis runs 0 to 100 again and the value axis is as the
// window first showed it, with none of the old plot's numbers.
void TestLoaderWindow::resetLeavesNothingOfThePlot_data()
{
    QTest::addColumn<bool>("byCancel");
    QTest::newRow("Open File of another file") << false;
    QTest::newRow("Cancel of the next plot") << true;
}

void TestLoaderWindow::resetLeavesNothingOfThePlot()
{
    QFETCH(bool, byCancel);
    WindowFixture t;
    loader::Form_LD &f = t.form;
    const auto labels = [](QCustomPlot *plot) {
        plot->replot();
        QStringList all;
        for (const QCPAxis *axis : {plot->xAxis, plot->yAxis})
            all += QStringList(axis->tickVectorLabels().cbegin(), axis->tickVectorLabels().cend());
        return all;
    };
    const QStringList fresh = WindowFixture::yLabels(f.LOAD_Graph);
    const QCPRange freshRange = f.LOAD_Graph->yAxis->range();
    // 1.100 V to 1.300 V on points 1001 to 1300: no number of the plot is
    // one of the reset axes' own.
    t.open(fileOf(1001, 1300, u"DCV"_s,
                  [](int point) { return rt::pattern(1.1 + (point - 1001) * 0.2 / 299, u"0.000") + u"_V"_s; }));
    QTest::mouseClick(f.Graph_SHOW_BUTT, Qt::LeftButton);
    // Display 2 is empty in the file: its graph has no line and keeps the
    // empty graph's axes, so only display 1's numbers are the plot's own.
    QCOMPARE(f.LOAD_Graph2->graph(0)->dataCount(), 0);
    std::map<QCustomPlot *, QStringList> plotted;
    plotted[f.LOAD_Graph] = labels(f.LOAD_Graph);
    QVERIFY2(plotted[f.LOAD_Graph].contains(u"1.20 V"_s), qPrintable(plotted[f.LOAD_Graph].join(u" | ")));

    if (byCancel) {
        // The next plot, beside the window, held at its first report until
        // its Cancel is heard.
        loader::Loader &ld = f.state();
        ld.besideFrom = 0;
        ld.progressAfter = std::chrono::milliseconds(0);
        ld.plotSlice = 10;
        ld.plotHelpers = 0;
        std::atomic<bool> held{false};
        const auto hold = connect(&ld, &loader::Loader::plotProgress, &ld, [&] {
            if (held.exchange(true))
                return;
            for (int i = 0; i < 10000 && !ld.plotCancelled; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }, Qt::DirectConnection);
        QTest::mouseClick(f.Graph_SHOW_BUTT, Qt::LeftButton);
        QTRY_VERIFY(f.findChild<QProgressDialog *>() && f.findChild<QProgressDialog *>()->isVisible());
        QTest::mouseClick(f.findChild<QProgressDialog *>()->findChild<QPushButton *>(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!ld.plotting(), 60000);
        disconnect(hold);
        QVERIFY(held);
        QVERIFY(ld.LOAD_Graph.y.isEmpty());
    } else {
        t.open(fileOf(1, 3, u"DCV"_s, volts));
    }
    QVERIFY(t.messages.messages().isEmpty());
    for (QCustomPlot *plot : {f.LOAD_Graph, f.LOAD_Graph2}) {
        QCOMPARE(plot->graph(0)->dataCount(), 0);
        QCOMPARE(plot->xAxis->range(), QCPRange(0, 100));
        QCOMPARE(plot->yAxis->range(), freshRange);
        QCOMPARE(WindowFixture::yLabels(plot), fresh);
        for (const QString &label : labels(plot))
            QVERIFY2(!plotted[plot].contains(label), qPrintable(label));
    }
}

// "View Display 1 + 2": the two plot areas start and end at the same x in
// the window, whichever graph has the wider labels.
void TestLoaderWindow::bothGraphsShareTheirPlotEdges_data()
{
    QTest::addColumn<bool>("wideAbove");  // the kilohms on graph 1, else on graph 2
    QTest::newRow("wide labels on graph 1") << true;
    QTest::newRow("wide labels on graph 2") << false;
}

void TestLoaderWindow::bothGraphsShareTheirPlotEdges()
{
    QFETCH(bool, wideAbove);
    const auto kilohms = [](int point) { return rt::pattern(10 + point / 10000.0, u"0.0000") + u"_kOhm"_s; };
    const auto small = [](int point) { return rt::pattern(point % 3, u"0") + u"_V"_s; };
    WindowFixture t;
    t.open(wideAbove ? fileOf(1, 50, u"2W"_s, kilohms, u"DCV"_s, small)
                     : fileOf(1, 50, u"DCV"_s, small, u"2W"_s, kilohms));
    QTest::mouseClick(t.form.DIS_SHOW_OPT[2], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(t.form.Graph_SHOW_BUTT, Qt::LeftButton);
    const auto plotArea = [&](QCustomPlot *plot) {
        plot->replot();
        return plot->axisRect()->rect().translated(plot->geometry().topLeft());
    };
    const QRect above = plotArea(t.form.LOAD_Graph);
    const QRect below = plotArea(t.form.LOAD_Graph2);
    QCOMPARE(above.left(), below.left());
    QCOMPARE(above.right(), below.right());
    QVERIFY(above.bottom() < below.top());
    // The wide labels are whole left of the plot area.
    QCustomPlot *wide = wideAbove ? t.form.LOAD_Graph : t.form.LOAD_Graph2;
    const QFontMetrics metrics(wide->yAxis->tickLabelFont());
    for (const QString &label : wide->yAxis->tickVectorLabels())
        QVERIFY2(metrics.horizontalAdvance(label) < above.left() - wide->x(), qPrintable(label));
}

void TestLoaderWindow::oneRecordStaysInSight()
{
    WindowFixture t;
    t.open(fileOf(42, 42, u"DCV"_s, volts));
    QTest::mouseClick(t.form.Graph_SHOW_BUTT, Qt::LeftButton);
    QCustomPlot *plot = t.form.LOAD_Graph;
    QVERIFY(plot->xAxis->range().contains(42));
    QVERIFY(plot->xAxis->range().size() > 0);
    const double value = plot->graph(0)->data()->at(1)->value;
    QVERIFY(plot->yAxis->range().contains(value));
    QVERIFY(plot->yAxis->range().size() > 0);
    QCOMPARE(plot->graph(0)->scatterStyle().shape(), QCPScatterStyle::ssDisc);
}

// A long run, handed to the graph in one piece, is drawn from all of its
// values: in every pixel column of the drawn graph, the points handed over
// reach exactly as low and as high as the file's own, and a gap stays a
// gap.
void TestLoaderWindow::longRunDrawsTheSameLine()
{
    WindowFixture t;
    t.open(fileOf(1, 30000, u"DCV"_s, [](int point) {
        if (point == 12345)
            return u"1e999_V"_s;  // beyond the graph: a gap
        const double spike = point % 997 == 0 ? 3 : 0;
        return rt::pattern(std::sin(point / 50.0) + spike, u"0.0000") + u"_V"_s;
    }));
    QTest::mouseClick(t.form.Graph_SHOW_BUTT, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!t.form.state().plotting(), 60000);
    QCustomPlot *plot = t.form.LOAD_Graph;
    plot->replot();
    const loader::LoadGraph &graph = t.form.state().LOAD_Graph;
    const QCPGraphDataContainer &drawn = *plot->graph(0)->data();
    QCOMPARE(graph.y.size(), 30001);

    struct Column
    {
        double low = qInf();
        double high = -qInf();
        bool gap = false;
        bool operator==(const Column &) const = default;
    };
    const auto add = [&](std::map<int, Column> &columns, double key, double value) {
        Column &c = columns[int(std::floor(plot->xAxis->coordToPixel(key)))];
        c.gap = c.gap || std::isnan(value);
        if (!std::isnan(value)) {
            c.low = std::min(c.low, value);
            c.high = std::max(c.high, value);
        }
    };
    std::map<int, Column> file;
    for (qsizetype i = 0; i < graph.y.size(); ++i)
        add(file, graph.x[i], graph.y[i]);
    std::map<int, Column> handed;
    for (auto point = drawn.constBegin(); point != drawn.constEnd(); ++point)
        add(handed, point->key, point->value);
    QVERIFY(file.size() > 500);  // a column per pixel of the graph's width
    QVERIFY(std::any_of(file.cbegin(), file.cend(), [](const auto &c) { return c.second.gap; }));
    QVERIFY(handed == file);
}

void TestLoaderWindow::longLoadShowsCancellableProgress()
{
    WindowFixture t;
    loader::Loader &ld = t.form.state();
    ld.progressAfter = std::chrono::milliseconds(0);  // every load is long here
    ld.loadSlice = 1000;
    int reports = 0;
    bool shownWhileLoading = true;
    connect(&ld, &loader::Loader::loadProgress, this, [&] {
        auto *progress = t.form.findChild<QProgressDialog *>();
        shownWhileLoading = shownWhileLoading && progress && progress->isVisible() && progress->isModal()
                            && t.form.LOAD_LAB->isVisible() && !t.form.OPEN_FILE_BUTT->isEnabled();
        if (++reports == 3 && progress)
            QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
    });
    t.open(fileOf(1, 300, u"DCV"_s, volts));

    QVERIFY(shownWhileLoading);
    QCOMPARE(reports, 3);  // the Cancel took at once
    QCOMPARE(t.form.findChild<QProgressDialog *>(), nullptr);
    QVERIFY(t.form.OPEN_FILE_BUTT->isEnabled());
    const int rows = ld.LOAD_Grid.records();
    QVERIFY(rows > 0 && rows < 300);
    QCOMPARE(t.messages.messages().size(), 1);
    QVERIFY2(t.messages.messages()[0].text.endsWith(u"The load was cancelled."_s),
             qPrintable(t.messages.messages()[0].text));
    QCOMPARE(t.form.LOAD_Grid->model()->rowCount(), rows + 1);
}

// A long plot runs beside the window: its progress blocks nothing, and
// Open File and the two plots wait for it; at its end its graphs are shown,
// the progress goes and the buttons come back.
void TestLoaderWindow::longPlotShowsProgress()
{
    WindowFixture t;
    loader::Loader &ld = t.form.state();
    t.open(fileOf(1, 300, u"DCV"_s, volts));
    ld.besideFrom = 0;  // every plot is long here
    ld.progressAfter = std::chrono::milliseconds(0);
    ld.plotSlice = 10;
    ld.plotHelpers = 0;
    int reports = 0;
    bool shown = true;
    connect(&ld, &loader::Loader::plotProgress, this, [&] {
        auto *progress = t.form.findChild<QProgressDialog *>();
        shown = shown && progress && progress->isVisible() && !progress->isModal()
                && progress->labelText() == u"Plotting"_s && !t.form.Graph_SHOW_BUTT->isEnabled()
                && !t.form.SET_SHOW_BUTT->isEnabled() && !t.form.OPEN_FILE_BUTT->isEnabled()
                && t.form.Quit_BUTT->isEnabled();
        ++reports;
    });
    QTest::mouseClick(t.form.Graph_SHOW_BUTT, Qt::LeftButton);
    QVERIFY(ld.plotting());
    QTRY_VERIFY_WITH_TIMEOUT(!ld.plotting(), 60000);

    QVERIFY(reports > 0);
    QVERIFY(shown);
    QCOMPARE(t.form.findChild<QProgressDialog *>(), nullptr);
    QCOMPARE(t.form.LOAD_Graph->graph(0)->dataCount(), 301);
    QVERIFY(t.form.Graph_SHOW_BUTT->isEnabled() && t.form.OPEN_FILE_BUTT->isEnabled());
    QVERIFY(t.messages.messages().isEmpty());
}

// The Cancel of a plot's progress, clicked while the plot runs beside the
// window (held at its first report here until the Cancel is heard), leaves both
// graphs empty, the Y axes as they were, and one status line; the next
// plot is whole.
void TestLoaderWindow::cancelInEachStageOfAPlot_data()
{
    QTest::addColumn<bool>("range");  // "Plot Range" 1 to 300, else "Plot Graph"
    QTest::newRow("Plot Graph") << false;
    QTest::newRow("Plot Range") << true;
}

void TestLoaderWindow::cancelInEachStageOfAPlot()
{
    QFETCH(bool, range);
    WindowFixture t;
    loader::Loader &ld = t.form.state();
    t.open(fileOf(1, 300, u"DCV"_s, volts));
    const QCPRange yBefore = t.form.LOAD_Graph->yAxis->range();
    ld.besideFrom = 0;
    ld.progressAfter = std::chrono::milliseconds(0);
    ld.plotSlice = 10;
    ld.plotHelpers = 0;
    std::atomic<bool> held{false};
    const auto hold = connect(&ld, &loader::Loader::plotProgress, &ld, [&] {
        if (held.exchange(true))
            return;
        for (int i = 0; i < 10000 && !ld.plotCancelled; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }, Qt::DirectConnection);
    QSignalSpy told(&ld, &loader::Loader::told);
    QPushButton *button = range ? t.form.SET_SHOW_BUTT : t.form.Graph_SHOW_BUTT;
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(t.form.findChild<QProgressDialog *>() && t.form.findChild<QProgressDialog *>()->isVisible());
    QTest::mouseClick(t.form.findChild<QProgressDialog *>()->findChild<QPushButton *>(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!ld.plotting(), 60000);

    QVERIFY(held);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0][0].toString(), u"Plot cancelled: both graphs are left empty."_s);
    QVERIFY(t.messages.messages().isEmpty());
    QCOMPARE(t.form.findChild<QProgressDialog *>(), nullptr);
    for (QCustomPlot *plot : {t.form.LOAD_Graph, t.form.LOAD_Graph2}) {
        QCOMPARE(plot->graph(0)->dataCount(), 0);
        QCOMPARE(plot->yAxis->label(), u"Range MODE"_s);
        QCOMPARE(plot->yAxis->range(), yBefore);
    }
    QVERIFY(ld.LOAD_Graph.y.isEmpty() && ld.LOAD_Graph2.y.isEmpty());
    QVERIFY(button->isEnabled());

    // The next plot is not cancelled by this one's Cancel.
    disconnect(hold);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!ld.plotting(), 60000);
    QCOMPARE(t.form.LOAD_Graph->graph(0)->dataCount(), 301);
    QCOMPARE(t.form.LOAD_Graph2->graph(0)->dataCount(), 0);  // no display 2 in the file
    QCOMPARE(told.size(), 2);
    QVERIFY(told[1][0].toString().contains(u"nothing to plot"_s));
}

// A long load reports the same percentage again and again: a Cancel
// pressed meanwhile on its modal progress is heard at the next report.
void TestLoaderWindow::cancelHeardAtARepeatedValue()
{
    WindowFixture t;
    loader::Loader &ld = t.form.state();
    ld.setLoading(true);
    Q_EMIT ld.loadProgress(100);
    auto *progress = t.form.findChild<QProgressDialog *>();
    QVERIFY(progress && progress->isVisible() && progress->isModal());
    QMetaObject::invokeMethod(progress->findChild<QPushButton *>(), &QPushButton::click, Qt::QueuedConnection);
    Q_EMIT ld.loadProgress(100);
    QVERIFY(ld.loadCancelled);
    ld.loadCancelled = false;
    ld.setLoading(false);  // the load's end
    QCOMPARE(t.form.findChild<QProgressDialog *>(), nullptr);
}

// The Open dialog lists a recorded run's file, or a scanner set-up, with
// its name whole: the date and time in it tell runs apart.
void TestLoaderWindow::openDialogShowsNamesWhole_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");  // the first is measured
    QTest::newRow("recorded data") << QString() << loader::kOpenFilter.toString()
                                   << QStringList{u"DMM-20261211-102250-001.txt"_s, u"DMM-20261211-102250-002.txt"_s,
                                                  u"a.txt"_s};
    QTest::newRow("scanner set-up") << u"Load ScanBox Status"_s << u"Ini (*.ini)"_s
                                    << QStringList{u"Bench_four_wire_channels_1_to_18.ini"_s, u"Set.ini"_s};
}

void TestLoaderWindow::openDialogShowsNamesWhole()
{
    QFETCH(QString, caption);
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray(1234, 'x')) == 1234);
    }
    std::unique_ptr<QFileDialog> dialog(windows::openFileDialog(nullptr, caption, dir.path(), filter));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto *view = dialog->findChild<QTreeView *>();
    QVERIFY(view && view->isVisible());
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), names.size());
    // The name's text, its icon, and the style's margins round each.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int need = view->fontMetrics().horizontalAdvance(names[0]) + view->iconSize().width() + 4 * margin;
    QTRY_VERIFY2(view->columnWidth(0) >= need && view->header()->sectionViewportPosition(0) >= 0
                     && view->header()->sectionViewportPosition(0) + view->columnWidth(0) <= view->viewport()->width(),
                 qPrintable(u"the name column is %1 wide at %2 in a list %3 wide; \"%4\" needs %5"_s
                                .arg(view->columnWidth(0))
                                .arg(view->header()->sectionViewportPosition(0))
                                .arg(view->viewport()->width())
                                .arg(names[0])
                                .arg(need)));
    if (const QScreen *screen = dialog->screen())
        QVERIFY(screen->availableGeometry().contains(dialog->geometry()));
}

// "Return to Main" while a long plot runs closes the window: the plot
// stops at its next slice, before anything it reads is gone, and tells
// nothing. The plot waits after its first slice until the close has been
// clicked, so the close meets it half done.
void TestLoaderWindow::closeDuringAPlot()
{
    rt::MessageRecorder messages;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"loaded.txt"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fileOf(1, 300, u"DCV"_s, volts, u"DCV"_s, volts));
    file.close();
    rt::setOpenFileHandler([&](const QString &, const QString &, const QString &) { return path; });
    QPointer<loader::Form_LD> form = new loader::Form_LD;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    QTest::mouseClick(form->OPEN_FILE_BUTT, Qt::LeftButton);
    rt::setOpenFileHandler({});
    loader::Loader &ld = form->state();
    ld.besideFrom = 0;
    ld.progressAfter = std::chrono::milliseconds(0);
    ld.plotSlice = 10;
    ld.plotHelpers = 0;
    std::atomic<int> firstPercent{-1};  // the progress when the plot stood waiting
    std::atomic<bool> closeClicked{false};
    connect(&ld, &loader::Loader::plotProgress, &ld, [&](int percent) {
        if (percent == 0 || firstPercent >= 0)
            return;
        firstPercent = percent;
        const QDeadlineTimer bound(std::chrono::seconds(10));
        while (!closeClicked && !bound.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }, Qt::DirectConnection);
    QSignalSpy told(&ld, &loader::Loader::told);
    QTest::mouseClick(form->Graph_SHOW_BUTT, Qt::LeftButton);
    QTRY_VERIFY(firstPercent >= 0);
    // Under way: rows converted, not all of them, and nothing shown yet.
    QVERIFY2(firstPercent > 0 && firstPercent < 100, qPrintable(QString::number(firstPercent)));
    QVERIFY(form->state().plotting());
    QVERIFY(form->state().LOAD_Graph.x.isEmpty());
    QTest::mouseClick(form->Quit_BUTT, Qt::LeftButton);
    closeClicked = true;
    QTRY_VERIFY(form.isNull());
    QVERIFY(told.isEmpty());
    QVERIFY(messages.messages().isEmpty());
}

void TestLoaderWindow::returnToMain()
{
    rt::MessageRecorder messages;
    QPointer<loader::Form_LD> form = new loader::Form_LD;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    QTest::mouseClick(form->Quit_BUTT, Qt::LeftButton);
    QTRY_VERIFY(form.isNull());
    QVERIFY(messages.messages().isEmpty());
}

QTEST_MAIN(TestLoaderWindow)
#include "tst_loader_window.moc"
