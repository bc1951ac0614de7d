// The START key's run: refusals, the record-name box and its checks, the
// start with and without a file, a start that cannot create its file, the
// interval taken from the list, stopping by key, STOP_Timer and the run
// clock across midnight, the demonstration tick, and stale ticks.

#include "core/link_gate.h"
#include "core/panel.h"
#include "platform/dialogs.h"
#include "windows/trend_graph_window.h"
#include "runs/recorder.h"
#include "runs/run_control.h"
#include "sim/instrument.h"
#include "support/run_fixture.h"

#include <QFile>
#include <QLabel>
#include <QtTest>
#include <qcustomplot.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using display::Lamp;
using shell::RunPhase;

namespace {

// Caption colour while a run is logging; startCreatesFileAndArmsTimers compares START_TEXT_color
// against it.
const QColor kRed(255, 0, 0);

// The panel at rest after a run, or after a refused or failed START.
void verifyIdle(RunFixture &t)
{
    // Every check here must hold after a stop, a refusal, a failed file creation, the program's
    // ending and a timed run reaching its end, because each of those tests calls this one helper.
    QCOMPARE(t.f.state.runPhase, RunPhase::Idle);
    QCOMPARE(t.f.controls.START_TEXT, u"START"_s);
    QCOMPARE(t.f.controls.START_TEXT_color, QColor(Qt::black));
    QVERIFY(!t.f.timers.READ_Timer.isEnabled());
    QVERIFY(!t.f.timers.STOP_Timer.isEnabled());
    // At rest, the run length is cleared, the remote lamp is out, the file-saving box can be used
    // again and the recorder holds no open file.
    QCOMPARE(t.f.state.TEST_TIME, 0.0);
    QVERIFY(!t.f.display.isLit(Lamp::RMT_LAB));
    QVERIFY(t.f.controls.SAVE_CHK.enabled);
    QVERIFY(!t.run.recorder.isOpen());
}

} // namespace

// Each slot builds its own RunFixture, so no panel, clock or file state carries from one test to
// the next. Each data-driven slot takes its rows from the matching _data slot.
class TestRunControl : public QObject
{
    Q_OBJECT

private slots:
    void refusals_data();
    void refusals();
    void startCreatesFileAndArmsTimers();
    void cancelRunsWithoutFile();
    void badNamesAreRefused_data();
    void badNamesAreRefused();
    void startDuringNameBoxStartsNothing();
    void failedCreateReturnsToIdle();
    void intervalComesFromTheList_data();
    void intervalComesFromTheList();
    void runLength_data();
    void runLength();
    void stopByKey_data();
    void stopByKey();
    void programEndingSaysSoOnce_data();
    void programEndingSaysSoOnce();
    void stopTimerEndsDemonstrationRun_data();
    void stopTimerEndsDemonstrationRun();
    void demonstrationTickPlotsAndRecords();
    void demonstrationRecordsWithoutGraphWindow();
    void instrumentRunTickTogglesStartLamp();
    void demonstrationRange_data();
    void demonstrationRange();
    void demonstrationInterval_data();
    void demonstrationInterval();
    void staleTickStartsNothing();
    void expectedReadingTime_data();
    void expectedReadingTime();
};

// Each row names one condition that START must refuse. The remaining columns give the box text and
// title expected, if any, and the single status line expected, if any.
void TestRunControl::refusals_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("text");   // "" = no message at all
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");   // the one status line, or ""

    // Compared character for character, including the CRLF line ends, the blank lines and the
    // trailing spaces after "Or". Any change to the wording or layout fails this row.
    const QString dataInput = u"Please ensure that the DMM is:\r\n\r\n\uFF0E  Turned on\r\n"
                              u"\uFF0E  All leads and cables are properly connected\r\n"
                              u"\uFF0E  Remote connection has been established\r\n\r\nOr  \r\n\r\n"
                              u"\uFF0E  Select Random Data mode to enable software\r\n"
                              u"    demonstration mode\r\n"_s;
    // An open set-up menu (FILT_SET) is refused silently: no box, no status line, and the key
    // keeps its picture.
    QTest::newRow("a set-up menu is open") << u"menu"_s << QString() << QString() << QString();
    QTest::newRow("no link, no demonstration") << u"link"_s << dataInput << u"Data Input Error"_s << QString();
    QTest::newRow("no function") << u"function"_s << u"Please select a measurement function"_s
                                 << u"Start Error"_s << QString();
    QTest::newRow("no interval at all") << u"interval"_s << u"Please select a sample interval"_s
                                        << u"Start Error"_s << QString();
    // No box: the scan goes on meanwhile.
    QTest::newRow("the scanner window holds the line")
        << u"scan"_s << QString() << QString() << QString::fromUtf16(shell::kScanRefusal);
    // The reason follows the colon.
    QTest::newRow("line known to be lost") << u"lost"_s << u"The line to the instrument is down: "_s
                                           << u"Start Error"_s << QString();
}

