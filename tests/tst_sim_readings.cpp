// The simulator's readings: a value for every function on both displays,
// the overload form, the maximum and minimum, and the external trigger
// (read? waits for *TRG, one reply per read?, the later ones spaced out).

#include "sim/instrument.h"
#include "sim/line.h"
#include "support/sim_link.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestSimReadings : public QObject
{
    Q_OBJECT

private slots:
    void readingPerFunction_data();
    void readingPerFunction();
    void overloadForm();
    void maximumAndMinimum();
    void externalTriggerOnTheLine();
    void laterRepliesOfOneTrigger();
    void readBufferDoesNotWait();
};

namespace {

// Splits the reply at commas; index 0 is display 1 and index 1 is display 2. A missing field gives
// an empty array, which converts to 0.0.
double fieldValue(const QByteArray &reply, int index)
{
    return reply.split(',').value(index).toDouble();
}

} // namespace

// Each row gives a closed band for one display field. Auto ranges give drifting values near a
// fixed point, while a fixed range reads half its scale, so 10V gives about 5.
void TestSimReadings::readingPerFunction_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("field");  // 0 display 1, 1 display 2
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");

    // An empty state means DCV on auto range for display 1.
    QTest::newRow("DCV auto drifts near 1.2 V")  << u""_s << 0 << 1.19 << 1.21;
    QTest::newRow("ACV auto")                    << u"func1=ACV"_s << 0 << 0.74 << 0.76;
    QTest::newRow("DCI auto, milliamps")         << u"func1=DCI"_s << 0 << 0.00149 << 0.00151;
    QTest::newRow("ACI auto")                    << u"func1=ACI"_s << 0 << 0.0149 << 0.0151;
    QTest::newRow("2W auto")                     << u"func1=2W"_s << 0 << 1499.0 << 1501.0;
    QTest::newRow("4W auto")                     << u"func1=4W"_s << 0 << 149.0 << 151.0;
    QTest::newRow("Hz")                          << u"func1=Hz"_s << 0 << 999.0 << 1001.0;
    QTest::newRow("P")                           << u"func1=P"_s << 0 << 0.000999 << 0.001001;
    QTest::newRow("diode")                       << u"func1=DIODE"_s << 0 << 0.54 << 0.56;
    QTest::newRow("continuity")                  << u"func1=CONTINU"_s << 0 << 11.9 << 12.1;
    QTest::newRow("temperature")                 << u"func1=TEMP"_s << 0 << 24.4 << 24.6;
    QTest::newRow("DCV fixed 10V: half scale")   << u"range1=10V"_s << 0 << 4.99 << 5.01;
    QTest::newRow("DCI fixed 100uA")             << u"func1=DCI,range1=100uA"_s << 0 << 4.99e-5 << 5.01e-5;
    QTest::newRow("2W fixed 10K")                << u"func1=2W,range1=10K"_s << 0 << 4990.0 << 5010.0;
    // Display 2 is off by default, so its field must read exactly 0.
    QTest::newRow("display 2 off reads 0")       << u""_s << 1 << 0.0 << 0.0;
    QTest::newRow("display 2 DCI")               << u"func2=DCI"_s << 1 << 0.00149 << 0.00151;
    QTest::newRow("display 2 2W")                << u"func2=2W"_s << 1 << 1499.0 << 1501.0;
    QTest::newRow("display 2 fixed 1mA")         << u"func2=DCI,range2=1mA"_s << 1 << 0.000499 << 0.000501;
    QTest::newRow("display 2 Hz")                << u"func2=Hz"_s << 1 << 999.0 << 1001.0;
    // A fixed display value overrides the generated reading for the function, so 2W reads exactly
    // -3.5.
    QTest::newRow("fixed value wins")            << u"func1=2W,display1=-3.5"_s << 0 << -3.5 << -3.5;
}

void TestSimReadings::readingPerFunction()
{
    QFETCH(QString, state);
    QFETCH(int, field);
    QFETCH(double, low);
    QFETCH(double, high);
    sim::Instrument instrument;
    QString why;
    QVERIFY2(instrument.setStates(state, &why), qPrintable(why));
    // Twenty reads are taken because values drift, and every one must stay inside the band.
    for (int i = 0; i < 20; ++i) {
        const QByteArray reply = instrument.handle("read?").value_or("<none>");
        const double v = fieldValue(reply, field);
        QVERIFY2(v >= low && v <= high, reply.constData());
    }
}

void TestSimReadings::overloadForm()
{
    sim::Instrument instrument;
    QVERIFY(instrument.setStates(u"display1=ol,display2=ol"));
    // The overload form has an eight-digit mantissa, unlike the six digits of normal readings. The
    // maximum after an overloaded read is the overload form too.
    QCOMPARE(instrument.handle("read?"), QByteArray("+9.90000000E+37,+9.90000000E+37"));
    QCOMPARE(instrument.handle("calc:max?"), QByteArray("+9.90000000E+37"));
    // auto returns display 1 to the generated DCV value near 1.2, while display 2 shows the fixed
    // 2.5.
    QVERIFY(instrument.setStates(u"display1=auto,display2=2.5"));
    const QByteArray reply = instrument.handle("read?").value_or("<none>");
    QVERIFY2(reply.startsWith("+1.2") && reply.endsWith(",+2.500000E+00"), reply.constData());

    QString why;
    // Text that is neither a number nor a known word is refused, and the message names the
    // accepted "ol".
    QVERIFY(!instrument.setState(u"display1", u"overload!", &why));
    QVERIFY2(why.contains(u"\"ol\""), qPrintable(why));
}

