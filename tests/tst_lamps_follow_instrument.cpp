// The panel's lamps say what the instrument does, through every redraw a
// key sequence makes. Each row starts the panel on a simulated instrument,
// plays the keys, and after every step holds the panel against the
// instrument's own state:
//  - EXT is lit exactly while the instrument's trigger source is external;
//  - display 1's function lamps and symbol are those of the instrument's
//    function (with the unit it measures temperature in);
//  - display 2's AUTO lamp is lit exactly while the instrument's display 2
//    ranges automatically, whenever display 2 shows its own measurement.
// At the end the row names lamps that must be lit or dark, what display 2
// draws at the last reading, and commands the keys must never have sent.

#include "core/panel_timers.h"
#include "keys/key_dispatcher.h"
#include "keys/shift_key.h"
#include "reading/reply_parser.h"
#include "support/display_reading.h"
#include "support/function_marks.h"
#include "support/panel_values.h"

#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using display::Lamp;
using display::Symbol;

class TestLampsFollowInstrument : public QObject
{
    Q_OBJECT

private slots:
    void keySequences_data();
    void keySequences();
};

namespace {

constexpr int kSecondKey = 15;

// One step of a row: a key by its name (support/panel_values.h), "SHIFT",
// "2ND held" (down, then up a long press later), or "read" (one reading
// taken and drawn).
bool play(PanelFixture &f, const QString &step, QString *why)
{
    Panel &p = f.panel;
    if (step == u"SHIFT") {
        keys::SHIFT_IMG_MouseDown(p);
        keys::SHIFT_IMG_MouseUp(p);
        return true;
    }
    if (step == u"2ND held") {
        keys::BUTT1_IMG_MouseDown(p, kSecondKey, {}, 0);
        keys::BUTT1_IMG_MouseUp(p, kSecondKey, shell::kLongPressMs);
        return true;
    }
    if (step == u"read") {
        f.state.READ_OK = true;
        if (reading::TRIG_READ_SHOW(p))
            return true;
        *why = u"no reading came"_s;
        return false;
    }
    return pressKeys(p, {step}, why);
}

QByteArray ask(sim::Instrument &instrument, const char *query)
{
    return instrument.handle(query).value_or(QByteArray());
}

bool menuOpen(const shell::PanelState &s)
{
    return s.FILT_SET || s.SENSOR_SET || s.COMP_SET;
}

// The panel against the instrument after a step; empty when they agree.
QString disagreement(PanelFixture &f)
{
    sim::Instrument &in = f.sim.instrument;
    const display::DisplayModel &d = f.display;
    const shell::PanelState &s = f.state;

    const bool external = ask(in, "trig:sour?") == "EXT";
    if (d.isLit(Lamp::EXT_LAB) != external)
        return u"EXT is %1 while the trigger is %2"_s.arg(d.isLit(Lamp::EXT_LAB) ? u"lit" : u"dark",
                                                        external ? u"external" : u"internal");
    if (menuOpen(s))
        return {};  // a set-up menu shows its own words

    const QByteArray function1 = in.measure(1).function;
    if (function1 == "TEMP") {
        const bool celsius = ask(in, "unit?") == "C";
        if (d.isLit(Lamp::T_C_LAB1) != celsius || d.isLit(Lamp::T_F_LAB1) == celsius)
            return u"the degree lamps do not say %1"_s.arg(celsius ? u"C" : u"F");
    }
    for (const FunctionMarks &m : functionMarks(1)) {
        if (function1 != m.function)
            continue;
        for (Lamp lamp : m.lamps)
            if (!d.isLit(lamp))
                return u"%1 is dark while display 1 measures %2"_s.arg(display::lampName(lamp),
                                                                      QString::fromLatin1(function1));
        for (Symbol symbol : {Symbol::DIODE_IMG, Symbol::CONTINU_IMG})
            if (d.isLit(symbol) != (m.symbol == symbol))
                return u"the %1 symbol is %2 while display 1 measures %3"_s.arg(
                    symbol == Symbol::DIODE_IMG ? u"diode" : u"continuity", d.isLit(symbol) ? u"lit" : u"dark",
                    QString::fromLatin1(function1));
    }

    if (s.MODE2_ON && shell::isMeasureCode2(s.MODE2) && in.measure(2).function != "OFF") {
        const bool automatic = in.measure(2).autoRange;
        if (d.isLit(Lamp::AUTO_LAB2) != automatic)
            return u"AUTO2 is %1 while display 2 ranges %2"_s.arg(d.isLit(Lamp::AUTO_LAB2) ? u"lit" : u"dark",
                                                                  automatic ? u"automatically" : u"on a fixed range");
    }
    return {};
}

} // namespace