void TestRunControl::refusals()
{
    QFETCH(QString, refusal);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, line);
    RunFixture t;
    // Each branch makes exactly one refusal condition true on an otherwise ready fixture. The
    // "interval" branch gives Speed_TIME an empty first member and text with no number in it. In
    // intervalComesFromTheList, an empty text still finds a first entry; here there is none to
    // find.
    if (refusal == u"menu")
        t.f.state.FILT_SET = true;
    else if (refusal == u"link")
        t.f.controls.CHK_COM_TF.enabled = true;
    else if (refusal == u"function")
        t.f.state.MODE1.clear();
    else if (refusal == u"interval")
        t.f.controls.Speed_TIME = {{}, u"abc"_s, true};
    else if (refusal == u"lost")
        t.f.sim.device->close();
    else if (refusal == u"scan")
        t.f.state.scanRunning = true;
    // The picture is captured before the press so a silent refusal can be shown to leave the key
    // untouched.
    const QString picture = t.f.controls.START_IMG;
    QString pictureDuringBox;
    // The handler samples START_IMG while the box is up. This proves the key is already back to
    // its released picture before any box appears.
    rt::setMessageHandler([&](const rt::Message &message) {
        pictureDuringBox = t.f.controls.START_IMG;
        t.messages.record(message);
    });

    // Only lines added by this press are counted, so whatever the fixture logged beforehand does
    // not matter.
    const int linesBefore = t.f.status.lineCount();
    runs::START_IMG_MouseDown(t.run);

    // A refusal writes at most one status line. Only the scanner row writes one, and that row
    // shows no box.
    QCOMPARE(t.f.status.lineCount() - linesBefore, line.isEmpty() ? 0 : 1);
    if (!line.isEmpty())
        QCOMPARE(t.f.status.lines().back(), line);
    if (text.isEmpty()) {
        QVERIFY(t.messages.messages().isEmpty());
        QCOMPARE(t.f.controls.START_IMG, picture);  // not even the pressed picture
    } else {
        QCOMPARE(t.messages.messages().size(), 1);
        // For a lost line the message is the fixed prefix plus a reason. The length check proves
        // the reason after the colon is not empty.
        if (refusal == u"lost") {
            QVERIFY(t.messages.messages()[0].text.startsWith(text));
            QVERIFY(t.messages.messages()[0].text.size() > text.size());
            QVERIFY(t.files().isEmpty());  // no file for a run that cannot run
        } else {
            QCOMPARE(t.messages.messages()[0].text, text);
        }
        QCOMPARE(t.messages.messages()[0].title, title);
        QCOMPARE(t.messages.messages()[0].icon, rt::MessageIcon::Critical);
        // The box takes the mouse's release: the key is let go before it.
        QCOMPARE(pictureDuringBox, u"START_BUTT1.BMP"_s);
        QCOMPARE(t.f.controls.START_IMG, u"START_BUTT1.BMP"_s);
        // READ_OK is true after every boxed refusal.
        QVERIFY(t.f.state.READ_OK);
    }
    // No refusal reaches the record-name box: every check shown here is made before naming begins.
    QCOMPARE(t.nameBoxOpenings, 0);
    verifyIdle(t);
    QVERIFY(t.files().isEmpty());
}