void TestSimReadings::maximumAndMinimum()
{
    sim::Instrument instrument;
    // Before any reading the present reading is both.
    const QByteArray first = instrument.handle("CALC:MAX?").value_or("<none>");
    QCOMPARE(instrument.handle("calc:min?"), first);
    QVERIFY(!first.contains(','));

    // Each "read? buf" reading counts toward the maximum and minimum, giving 2.5 and -1 over the
    // three values.
    for (const char *value : {"2.5", "-1", "0.5"}) {
        QVERIFY(instrument.setState(u"display1", QString::fromLatin1(value)));
        instrument.handle("read? buf");
    }
    QCOMPARE(instrument.handle("calc:max?"), QByteArray("+2.500000E+00"));
    QCOMPARE(instrument.handle("calc:min?"), QByteArray("-1.000000E+00"));

    // Turning MAX on clears both extremes, so the next single reading of 0.25 is both.
    instrument.handle("calc:func max");  // starts again
    QVERIFY(instrument.setState(u"display1", u"0.25"));
    instrument.handle("read?");
    QCOMPARE(instrument.handle("calc:max?"), QByteArray("+2.500000E-01"));
    QCOMPARE(instrument.handle("calc:min?"), QByteArray("+2.500000E-01"));
    QVERIFY(instrument.errorQueue().empty());

    // Numbered readings are readings like the others.
    sim::Instrument numbered;
    // Numbered readings count 1, 2, 3 on display 1, whatever the function.
    QVERIFY(numbered.setStates(u"func1=DCV,numbered=1"));
    numbered.handle("calc:func max");
    for (const char *reading : {"+1.000000E+00", "+2.000000E+00", "+3.000000E+00"})
        QCOMPARE(numbered.handle("read?").value_or("<none>").split(',').value(0), QByteArray(reading));
    QCOMPARE(numbered.handle("CALC:MAX?"), QByteArray("+3.000000E+00"));
    QCOMPARE(numbered.handle("CALC:MIN?"), QByteArray("+1.000000E+00"));
    // Turning MIN on also restarts both, so the fourth reading, 4, is the maximum and the minimum.
    numbered.handle("calc:func min");  // starts again
    numbered.handle("read?");
    QCOMPARE(numbered.handle("CALC:MAX?"), QByteArray("+4.000000E+00"));
    QCOMPARE(numbered.handle("CALC:MIN?"), QByteArray("+4.000000E+00"));
}

// sim::Line takes input with a time and hands out, through takeDue(t), every reply due by t, each
// ended by CR.
void TestSimReadings::externalTriggerOnTheLine()
{
    sim::Instrument instrument;
    QVERIFY(instrument.setStates(u"trigger=ext,display1=1.5,display2=0"));
    sim::Line line(instrument);
    line.receive("read?\nread?\n", 0);
    // With an external trigger, both reads wait for a trigger however late takeDue is called.
    QCOMPARE(line.takeDue(1000), QByteArray());  // both wait
    line.receive("CALC:MAX?\r\n", 1);
    // A query other than read? is answered at once, even while reads wait.
    QCOMPARE(line.takeDue(1000), QByteArray("+1.500000E+00\r"));  // not a triggered query
    line.receive("*TRG\n", 2000);
    // One *TRG releases both waiting reads, and with no triggap set both replies are due at the
    // trigger time of 2000.
    QCOMPARE(line.takeDue(2000), QByteArray("+1.500000E+00,+0.000000E+00\r+1.500000E+00,+0.000000E+00\r"));
    line.receive("*TRG\n", 2001);  // nothing waits: nothing comes
    QCOMPARE(line.nextDue(), std::nullopt);
    QVERIFY(instrument.errorQueue().empty());

    instrument.handle("trig:sour int");
    // With the internal source the read answers on its own once its reading time has passed, which
    // it has by 60'000.
    line.receive("read?\n", 2002);  // answers after its reading, without a trigger
    QCOMPARE(line.takeDue(60'000), QByteArray("+1.500000E+00,+0.000000E+00\r"));
}

void TestSimReadings::laterRepliesOfOneTrigger()
{
    sim::Instrument instrument;
    // triggap=300 spaces the replies of one trigger: the first is due at the trigger time of 100,
    // and the second at 100 + 300 = 400.
    QVERIFY(instrument.setStates(u"trigger=ext,triggap=300,display1=2"));
    sim::Line line(instrument);
    line.receive("read?\nread?\n*TRG\n", 100);
    QCOMPARE(line.takeDue(100), QByteArray("+2.000000E+00,+0.000000E+00\r"));
    QCOMPARE(line.nextDue(), std::optional<qint64>(400));
    // A later query queues behind the pending second reading, so nothing is due at 399, and both
    // come together at 400.
    line.receive("conf:func?\n", 150);  // answered behind the late reading
    QCOMPARE(line.takeDue(399), QByteArray());
    QCOMPARE(line.takeDue(400), QByteArray("+2.000000E+00,+0.000000E+00\rVOLT\r"));

    QString why;
    // A negative gap is refused with a message.
    QVERIFY(!instrument.setState(u"triggap", u"-1", &why));
    QVERIFY(!why.isEmpty());
}

// "read? buf" answers without a trigger even when the trigger source is external.
void TestSimReadings::readBufferDoesNotWait()
{
    SimLink sim;
    QVERIFY(sim.instrument.setStates(u"trigger=ext,display1=3"));
    QVERIFY(sim.open());
    QVERIFY(sim.link.Write(u"read? buf\\10"_s));
    QCOMPARE(sim.link.Read(), std::optional<QString>(u"+3.000000E+00,+0.000000E+00\r"_s));
}

QTEST_GUILESS_MAIN(TestSimReadings)
#include "tst_sim_readings.moc"
