// EXT, FILT and the rate lamps S, M and F say how the instrument is set:
// its trigger source, its filter and its reading rate. Each row starts the
// panel on a simulated instrument (the start-up identification reads all
// three back) and changes them by one path: the trigger key, the filter
// key and menu, the rate key, Setting > Connect, a run's start, the rate
// check after a key or on its own, the instrument's own keys behind the
// panel's back. After every step the panel's model holds what the
// instrument holds, and the lamps show the model; at the end the row names
// the setting lamps lit.
//
// Every reading ends with the same lamps from the model, dB and dBm too,
// and leaves the lamps of their own views as they drew them.

#include "keys/shift_key.h"
#include "reading/reply_parser.h"
#include "shell/link_test.h"
#include "shell/speed_check.h"
#include "support/display_reading.h"
#include "support/panel_values.h"
#include "support/reading_setup.h"
#include "support/run_fixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using display::Lamp;

class TestSettingLamps : public QObject
{
    Q_OBJECT

private slots:
    void paths_data();
    void paths();
    void readingsEndWithTheLamps_data();
    void readingsEndWithTheLamps();
};

namespace {

constexpr Lamp kSettingLamps[] = {Lamp::EXT_LAB, Lamp::FILT_LAB, Lamp::S_LAB, Lamp::M_LAB, Lamp::F_LAB};

QString lit(bool on)
{
    return on ? u"lit"_s : u"dark"_s;
}

enum class Against { Model, Instrument };

// The setting lamps against the model, and the model against the instrument
// too; empty when they agree.
QString disagreement(PanelFixture &f, Against against = Against::Instrument)
{
    sim::Instrument &in = f.sim.instrument;
    const shell::PanelState &s = f.state;
    const QByteArray rate = in.field("rate").value_or(QByteArray());
    const struct
    {
        Lamp lamp;
        bool instrument;
        bool model;
    } rows[] = {
        {Lamp::EXT_LAB,  in.field("trigger") == "EXT", s.externalTrigger},
        {Lamp::FILT_LAB, in.field("filter") == "1",    s.filterOn},
        {Lamp::S_LAB,    rate == "S",                  s.SPEED_CODE == u"S"},
        {Lamp::M_LAB,    rate == "M",                  s.SPEED_CODE == u"M"},
        {Lamp::F_LAB,    rate == "F",                  s.SPEED_CODE == u"F"},
    };
    for (const auto &row : rows) {
        const QString name = display::lampName(row.lamp).toString();
        if (against == Against::Instrument && row.model != row.instrument)
            return u"the panel has %1 %2, the instrument %3"_s.arg(name, row.model ? u"on" : u"off",
                                                                 row.instrument ? u"on" : u"off");
        if (f.display.isLit(row.lamp) != row.model)
            return u"%1 is %2 while the panel has it %3"_s.arg(name, lit(f.display.isLit(row.lamp)),
                                                             row.model ? u"on" : u"off");
    }
    return {};
}

QStringList litSettingLamps(const display::DisplayModel &d)
{
    QStringList names;
    for (Lamp lamp : kSettingLamps)
        if (d.isLit(lamp))
            names.append(display::lampName(lamp).toString());
    return names;
}

// One step of a row:
//   "SHIFT", or a key by its name (support/panel_values.h), pressed and let go;
//   "read"        one triggered reading, taken and drawn;
//   "rate check"  the rate check alone, as a run's end and the scanner
//                 window's Quit run it;
//   "connect"     Setting > Connect on the instrument's port;
//   "START"       a short run, the lamps held against the model while its
//                 name box is up (the run has asked nothing yet);
//   "sim:STATES"  the instrument changed at its own keys: the panel cannot
//                 know until it asks, so nothing is looked at after it.
bool play(RunFixture &t, const QString &step, QString *why)
{
    Panel &p = t.f.panel;
    if (step == u"SHIFT") {
        keys::SHIFT_IMG_MouseDown(p);
        keys::SHIFT_IMG_MouseUp(p);
    } else if (step == u"read") {
        t.f.state.READ_OK = true;
        if (!reading::TRIG_READ_SHOW(p)) {
            *why = u"no reading came"_s;
            return false;
        }
    } else if (step == u"rate check") {
        shell::SPEED_CHK(p);
    } else if (step == u"connect") {
        if (!shell::LINL_TEST_Click(p, {0, u"9600"_s}, t.dir.path())) {
            *why = u"Connect failed: "_s + t.f.status.text();
            return false;
        }
    } else if (step == u"START") {
        QString atNameBox = u"the name box never opened"_s;
        t.onNameBox = [&t, &atNameBox] {
            atNameBox = disagreement(t.f, Against::Model);
            t.f.controls.INPU_NAME_TEXT = u"lamps"_s;
            runs::INPU_NAME_OK_Click(t.run);
        };
        t.start();
        t.runTicks();
        t.onNameBox = nullptr;
        if (!atNameBox.isEmpty()) {
            *why = u"while the name box is up: "_s + atNameBox;
            return false;
        }
        if (t.f.state.runPhase != shell::RunPhase::Idle) {
            *why = u"the run did not end"_s;
            return false;
        }
    } else if (step.startsWith(u"sim:")) {
        return t.f.sim.instrument.setStates(step.mid(4), why);
    } else {
        return pressKeys(p, {step}, why);
    }
    return true;
}

} // namespace