// The fixture answers the name box with "bench" and keeps SAVE_CHK on. A full start therefore
// names the run, creates its file and arms both timers.
void TestRunControl::startCreatesFileAndArmsTimers()
{
    RunFixture t;
    QList<bool> loadButton;
    // Every loadButtonEnabled emission is kept in order, so the test can require exactly one, with
    // the button turned off.
    QObject::connect(&t.run.events, &runs::RunEvents::loadButtonEnabled, [&](bool on) { loadButton.append(on); });
    t.f.state.externalTrigger = true;
    t.f.display.setLit(Lamp::EXT_LAB, true);
    // The header is rebuilt from this moment. The fixture clock only moves when a test advances
    // it, so START writes the same time.
    const QDateTime created = t.clock.wallNow();

    t.start();

    QCOMPARE(t.nameBoxOpenings, 1);
    QVERIFY(!t.f.controls.INPU_NAME_Frame_front);
    QVERIFY(t.f.controls.SAVE_CHK.checked);
    QCOMPARE(t.f.state.LOG_NAME, u"bench"_s);
    const QStringList files = t.files();
    QCOMPARE(files.size(), 1);
    // The file name is the name from the box, the start's wall time and a three-digit count,
    // placed in the "SAVE DATA" folder under the fixture's directory.
    QVERIFY2(files[0].endsWith(u"/SAVE DATA/bench-20130506-142233-001.txt"_s), qPrintable(files[0]));
    QFile file(files[0]);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), formats::headerBytes(created));

    QCOMPARE(t.f.state.runPhase, RunPhase::Timed);
    QCOMPARE(t.f.controls.START_TEXT, u"Logging"_s);
    QCOMPARE(t.f.controls.START_TEXT_color, kRed);
    QCOMPARE(t.f.controls.START_IMG, u"START_BUTT1.BMP"_s);  // released
    QVERIFY(t.f.timers.READ_Timer.isEnabled());
    // The fixture's interval text gives 1000 ms, and STOP_Timer counts run seconds at the same
    // 1000 ms.
    QCOMPARE(t.f.timers.READ_Timer.interval(), 1000);
    QVERIFY(t.f.timers.STOP_Timer.isEnabled());
    QCOMPARE(t.f.timers.STOP_Timer.interval(), 1000);
    QCOMPARE(loadButton, QList<bool>{false});
    // The fixture's run length of 0.5 minutes gives 0.5 × 60 = 30 seconds.
    QCOMPARE(t.f.state.TEST_TIME, 30.0);
    QCOMPARE(t.f.state.ELAPSED_SECS, 0);
    // Seconds since midnight of the wall start: 14 × 3600 + 22 × 60 + 33 = 51753.
    QCOMPARE(t.f.state.START_SECS, 14 * 3600 + 22 * 60 + 33);
    QCOMPARE(t.f.status.text(), u"TEST Speed: 1000 milliseconds\r\n\r\nTest time : 0.5 minutes\r\n"_s);
    QVERIFY(!t.f.controls.CHK_COM_TF.enabled);
    QVERIFY(!t.f.controls.SAVE_CHK.enabled);
    QVERIFY(t.f.display.isLit(Lamp::RMT_LAB));
    // The external trigger gives way to the run's own readings.
    QVERIFY(!t.f.display.isLit(Lamp::EXT_LAB));
    // Exactly one command reaches the simulator on start, switching the trigger source, because
    // the external trigger lamp was lit.
    QCOMPARE(t.f.sim.written, QStringList{u"trig:sour int\\10"_s});
    QVERIFY(t.messages.messages().isEmpty());
}

// The fixture's run length is "Continuous", and the name box is cancelled while SAVE_CHK is on.
// Cancelling unticks it, and the run starts with no folder or file created.
void TestRunControl::cancelRunsWithoutFile()
{
    RunFixture t(sim::Faults{}, u"Continuous"_s);
    t.f.controls.SAVE_CHK.checked = true;
    t.answerCancel();
    t.start();
    QVERIFY(!t.f.controls.SAVE_CHK.checked);
    QVERIFY(!QFile::exists(t.dir.filePath(u"SAVE DATA"_s)));
    QCOMPARE(t.f.state.runPhase, RunPhase::Timed);
    QCOMPARE(t.f.controls.START_TEXT, u"Logging"_s);
    // A TEST_TIME of -1 marks a continuous run, matching runLength's "Continuous" row.
    QCOMPARE(t.f.state.TEST_TIME, -1.0);
    QCOMPARE(t.f.status.lines().last(), u"Test time : Continuous"_s);
}

// Each name holds a path separator, a drive colon, a parent-folder step or a tab, or is empty. All
// of them must be refused by the OK button of the box.
void TestRunControl::badNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("slash") << u"a/b"_s;
    QTest::newRow("backslash") << u"a\\b"_s;
    QTest::newRow("colon") << u"c:x"_s;
    QTest::newRow("two dots") << u".."_s;
    QTest::newRow("up and out") << u"x/../../etc"_s;
    QTest::newRow("tab") << u"x\ty"_s;
}

