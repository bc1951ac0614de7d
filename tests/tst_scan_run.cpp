// Scan runs over the real channel and the simulated scanner: the channel
// set-up's commands, repeat and continuous runs tick by tick, the roll-over
// to a new file, where readings land in the grids and the file, every way a
// run is refused or cut short, and a table that survives a run and a
// reopening.

#include "core/link_gate.h"
#include "scan/scan_controls.h"
#include "scan/scan_context.h"
#include "scan/scan_form.h"
#include "scan/scan_run.h"
#include "scan/scanner_readback.h"
#include "scan/setup_files.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "support/files.h"
#include "support/panel_fixture.h"

#include <QtTest>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Indexes into a channel's function list as selectFunction takes them: AC volts at 0 and DC volts
// at 1 on the voltage channels, and DC current at 1 on the current channels 117 and 118, which is
// why kDcv and kDcCurrent share a value.
constexpr int kDcv = 1, kAcv = 0, kDcCurrent = 1;

// Every control of the channel table: ticked, enabled, selected.
QStringList tableState(const scan::ChannelTable &table)
{
    // One line per channel from 101 upward, so two snapshots compare in a single QCOMPARE and a
    // failure names the channel and the control that moved.
    QStringList rows;
    for (int i = 0; i < scan::kChannelCount; ++i) {
        const scan::ChannelRow &r = table.channel(i);
        // Booleans print as 1 or 0 and list indexes as numbers, -1 for a list with nothing
        // selected, so a lost selection or a leftover enabled flag shows as a changed digit.
        rows.append(u"%1 on %2/%3 auto %4/%5 function %6/%7 range %8/%9"_s.arg(i + scan::kFirstChannel)
                        .arg(r.CHN_CHK.checked).arg(r.CHN_CHK.enabled)
                        .arg(r.S_Auto_CHK.checked).arg(r.S_Auto_CHK.enabled)
                        .arg(r.MODE_Comb.index).arg(r.MODE_Comb.enabled)
                        .arg(r.Combo2.index).arg(r.Combo2.enabled));
    }
    return rows;
}

// A scanner window on a connected simulated link with a temporary program folder, a filled channel
// table, run mode 0, whole numbers in every settings box and a fixed clock, so each test starts
// from the same known window.
struct Scanner
{
    Scanner()
    {
        // Every SCAN DATA file and set-up .ini these tests write lands in dir and goes away with
        // it.
        rt::setProgramFolder(dir.path());
        f.linkUp();
        c.table.fillFunctionLists();
        // Mode 0 is the counted run, where Repeat_TEXT counts passes down; the continuous tests
        // switch to mode 1 themselves.
        c.selectRunMode(0);
        // Every box holds a whole number the start accepts (0 to 32767), so a start is refused
        // only where a test puts something else in a box.
        c.Count_TEXT = u"1"_s;
        c.Timer_TEXT = u"0"_s;
        c.SYS_DEL_TEXT = u"0"_s;
        c.Repeat_TEXT = u"1"_s;
        // pace is called during the channel set-up; failedSetupEndsTheStart counts its calls to
        // cut the line at the third, and a do-nothing pace keeps the other tests fast.
        s.pace = [](float) {};
        // A fixed clock makes the stamp in every data file name and the time column of every row
        // the same on each run; dataFile and the expected file lines spell out that stamp.
        s.now = [] { return QDateTime(QDate(2013, 5, 6), QTime(14, 22, 33)); };
        // Connects the window's timers to this context, so each tick() below runs a pass of the
        // scan.
        scan::connectScanTimers(s);
        // Name and number as if the name box had been answered: the first data file ends in -001,
        // and a roll-over raises the number to 2.
        f.state.SCAN_NAME = u"ScanData"_s;
        f.state.SCAN_FILE_NO = 1;
    }

    // Fires one tick of the scan timer, or of the step timer when scanKind is false, so the tests
    // drive a run tick by tick instead of waiting in real time.
    void tick(bool scanKind = true)
    {
        (scanKind ? c.Timer1_Scan : c.Timer1_STEP).tick();
    }
    // Ticks channel 101 on DCV in auto range.
    void tickDcv(int i)
    {
        c.table.setOn(i, true);
        // Table indexes 16 and 17 are channels 117 and 118, which carry current functions, so they
        // take kDcCurrent; every other channel takes DC volts.
        c.table.selectFunction(i, i < 16 ? kDcv : kDcCurrent);
        c.table.setAuto(i, true);
    }
    // Hands back everything written since the last call and empties the record, so each call shows
    // one step's commands; calling it and dropping the result just clears what came before.
    QStringList sent() { return std::exchange(f.sim.written, {}); }
    QString dataFile(int no) const
    {
        // The number is padded to three digits: 1 gives -001.txt, 12 gives -012.txt.
        return dir.filePath(u"SCAN DATA/ScanData-20130506-142233-%1.txt"_s.arg(no, 3, 10, QChar(u'0')));
    }
    bool idle() const
    {
        // Idle means no run, both timers stopped, every control group enabled and channel 101's
        // tick box usable; each refusal and each way a run ends is checked against this same
        // picture.
        const scan::ControlsEnabled e = scan::controlsEnabled(c);
        return !c.runActive() && !c.Timer1_Scan.isEnabled() && !c.Timer1_STEP.isEnabled() && e.start && e.quit
               && e.settings && e.tableButtons && c.table.channel(0).CHN_CHK.enabled;
    }

    // Members are built in declaration order, so f and c exist before s, whose initializer takes
    // references to them.
    QTemporaryDir dir;
    PanelFixture f;
    scan::ScanControls c;
    scan::ScanContext s{f.panel, c, {}};
    // Records message boxes instead of showing them, so tests can count them; several expect none
    // at all.
    rt::MessageRecorder messages;
};

} // namespace

class TestScanRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void channelSetup_data();
    void channelSetup();
    void repeatCountsDownAndEnds();
    void repeatZeroEndsAtTheFirstTick_data();
    void repeatZeroEndsAtTheFirstTick();
    void continuousWaitsForData();
    void stepRunTriggersAndRearmsWithStep();
    void rollOverStartsANewFileAndClearsTheGrids();
    void placement_data();
    void placement();
    void fileThatCannotBeBegunLeavesTheWindowIdle();
    void failedSetupEndsTheStart();
    void tickErrorEndsTheRunAndSaysWhy();
    void noScanOkIsShownAndTheRunGoesOn();
    void readingThatIsNoNumberIsErr();
    void setupFilesWaitWhileARunIsActive();
    void refusedWhileTheWindowHoldsTheLine_data();
    void refusedWhileTheWindowHoldsTheLine();
    void refusedDuringAMeasurementRun();
    void tableSurvivesARunAndAReopening();
    void channelWithoutFunctionRefusesTheStart_data();
    void channelWithoutFunctionRefusesTheStart();
    void noChannelTickedRefusesTheStart_data();
    void noChannelTickedRefusesTheStart();
    void settingThatIsNoWholeNumberRefusesTheStart_data();
    void settingThatIsNoWholeNumberRefusesTheStart();
    void rtdChannelKeepsItsSensor();
    void tableAfterARunIsTheTableBefore_data();
    void tableAfterARunIsTheTableBefore();
    void phaseScopeEndsIdleOnEveryWayOut();
};