void TestSettingLamps::paths_data()
{
    QTest::addColumn<QString>("instrument");  // ravelo-sim --state
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("lit");     // the setting lamps lit at the end

    const QString dcv = u"func1=DCV,rate=M,display1=5"_s;
    const QStringList toExternal = {u"SHIFT"_s, u"TRIG"_s};
    const QStringList filterMenu = {u"SHIFT"_s, u"MXMN"_s};
    const QStringList rateKey = {u"SHIFT"_s, u"AUTO"_s};

    // The identification reads the filter and rate back, and sets the
    // trigger internal before it asks.
    QTest::newRow("start-up: filter on, fast")
        << u"func1=DCV,rate=F,filter=1"_s << QStringList{} << QStringList{u"FILT_LAB"_s, u"F_LAB"_s};
    QTest::newRow("start-up: an external trigger is set internal")
        << dcv + u",trigger=ext"_s << QStringList{} << QStringList{u"M_LAB"_s};
    QTest::newRow("start-up: AC band slow")
        << u"func1=ACV,rate=F"_s << QStringList{} << QStringList{u"S_LAB"_s};

    // The trigger key.
    QTest::newRow("SHIFT TRIG: external") << dcv << toExternal << QStringList{u"EXT_LAB"_s, u"M_LAB"_s};
    QTest::newRow("SHIFT TRIG twice: internal again")
        << dcv << toExternal + toExternal << QStringList{u"M_LAB"_s};
    QTest::newRow("TRIG reads while external")
        << dcv << toExternal + QStringList{u"TRIG"_s, u"read"_s} << QStringList{u"EXT_LAB"_s, u"M_LAB"_s};
    QTest::newRow("external through the filter menu")
        << dcv << toExternal + filterMenu + QStringList{u"AUTO"_s}
        << QStringList{u"EXT_LAB"_s, u"FILT_LAB"_s, u"M_LAB"_s};

    // The filter key and its menu. FILT stays dark while the menu is open,
    // as the filter is off then.
    QTest::newRow("filter menu open: FILT dark") << dcv << filterMenu << QStringList{u"M_LAB"_s};
    QTest::newRow("filter menu confirmed: FILT lit")
        << dcv << filterMenu + QStringList{u"AUTO"_s} << QStringList{u"FILT_LAB"_s, u"M_LAB"_s};
    QTest::newRow("filter menu left by SHIFT: FILT dark")
        << dcv << filterMenu + QStringList{u"SHIFT"_s} << QStringList{u"M_LAB"_s};
    QTest::newRow("filter key on a filter: off")
        << dcv + u",filter=1"_s << filterMenu << QStringList{u"M_LAB"_s};
    QTest::newRow("filter on, then off")
        << dcv << filterMenu + QStringList{u"AUTO"_s} + filterMenu << QStringList{u"M_LAB"_s};

    // The rate key steps S, M, F by the command of display 1's function.
    QTest::newRow("rate key: M to F") << dcv << rateKey << QStringList{u"F_LAB"_s};
    QTest::newRow("rate key: F to S") << u"func1=DCV,rate=F"_s << rateKey << QStringList{u"S_LAB"_s};
    QTest::newRow("rate key: S to M") << u"func1=DCV,rate=S"_s << rateKey << QStringList{u"M_LAB"_s};
    QTest::newRow("rate key on ACV: the band") << u"func1=ACV"_s << rateKey << QStringList{u"M_LAB"_s};
    QTest::newRow("rate key on Hz: the gate time") << u"func1=Hz,rate=M"_s << rateKey << QStringList{u"F_LAB"_s};
    QTest::newRow("rate key three times: round") << dcv << rateKey + rateKey + rateKey << QStringList{u"M_LAB"_s};
    QTest::newRow("2ND keeps the rate") << u"func1=DCV,rate=F"_s << QStringList{u"2ND"_s, u"2ND"_s}
                                        << QStringList{u"F_LAB"_s};

    // The rate check asks the instrument: after every key, and alone.
    QTest::newRow("instrument's own rate, then a key")
        << dcv << QStringList{u"sim:rate=S"_s, u"DCV"_s} << QStringList{u"S_LAB"_s};
    QTest::newRow("instrument's own rate, then the rate check alone")
        << dcv << QStringList{u"sim:rate=F"_s, u"rate check"_s} << QStringList{u"F_LAB"_s};

    // A run's start sets the trigger internal; its end checks the rate.
    QTest::newRow("START from external") << dcv << toExternal + QStringList{u"START"_s} << QStringList{u"M_LAB"_s};
    QTest::newRow("START: the rate at the run's end")
        << dcv << QStringList{u"sim:rate=F"_s, u"START"_s} << QStringList{u"F_LAB"_s};

    // Setting > Connect reads them back as the start-up does.
    QTest::newRow("connect: the instrument's own filter and rate")
        << dcv << QStringList{u"sim:filter=1,rate=S"_s, u"connect"_s} << QStringList{u"FILT_LAB"_s, u"S_LAB"_s};
    QTest::newRow("connect from external: internal")
        << dcv << toExternal + QStringList{u"connect"_s} << QStringList{u"M_LAB"_s};
    QTest::newRow("connect: the filter gone off")
        << dcv + u",filter=1"_s << QStringList{u"sim:filter=0"_s, u"connect"_s} << QStringList{u"M_LAB"_s};
}