void TestRunControl::badNamesAreRefused()
{
    QFETCH(QString, name);
    RunFixture t;
    // This callback runs while the box is open. It presses OK with the bad name, checks the
    // refusal, then cancels so that START carries on without a file.
    t.onNameBox = [&] {
        t.f.controls.INPU_NAME_TEXT = name;
        runs::INPU_NAME_OK_Click(t.run);
        // Refused: the box stays open, the name unused.
        QCOMPARE(t.messages.messages().size(), 1);
        QCOMPARE(t.messages.messages()[0].text, u"The Input Name Err"_s);
        QCOMPARE(t.messages.messages()[0].title, u"Input Err"_s);
        QCOMPARE(t.messages.messages()[0].icon, rt::MessageIcon::Critical);
        QVERIFY(t.f.controls.INPU_NAME_Frame_front);
        QVERIFY(!t.f.state.NAME_DONE);
        // "DMM" is the name the fixture holds before naming; a refused name never replaces it.
        QCOMPARE(t.f.state.LOG_NAME, u"DMM"_s);
        runs::NAME_BUTT_CANC_Click(t.run);
    };
    t.start();
    // Cancelling after a refusal still starts the run, only without a file.
    QCOMPARE(t.f.state.runPhase, RunPhase::Timed);
    QCOMPARE(t.f.state.LOG_NAME, u"DMM"_s);
    QVERIFY(!QFile::exists(t.dir.filePath(u"SAVE DATA"_s)));
}

// START pressed while the name box is open must not start a second run. It only brings the box
// forward, which the fixture counts as another opening.
void TestRunControl::startDuringNameBoxStartsNothing()
{
    RunFixture t;
    t.onNameBox = [&] {
        // The guard stops the second opening from pressing START again, which would otherwise
        // recurse.
        if (t.nameBoxOpenings > 1)
            return;  // the box comes forward again; nothing else
        runs::START_IMG_MouseDown(t.run);
        QCOMPARE(t.f.state.runPhase, RunPhase::Naming);
        QCOMPARE(t.f.controls.START_TEXT, u"START"_s);
        t.f.controls.INPU_NAME_TEXT = u"once"_s;
        runs::INPU_NAME_OK_Click(t.run);
    };
    t.start();
    QCOMPARE(t.nameBoxOpenings, 2);
    QCOMPARE(t.f.state.runPhase, RunPhase::Timed);
    QCOMPARE(t.files().size(), 1);
    // The three lines of a single start: speed, a blank line and test time. A second start would
    // have added three more.
    QCOMPARE(t.f.status.lines().size(), 3);  // one start's lines
}

// A plain file named "SAVE DATA" stands where the folder must be created, so creating the record
// file fails.
void TestRunControl::failedCreateReturnsToIdle()
{
    RunFixture t;
    {
        // The scope closes the blocker before START, so only the name clash, not an open handle,
        // causes the failure.
        QFile blocker(t.dir.filePath(u"SAVE DATA"_s));  // a file where the folder belongs
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QList<bool> loadButton;
    QObject::connect(&t.run.events, &runs::RunEvents::loadButtonEnabled, [&](bool on) { loadButton.append(on); });
    t.start();

    QCOMPARE(t.messages.messages().size(), 1);
    QCOMPARE(t.messages.messages()[0].title, u"Start Error"_s);
    QCOMPARE(t.messages.messages()[0].icon, rt::MessageIcon::Critical);
    QVERIFY2(t.messages.messages()[0].text.startsWith(u"The recorded-data file cannot be created"_s),
             qPrintable(t.messages.messages()[0].text));
    verifyIdle(t);
    // Exactly one emission, and it re-enables the button; the failed start never turns it off.
    QCOMPARE(loadButton, QList<bool>{true});

    // The panel is usable: a run without a file starts.
    t.answerCancel();
    t.start();
    QCOMPARE(t.f.state.runPhase, RunPhase::Timed);
    QCOMPARE(t.f.controls.START_TEXT, u"Logging"_s);
}

// The list text, not a stale SPEED_MS, decides the interval. SPEED_MS is the text rounded to whole
// ms (16.667 → 17). READ_Timer uses SPEED_MS, but never more than 1000 ms. An empty text falls
// back to the list's first entry.
void TestRunControl::intervalComesFromTheList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("speedBefore");
    QTest::addColumn<QString>("shown");     // Speed_TIME's text after START
    QTest::addColumn<qint32>("speed");
    QTest::addColumn<int>("timer");         // READ_Timer's interval
    QTest::newRow("SPEED_MS 0, list 16.667") << u"16.667"_s << 0 << u"16.667"_s << 17 << 17;
    QTest::newRow("SPEED_MS behind the list") << u"200"_s << 500 << u"200"_s << 200 << 200;
    // For the ten-minute row, SPEED_MS keeps 600000 while READ_Timer runs at 1000 ms.
    QTest::newRow("ten minutes: timer ticks at 1 s") << u"600000"_s << 500 << u"600000"_s << 600000 << 1000;
    QTest::newRow("no interval text: the first entry") << u""_s << 0 << u"16.667"_s << 17 << 17;
}