void TestScanRun::channelSetup_data()
{
    // Each row carries a function that shapes the table; channelSetup runs it on a fresh Scanner.
    QTest::addColumn<std::function<void(scan::ChannelTable &)>>("table");
    QTest::addColumn<QStringList>("expected");

    // Even with nothing ticked the set-up sends one open-all and then a close for each of the 18
    // channels, 19 commands in all.
    QStringList none = {u"rout:open:all\\10"_s};
    for (int n = 101; n <= 118; ++n)
        none.append(u"rout:clos %1\\10"_s.arg(n));
    QTest::newRow("nothing ticked") << std::function<void(scan::ChannelTable &)>([](scan::ChannelTable &) {})
                                    << none;

    // Copies the nothing-ticked list and puts one channel's command in place of its close; index +
    // 1 skips the open-all at the front, so index 17 replaces the 19th line, 118's close.
    auto only = [&none](int index, const QString &command) {
        QStringList list = none;
        list[index + 1] = command;
        return list;
    };
    // The last field follows the auto box: 1 here with auto ticked, 0 in the rows below that pick
    // a range.
    QTest::newRow("118 DCI_2A auto") << std::function<void(scan::ChannelTable &)>([](scan::ChannelTable &t) {
        t.setOn(17, true);
        t.selectFunction(17, kDcCurrent);
        t.setAuto(17, true);
    }) << only(17, u"rout:chan 118,3,10,1\\10"_s);
    // Range index 4 gives 750 on AC volts but 1000 on DC volts in the next row: the same index
    // maps through each function's own range list.
    QTest::newRow("101 ACV 750 V") << std::function<void(scan::ChannelTable &)>([](scan::ChannelTable &t) {
        t.setOn(0, true);
        t.selectFunction(0, kAcv);
        t.selectRange(0, 4);
    }) << only(0, u"rout:chan 101,2,750,0\\10"_s);
    QTest::newRow("101 DCV 1000 V") << std::function<void(scan::ChannelTable &)>([](scan::ChannelTable &t) {
        t.setOn(0, true);
        t.selectFunction(0, kDcv);
        t.selectRange(0, 4);
    }) << only(0, u"rout:chan 101,1,1000,0\\10"_s);
    // Only 104's line changes here; the line for 112 stays a close.
    QTest::newRow("104 4W 10 k holds 112") << std::function<void(scan::ChannelTable &)>([](scan::ChannelTable &t) {
        t.setOn(3, true);
        t.selectFunction(3, scan::kFourWire);
        t.selectRange(3, 2);
    }) << only(3, u"rout:chan 104,16,10000,0\\10"_s);
}

void TestScanRun::channelSetup()
{
    QFETCH(std::function<void(scan::ChannelTable &)>, table);
    QFETCH(QStringList, expected);
    Scanner t;
    table(t.c.table);
    // A last channel set beforehand, so the test can see whether the set-up replaces it.
    t.c.LAST_CHANNEL = 5;
    // Clears the record so only the set-up's commands are compared.
    t.sent();
    QVERIFY(scan::SCAN_CHANNEL_SETUP(t.s));
    QCOMPARE(t.sent(), expected);
    // The instrument's own log holds the same 19 entries: nothing went out beyond what the record
    // shows.
    QCOMPARE(t.f.sim.wire().size(), 19);
    // Nothing ticked keeps the last channel of the set-up before.
    if (QTest::currentDataTag() == "nothing ticked"_L1)
        QCOMPARE(t.c.LAST_CHANNEL, 5);
}

void TestScanRun::repeatCountsDownAndEnds()
{
    Scanner t;
    t.tickDcv(0);
    t.c.Repeat_TEXT = u"3"_s;
    QStringList repeats;
    // Records each new value of Repeat_TEXT whenever the controls report a change, skipping
    // repeats; value(-1) on the empty list gives a null string, so the first value is always
    // recorded.
    connect(&t.c, &scan::ScanControls::changed, &t.c, [&] {
        if (repeats.value(repeats.size() - 1) != t.c.Repeat_TEXT)
            repeats.append(t.c.Repeat_TEXT);
    });
    scan::Scan_BUTT_Click(t.s);
    const QStringList start = t.sent();
    // The start clears the reading buffer first, then sends the three settings in box order:
    // count, scan delay, system delay.
    QCOMPARE(start.first(), u"TRAC:CLE\r\n"_s);
    QCOMPARE(start.mid(1, 3), (QStringList{u"rout:coun 1\\10"_s, u"rout:del 0\\10"_s, u"trig:del 0\\10"_s}));
    // A scan start ends with scan:fin on before arming; the step start leaves that one out (see
    // stepRunTriggersAndRearmsWithStep).
    QCOMPARE(start.mid(start.size() - 3),
             (QStringList{u"rout:scan:fin on\\10"_s, u"rout:adv on\\10"_s, u"rout:func scan\\10"_s}));
    QVERIFY(t.c.Timer1_Scan.isEnabled());
    QVERIFY(t.c.runActive());
    QVERIFY(t.s.panel.state.scanRunning);  // START stands back meanwhile
    QVERIFY(!t.c.table.channel(0).CHN_CHK.enabled);
    QCOMPARE(t.c.SET_SHOW, u"Read Data"_s);
    // Nobody else talks while the scan runs: the instrument's unasked
    // end-of-pass line would answer their query.
    for (shell::Asker who : {shell::Asker::PanelKey, shell::Asker::StatusWindow})
        QVERIFY(!shell::ask(t.f.panel, u"conf:func?\\10"_s, who));
    QCOMPARE(t.sent(), QStringList());
    // Each of the two refused askers leaves the scan refusal in the status text, and nothing
    // reaches the instrument.
    QCOMPARE(t.f.status.text().count(QString::fromUtf16(shell::kScanRefusal)), 2);

    // One pass of a counted run: trigger, fetch, then re-arm; the last pass sends func off instead
    // of re-arming.
    const QStringList pass = {u"*trg\\10"_s, u"fetc?\\10"_s, u"rout:adv on\\10"_s, u"rout:func scan\\10"_s};
    t.tick();
    QCOMPARE(t.sent(), pass);
    t.tick();
    QCOMPARE(t.sent(), pass);
    t.tick();
    QCOMPARE(t.sent(), (QStringList{u"*trg\\10"_s, u"fetc?\\10"_s, u"rout:func off\\10"_s}));
    // 3 at the start, one less per tick down to 0 on the last pass, then reset to 1 when the run
    // ends.
    QCOMPARE(repeats, (QStringList{u"3"_s, u"2"_s, u"1"_s, u"0"_s, u"1"_s}));
    QVERIFY(t.idle());
    QVERIFY(!t.s.panel.state.scanRunning);
    QVERIFY(!t.c.SET_SHOW_visible);
    // Three passes with one reading each fill rows 1 to 3 of the first grid with the simulated 1.2
    // V.
    QCOMPARE(t.c.Scan_Grid[0].dataRows(), 3);
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(t.c.Scan_Grid[0].cell(row, 0), u"01.20000 V"_s);
}

