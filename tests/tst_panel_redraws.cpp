// Display 2 put back as the user left it when a set-up menu closes, pressed
// through the key dispatcher against the simulated instrument: the filter
// menu confirmed with AUTO or cancelled with SHIFT, and the sensor menu
// cancelled with SHIFT.
//
// With REL on while display 2 measures, the relative value is redrawn as a
// reading of display 2 draws it: its digits, its prefix lamp alone, "OL"
// only beyond its range. With hold on, the reference comes back as hold
// drew it: 0.01, 0.10, 1.00 or 10.0 before the percent sign.

#include "keys/key_dispatcher.h"
#include "keys/shift_key.h"
#include "reading/reply_parser.h"
#include "support/display_reading.h"
#include "support/key_letters.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestPanelRedraws : public QObject
{
    Q_OBJECT

private slots:
    void relOnDisplay2_data();
    void relOnDisplay2();
    void holdReference_data();
    void holdReference();
};

namespace {

// An identified panel, its keys' timers connected.
struct SimPanel : PanelFixture
{
    explicit SimPanel(const QString &instrument)
    {
        keys::connectKeyTimers(panel);
        QString why;
        QVERIFY2(identify(instrument, &why), qPrintable(why));
        state.READ_OK = true;  // as after the first usable reading
    }

    void press(const QString &keys) { pressKeys(panel, keys); }

    // Display 2 as the eye reads it: digits, then its own lamps and the
    // lamp of the function on it.
    QString display2(const QString &functionLamp) const
    {
        QStringList lamps;
        for (const QString &lamp : litLamps(display))
            if (lamp.endsWith(u"LAB2"_s) || lamp == functionLamp)
                lamps << lamp;
        lamps.sort();
        return ::shown2(display) + u" "_s + lamps.join(u' ');
    }
};

// The ways a menu closes: filter confirmed, filter cancelled, sensor
// cancelled.
const QStringList kClosings = {u"SXA"_s, u"SXS"_s, u"STS"_s};

} // namespace

void TestPanelRedraws::relOnDisplay2_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("shown2");  // digits, then display 2's lamps and REL_LAB

    QTest::newRow("0.5 V, no milli") << u"func1=DCV,func2=DCV,display2=0.5"_s
        << u"0.50000 AUTO_LAB2 DC_LAB2 REL_LAB T_V_LAB2"_s;
    QTest::newRow("1.5 V") << u"func1=DCV,func2=DCV,display2=1.5"_s
        << u"01.5000 AUTO_LAB2 DC_LAB2 REL_LAB T_V_LAB2"_s;
    QTest::newRow("-0.05 V, milli") << u"func1=DCV,func2=DCV,display2=-0.05"_s
        << u"[SUB]50.000 AUTO_LAB2 DC_LAB2 REL_LAB T_V_LAB2 T_min_LAB2"_s;
    QTest::newRow("150 mA") << u"func1=DCV,func2=DCI,display2=0.15"_s
        << u"150.000 AUTO_LAB2 DC_LAB2 REL_LAB T_A_LAB2 T_min_LAB2"_s;
    QTest::newRow("1500 ohm") << u"func1=DCV,func2=2W,display2=1500"_s
        << u"1500.00 AUTO_LAB2 REL_LAB T_R_LAB2 W2_LAB2"_s;
    QTest::newRow("150 ohm on the 10K range") << u"func1=DCV,func2=2W,range2=10K,display2=150"_s
        << u"00.1500 REL_LAB T_K_LAB2 T_R_LAB2 W2_LAB2"_s;
    QTest::newRow("10 V on the 10V range: OL") << u"func1=DCV,func2=DCV,range2=10V,display2=12"_s
        << u"__.OL__ DC_LAB2 REL_LAB T_V_LAB2"_s;
}

// REL goes on, a reading draws display 2, a menu opens and closes: display 2
// is drawn again as that reading drew it, whichever way the menu closed.
void TestPanelRedraws::relOnDisplay2()
{
    QFETCH(QString, instrument);
    QFETCH(QString, shown2);
    for (const QString &closing : kClosings) {
        SimPanel f(instrument);
        f.press(u"R"_s);
        QVERIFY(f.state.REL_ON);
        QVERIFY(reading::TRIG_READ_SHOW(f.panel));
        const QString read = f.display2(u"REL_LAB"_s);

        f.press(closing);

        QVERIFY2(!f.state.FILT_SET && !f.state.SENSOR_SET, qPrintable(closing));
        QVERIFY2(f.sim.written.contains(u"val2?\\10"_s), qPrintable(closing));
        QCOMPARE(f.display2(u"REL_LAB"_s), shown2);
        QCOMPARE(f.display2(u"REL_LAB"_s), read);
    }
}

void TestPanelRedraws::holdReference_data()
{
    QTest::addColumn<QString>("reference");  // as the instrument answers
    QTest::addColumn<QString>("shown2");

    QTest::newRow("0.01 %") << u"0.01"_s << u"0.01[PSU][MOD][PSD] HOLD_LAB"_s;
    QTest::newRow("0.1 %")  << u"0.1"_s  << u"0.10[PSU][MOD][PSD] HOLD_LAB"_s;
    QTest::newRow("1 %")    << u"1"_s    << u"1.00[PSU][MOD][PSD] HOLD_LAB"_s;
    QTest::newRow("10 %")   << u"10"_s   << u"10.0[PSU][MOD][PSD] HOLD_LAB"_s;
}

// HOLD draws the reference it reads; the filter menu, confirmed or
// cancelled, draws it again from what it stored, the same.
void TestPanelRedraws::holdReference()
{
    QFETCH(QString, reference);
    QFETCH(QString, shown2);
    for (const QString &closing : kClosings.mid(0, 2)) {
        SimPanel f(u"func1=DCV,holdref="_s + reference);
        f.press(u"H"_s);
        QCOMPARE(f.display2(u"HOLD_LAB"_s), shown2);
        f.sim.written.clear();

        f.press(closing);

        QVERIFY2(!f.state.FILT_SET, qPrintable(closing));
        QVERIFY2(!f.sim.written.contains(u"calc:hold:ref?\\10"_s), qPrintable(closing));
        QCOMPARE(f.display2(u"HOLD_LAB"_s), shown2);
    }
}

QTEST_GUILESS_MAIN(TestPanelRedraws)
#include "tst_panel_redraws.moc"