void TestRunControl::intervalComesFromTheList()
{
    QFETCH(QString, text);
    QFETCH(qint32, speedBefore);
    QFETCH(QString, shown);
    QFETCH(qint32, speed);
    QFETCH(int, timer);
    RunFixture t;
    t.answerCancel();
    t.f.controls.Speed_TIME.text = text;
    t.f.state.SPEED_MS = speedBefore;
    t.start();
    QCOMPARE(t.f.controls.Speed_TIME.text, shown);
    QCOMPARE(t.f.state.SPEED_MS, speed);
    QCOMPARE(t.f.timers.READ_Timer.interval(), timer);
}

// Minutes text becomes seconds: the leading number × 60, with padding ignored. So "5 min" gives 5
// × 60 = 300 and "1440" gives 86400. "Continuous" gives -1, and blank or numberless text gives 0.
void TestRunControl::runLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("seconds");
    QTest::newRow("blank") << u"    "_s << 0.0;
    QTest::newRow("continuous") << u"Continuous          "_s << -1.0;
    QTest::newRow("half a minute") << u"0.5"_s << 30.0;
    QTest::newRow("a day, padded") << u"1440                "_s << 86400.0;
    QTest::newRow("leading number") << u"5 min"_s << 300.0;
    QTest::newRow("no number") << u"abc"_s << 0.0;
}

void TestRunControl::runLength()
{
    QFETCH(QString, text);
    QFETCH(double, seconds);
    QCOMPARE(runs::runLength(text), seconds);
}

void TestRunControl::stopByKey_data()
{
    QTest::addColumn<bool>("demonstration");
    QTest::newRow("demonstration run") << true;
    QTest::newRow("instrument run, before its loop") << false;
}

// A second START press stops the run that the first began. This holds both for a demonstration run
// and for an instrument run whose reading loop has not started.
void TestRunControl::stopByKey()
{
    QFETCH(bool, demonstration);
    RunFixture t;
    if (demonstration)
        t.demonstration();
    QList<bool> loadButton;
    QObject::connect(&t.run.events, &runs::RunEvents::loadButtonEnabled, [&](bool on) { loadButton.append(on); });
    t.start();
    QCOMPARE(t.f.state.runPhase, RunPhase::Timed);
    // The start's own commands are cleared so that only what the stop sends is compared.
    t.f.sim.written.clear();

    t.start();

    verifyIdle(t);
    // Off when the run starts, then on again when it stops: one emission each.
    QCOMPARE(loadButton, (QList<bool>{false, true}));
    QCOMPARE(t.f.controls.CHK_COM_TF.enabled, demonstration);
    // Local operation again, only when there is a link to send it on.
    QCOMPARE(t.f.sim.written, demonstration ? QStringList() : QStringList{u"SYST:LOC\\10"_s});
    // Stopping never opens the name box; the only opening was the start's.
    QCOMPARE(t.nameBoxOpenings, 1);
    QVERIFY(t.messages.messages().isEmpty());
}

void TestRunControl::programEndingSaysSoOnce_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("demonstration");
    QTest::newRow("demonstration run") << true << true;
    QTest::newRow("instrument run, before its loop") << true << false;
    QTest::newRow("no run") << false << false;
}

// A run the program's ending ends says so once in the status log, and shows
// no box; without a run the ending says nothing of one.
void TestRunControl::programEndingSaysSoOnce()
{
    // The "no run" row calls programEnding on an idle panel. It must log nothing about a run and
    // still leave the panel idle.
    QFETCH(bool, running);
    QFETCH(bool, demonstration);
    RunFixture t;
    if (demonstration)
        t.demonstration();
    if (running)
        t.start();
    QCOMPARE(t.f.state.runPhase, running ? RunPhase::Timed : RunPhase::Idle);

    runs::programEnding(t.run);

    verifyIdle(t);
    // The exact line appears once for a run and never without one, and no box is shown in either
    // case.
    QCOMPARE(t.f.status.lines().count(u"The run has ended with the program."_s), running ? 1 : 0);
    QVERIFY(t.messages.messages().isEmpty());
}

// Each row sets a run length in minutes and the wall time the run starts at, including a start
// just before midnight.
void TestRunControl::stopTimerEndsDemonstrationRun_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QTime>("wallStart");
    QTest::addColumn<int>("endsAt");  // seconds; -1: never
    QTest::newRow("five minutes") << u"5"_s << QTime(14, 0) << 300;
    QTest::newRow("across midnight") << u"1"_s << QTime(23, 59, 30) << 60;
    QTest::newRow("a whole day") << u"1440"_s << QTime(8, 0) << 86400;
    QTest::newRow("continuous") << u"Continuous"_s << QTime(23, 0) << -1;
}