void TestScanRun::repeatZeroEndsAtTheFirstTick_data()
{
    QTest::addColumn<QString>("repeat");
    QTest::newRow("0") << u"0"_s;
    QTest::newRow("empty") << QString();
}

void TestScanRun::repeatZeroEndsAtTheFirstTick()
{
    QFETCH(QString, repeat);
    Scanner t;
    t.tickDcv(0);
    t.c.Repeat_TEXT = repeat;
    t.f.sim.instrument.setStates(u"timescale=1");  // nothing waits yet
    t.c.Timer_TEXT = u"5000"_s;
    scan::Scan_BUTT_Click(t.s);
    t.sent();
    t.tick();
    // With Repeat 0 or empty the first tick arms no pass; it only switches the scanner off, and
    // Repeat_TEXT shows 1 afterwards.
    QCOMPARE(t.sent(), QStringList{u"rout:func off\\10"_s});
    QCOMPARE(t.c.Repeat_TEXT, u"1"_s);
    QVERIFY(t.idle());
}

void TestScanRun::continuousWaitsForData()
{
    Scanner t;
    t.tickDcv(0);
    t.c.selectRunMode(1);
    t.c.Timer_TEXT = u"5000"_s;
    t.f.sim.instrument.setStates(u"timescale=1");
    scan::Scan_BUTT_Click(t.s);
    t.sent();
    // Three ticks while the instrument's pass is still pending: a continuous run sends nothing and
    // keeps its timer, waiting rather than fetching.
    for (int k = 0; k < 3; ++k)
        t.tick();
    QCOMPARE(t.sent(), QStringList());
    QVERIFY(t.c.Timer1_Scan.isEnabled());
    // Only Stop ends a continuous run: it sends func off and leaves the window idle.
    scan::STOP_BUTT_Click(t.s);
    QCOMPARE(t.sent(), QStringList{u"rout:func off\\10"_s});
    QVERIFY(t.idle());
}

void TestScanRun::stepRunTriggersAndRearmsWithStep()
{
    Scanner t;
    t.tickDcv(0);
    t.c.Repeat_TEXT = u"2"_s;
    scan::STEP_BUTT_Click(t.s);
    const QStringList start = t.sent();
    // A step start arms with func step, leaves out scan:fin and runs Timer1_STEP rather than
    // Timer1_Scan.
    QCOMPARE(start.mid(start.size() - 2), (QStringList{u"rout:adv on\\10"_s, u"rout:func step\\10"_s}));
    QVERIFY(!start.contains(u"rout:scan:fin on\\10"_s));
    QVERIFY(t.c.Timer1_STEP.isEnabled());
    QVERIFY(!t.c.Timer1_Scan.isEnabled());
    // With Repeat 2 the first step tick re-arms with step; the second, being the last, ends the
    // run.
    t.tick(false);
    QCOMPARE(t.sent(), (QStringList{u"*trg\\10"_s, u"fetc?\\10"_s, u"rout:adv on\\10"_s, u"rout:func step\\10"_s}));
    t.tick(false);
    QVERIFY(t.idle());
}

void TestScanRun::rollOverStartsANewFileAndClearsTheGrids()
{
    Scanner t;
    t.tickDcv(0);
    t.c.Repeat_TEXT = u"2"_s;
    t.c.Save_DATA_CHK = true;
    scan::Scan_BUTT_Click(t.s);
    // With Save ticked the start itself creates the first data file, numbered 001.
    QVERIFY(QFile::exists(t.dataFile(1)));
    // A row counter of 9999 makes the next tick roll over to a new file.
    t.c.SCAN_ROW = 9999;
    t.tick();
    // The roll-over raises SCAN_FILE_NO from 1 to 2, resets SCAN_ROW to 1 and leaves both grids
    // with one blank data row.
    QCOMPARE(t.f.state.SCAN_FILE_NO, qint16(2));
    QCOMPARE(t.c.SCAN_ROW, 1);
    QCOMPARE(t.c.Scan_Grid[0].dataRows(), 1);
    QCOMPARE(t.c.Scan_Grid[1].dataRows(), 1);
    QCOMPARE(t.c.Scan_Grid[0].cell(1, 0), QString());
    QCOMPARE(t.c.scanFilePath, t.dataFile(2));
    QCOMPARE(t.f.state.FILE_STAMP, u"-20130506-142233-002"_s);
    // The first file got the row, the second its header and then the next.
    const QList<QByteArray> first = fileLines(t.dataFile(1));
    // Seven lines: a six-line header and then the row; placement's 6 + lines counts on the same
    // header size.
    QCOMPARE(first.size(), 7);
    QCOMPARE(first.last(), "   01.20000 V,  2013/05/06-14:22:33,\r");
    t.tick();
    const QList<QByteArray> second = fileLines(t.dataFile(2));
    QCOMPARE(second.size(), 7);
    QCOMPARE(second.at(2), "    CHAN:101 ,                 Now ,\r");
}

void TestScanRun::placement_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("row1");  // 101, 102, 117
    QTest::addColumn<QStringList>("row2");
    QTest::addColumn<int>("lines");

    // Channels 101, 102 and 117 are ticked and Count is the readings fetched per pass: 3 fills one
    // row, 6 is two sweeps so a second row is written at once, and 2 stops before 117, whose cell
    // stays empty.
    QTest::newRow("count 3: one row") << u"3"_s << QStringList{u"1.100000 V"_s, u"02.20000 V"_s, u"00.50000 A"_s}
                                      << QStringList{u""_s, u""_s, u""_s} << 1;
    QTest::newRow("count 6: a second row at once")
        << u"6"_s << QStringList{u"1.100000 V"_s, u"02.20000 V"_s, u"00.50000 A"_s}
        << QStringList{u"1.100000 V"_s, u"02.20000 V"_s, u"00.50000 A"_s} << 2;
    QTest::newRow("count 2: a short line") << u"2"_s << QStringList{u"1.100000 V"_s, u"02.20000 V"_s, u""_s}
                                           << QStringList{u""_s, u""_s, u""_s} << 1;
}

