// The simulator's timing and fast mode: how long a reading takes by
// function, rate, filter and integration time; "val1?" blocks paced at the
// sample interval; the fast run's set-up commands; and ravelo-sim pacing a
// block on its pty.

#include "core/dmm_link.h"
#include "sim/instrument.h"
#include "sim/line.h"
#include "support/sim_process.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Matches a whole reading such as "+5.000000E-02": a sign, one digit, six decimals, then a signed
// two-digit exponent.
const QRegularExpression kValue(u"^[+-]\\d\\.\\d{6}E[+-]\\d{2}$"_s);

// The time one query's reply needs, in ms; -1 when it gets none.
qint64 replyTime(sim::Instrument &instrument, const QByteArray &query)
{
    // Each part carries its own delay; the last part's afterMs is the time until the reply is
    // complete.
    const std::vector<sim::Instrument::TimedReply> parts = instrument.answer(query);
    // A query with no parts gives -1. A reply that needs no reading, such as "*IDN?", gives 0.
    return parts.empty() ? -1 : parts.back().afterMs;
}

} // namespace

class TestSimTiming : public QObject
{
    Q_OBJECT

private slots:
    void readingTime_data();
    void readingTime();
    void blockOfValues();
    void blockOnTheLine();
    void fastModeCommands_data();
    void fastModeCommands();
    void ptyPacesBlock();
};

// Rows give a reading's time in ms. At timescale 1: medium 16, fast 5, slow 30, ACV slow 1500, Hz
// medium 100, NPLC 2 on DC volts 33.
void TestSimTiming::readingTime_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QByteArrayList>("commands");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<qint64>("ms");

    const QByteArrayList none;
    // Without a timescale state the simulator answers at once, so tests that run in process never
    // wait.
    QTest::newRow("in process: at once") << QString() << none << QByteArray("read? buf") << qint64(0);
    QTest::newRow("DCV medium") << u"timescale=1"_s << none << QByteArray("read? buf") << qint64(16);
    QTest::newRow("DCV fast") << u"timescale=1,rate=F"_s << none << QByteArray("READ?") << qint64(5);
    // "filter=1" averages ten slow readings: 10 × 30 = 300 ms.
    QTest::newRow("DCV slow, filter of 10") << u"timescale=1,rate=S,filter=1"_s << none
                                            << QByteArray("read? buf") << qint64(300);
    // A filter count of 2 that has been switched on gives 2 × 30 = 60 ms.
    QTest::newRow("filter count by command") << u"timescale=1,rate=S"_s
                                             << QByteArrayList{"SENS:AVER:COUN 2", "SENS:AVER:STAT 1"}
                                             << QByteArray("read? buf") << qint64(60);
    QTest::newRow("filter off by command") << u"timescale=1,rate=S,filter=1"_s
                                           << QByteArrayList{"sens:aver:stat 0"}
                                           << QByteArray("read? buf") << qint64(30);
    // CALC:MAX? counts as a reading query too, and takes one slow ACV reading.
    QTest::newRow("ACV slow") << u"timescale=1,func1=ACV,rate=S"_s << none << QByteArray("CALC:MAX?")
                              << qint64(1500);
    QTest::newRow("Hz medium") << u"timescale=1,func1=Hz"_s << none << QByteArray("val2?") << qint64(100);
    QTest::newRow("NPLC 2 on DC volts") << u"timescale=1"_s << QByteArrayList{"SENS:VOLT:DC:NPLC 2"}
                                        << QByteArray("read? buf") << qint64(33);
    // NPLC set for resistance leaves DC volts at its medium 16 ms.
    QTest::newRow("NPLC of another function") << u"timescale=1"_s << QByteArrayList{"SENS:RES:DC:NPLC 2"}
                                              << QByteArray("read? buf") << qint64(16);
    // A rate set after NPLC wins: slow gives 30 ms instead of NPLC 1's time.
    QTest::newRow("the rate undoes NPLC") << u"timescale=1"_s
                                          << QByteArrayList{"SENS:VOLT:DC:NPLC 1", "sens:det:rate S"}
                                          << QByteArray("read? buf") << qint64(30);
    // Timescale 0.5 halves slow's 30 ms to 15.
    QTest::newRow("half the time") << u"timescale=0.5,rate=S"_s << none << QByteArray("read?") << qint64(15);
    QTest::newRow("no reading query") << u"timescale=1,rate=S,filter=1"_s << none << QByteArray("*IDN?")
                                      << qint64(0);
}