void TestRunControl::stopTimerEndsDemonstrationRun()
{
    QFETCH(QString, minutes);
    QFETCH(QTime, wallStart);
    QFETCH(int, endsAt);
    RunFixture t(sim::Faults{}, minutes);
    // Moves the fixture clock from its 14:22:33 start to wallStart on the following day. For
    // 14:00, the offset is -1353000 ms, and adding 24 h keeps the total advance positive.
    t.clock.advance(std::chrono::milliseconds(wallStart.msecsSinceStartOfDay() - QTime(14, 22, 33).msecsSinceStartOfDay()) + 24h);
    QCOMPARE(t.clock.wallNow().time(), wallStart);
    t.demonstration();
    t.answerCancel();
    t.start();

    // The continuous row is taken to 400000 seconds, past a whole day, and must still be running
    // there.
    const int last = endsAt < 0 ? 400000 : endsAt;
    // One STOP_Timer tick a second short of the end keeps the run going. The next tick, one second
    // later, must end it exactly on time. In the midnight row, that end falls at 00:00:30 the next
    // day.
    t.clock.advance(std::chrono::seconds(last - 1));
    t.f.timers.STOP_Timer.tick();
    QCOMPARE(t.f.state.runPhase, RunPhase::Timed);
    QCOMPARE(t.f.state.ELAPSED_SECS, last - 1);
    t.clock.advance(1s);
    t.f.timers.STOP_Timer.tick();
    QCOMPARE(t.f.state.ELAPSED_SECS, last);
    if (endsAt < 0) {
        QCOMPARE(t.f.state.runPhase, RunPhase::Timed);
        QCOMPARE(t.f.state.TEST_TIME, -1.0);
        return;
    }
    verifyIdle(t);
    // ELAPSED_SECS is 86400 for the whole-day row, and elapsedText shows it as "00:00:00", so the
    // shown clock wraps at 24 hours. Other rows show elapsedText(endsAt).
    QCOMPARE(formats::elapsedText(t.f.state.ELAPSED_SECS), endsAt == 86400 ? u"00:00:00"_s
                                                                          : formats::elapsedText(endsAt));
}

void TestRunControl::demonstrationTickPlotsAndRecords()
{
    RunFixture t;
    t.demonstration();
    runs::Graph_Form graph;
    // The graph window follows the run's events, so each tick should add one point and update
    // SHOW_Time.
    graph.connectRun(t.run);
    // 10 mV range: point 2 with the milli and volt lamps.
    t.f.display.setLit(display::Points::DROP_IMG, 2, true);
    t.f.display.setLit(Lamp::T_min_LAB1, true);
    t.f.display.setLit(Lamp::T_V_LAB1, true);
    // SHOW_Time reads zero as soon as the run starts, before any tick.
    t.start();
    QCOMPARE(graph.SHOW_Time->text(), u"00:00:00"_s);

    for (int tick = 1; tick <= 3; ++tick) {
        t.clock.advance(1s);
        t.f.timers.READ_Timer.tick();
        QCOMPARE(t.f.state.runPhase, RunPhase::Timed);  // a demonstration run keeps ticking
        QCOMPARE(t.f.state.ELAPSED_SECS, tick);
        // No fake time passes inside a tick, so the next interval stays the full 1000 ms (see
        // demonstrationInterval's "no time" row).
        QCOMPARE(t.f.timers.READ_Timer.interval(), 1000);  // the tick took no time
    }
    QCOMPARE(t.f.state.MODE1_RANGE, u"10mV"_s);
    QCOMPARE(graph.CWGraph1->graph(0)->dataCount(), 3);
    QCOMPARE(graph.SHOW_Time->text(), u"00:00:03"_s);
    QCOMPARE(t.f.state.RECORD_COUNT, 3);
    // The table row for the third tick holds point 3, so rows and points are counted from 1.
    QCOMPARE(t.table.row(3).point, 3);
    const QStringList files = t.files();
    QCOMPARE(files.size(), 1);
    const QList<QByteArray> records = RunFixture::records(files[0]);
    QCOMPARE(records.size(), 3);
    // The third record begins with the zero-padded count 00003, the elapsed time 00:00:03 and a
    // wall time three seconds after the start.
    QVERIFY(records[2].startsWith("00003,   00:00:03,    2013/05/06 14:22:36,"));
    // The demonstration run sends nothing to the instrument.
    QVERIFY(t.f.sim.wire().isEmpty());  // a demonstration sends nothing
}