void TestSettingLamps::paths()
{
    QFETCH(QString, instrument);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, lit);

    RunFixture t(sim::Faults{}, u"0.0166666"_s);  // a run of one reading
    QString why;
    QVERIFY2(t.f.identify(instrument + u",timescale=0"_s, &why), qPrintable(why));
    QString found = disagreement(t.f);
    QVERIFY2(found.isEmpty(), qPrintable(u"at the start: "_s + found));
    for (const QString &step : steps) {
        QVERIFY2(play(t, step, &why), qPrintable(step + u": "_s + why));
        if (step.startsWith(u"sim:"))
            continue;
        found = disagreement(t.f);
        QVERIFY2(found.isEmpty(), qPrintable(u"after %1: %2"_s.arg(step, found)));
    }
    QCOMPARE(litSettingLamps(t.f.display), lit);
}

// A reading after a path that changed the model and drew no lamps: the
// reading lights EXT, FILT and the rate lamp from the model, and HOLD with
// it; the lamps its view drew (dB, dBm, AUTO) stay.
void TestSettingLamps::readingsEndWithTheLamps_data()
{
    QTest::addColumn<QStringList>("setup");   // support/reading_setup.h
    QTest::addColumn<QStringList>("viewLit"); // lit before the reading and after it

    const QStringList acvAuto = {u"AC_LAB1"_s, u"AUTO_LAB1"_s};
    QTest::newRow("DCV") << QStringList{u"DC_LAB1"_s, u"AUTO_LAB1"_s} << QStringList{u"DC_LAB1"_s, u"AUTO_LAB1"_s};
    QTest::newRow("dB") << acvAuto + QStringList{u"dB_ON"_s, u"T_dB_LAB"_s}
                        << acvAuto + QStringList{u"T_dB_LAB"_s};
    QTest::newRow("dB beside dBm") << acvAuto + QStringList{u"dB_ON"_s, u"dB_WITH_dBm"_s, u"T_dB_LAB"_s, u"T_dBm_LAB2"_s}
                                   << acvAuto + QStringList{u"T_dB_LAB"_s, u"T_dBm_LAB2"_s};
    QTest::newRow("dBm") << QStringList{u"dBm_ON"_s, u"T_dBm_LAB1"_s} << QStringList{u"T_dBm_LAB1"_s};
    QTest::newRow("dBm under hold") << QStringList{u"dBm_ON"_s, u"HOLD_ON"_s, u"T_dBm_LAB1"_s}
                                    << QStringList{u"T_dBm_LAB1"_s, u"HOLD_LAB"_s};
    QTest::newRow("dBm under MAX") << QStringList{u"dBm_ON"_s, u"MXMN_ON"_s, u"T_dBm_LAB1"_s}
                                   << QStringList{u"T_dBm_LAB1"_s, u"MAX_LAB"_s};
}

void TestSettingLamps::readingsEndWithTheLamps()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, viewLit);

    PanelFixture f;
    QString why;
    QVERIFY2(f.sim.instrument.setStates(u"func1=ACV,trigger=ext,filter=1,rate=F,display1=10,display2=2"_s, &why),
             qPrintable(why));
    f.linkUp();
    f.display.setAllLit(false);
    f.state.MODE1 = setup.contains(u"DC_LAB1"_s) ? u"DCV"_s : u"ACV"_s;
    f.state.MODE1_RANGE = u"AUTO"_s;
    f.state.dBm_REF = u"0600"_s;
    QVERIFY2(setUp(f.panel, setup, &why), qPrintable(why));
    // The instrument's settings as the panel knows them, their lamps left
    // as an older drawing had them.
    f.state.externalTrigger = true;
    f.state.filterOn = true;
    f.state.SPEED_CODE = u"F"_s;
    f.display.setLit(Lamp::S_LAB, true);

    QVERIFY(reading::TRIG_READ_SHOW(f.panel));

    QCOMPARE(litSettingLamps(f.display), (QStringList{u"EXT_LAB"_s, u"FILT_LAB"_s, u"F_LAB"_s}));
    for (const QString &name : viewLit)
        QVERIFY2(f.display.isLit(lampNamed(name)), qPrintable(name + u" is dark"_s));
}

QTEST_GUILESS_MAIN(TestSettingLamps)
#include "tst_setting_lamps.moc"