void TestLampsFollowInstrument::keySequences_data()
{
    QTest::addColumn<QString>("instrument");  // ravelo-sim --state
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("lit");       // lamps (or symbols) lit at the end
    QTest::addColumn<QStringList>("dark");      // ... and dark
    QTest::addColumn<QString>("display2");      // display 2 at the end, as an eye reads it; empty: not looked at
    QTest::addColumn<QStringList>("neverSent"); // no command the steps send begins so
    QTest::addColumn<QStringList>("lastSends"); // the last step sends a command beginning so, each

    const QStringList none;
    const QStringList toExternal = {u"SHIFT"_s, u"TRIG"_s};
    const QStringList kTriggered = {u"read?"_s, u"*TRG"_s};

    // The trigger source stays external through every redraw, and TRIG
    // still triggers a reading (the last TRIG's "*TRG").
    const QString ext = u"func1=DCV,display1=5"_s;
    QTest::newRow("EXT: AUTO")
        << ext << toExternal + QStringList{u"AUTO"_s, u"TRIG"_s} << QStringList{u"EXT_LAB"_s} << none
        << QString() << QStringList{u"trig:sour int"_s} << kTriggered;
    QTest::newRow("EXT: REL twice")
        << ext << toExternal + QStringList{u"REL"_s, u"REL"_s, u"TRIG"_s} << QStringList{u"EXT_LAB"_s}
        << none << QString() << QStringList{u"trig:sour int"_s} << kTriggered;
    QTest::newRow("EXT: 2ND held with display 2 on")
        << ext + u",func2=ACV"_s << toExternal + QStringList{u"2ND held"_s, u"TRIG"_s}
        << QStringList{u"EXT_LAB"_s} << none << QString() << QStringList{u"trig:sour int"_s} << kTriggered;
    QTest::newRow("EXT: SHIFT out of the filter menu")
        << ext << toExternal + QStringList{u"SHIFT"_s, u"MXMN"_s, u"SHIFT"_s, u"TRIG"_s}
        << QStringList{u"EXT_LAB"_s} << none << QString() << QStringList{u"trig:sour int"_s} << kTriggered;
    QTest::newRow("EXT: AUTO confirms the filter menu")
        << ext << toExternal + QStringList{u"SHIFT"_s, u"MXMN"_s, u"AUTO"_s, u"TRIG"_s}
        << QStringList{u"EXT_LAB"_s} << none << QString() << QStringList{u"trig:sour int"_s} << kTriggered;
    QTest::newRow("EXT: SHIFT out of the sensor menu")
        << u"func1=TEMP,display1=24.5"_s << toExternal + QStringList{u"SHIFT"_s, u"T_CF"_s, u"SHIFT"_s, u"TRIG"_s}
        << QStringList{u"EXT_LAB"_s, u"T_C_LAB1"_s} << none << QString() << QStringList{u"trig:sour int"_s} << kTriggered;
    QTest::newRow("EXT: TRIG with SHIFT goes back to internal")
        << ext << toExternal + QStringList{u"AUTO"_s, u"SHIFT"_s, u"TRIG"_s} << none
        << QStringList{u"EXT_LAB"_s} << QString() << none << QStringList{u"trig:sour int"_s};

    // Display 1's function lamps and symbols come back after a menu,
    // whatever display 2 measures.
    const QStringList filterMenu = {u"SHIFT"_s, u"MXMN"_s, u"AUTO"_s, u"read"_s};
    QTest::newRow("degrees C after the filter menu, display 2 on")
        << u"func1=TEMP,func2=DCV,display1=24.503"_s << filterMenu << QStringList{u"T_C_LAB1"_s}
        << QStringList{u"T_F_LAB1"_s} << QString() << none << none;
    QTest::newRow("degrees F after the filter menu, display 2 on")
        << u"func1=TEMP,unit=F,func2=DCV,display1=76.1"_s << filterMenu << QStringList{u"T_F_LAB1"_s}
        << QStringList{u"T_C_LAB1"_s} << QString() << none << none;
    QTest::newRow("degrees C after SHIFT out of the sensor menu, display 2 on")
        << u"func1=TEMP,func2=DCV,display1=24.503"_s << QStringList{u"SHIFT"_s, u"T_CF"_s, u"SHIFT"_s, u"read"_s}
        << QStringList{u"T_C_LAB1"_s} << none << QString() << none << none;
    QTest::newRow("diode after the filter menu, display 2 on")
        << u"func1=DIODE,func2=DCV"_s << filterMenu << QStringList{u"DIODE_IMG"_s, u"T_V_LAB1"_s}
        << QStringList{u"CONTINU_IMG"_s} << QString() << none << none;
    QTest::newRow("continuity after the filter menu, display 2 on")
        << u"func1=CONTINU,func2=DCV"_s << filterMenu << QStringList{u"CONTINU_IMG"_s, u"T_R_LAB1"_s}
        << QStringList{u"DIODE_IMG"_s} << QString() << none << none;
    QTest::newRow("Hz after the filter menu, display 2 on")
        << u"func1=Hz,func2=DCV"_s << filterMenu << QStringList{u"T_Hz_LAB1"_s} << none << QString() << none << none;
    QTest::newRow("period after the filter menu, display 2 on")
        << u"func1=P,func2=DCV"_s << filterMenu << QStringList{u"T_S_LAB1"_s} << none << QString() << none << none;
    // With display 2 off the symbol comes back too, and D/C goes on from it.
    QTest::newRow("diode after the filter menu, then D/C: continuity")
        << u"func1=DIODE"_s << filterMenu + QStringList{u"D_C"_s} << QStringList{u"CONTINU_IMG"_s}
        << QStringList{u"DIODE_IMG"_s} << QString() << none << none;
    QTest::newRow("continuity after SHIFT out of the filter menu, then D/C: diode")
        << u"func1=CONTINU"_s << QStringList{u"SHIFT"_s, u"MXMN"_s, u"SHIFT"_s, u"D_C"_s}
        << QStringList{u"DIODE_IMG"_s} << QStringList{u"CONTINU_IMG"_s} << QString() << none << none;

    // Display 2 draws its measurement with its lamps once hold has ended.
    const QString hold = u"func1=DCV,display1=5,func2=DCV,display2=5"_s;
    QTest::newRow("display 2 after HOLD, then DCV")
        << hold << QStringList{u"read"_s, u"HOLD"_s, u"DCV"_s, u"read"_s}
        << QStringList{u"T_V_LAB2"_s, u"DC_LAB2"_s, u"AUTO_LAB2"_s} << QStringList{u"HOLD_LAB"_s}
        << u"05.0000"_s << none << none;
    QTest::newRow("display 2 after HOLD twice")
        << hold << QStringList{u"read"_s, u"HOLD"_s, u"HOLD"_s, u"read"_s}
        << QStringList{u"T_V_LAB2"_s, u"DC_LAB2"_s, u"AUTO_LAB2"_s} << QStringList{u"HOLD_LAB"_s}
        << u"05.0000"_s << none << none;
    QTest::newRow("display 2 after HOLD, UP, then ACI")
        << hold << QStringList{u"read"_s, u"HOLD"_s, u"UP"_s, u"ACI"_s, u"read"_s}
        << QStringList{u"T_V_LAB2"_s, u"DC_LAB2"_s, u"AUTO_LAB2"_s} << QStringList{u"HOLD_LAB"_s}
        << u"05.0000"_s << none << none;
    // REL ends hold on the instrument too; the reading gives display 2 back.
    QTest::newRow("display 2 after HOLD, then REL")
        << hold << QStringList{u"read"_s, u"HOLD"_s, u"REL"_s, u"read"_s}
        << QStringList{u"T_V_LAB2"_s, u"DC_LAB2"_s, u"AUTO_LAB2"_s, u"REL_LAB"_s} << QStringList{u"HOLD_LAB"_s}
        << u"05.0000"_s << none << none;
    QTest::newRow("display 2 on a fixed range after HOLD, then DCV")
        << hold + u",auto2=0,range2=10V"_s << QStringList{u"read"_s, u"HOLD"_s, u"DCV"_s, u"read"_s}
        << QStringList{u"T_V_LAB2"_s, u"DC_LAB2"_s} << QStringList{u"HOLD_LAB"_s, u"AUTO_LAB2"_s}
        << u"05.0000"_s << none << none;
    QTest::newRow("display 2 in ohms after HOLD, then DCV")
        << u"func1=DCV,display1=5,func2=2W,display2=1234.56"_s << QStringList{u"read"_s, u"HOLD"_s, u"DCV"_s, u"read"_s}
        << QStringList{u"T_R_LAB2"_s, u"W2_LAB2"_s, u"AUTO_LAB2"_s} << QStringList{u"HOLD_LAB"_s}
        << u"1234.56"_s << none << none;
    QTest::newRow("display 2 Hz after HOLD twice")
        << u"func1=DCV,display1=5,func2=Hz,display2=1234.5"_s << QStringList{u"read"_s, u"HOLD"_s, u"HOLD"_s, u"read"_s}
        << QStringList{u"T_Hz_LAB2"_s} << QStringList{u"HOLD_LAB"_s} << QString() << none << none;

    // UP or DOWN on display 2's current in auto range has nothing to step
    // from: it changes nothing, and display 2 goes on drawing. From a fixed
    // range the ladder steps and says so.
    const QString current2 = u"func1=DCV,display1=5,"_s;
    QTest::newRow("2ND, UP on DCI in auto")
        << current2 + u"func2=DCI,display2=0.005"_s << QStringList{u"2ND"_s, u"UP"_s, u"read"_s}
        << QStringList{u"AUTO_LAB2"_s, u"T_A_LAB2"_s, u"T_min_LAB2"_s} << none << u"05.0000"_s
        << QStringList{u"conf2:curr"_s} << none;
    QTest::newRow("2ND, DOWN on ACI in auto")
        << current2 + u"func2=ACI,display2=0.05"_s << QStringList{u"2ND"_s, u"DOWN"_s, u"read"_s}
        << QStringList{u"AUTO_LAB2"_s, u"T_A_LAB2"_s, u"T_min_LAB2"_s} << none << u"050.000"_s
        << QStringList{u"conf2:curr"_s} << none;
    QTest::newRow("2ND, DOWN twice on DCI in auto")
        << current2 + u"func2=DCI,display2=0.005"_s << QStringList{u"2ND"_s, u"DOWN"_s, u"DOWN"_s, u"read"_s}
        << QStringList{u"AUTO_LAB2"_s, u"T_A_LAB2"_s} << none << u"05.0000"_s << QStringList{u"conf2:curr"_s} << none;
    QTest::newRow("2ND, DOWN on Hz in auto")
        << current2 + u"func2=Hz,display2=1234.5"_s << QStringList{u"2ND"_s, u"DOWN"_s, u"read"_s}
        << QStringList{u"AUTO_LAB2"_s, u"T_Hz_LAB2"_s} << none << QString() << QStringList{u"conf2:"_s} << none;
    QTest::newRow("2ND, DOWN on DCI at 10mA: 1mA")
        << current2 + u"func2=DCI,auto2=0,range2=10mA,display2=0.0005"_s << QStringList{u"2ND"_s, u"DOWN"_s, u"read"_s}
        << QStringList{u"T_A_LAB2"_s, u"T_min_LAB2"_s} << QStringList{u"AUTO_LAB2"_s} << u"0.50000"_s << none << none;
}