// The trend graph only shows the points: with its window closed the ticks
// are counted, tabled and recorded all the same.
void TestRunControl::demonstrationRecordsWithoutGraphWindow()
{
    // No Graph_Form is created here, so nothing is connected to the run's events.
    RunFixture t;
    t.demonstration();
    t.start();
    for (int tick = 1; tick <= 2; ++tick) {
        t.clock.advance(1s);
        t.f.timers.READ_Timer.tick();
    }
    QCOMPARE(t.f.state.RECORD_COUNT, 2);
    QCOMPARE(t.table.row(2).point, 2);
    const QStringList files = t.files();
    QCOMPARE(files.size(), 1);
    QCOMPARE(RunFixture::records(files[0]).size(), 2);
}

// The START lamp blinks with the run driver's ticks for instrument runs as
// for demonstration ones (whose reading toggles it once more).
void TestRunControl::instrumentRunTickTogglesStartLamp()
{
    RunFixture t(sim::Faults{}, u"0.05"_s);  // 3 s
    // The lamp is lit before the start, so it must be off after a single tick.
    t.f.display.setLit(Lamp::START_LAB, true);
    t.start();
    t.clock.advance(1s);
    t.f.timers.READ_Timer.tick();
    QVERIFY(!t.f.display.isLit(Lamp::START_LAB));
}

// The last lit DROP_IMG point picks the scale, and the lamps pick the prefix and the unit. With no
// point, or only point 0, the range passed in ("AUTO") is returned unchanged.
void TestRunControl::demonstrationRange_data()
{
    QTest::addColumn<QList<int>>("points");
    QTest::addColumn<QList<Lamp>>("lamps");
    QTest::addColumn<QString>("range");
    QTest::newRow("no point: kept") << QList<int>{} << QList<Lamp>{Lamp::T_V_LAB1} << u"AUTO"_s;
    QTest::newRow("10 mV") << QList<int>{2} << QList<Lamp>{Lamp::T_V_LAB1, Lamp::T_min_LAB1} << u"10mV"_s;
    QTest::newRow("1 kOhm") << QList<int>{1} << QList<Lamp>{Lamp::T_R_LAB1, Lamp::T_K_LAB1} << u"1KOhm"_s;
    QTest::newRow("100 uA") << QList<int>{3} << QList<Lamp>{Lamp::T_A_LAB1, Lamp::T_u_LAB1} << u"100uA"_s;
    QTest::newRow("10000 Hz") << QList<int>{5} << QList<Lamp>{Lamp::T_Hz_LAB1} << u"10000Hz"_s;
    QTest::newRow("the last lit point counts") << QList<int>{1, 4} << QList<Lamp>{Lamp::T_V_LAB1}
                                                << u"1000V"_s;
    QTest::newRow("point 0 is not a scale") << QList<int>{0} << QList<Lamp>{Lamp::T_V_LAB1} << u"AUTO"_s;
}

void TestRunControl::demonstrationRange()
{
    QFETCH(QList<int>, points);
    QFETCH(QList<Lamp>, lamps);
    QFETCH(QString, range);
    // A fresh model with everything dark, so that only the listed points and lamps are lit.
    display::DisplayModel model;
    model.setAllLit(false);
    for (int point : points)
        model.setLit(display::Points::DROP_IMG, point, true);
    for (Lamp lamp : lamps)
        model.setLit(lamp, true);
    QCOMPARE(runs::demonstrationRange(model, u"AUTO"_s), range);

    // The diode picture stands for volts, the continuity picture for ohms.
    if (range == u"10mV") {
        model.setLit(Lamp::T_V_LAB1, false);
        model.setLit(display::Symbol::DIODE_IMG, true);
        QCOMPARE(runs::demonstrationRange(model, u"AUTO"_s), u"10mV"_s);
        model.setLit(display::Symbol::DIODE_IMG, false);
        model.setLit(display::Symbol::CONTINU_IMG, true);
        QCOMPARE(runs::demonstrationRange(model, u"AUTO"_s), u"10mOhm"_s);
    }
}

// demonstrationInterval takes the tick's own time off the 1000 ms interval: 1 → 999, 999 → 1. A
// zero or negative time gives the full 1000 ms. A time equal to the interval gives 10, and an
// overrun gives 1000.
void TestRunControl::demonstrationInterval_data()
{
    QTest::addColumn<qint64>("tickMs");
    QTest::addColumn<int>("interval");
    QTest::newRow("no time") << qint64(0) << 1000;
    QTest::newRow("clock went back") << qint64(-5) << 1000;
    QTest::newRow("1 ms") << qint64(1) << 999;
    QTest::newRow("almost all") << qint64(999) << 1;
    QTest::newRow("exactly the interval") << qint64(1000) << 10;
    QTest::newRow("overran") << qint64(1500) << 1000;
}