void TestScanRun::placement()
{
    QFETCH(QString, count);
    QFETCH(QStringList, row1);
    QFETCH(QStringList, row2);
    QFETCH(int, lines);
    Scanner t;
    for (int i : {0, 1, 16})
        t.tickDcv(i);
    // Fixed readings per channel, so the cells show their formatting: 1.1 becomes 1.100000 V, 2.2
    // becomes 02.20000 V and 0.5 A becomes 00.50000 A.
    t.f.sim.instrument.setStates(u"scanread:101=1.1,scanread:102=2.2,scanread:117=0.5");
    t.c.Count_TEXT = count;
    t.c.Repeat_TEXT = u"2"_s;
    t.c.Save_DATA_CHK = true;
    scan::Scan_BUTT_Click(t.s);
    // LAST_CHANNEL is the table index of the highest ticked channel: 16, for 117.
    QCOMPARE(t.c.LAST_CHANNEL, 16);
    t.tick();
    const auto row = [&](int r) {
        // 117's reading lands in column 8 of the first grid, not in column 16, its table index.
        return QStringList{t.c.Scan_Grid[0].cell(r, 0), t.c.Scan_Grid[0].cell(r, 1), t.c.Scan_Grid[0].cell(r, 8)};
    };
    QCOMPARE(row(1), row1);
    QCOMPARE(row(2), row2);
    // FETCH_COUNT is back at 0 after the pass, however many rows it filled.
    QCOMPARE(t.c.FETCH_COUNT, 0);
    // The next pass starts on a fresh row under the last one used.
    QCOMPARE(t.c.SCAN_ROW, lines + 1);
    const QList<QByteArray> file = fileLines(t.dataFile(1));
    // Six header lines plus one file line per grid row: 7 for counts 3 and 2, 8 for count 6.
    QCOMPARE(file.size(), 6 + lines);
    const QByteArray tail = "  2013/05/06-14:22:33,";
    // With count 2 the row ends after 102's field; the missing 117 reading leaves no empty field,
    // and the time follows at once.
    if (count == u"2")
        QCOMPARE(file.last(), "   1.100000 V,   02.20000 V," + tail + "\r");
    else
        QCOMPARE(file.at(6), "   1.100000 V,   02.20000 V,   00.50000 A," + tail + "\r");
}

void TestScanRun::fileThatCannotBeBegunLeavesTheWindowIdle()
{
    Scanner t;
    t.tickDcv(0);
    t.c.Save_DATA_CHK = true;
    // A plain file where the folder should be.
    QFile blocker(t.dir.filePath(u"SCAN DATA"_s));
    // An empty file by that name leaves no way to create the SCAN DATA folder.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    t.sent();
    scan::Scan_BUTT_Click(t.s);
    // Nothing reaches the instrument: the file is begun before any command is sent.
    QCOMPARE(t.sent(), QStringList());
    QCOMPARE(t.messages.messages().size(), 1);
    QVERIFY(t.messages.messages().first().text.startsWith(u"The scan data file cannot be begun"_s));
    QVERIFY(t.idle());
    QVERIFY(!t.c.SET_SHOW_visible);
}

void TestScanRun::failedSetupEndsTheStart()
{
    Scanner t;
    t.tickDcv(0);
    int channels = 0;
    // The line goes away half-way through the channels.
    t.s.pace = [&t, &channels](float) {
        if (++channels == 3)
            t.f.sim.device->close();
    };
    scan::Scan_BUTT_Click(t.s);
    const QStringList sent = t.sent();
    QCOMPARE(t.messages.messages().size(), 1);
    // The failure shows as a single box titled Err that reads Is Error.
    QCOMPARE(t.messages.messages().first().text, u"Is Error"_s);
    QCOMPARE(t.messages.messages().first().title, u"Err"_s);
    // The start never arms with func scan, and func off is still the last command written after
    // the failure.
    QVERIFY(!sent.contains(u"rout:func scan\\10"_s));
    QCOMPARE(sent.last(), u"rout:func off\\10"_s);
    QVERIFY(t.idle());
    QVERIFY(!t.c.SET_SHOW_visible);
}

void TestScanRun::tickErrorEndsTheRunAndSaysWhy()
{
    Scanner t;
    t.tickDcv(0);
    t.c.Repeat_TEXT = u"3"_s;
    t.c.Save_DATA_CHK = true;
    scan::Scan_BUTT_Click(t.s);
    // The link closes between the start and the first tick, so the tick's own commands fail.
    t.f.sim.device->close();
    t.tick();
    QVERIFY(t.idle());
    // Ending the run puts Repeat back to 1 even though two of the three passes were still to come.
    QCOMPARE(t.c.Repeat_TEXT, u"1"_s);
    QCOMPARE(t.messages.messages().size(), 1);
    // One box and one status line, each saying the scan stopped, so the reason reaches the user
    // both ways.
    QVERIFY(t.messages.messages().first().text.startsWith(u"The scan stopped: "_s));
    QVERIFY(t.f.status.text().contains(u"Scan stopped: "_s));
}

void TestScanRun::noScanOkIsShownAndTheRunGoesOn()
{
    Scanner t;
    t.tickDcv(0);
    t.c.Repeat_TEXT = u"2"_s;
    // A 20 ms reply bound keeps each wait for the end-of-pass line short.
    t.f.sim.link.setReplyBound(20ms);
    // The end-of-pass line is set to a text the tick does not take as done, so every wait for it
    // times out.
    t.f.sim.instrument.setStates(u"scandone=SCAN K0");
    scan::Scan_BUTT_Click(t.s);
    t.sent();
    t.tick();
    const QStringList sent = t.sent();
    // 11 triggers go out before the tick gives up, and none is followed by a fetch.
    QCOMPARE(sent.count(u"*trg\\10"_s), 11);
    QVERIFY(!sent.contains(u"fetc?\\10"_s));
    // The run goes on: the pass is re-armed and the scan timer stays on.
    QCOMPARE(sent.mid(sent.size() - 2), (QStringList{u"rout:adv on\\10"_s, u"rout:func scan\\10"_s}));
    QCOMPARE(t.c.SET_SHOW, u"No data (scan timeout)"_s);
    QVERIFY(t.c.SET_SHOW_visible);
    QVERIFY(t.f.status.text().contains(u"No data (scan timeout)"_s));
    QCOMPARE(t.c.Repeat_TEXT, u"1"_s);
    // Row 1 is left empty and the next pass goes to row 2; Repeat still counts the pass, from 2 to
    // 1.
    QCOMPARE(t.c.SCAN_ROW, 2);
    QCOMPARE(t.c.Scan_Grid[0].cell(1, 0), QString());
    QVERIFY(t.c.Timer1_Scan.isEnabled());
}

