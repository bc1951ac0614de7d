// The simulated instrument's scanner option: what the channel, count and
// delay keys set, the routing commands a scan set-up sends, the replies the
// scanner window reads back, and the channel-state query's eighteen lines.

#include "sim/instrument.h"
#include "sim/line.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every reply part of one query, in order.
QByteArrayList answerTo(sim::Instrument &in, const QByteArray &query)
{
    // Keeps only the text of each timed part that answer() returns and drops its timing, so the
    // scanner tests compare reply text alone.
    QByteArrayList bodies;
    for (const sim::Instrument::TimedReply &part : in.answer(query))
        bodies.append(part.body);
    return bodies;
}

} // namespace

// Each private slot runs as one test; a slot ending in _data fills the rows that the slot of the
// same name without the suffix fetches.
class TestSimScanner : public QObject
{
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void channelStatesAreEighteenLines();
    void eachStateLineHasItsTerminator();
    void rejected_data();
    void rejected();
    void readingsStayWithinTheRange_data();
    void readingsStayWithinTheRange();
};

// Each row sets the states, sends the commands, then sends the query and expects exactly one reply
// part. A channel reply reads "number,function,range,auto".
void TestSimScanner::replies_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QByteArrayList>("commands");  // sent before the query
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QByteArray>("reply");

    const QByteArrayList none;
    // With no state, a bank channel reads DC volts on range 10 with auto ON. The query is lower
    // case here and upper case in the next row, so the keyword's case does not matter.
    QTest::newRow("bank channel starts on DC volts") << QString() << none << QByteArray("rout:chan? 101")
                                                     << QByteArray("101,VOLT,10,ON");
    QTest::newRow("current channel starts on DC current") << QString() << none << QByteArray("ROUT:CHAN? 117")
                                                           << QByteArray("117,CURR,10,ON");
    // A channel's state value is scan on/off, function, range and auto word. The reply leaves out
    // the scan word and gives the auto word in upper case.
    QTest::newRow("channel by state") << u"chan110=on,FRES,10000,off"_s << none << QByteArray("rout:chan? 110")
                                      << QByteArray("110,FRES,10000,OFF");
    // The range comes back as the text that was given: "1E+01" is not turned into "10".
    QTest::newRow("range kept as written") << u"chan102=off,VOLT,1E+01,on"_s << none
                                           << QByteArray("rout:chan? 102") << QByteArray("102,VOLT,1E+01,ON");
    // The command form is "rout:chan number,code,range,auto". Code 16 gives FRES, and a last field
    // of 0 gives auto OFF.
    QTest::newRow("four-wire by command") << QString() << QByteArrayList{"rout:chan 103,16,10000,0"}
                                          << QByteArray("rout:chan? 103") << QByteArray("103,FRES,10000,OFF");
    QTest::newRow("current by command") << QString() << QByteArrayList{"rout:chan 118,3,10,1"}
                                        << QByteArray("rout:chan? 118") << QByteArray("118,CURR,10,ON");
    // Code 20 gives the RTD in Fahrenheit, TEMP:RTD:F, on range 1.
    QTest::newRow("RTD in Fahrenheit by command") << QString() << QByteArrayList{"rout:chan 104,20,1,1"}
                                                  << QByteArray("rout:chan? 104") << QByteArray("104,TEMP:RTD:F,1,ON");
    // Code 5 maps to no function keyword, so channel 104 keeps its start-up set-up, and handle()
    // still returns false for the command.
    QTest::newRow("a code without keyword changes nothing")
        << QString() << QByteArrayList{"rout:chan 104,5,1,0"} << QByteArray("rout:chan? 104")
        << QByteArray("104,VOLT,10,ON");
    // The scan count, the scan delay and the system delay each read back as a bare integer,
    // whether a command or a state key set it.
    QTest::newRow("count by command") << QString() << QByteArrayList{"rout:coun 12"} << QByteArray("rout:coun?")
                                      << QByteArray("12");
    QTest::newRow("count by state") << u"scancount=7"_s << none << QByteArray("rout:coun?") << QByteArray("7");
    QTest::newRow("scan delay by command") << QString() << QByteArrayList{"rout:del 25"} << QByteArray("rout:del?")
                                           << QByteArray("25");
    QTest::newRow("scan delay by state") << u"scandelay=3"_s << none << QByteArray("rout:del?") << QByteArray("3");
    QTest::newRow("system delay by command") << QString() << QByteArrayList{"trig:del 4"} << QByteArray("trig:del?")
                                             << QByteArray("4");
    // The query is in upper case while the trigdel key set the value, so both paths reach the same
    // field.
    QTest::newRow("system delay by state") << u"trigdel=9"_s << none << QByteArray("TRIG:DEL?") << QByteArray("9");
}