void TestSimTiming::readingTime()
{
    QFETCH(QString, state);
    QFETCH(QByteArrayList, commands);
    QFETCH(QByteArray, query);
    QFETCH(qint64, ms);
    sim::Instrument instrument;
    QString why;
    QVERIFY2(instrument.setStates(state, &why), qPrintable(why));
    for (const QByteArray &command : commands)
        QVERIFY(instrument.answer(command).empty());
    QCOMPARE(replyTime(instrument, query), ms);
    // None of the commands may leave an error in the queue.
    QVERIFY(instrument.errorQueue().empty());
}

void TestSimTiming::blockOfValues()
{
    sim::Instrument instrument;
    QVERIFY(instrument.setStates(u"timescale=1"_s));
    // One value without a sample count, as the REL key asks for it.
    const auto single = instrument.answer("val1?");
    // Without a sample count, "val1?" returns exactly one value.
    QCOMPARE(single.size(), std::size_t(1));
    QVERIFY2(kValue.match(QString::fromLatin1(single[0].body)).hasMatch(), single[0].body.constData());

    // NPLC 1 with a count of 60 gives 60 parts paced at the sample interval.
    instrument.answer("SENS:VOLT:DC:NPLC 1");
    instrument.answer("sample:count 60");
    const auto block = instrument.answer("val1?");
    QCOMPARE(block.size(), std::size_t(60));
    for (std::size_t k = 0; k < block.size(); ++k) {
        QVERIFY2(kValue.match(QString::fromLatin1(block[k].body)).hasMatch(), block[k].body.constData());
        // Part k is due at round((k+1)·1000/60) ms: the first at 17, the thirtieth at 500 and the
        // last at 1000.
        QCOMPARE(block[k].afterMs, qint64(std::llround(double(k + 1) * 1000.0 / 60.0)));
    }
    QCOMPARE(block.back().afterMs, qint64(1000));  // one second of samples

    // field() reads the stored sample count back as text.
    QCOMPARE(instrument.field("samplecount"), std::optional<QByteArray>("60"));
    instrument.answer("sample:count 0");  // out of range: kept
    QCOMPARE(instrument.field("samplecount"), std::optional<QByteArray>("60"));
}

void TestSimTiming::blockOnTheLine()
{
    sim::Instrument instrument;
    QVERIFY(instrument.setStates(u"timescale=1,display1=2"_s));
    sim::Line line(instrument);
    // Three commands arrive together at 100 ms: NPLC 2 and a count of 3 make the values due at
    // 133, about 167 and 200.
    line.receive("SENS:VOLT:DC:NPLC 2\nsample:count 3\nval1?\n", 100);
    // One ms before the first value, nothing is due yet.
    QCOMPARE(line.takeDue(132), QByteArray());
    QCOMPARE(line.takeDue(133), QByteArray("+2.000000E+00\r"));
    // A query during the block is answered after it.
    line.receive("*SRE?\n", 140);
    // takeDue returns what has fallen due since the last take, so only the second value is
    // returned here; the "*SRE?" reply waits.
    QCOMPARE(line.takeDue(199), QByteArray("+2.000000E+00\r"));
    // The third value is due at 200, and "+0", the reply to "*SRE?", follows it in the same take.
    QCOMPARE(line.takeDue(200), QByteArray("+2.000000E+00\r+0\r"));
    // Nothing is left pending once the block and the late query are out.
    QCOMPARE(line.nextDue(), std::nullopt);
}