void TestScanRun::readingThatIsNoNumberIsErr()
{
    Scanner t;
    t.tickDcv(0);
    t.c.Save_DATA_CHK = true;
    // fetc? answers with text that is no number.
    t.f.sim.instrument.setStates(u"reply:fetc?=OVLD?");
    scan::Scan_BUTT_Click(t.s);
    t.tick();
    // ERR takes the reading's place in the cell and, right-aligned in the reading's width, in the
    // file row.
    QCOMPARE(t.c.Scan_Grid[0].cell(1, 0), u"ERR"_s);
    QCOMPARE(fileLines(t.dataFile(1)).last(), "          ERR,  2013/05/06-14:22:33,\r");
    // Nobody would notice one "ERR" among hours of readings: the log names it.
    QVERIFY2(t.f.status.text().contains(
                 u"Pass 1, channel 101: the reading \"OVLD?\" is not a number; it is shown and saved as ERR."_s),
             qPrintable(t.f.status.text()));
}

void TestScanRun::setupFilesWaitWhileARunIsActive()
{
    Scanner t;
    t.tickDcv(0);
    t.c.Repeat_TEXT = u"2"_s;
    scan::Scan_BUTT_Click(t.s);
    t.c.SSBS_Input_Text = u"during"_s;
    // Saving a set-up while the run holds the line writes no file.
    scan::SSBS_OK_BUTT_Click(t.s);
    QVERIFY(!QFile::exists(t.dir.filePath(u"SCAN DATA/during.ini"_s)));
    scan::STOP_BUTT_Click(t.s);
    // The name stays in SSBS_Input_Text, so the same click after Stop writes during.ini.
    scan::SSBS_OK_BUTT_Click(t.s);
    QVERIFY(QFile::exists(t.dir.filePath(u"SCAN DATA/during.ini"_s)));
}

// The window's actions that need the line: starting Scan or Step, saving a set-up, opening the
// set-up name box and loading a set-up.
enum class Held { Scan, Step, SaveSetup, SetupNameBox, LoadSetup };

void TestScanRun::refusedWhileTheWindowHoldsTheLine_data()
{
    QTest::addColumn<bool>("readingBack");
    QTest::addColumn<Held>("action");
    const std::pair<const char *, Held> actions[] = {
        {"Scan", Held::Scan},
        {"Step", Held::Step},
        {"set-up saved", Held::SaveSetup},
        {"set-up name box", Held::SetupNameBox},
        {"set-up loaded", Held::LoadSetup},
    };
    // Each action is tried under both holders of the line, a scan run and the read-back: five
    // actions, ten rows.
    for (const auto &[name, action] : actions) {
        QTest::addRow("%s during a scan", name) << false << action;
        QTest::addRow("%s during the read-back", name) << true << action;
    }
}

// While the window holds the line its buttons and menu entries that cannot
// act are greyed; what comes through all the same changes nothing and says
// why in one line, never silently.
void TestScanRun::refusedWhileTheWindowHoldsTheLine()
{
    QFETCH(bool, readingBack);
    QFETCH(Held, action);
    Scanner t;
    t.tickDcv(0);
    t.c.Repeat_TEXT = u"2"_s;
    // The read-back phase is entered directly, sending no queries, so the line is held with no
    // scan timer running.
    if (readingBack)
        t.c.setPhase(scan::ScanPhase::ReadingBack, t.f.state);
    else
        scan::Scan_BUTT_Click(t.s);
    QVERIFY(t.c.run.holdsLine());
    const scan::ControlsEnabled greyed = scan::controlsEnabled(t.c);
    QVERIFY(!greyed.start);
    QVERIFY(!greyed.setupFiles);

    t.sent();
    // Snapshots taken before the action: any change to the table, or any status line beyond the
    // one refusal, fails the test.
    const QStringList table = tableState(t.c.table);
    const QStringList linesBefore = t.f.status.lines();
    bool dialogAsked = false;
    // The file dialog is replaced by a function that records being asked and returns an empty
    // name, so a load that got through would show in dialogAsked.
    rt::setOpenFileHandler([&](const QString &, const QString &, const QString &) {
        dialogAsked = true;
        return QString();
    });
    // A set-up name in the box, so a save that got through would leave during.ini behind.
    t.c.SSBS_Input_Text = u"during"_s;
    switch (action) {
    case Held::Scan: scan::Scan_BUTT_Click(t.s); break;
    case Held::Step: scan::STEP_BUTT_Click(t.s); break;
    case Held::SaveSetup: scan::SSBS_OK_BUTT_Click(t.s); break;
    case Held::SetupNameBox: scan::SSBS_SS_Click(t.s); break;
    case Held::LoadSetup: scan::File_Open_Ctrl(t.s); break;
    }
    rt::setOpenFileHandler({});

    // The refusal text follows who holds the line: the read-back's own, or the scan's.
    const QString why = QString::fromUtf16(readingBack ? shell::kReadBackRefusal : shell::kScanRefusal);
    QCOMPARE(t.f.status.lines().mid(linesBefore.size()), QStringList{why});
    QCOMPARE(t.sent(), QStringList());
    QCOMPARE(tableState(t.c.table), table);
    QVERIFY(!t.c.SSBS_Frame_front);
    QVERIFY(!dialogAsked);
    QVERIFY(!QFile::exists(t.dir.filePath(u"SCAN DATA/during.ini"_s)));
    QCOMPARE(t.messages.messages().size(), 0);
    QVERIFY(t.c.run.holdsLine());
    // The scan timer runs only in the scan case; entering the read-back phase never starts it.
    QCOMPARE(t.c.Timer1_Scan.isEnabled(), !readingBack);
    QVERIFY(!t.c.Timer1_STEP.isEnabled());

    // Each holder is released the way it was taken, and the window must then be idle again.
    if (readingBack)
        t.c.setPhase(scan::ScanPhase::Idle, t.f.state);
    else
        scan::STOP_BUTT_Click(t.s);
    QVERIFY(t.idle());
}

void TestScanRun::refusedDuringAMeasurementRun()
{
    Scanner t;
    t.tickDcv(0);
    // A measurement run in its normal loop holds the line from outside the scanner window.
    t.f.state.runPhase = shell::RunPhase::NormalLoop;
    t.sent();
    scan::Scan_BUTT_Click(t.s);
    scan::STEP_BUTT_Click(t.s);
    QCOMPARE(t.sent(), QStringList());
    // The line's owner refuses each in the run's line; no box waits.
    QCOMPARE(t.messages.messages().size(), 0);
    // Two starts give two refusal lines, with no box.
    QCOMPARE(t.f.status.lines().count(QString::fromUtf16(shell::kNormalRunRefusal)), 2);
    QVERIFY(t.idle());
}