void TestSimScanner::replies()
{
    QFETCH(QString, state);
    QFETCH(QByteArrayList, commands);
    QFETCH(QByteArray, query);
    QFETCH(QByteArray, reply);
    sim::Instrument in;
    QString why;
    // An empty state string has to be accepted, because most rows pass QString().
    QVERIFY2(in.setStates(state, &why), qPrintable(why));
    for (const QByteArray &command : commands)
        QVERIFY(!in.handle(command));
    QCOMPARE(answerTo(in, query), QByteArrayList{reply});
}

void TestSimScanner::channelStatesAreEighteenLines()
{
    sim::Instrument in;
    // Channels 101, 105, 111 and 118 start in the scan, and 111 also gets FRES on range 100 with
    // auto off.
    QVERIFY(in.setStates(u"chan101=on,chan105=on,chan111=on,FRES,100,off,chan118=on"_s));
    // The routing commands of a scan set-up: all out, 105 out, 103 and 117 in.
    for (const QByteArray &command : {QByteArray("rout:clos 105"), QByteArray("rout:chan 103,1,10,0"),
                                      QByteArray("rout:chan 117,4,10,1")})
        QVERIFY(!in.handle(command));

    QByteArrayList expected;
    for (int n = 101; n <= 118; ++n) {
        // The five channels that end up in the scan: 101, 111 and 118 from the state, and 103 and
        // 117 from "rout:chan". Channel 105 was put in by the state but leaves after "rout:clos
        // 105".
        const bool on = n == 101 || n == 103 || n == 111 || n == 117 || n == 118;
        expected.append('+' + QByteArray::number(n) + (on ? " ON" : " OFF"));
    }
    // The long-form, mixed-case query gives one reply part per channel, 101 to 118 in order, each
    // as "+" then the number and ON or OFF.
    QCOMPARE(answerTo(in, "ROUTe:MULTiple:STATe?"), expected);

    // After "rout:open:all", no channel from 101 to 118 is left in the scan.
    QVERIFY(!in.handle("rout:open:all"));
    for (int n = 101; n <= 118; ++n)
        QVERIFY2(!in.scanChannel(n).on, qPrintable(QString::number(n)));
    // Taken out of the scan, a channel keeps its set-up.
    QCOMPARE(in.scanChannel(111).function, QByteArray("FRES"));
    // Code 4 set channel 117 to CURR:AC, while code 3 gave CURR on channel 118 in replies_data.
    QCOMPARE(in.scanChannel(117).function, QByteArray("CURR:AC"));
}

void TestSimScanner::eachStateLineHasItsTerminator()
{
    sim::Instrument in;
    // With CrLf, each reply part gets its own "\r\n". With no timescale state the reply is due at
    // time 0, so takeDue(0) gets all of it.
    sim::Line line(in, {}, sim::Eol::CrLf);
    line.receive("ROUTe:MULTiple:STATe?\n", 0);
    const QByteArray bytes = line.takeDue(0);
    // Eighteen terminators means each state line ends with its own terminator, not just the reply
    // as a whole.
    QCOMPARE(bytes.count("\r\n"), 18);
    QVERIFY(bytes.startsWith("+101 OFF\r\n+102 OFF\r\n"));
    QVERIFY(bytes.endsWith("+118 OFF\r\n"));
}

void TestSimScanner::rejected_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("state word") << u"chan101=maybe"_s;
    // A bare scan word and all four fields are both accepted in other tests; three fields is
    // refused.
    QTest::newRow("three fields") << u"chan101=on,FRES,10000"_s;
    QTest::newRow("empty function") << u"chan101=on,,10000,off"_s;
    QTest::newRow("auto word") << u"chan101=on,FRES,10000,sometimes"_s;
    // The bank ends at channel 118, so channel 119 is refused.
    QTest::newRow("no channel 119") << u"chan119=on"_s;
    // The scan count must not be negative, and the scan delay must be a whole number.
    QTest::newRow("negative count") << u"scancount=-1"_s;
    QTest::newRow("delay not whole") << u"scandelay=1.5"_s;
}