void TestRunControl::demonstrationInterval()
{
    QFETCH(qint64, tickMs);
    QFETCH(int, interval);
    QCOMPARE(runs::demonstrationInterval(tickMs, 1000), interval);
}

void TestRunControl::staleTickStartsNothing()
{
    RunFixture t;
    // A key that resumes a paused run re-arms READ_Timer after the run.
    t.f.timers.READ_Timer.setInterval(1000);
    t.f.timers.READ_Timer.setEnabled(true);
    // With the phase Idle, the tick switches its own timer off instead of taking a reading, so
    // nothing is sent and nothing is recorded.
    t.f.timers.READ_Timer.tick();
    QVERIFY(!t.f.timers.READ_Timer.isEnabled());
    QCOMPARE(t.f.state.runPhase, RunPhase::Idle);
    QVERIFY(t.f.sim.written.isEmpty());
    QCOMPARE(t.f.state.RECORD_COUNT, 0);
}

// The channel waits the ordinary bound plus this for a reading: it must
// cover the time the instrument really takes at every function, rate and
// filter the panel can show (the simulator models that time), or a healthy
// instrument would time out; a slower rate never gets a shorter wait.
void TestRunControl::expectedReadingTime_data()
{
    QTest::addColumn<QString>("mode");    // MODE1
    QTest::addColumn<QString>("simFunc"); // the simulator's function
    // Each panel function maps to the simulator function of the same name, except "C", which the
    // simulator calls "TEMP".
    for (const auto &[mode, func] : {std::pair{"DCV", "DCV"}, {"ACV", "ACV"}, {"DCI", "DCI"},
                                     {"ACI", "ACI"}, {"2W", "2W"}, {"4W", "4W"}, {"Hz", "Hz"},
                                     {"P", "P"}, {"DIODE", "DIODE"}, {"CONTINU", "CONTINU"},
                                     {"C", "TEMP"}})
        QTest::newRow(mode) << QString::fromLatin1(mode) << QString::fromLatin1(func);
}

void TestRunControl::expectedReadingTime()
{
    QFETCH(QString, mode);
    QFETCH(QString, simFunc);
    RunFixture t;
    t.f.state.MODE1 = mode;
    // One hour is above any bound checked here, so the first filter-off rate cannot fail the
    // "never shorter" check.
    std::chrono::milliseconds slower{std::chrono::hours(1)};
    // The rate letters are tried in S, M, F order, each with the filter off and then on. Each
    // pairing gets a freshly built simulator.
    for (const auto &[letter, lamp] : {std::pair{'S', Lamp::S_LAB}, {'M', Lamp::M_LAB}, {'F', Lamp::F_LAB}}) {
        for (const bool filter : {false, true}) {
            QString why;
            sim::Instrument instrument;
            // The simulator is set to the panel's function, rate and filter, with a filter count
            // of 100 and a time scale of 1. On failure, setStates puts its reason in why.
            QVERIFY2(instrument.setStates(u"func1=%1,rate=%2,filter=%3,filtcount=100,timescale=1"_s
                                              .arg(simFunc, QChar(letter), filter ? u"on"_s : u"off"_s),
                                          &why),
                     qPrintable(why));
            t.f.state.SPEED_CODE = QString(QChar(letter));
            t.f.state.filterOn = filter;
            // The bound is worked out from the panel's state alone: MODE1, SPEED_CODE and
            // filterOn.
            const std::chrono::milliseconds bound = runs::expectedReadingTime(t.f.panel);
            QVERIFY2(double(bound.count()) >= instrument.readingTimeMs(),
                     qPrintable(u"rate %1, filter %2: %3 ms < %4 ms"_s.arg(QChar(letter)).arg(filter)
                                    .arg(bound.count()).arg(instrument.readingTimeMs())));
            // Filter-off bounds must not grow from one letter to the next in S, M, F order. A
            // later letter therefore never waits longer than an earlier one.
            if (!filter) {
                QVERIFY(bound <= slower);
                slower = bound;
            }
        }
    }
    // No rate known: the slowest rate counts.
    t.f.state.filterOn = false;
    t.f.state.SPEED_CODE = u"S"_s;
    // The bound for S is taken first, then compared with the bound for an empty SPEED_CODE.
    const std::chrono::milliseconds slow = runs::expectedReadingTime(t.f.panel);
    t.f.state.SPEED_CODE.clear();
    QCOMPARE(runs::expectedReadingTime(t.f.panel), slow);
}

// QTEST_MAIN builds the main function that runs every private slot. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestRunControl)
#include "tst_run_control.moc"