void TestScanRun::tableSurvivesARunAndAReopening()
{
    Scanner t;
    // A mix of channels: 101 DC volts auto, 104 four-wire on range 2, 110 AC volts on range 4 and
    // 118 DC current auto.
    t.tickDcv(0);
    t.c.table.setOn(3, true);
    t.c.table.selectFunction(3, scan::kFourWire);
    t.c.table.selectRange(3, 2);
    t.c.table.setOn(9, true);
    t.c.table.selectFunction(9, kAcv);
    t.c.table.selectRange(9, 4);
    t.tickDcv(17);
    // Count 4, one reading for each ticked channel.
    t.c.Count_TEXT = u"4"_s;
    scan::Scan_BUTT_Click(t.s);
    t.tick();
    QVERIFY(t.idle());

    // A fresh ScanControls read back from the instrument plays the part of the reopened window.
    scan::ScanControls reopened;
    reopened.table.fillFunctionLists();
    scan::readScannerState(t.f.panel, reopened);
    for (int i = 0; i < scan::kChannelCount; ++i) {
        const scan::ChannelRow &a = t.c.table.channel(i), &b = reopened.table.channel(i);
        QCOMPARE(b.CHN_CHK.checked, a.CHN_CHK.checked);
        // Unticked channels compare only their tick box; their lists are not required to match.
        if (!a.CHN_CHK.checked)
            continue;
        QCOMPARE(b.MODE_Comb.text(), a.MODE_Comb.text());
        QCOMPARE(b.S_Auto_CHK.checked, a.S_Auto_CHK.checked);
        // The range is compared only with auto off; an auto channel's range list is not compared.
        if (!a.S_Auto_CHK.checked)
            QCOMPARE(b.Combo2.text(), a.Combo2.text());
    }
}

// The instrument reports 102 on a function the lists lack (its milliamp
// range): read back, 102 stays ticked with no function. Scanned as it was,
// the instrument left 102 out and 103's reading filled 102's empty cell,
// formatted as the empty function text, so every reading after it went to
// that same cell and showed nothing.
const QString kChannelWithoutFunction
    = u"chan101=on,VOLT,10,on,chan102=on,DCMA,1,on,chan103=on,RES,10000,off,scanread:101=1.1"_s;

void TestScanRun::channelWithoutFunctionRefusesTheStart_data()
{
    QTest::addColumn<bool>("step");
    QTest::addColumn<QString>("cure");  // what the user does then
    QTest::newRow("Scan, then 102 unticked") << false << u"untick"_s;
    QTest::newRow("Step, then 102 on DC volts") << true << u"DCV"_s;
}

void TestScanRun::channelWithoutFunctionRefusesTheStart()
{
    QFETCH(bool, step);
    QFETCH(QString, cure);
    Scanner t;
    QVERIFY(t.f.sim.instrument.setStates(kChannelWithoutFunction));
    scan::readScannerState(t.f.panel, t.c);
    QVERIFY(t.c.table.channel(1).CHN_CHK.checked);
    // Read back, 102 is ticked with MODE_Comb index -1, the state a start has to refuse.
    QCOMPARE(t.c.table.channel(1).MODE_Comb.index, -1);
    t.c.Count_TEXT = u"3"_s;
    t.c.Save_DATA_CHK = true;
    // Taken after the read-back, so a refused start can be shown to leave the table untouched.
    const QStringList tableBefore = tableState(t.c.table);
    t.sent();
    t.f.status.clear();

    // step picks which start button the same checks go through.
    const auto start = [&] { step ? scan::STEP_BUTT_Click(t.s) : scan::Scan_BUTT_Click(t.s); };
    start();
    QCOMPARE(t.f.status.lines(),
             QStringList{u"Not started: channel 102 is ticked but has no function; choose its function or untick it."_s});
    QCOMPARE(t.sent(), QStringList());
    QVERIFY(t.idle());
    QCOMPARE(tableState(t.c.table), tableBefore);
    // No data file either: the check comes before the file is begun.
    QVERIFY(!QFileInfo::exists(t.dataFile(1)));

    // Two of them are named in one line: 105 ticked by hand, its function
    // cleared.
    t.c.table.setOn(4, true);
    // selectFunction with -1 clears 105's function and reports success.
    QVERIFY(t.c.table.selectFunction(4, -1));
    t.f.status.clear();
    start();
    QCOMPARE(t.f.status.lines(), QStringList{u"Not started: channels 102, 105 are ticked but have no function; "
                                             "choose their functions or untick them."_s});
    QCOMPARE(t.sent(), QStringList());
    t.c.table.setOn(4, false);

    // Once the user has settled 102, every reading lands under its own
    // heading, in the grid and in the file.
    if (cure == u"untick")
        t.c.table.setOn(1, false);
    else
        QVERIFY(t.c.table.selectFunction(1, kDcv));
    // Count matches the ticked channels: 2 when 102 is unticked (101 and 103), 3 when 102 is on DC
    // volts.
    t.c.Count_TEXT = cure == u"untick" ? u"2"_s : u"3"_s;
    start();
    const QStringList setup = t.sent();
    // 103 is set up as ticked, and the line that 102's empty selection would have produced does
    // not go out.
    QVERIFY(setup.contains(u"rout:chan 103,7,10000,0\\10"_s));
    QVERIFY(!setup.contains(u"rout:chan 102,0,1,1\\10"_s));
    // !step drives the timer that matches the start used.
    t.tick(!step);
    QCOMPARE(t.c.Scan_Grid[0].cell(1, 0), u"1.100000 V"_s);
    // 102's cell is empty when unticked and shows the simulated 1.2 V on DC volts; 103 stays in
    // column 2 either way.
    QCOMPARE(t.c.Scan_Grid[0].cell(1, 1), cure == u"untick" ? u""_s : u"01.20000 V"_s);
    QCOMPARE(t.c.Scan_Grid[0].cell(1, 2), u"05.00000 kOhm"_s);
    const QList<QByteArray> file = fileLines(t.dataFile(1));
    QCOMPARE(file.size(), 7);
    // In the file an unticked 102 has no field at all: the row goes from 101 straight to 103.
    QCOMPARE(file.at(6), cure == u"untick"
                             ? "   1.100000 V,05.00000 kOhm,  2013/05/06-14:22:33,\r"_ba
                             : "   1.100000 V,   01.20000 V,05.00000 kOhm,  2013/05/06-14:22:33,\r"_ba);
}

void TestScanRun::noChannelTickedRefusesTheStart_data()
{
    QTest::addColumn<bool>("step");
    QTest::newRow("Scan") << false;
    QTest::newRow("Step") << true;
}