void TestSimScanner::rejected()
{
    QFETCH(QString, state);
    sim::Instrument in;
    QString why;
    // A refused state must also give a reason in why.
    QVERIFY(!in.setStates(state, &why));
    QVERIFY(!why.isEmpty());
    // Nothing half-set: channel 101 is as it started.
    QCOMPARE(answerTo(in, "rout:chan? 101"), QByteArrayList{"101,VOLT,10,ON"});
}

// One channel in the scan, one reading a pass: a fixed range reads half its
// full scale, the current channels within their 2 A, auto range a value
// typical of the function; a value beyond 120 % of the range in force
// reads as overload.
void TestSimScanner::readingsStayWithinTheRange_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QByteArray>("reading");

    // A reading past the limit comes back as this overload value instead of a number.
    const QByteArray overload("+9.90000000E+37");
    // Worked rows: range 0.1 reads 0.05 and ACV 750 reads 375. CURR range 10 reads 1.0, half of 2
    // A. A scanread of 1.2 on range 1 is exactly 120 % and passes, while 1.21 overloads. A
    // scanread of -0.13 on range 0.1 overloads, so the size of a negative value counts too. Auto
    // range reads 5 V, but 5 A overloads even with auto on.
    const struct
    {
        const char *name;
        QString state;
        QByteArray reading;
    } rows[] = {
        {"DCV 100 mV",                 u"chan101=on,VOLT,0.1,off"_s,         "+5.000000E-02"},
        {"ACV 100 mV",                 u"chan101=on,VOLT:AC,0.1,off"_s,      "+5.000000E-02"},
        {"DCV 1 V",                    u"chan101=on,VOLT,1,off"_s,           "+5.000000E-01"},
        {"ACV 1 V",                    u"chan101=on,VOLT:AC,1,off"_s,        "+5.000000E-01"},
        {"DCV 1000 V",                 u"chan101=on,VOLT,1000,off"_s,        "+5.000000E+02"},
        {"ACV 750 V",                  u"chan101=on,VOLT:AC,750,off"_s,      "+3.750000E+02"},
        {"2W 100 ohms",                u"chan101=on,RES,100,off"_s,          "+5.000000E+01"},
        {"4W 100 M",                   u"chan103=on,FRES,100000000,off"_s,   "+5.000000E+07"},
        {"DCI on Max 2A",              u"chan117=on,CURR,10,off"_s,          "+1.000000E+00"},
        {"ACI on Max 2A",              u"chan118=on,CURR:AC,10,off"_s,       "+1.000000E+00"},
        {"ACI auto reads typical",     u"chan118=on,CURR:AC,10,on"_s,        "+1.000000E-01"},
        {"DCV auto reads typical",     u"chan101=on,VOLT,0.1,on"_s,          "+1.200000E+00"},
        {"thermocouple has no range",  u"chan101=on,TEMP:TCO:C,1,off"_s,     "+2.500000E+01"},
        {"RTD has no range",           u"chan101=on,TEMP:FRTD:F,1,off"_s,    "+7.700000E+01"},
        {"a test's value within 120 %", u"chan101=on,VOLT,1,off,scanread:101=1.2"_s, "+1.200000E+00"},
        {"a test's value beyond",      u"chan101=on,VOLT,1,off,scanread:101=1.21"_s, overload},
        {"negative beyond 100 mV",     u"chan101=on,VOLT,0.1,off,scanread:101=-0.13"_s, overload},
        {"auto range takes it",        u"chan101=on,VOLT,0.1,on,scanread:101=5"_s, "+5.000000E+00"},
        {"5 A beyond Max 2A, auto too", u"chan117=on,CURR,10,on,scanread:117=5"_s, overload},
    };
    // ",scancount=1" is added to every row's state, so each fetch is one pass over the single
    // channel in the scan.
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.state + u",scancount=1"_s << row.reading;
}

void TestSimScanner::readingsStayWithinTheRange()
{
    QFETCH(QString, state);
    QFETCH(QByteArray, reading);
    sim::Instrument in;
    QString why;
    QVERIFY2(in.setStates(state, &why), qPrintable(why));
    // "fetc?" returns one part holding the reading of the channel in the scan.
    QCOMPARE(answerTo(in, "fetc?"), QByteArrayList{reading});
}

// Runs the tests under a core application with no GUI.
QTEST_GUILESS_MAIN(TestSimScanner)
#include "tst_sim_scanner.moc"