void TestSimTiming::fastModeCommands_data()
{
    QTest::addColumn<QByteArrayList>("commands");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("value");
    // With no commands, the display field starts as "1".
    QTest::newRow("display on at start") << QByteArrayList{} << QByteArray("display") << QByteArray("1");
    QTest::newRow("display off") << QByteArrayList{"SYST:DISP OFF"} << QByteArray("display") << QByteArray("0");
    QTest::newRow("display on again") << QByteArrayList{"SYST:DISP OFF", "SYST:DISP ON"} << QByteArray("display")
                                      << QByteArray("1");
    QTest::newRow("auto zero off") << QByteArrayList{"SENS:ZERO:AUTO OFF"} << QByteArray("zeroauto")
                                   << QByteArray("0");
    QTest::newRow("auto gain off") << QByteArrayList{"SENS:GAIN:AUTO OFF"} << QByteArray("gainauto")
                                   << QByteArray("0");
    QTest::newRow("trigger delay") << QByteArrayList{"TRIG:DEL 10"} << QByteArray("trigdel") << QByteArray("10");
    QTest::newRow("NPLC of display 1") << QByteArrayList{"SENS:VOLT:DC:NPLC 1"} << QByteArray("nplc1")
                                       << QByteArray("1");
    // Display 2 is switched off both by the quoted name "NON" and by "conf2:off".
    QTest::newRow("display 2 off by name") << QByteArrayList{"SENS:FUNC2 \"NON\""} << QByteArray("func2")
                                           << QByteArray("NON");
    QTest::newRow("display 2 off") << QByteArrayList{"conf2:off"} << QByteArray("func2") << QByteArray("NON");
}

void TestSimTiming::fastModeCommands()
{
    QFETCH(QByteArrayList, commands);
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, value);
    sim::Instrument instrument;
    // Display 2 starts on DCV, so the rows that give NON show a real change.
    QVERIFY(instrument.setStates(u"func2=DCV"_s));
    for (const QByteArray &command : commands)
        QVERIFY(!instrument.handle(command));
    QCOMPARE(instrument.field(field), std::optional<QByteArray>(value));
    QVERIFY(instrument.errorQueue().empty());
}

void TestSimTiming::ptyPacesBlock()
{
    // ravelo-sim keeps the instrument's time: 30 values at two power-line
    // cycles each take half a second, and each comes whole.
    SimProcess sim({u"--baud"_s, u"115200"_s});
    // If the simulator process failed to start, its error text becomes the failure message.
    QVERIFY2(sim.started(), qPrintable(sim.errors()));
    // The link is pointed at the simulator's end of the pty through this variable, which goes with
    // port 1 set below.
    qputenv("RAVELO_COM1", QFile::encodeName(sim.linkPath()));
    shell::DmmLink link;
    link.Port(1);
    link.BaudRate(115200);
    QVERIFY2(link.Open(), qPrintable(link.lastErrorText()));
    QVERIFY(link.Write(u"SENS:VOLT:DC:NPLC 2\r\n"_s));
    QVERIFY(link.Write(u"sample:count 30\r\n"_s));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(link.Write(u"val1?\r\n"_s));
    // Each read must give one whole value; chopped(1) drops the terminator before the pattern
    // check.
    for (int k = 0; k < 30; ++k) {
        const std::optional<QString> value = link.Read();
        QVERIFY2(value, qPrintable(link.lastErrorText()));
        QVERIFY2(kValue.match(value->chopped(1)).hasMatch(), qPrintable(*value));
    }
    // Only a lower bound is checked, 50 ms under half a second, so a busy machine that runs slow
    // still passes.
    QVERIFY2(clock.elapsed() >= 450, QByteArray::number(clock.elapsed()).constData());
    // Cleared so that later tests in the same process do not see the simulator's path.
    qunsetenv("RAVELO_COM1");
}

QTEST_GUILESS_MAIN(TestSimTiming)
#include "tst_sim_timing.moc"