// With every channel unticked (On All Clear) a start armed a pass over no
// channel, threw its readings away and filed a header naming none.
void TestScanRun::noChannelTickedRefusesTheStart()
{
    QFETCH(bool, step);
    Scanner t;
    QVERIFY(t.f.sim.instrument.setStates(u"chan101=on,VOLT,10,on,chan103=on,RES,10000,off"_s));
    scan::readScannerState(t.f.panel, t.c);
    // Read back with two channels on, then On All Clear unticks every one of them.
    t.c.table.On_All_Clear_Butt_Click();
    t.c.Count_TEXT = u"2"_s;
    t.c.Save_DATA_CHK = true;
    t.sent();
    t.f.status.clear();

    const auto start = [&] { step ? scan::STEP_BUTT_Click(t.s) : scan::Scan_BUTT_Click(t.s); };
    start();
    QCOMPARE(t.f.status.lines(), QStringList{u"Not started: no channel is ticked; tick the channels to scan."_s});
    QCOMPARE(t.sent(), QStringList());
    QVERIFY(t.idle());
    // Nothing is written under SCAN DATA.
    QVERIFY(QDir(t.dir.filePath(u"SCAN DATA"_s)).isEmpty());
    QVERIFY(t.messages.messages().isEmpty());

    // One channel ticked, the same start goes, its file heading that channel.
    t.tickDcv(2);
    t.f.status.clear();
    start();
    QVERIFY(t.f.status.lines().isEmpty());
    QVERIFY(t.c.runActive());
    QCOMPARE(fileLines(t.dataFile(1)).value(2), "    CHAN:103 ,                 Now ,\r"_ba);
    scan::STOP_BUTT_Click(t.s);
    QVERIFY(t.idle());
}

// 105 and 106 hold RTD sensors, which the lists offer no channel: read back
// they keep their sensor, Scan sends it back as it was, and the readings
// show in degrees as a thermocouple's do.
void TestScanRun::settingThatIsNoWholeNumberRefusesTheStart_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("continuous");
    QTest::addColumn<QString>("sent");  // the box's command when the run starts; empty: refused

    // A pasted "9e9" went out as 9000000000, and the pass it armed read
    // nothing: its count does not fit the fetch.
    QTest::newRow("Count 9e9") << u"Count"_s << u"9e9"_s << false << QString();
    QTest::newRow("Count beyond 16 bits") << u"Count"_s << u"40000"_s << false << QString();
    QTest::newRow("Count with a blank") << u"Count"_s << u" 12"_s << false << QString();
    QTest::newRow("Scan Delay negative") << u"Scan Delay"_s << u"-5"_s << false << QString();
    QTest::newRow("System Delay a fraction") << u"System Delay"_s << u"1.5"_s << false << QString();
    QTest::newRow("Repeat 9e9") << u"Repeat"_s << u"9e9"_s << false << QString();
    // In continuous mode Repeat is not checked, so 9e9 or an empty box still starts; an empty sent
    // means there is no command to look for.
    QTest::newRow("Repeat 9e9 is not counted in continuous mode") << u"Repeat"_s << u"9e9"_s << true << u""_s;
    // 32767 is the largest value accepted, and it goes out unchanged.
    QTest::newRow("Count at its largest") << u"Count"_s << u"32767"_s << false << u"rout:coun 32767\\10"_s;
    // An empty box went out as 0, which it does not show.
    QTest::newRow("Count empty") << u"Count"_s << u""_s << false << QString();
    QTest::newRow("Scan Delay empty") << u"Scan Delay"_s << u""_s << false << QString();
    QTest::newRow("System Delay empty") << u"System Delay"_s << u""_s << false << QString();
    QTest::newRow("Repeat empty") << u"Repeat"_s << u""_s << false << QString();
    QTest::newRow("Repeat empty is not counted in continuous mode") << u"Repeat"_s << u""_s << true << u""_s;
    // Leading zeros are accepted and dropped: 0020 goes out as 20.
    QTest::newRow("System Delay leading zero") << u"System Delay"_s << u"0020"_s << false << u"trig:del 20\\10"_s;
}

void TestScanRun::settingThatIsNoWholeNumberRefusesTheStart()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, continuous);
    QFETCH(QString, sent);
    Scanner t;
    t.tickDcv(0);
    t.c.selectRunMode(continuous ? 1 : 0);
    t.c.Save_DATA_CHK = true;
    // A pointer to member chooses which of the four boxes receives the row's text; any other name
    // means Repeat.
    QString scan::ScanControls::*const field = box == u"Count" ? &scan::ScanControls::Count_TEXT
                                               : box == u"Scan Delay" ? &scan::ScanControls::Timer_TEXT
                                               : box == u"System Delay" ? &scan::ScanControls::SYS_DEL_TEXT
                                                                        : &scan::ScanControls::Repeat_TEXT;
    t.c.*field = text;
    scan::Scan_BUTT_Click(t.s);
    const QStringList commands = t.sent();
    // A null sent marks a refusal; QString() and u""_s differ here, the empty one meaning a start
    // with no command to check.
    if (sent.isNull()) {
        // The refusal quotes the text as typed, or says the box is empty.
        const QString shown = text.isEmpty() ? u"is empty"_s : u"shows \"%1\""_s.arg(text);
        QCOMPARE(t.f.status.lines(), QStringList{u"Not started: %1 %2, not a whole number from 0 to 32767; "
                                                 "correct it."_s.arg(box, shown)});
        QCOMPARE(commands, QStringList());
        QVERIFY(t.idle());
        QVERIFY(!QFileInfo::exists(t.dataFile(1)));
        QCOMPARE(t.c.*field, text);  // left for the user to correct
        return;
    }
    QVERIFY(t.f.status.lines().isEmpty());
    QVERIFY(t.c.runActive());
    if (!sent.isEmpty())
        QVERIFY2(commands.contains(sent), qPrintable(commands.join(u' ')));
    scan::STOP_BUTT_Click(t.s);
    QVERIFY(t.idle());
}

void TestScanRun::rtdChannelKeepsItsSensor()
{
    Scanner t;
    QVERIFY(t.f.sim.instrument.setStates(u"chan105=on,TEMP:RTD:C,1,off,chan106=on,TEMP:FRTD:F,1,on"_s));
    scan::readScannerState(t.f.panel, t.c);
    // Read back, 105 and 106 keep RTD_C and FRTD_F as their function, with No Range as their only
    // range.
    QCOMPARE(t.c.table.channel(4).MODE_Comb.text(), u"RTD_C"_s);
    QCOMPARE(t.c.table.channel(5).MODE_Comb.text(), u"FRTD_F"_s);
    QCOMPARE(t.c.table.channel(4).Combo2.items, QStringList{u"No Range"_s});
    QCOMPARE(t.c.table.channel(0).MODE_Comb.items, scan::functionItems(0));  // the others offer none
    t.c.Count_TEXT = u"2"_s;
    t.c.Save_DATA_CHK = true;
    t.sent();
    scan::Scan_BUTT_Click(t.s);
    const QStringList setup = t.sent();
    // The set-up sends each sensor back with its own code and auto flag, and the simulated
    // instrument ends up holding the same functions.
    QVERIFY(setup.contains(u"rout:chan 105,18,1,0\\10"_s));
    QVERIFY(setup.contains(u"rout:chan 106,21,1,1\\10"_s));
    QCOMPARE(t.f.sim.instrument.scanChannel(105).function, QByteArray("TEMP:RTD:C"));
    QCOMPARE(t.f.sim.instrument.scanChannel(106).function, QByteArray("TEMP:FRTD:F"));
    t.tick();
    // Readings show in degrees with the sensor's unit letter: C for 105, F for 106.
    QCOMPARE(t.c.Scan_Grid[0].cell(1, 4), u"0025.000 C"_s);
    QCOMPARE(t.c.Scan_Grid[0].cell(1, 5), u"0077.000 F"_s);
    const QList<QByteArray> file = fileLines(t.dataFile(1));
    QCOMPARE(file.at(3), "       RTD_C ,      FRTD_F , ,\r");
    QCOMPARE(file.at(6), "   0025.000 C,   0077.000 F,  2013/05/06-14:22:33,\r");
}