void TestLampsFollowInstrument::keySequences()
{
    QFETCH(QString, instrument);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, lit);
    QFETCH(QStringList, dark);
    QFETCH(QString, display2);
    QFETCH(QStringList, neverSent);
    QFETCH(QStringList, lastSends);

    PanelFixture f;
    QString why;
    QVERIFY2(f.identify(instrument, &why), qPrintable(why));
    const qsizetype startUp = f.sim.wire().size();
    QString found = disagreement(f);
    QVERIFY2(found.isEmpty(), qPrintable(u"at the start: "_s + found));
    qsizetype sentBefore = 0;
    for (const QString &step : steps) {
        sentBefore = f.sim.wire().size();
        QVERIFY2(play(f, step, &why), qPrintable(why));
        found = disagreement(f);
        QVERIFY2(found.isEmpty(), qPrintable(u"after %1: %2"_s.arg(step, found)));
    }

    const auto isLit = [&f](const QString &name) {
        if (name == u"DIODE_IMG")
            return f.display.isLit(Symbol::DIODE_IMG);
        if (name == u"CONTINU_IMG")
            return f.display.isLit(Symbol::CONTINU_IMG);
        return f.display.isLit(lampNamed(name));
    };
    for (const QString &name : lit)
        QVERIFY2(isLit(name), qPrintable(name + u" is dark"_s));
    for (const QString &name : dark)
        QVERIFY2(!isLit(name), qPrintable(name + u" is lit"_s));
    if (!display2.isEmpty())
        QCOMPARE(shown2(f.display), display2);
    const QStringList wire = f.sim.wire();
    for (const QString &command : wire.mid(startUp))
        for (const QString &never : neverSent)
            QVERIFY2(!command.startsWith(never, Qt::CaseInsensitive), qPrintable(u"sent "_s + command));
    const QStringList last = wire.mid(sentBefore);
    for (const QString &expected : lastSends)
        QVERIFY2(std::any_of(last.cbegin(), last.cend(),
                             [&expected](const QString &c) { return c.startsWith(expected, Qt::CaseInsensitive); }),
                 qPrintable(u"the last step did not send %1: %2"_s.arg(expected, last.join(u" | "))));
}

QTEST_GUILESS_MAIN(TestLampsFollowInstrument)
#include "tst_lamps_follow_instrument.moc"