// Every way a run lets go of the line: its natural end, Stop after a pass, Stop with nothing
// running, and a set-up that fails.
enum class RunEnd { Natural, StopBetweenPasses, StopWhileIdle, FailedSetup };
Q_DECLARE_METATYPE(RunEnd)

void TestScanRun::tableAfterARunIsTheTableBefore_data()
{
    using Table = std::function<void(scan::ChannelTable &)>;
    QTest::addColumn<Table>("table");
    QTest::addColumn<RunEnd>("end");

    // Three tables crossed with four endings make twelve rows.
    const struct
    {
        const char *name;
        Table table;
    } tables[] = {
        // 111 is locked by 103's four-wire measurement: unticked, greyed.
        {"103 4W auto locks 111", [](scan::ChannelTable &t) {
             t.setOn(2, true);
             t.selectFunction(2, scan::kFourWire);
             t.setAuto(2, true);
         }},
        {"112 4W on 10 k locks 104", [](scan::ChannelTable &t) {
             t.setOn(11, true);
             t.selectFunction(11, scan::kFourWire);
             t.selectRange(11, 2);
             t.setAuto(11, false);
         }},
        // The read-back may leave an unticked channel's list enabled.
        {"an unticked channel's function list left enabled", [](scan::ChannelTable &t) {
             t.setOn(0, true);
             t.selectFunction(0, kDcv);
             // Channel 106's function list is enabled while the channel is unticked; a run's end
             // must keep that state, not tidy it away.
             t.setFunctionEnabled(5, true);
         }},
    };
    const struct
    {
        const char *name;
        RunEnd end;
    } ends[] = {
        {"the run's end", RunEnd::Natural},
        {"Stop between passes", RunEnd::StopBetweenPasses},
        {"Stop while idle", RunEnd::StopWhileIdle},
        {"a set-up that fails", RunEnd::FailedSetup},
    };
    for (const auto &table : tables)
        for (const auto &end : ends)
            QTest::addRow("%s, %s", table.name, end.name) << table.table << end.end;
}

void TestScanRun::tableAfterARunIsTheTableBefore()
{
    QFETCH(std::function<void(scan::ChannelTable &)>, table);
    QFETCH(RunEnd, end);
    Scanner t;
    table(t.c.table);
    t.c.Repeat_TEXT = u"2"_s;
    // Snapshot taken before anything runs; every ending must give it back exactly, including a
    // four-wire partner's lock.
    const QStringList before = tableState(t.c.table);

    switch (end) {
    case RunEnd::Natural:
        scan::Scan_BUTT_Click(t.s);
        t.tick();
        // Repeat 2: the run is still going after the first tick and ends with the second.
        QVERIFY(t.c.runActive());
        t.tick();
        break;
    case RunEnd::StopBetweenPasses:
        scan::Scan_BUTT_Click(t.s);
        t.tick();
        scan::STOP_BUTT_Click(t.s);
        break;
    case RunEnd::StopWhileIdle:
        scan::STOP_BUTT_Click(t.s);
        break;
    case RunEnd::FailedSetup:
        // The device closes at the first pace call, so the set-up fails at its first channel and
        // its failure box is the one message.
        t.s.pace = [&t](float) { t.f.sim.device->close(); };
        scan::Scan_BUTT_Click(t.s);
        QCOMPARE(t.messages.messages().size(), 1);
        break;
    }
    QVERIFY(!t.c.run.holdsLine());
    QCOMPARE(tableState(t.c.table), before);
    // Locked again and unlocked again by the next run, it is still the same.
    if (end == RunEnd::StopBetweenPasses) {
        // A second run locks every channel's tick box and function list while it runs; Stop must
        // give back the snapshot again.
        scan::Scan_BUTT_Click(t.s);
        for (int i = 0; i < scan::kChannelCount; ++i)
            QVERIFY(!t.c.table.channel(i).CHN_CHK.enabled && !t.c.table.channel(i).MODE_Comb.enabled);
        scan::STOP_BUTT_Click(t.s);
        QCOMPARE(tableState(t.c.table), before);
    }
}

// The phase a procedure holds goes back to Idle however it leaves, through
// its own ending, unless it hands the phase on.
void TestScanRun::phaseScopeEndsIdleOnEveryWayOut()
{
    Scanner t;
    // Counts the line's releases; each scope that lets its phase go should release it exactly
    // once.
    QSignalSpy released(&t.c, &scan::ScanControls::lineReleased);
    int ended = 0;
    try {
        // The scope enters ReadingBack and sets scanRunning at once; leaving it, here through the
        // exception, runs the ending, returns to Idle and releases the line.
        const scan::PhaseScope phase(t.c, scan::ScanPhase::ReadingBack, t.f.state, [&] { ++ended; });
        QVERIFY(t.c.run.readingBack());
        QVERIFY(t.f.state.scanRunning);
        throw std::runtime_error("a failure deep inside");
    } catch (const std::runtime_error &) {
    }
    QCOMPARE(ended, 1);
    QVERIFY(!t.c.run.holdsLine());
    QVERIFY(!t.f.state.scanRunning);
    QCOMPARE(released.size(), 1);

    // Its own ending throwing leaves it Idle too.
    try {
        // An ending that throws is caught inside the scope; the QFAIL in catch(...) fails the test
        // if the exception got out.
        const scan::PhaseScope phase(t.c, scan::ScanPhase::Running, t.f.state,
                                     [] { throw std::runtime_error("the ending fails"); });
    } catch (...) {
        QFAIL("the ending's failure got out");
    }
    QVERIFY(!t.c.run.holdsLine());

    {
        scan::PhaseScope phase(t.c, scan::ScanPhase::Running, t.f.state, [&] { ++ended; });
        // keep() hands the phase on: the scope closes without running the ending, and the phase
        // stays Running.
        phase.keep();
    }
    QVERIFY(t.c.run.running());
    // ended is still 1, because keep() skipped the ending.
    QCOMPARE(ended, 1);
}

QTEST_GUILESS_MAIN(TestScanRun)
#include "tst_scan_run.moc"
