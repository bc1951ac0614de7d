// The identification and state query: what the panel shows after asking the
// simulated instrument who it is and what it measures, and what it does when
// a reply is missing or malformed.

#include "core/display_model.h"
#include "shell/identification.h"
#include "support/display_reading.h"
#include "support/panel_fixture.h"

#include <QTest>
#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;
using display::Lamp;
using display::Points;
using display::Positions;
using display::Symbol;

namespace {

// Lamps and symbols lit, by name, sorted.
QStringList litNames(const display::DisplayModel &d)
{
    // Walks every lamp index from 0 up to kLampCount and then the two symbols, so one list covers
    // everything that can be lit. A test row can then name lamps and symbols together.
    QStringList names;
    for (int i = 0; i < display::kLampCount; ++i)
        if (d.isLit(Lamp(i)))
            names.append(display::lampName(Lamp(i)).toString());
    // The diode and continuity pictures are symbols, not lamps. They sit outside the lamp loop and
    // are named by hand with the same spelling the rows use.
    if (d.isLit(Symbol::DIODE_IMG))
        names.append(u"DIODE_IMG"_s);
    if (d.isLit(Symbol::CONTINU_IMG))
        names.append(u"CONTINU_IMG"_s);
    // Sorted so that the comparison with sorted(lit) ignores the order in which a row lists its
    // names.
    names.sort();
    return names;
}

// Splits a row's space-separated names and sorts them to match litNames. Empty parts are skipped,
// so "AUTO_LAB2" alone or a doubled blank gives no empty name. For example, "M_LAB RMT_LAB"
// becomes {"M_LAB", "RMT_LAB"}.
QStringList sorted(const QString &names)
{
    QStringList list = names.split(u' ', Qt::SkipEmptyParts);
    list.sort();
    return list;
}

// One display as text: the glyph of each lit position, "_" for a dark one.
QString shown(const display::DisplayModel &d, Positions row)
{
    QStringList glyphs;
    // Each position contributes its glyph if lit, else "_". For example, a six-position row with
    // only positions 1 to 3 lit as "1", "0", "0" reads "_ 1 0 0 _ _".
    for (int i = 0; i < display::DisplayModel::count(row); ++i)
        glyphs.append(d.isLit(row, i) ? d.glyph(row, i) : u"_"_s);
    return glyphs.join(u' ');
}

QList<int> litPoints(const display::DisplayModel &d, Points row)
{
    QList<int> lit;
    // Indices are appended in ascending order, and the result is empty when no point is lit. Rows
    // therefore compare against QList<int>{} for "no point" and {2} for a single one.
    for (int i = 0; i < display::DisplayModel::count(row); ++i)
        if (d.isLit(row, i))
            lit.append(i);
    return lit;
}

// A one-item list placed in Speed_TIME before the dialogue runs. If it is still there afterwards,
// the dialogue never rebuilt the interval list, which is what the failure rows check.
const QStringList kStartList = {u"start list"_s};

// The panel as the lamp test leaves it, on an open simulated link with the
// instrument in the given state.
void prepare(PanelFixture &f, const QString &state)
{
    QString why;
    // setStates reports through why when it cannot take the state text, so a bad row fails with
    // that reason rather than a bare false.
    QVERIFY2(f.sim.instrument.setStates(state, &why), qPrintable(why));
    QVERIFY(f.sim.open());
    f.sim.link.setReplyBound(std::chrono::milliseconds(300));  // time-outs come quickly
    // Darkening everything first means any lamp or position the checks find lit was lit by
    // RDX_INF_TEST itself.
    f.display.setAllLit(false);
    // Every test starts from the same sentinel list, whatever an earlier fixture left.
    f.controls.Speed_TIME.items = kStartList;
}

QStringList commands(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromLatin1(text) + u"\\10"_s);
    return list;
}

} // namespace

// Qt Test runs each private slot as a test function. A slot ending in _data supplies the rows that
// the slot of the same name without the suffix reads through QFETCH.
class TestIdentification : public QObject
{
    Q_OBJECT

private slots:
    void display1_data();
    void display1();
    void display2_data();
    void display2();
    void display2OffLeavesItsStateAlone();
    void wholeDialogueInOrder();
    void identity_data();
    void identity();
    void indications_data();
    void indications();
    void failure_data();
    void failure();
    void noPortFails();
};

// ---- Display 1 (display 2 off): function, automatic ranging, range ----------

void TestIdentification::display1_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("lit");      // lamps and symbols, any order
    // Indices of the lit decimal points, in ascending order; an empty list means none.
    QTest::addColumn<QList<int>>("point");  // DROP_IMG
    // Display 2's text as shown() renders it; with display 2 off it carries display 1's range
    // word.
    QTest::addColumn<QString>("word");     // display 2
    // The first entry expected in the Speed_TIME list once the dialogue has rebuilt it.
    QTest::addColumn<QString>("firstInterval");

    // At start-up the rate lamps are dark, so the list is that of an
    // unknown rate: AC from 500 ms, DC and resistance from 16.667 ms, the
    // rest from 200 ms. The rate lamp then comes from the instrument; an AC
    // function has just been set to the slow detector band.
    QTest::newRow("DCV auto") << u"func1=DCV"_s << u"DCV"_s << u"AUTO"_s
        << u"RMT_LAB M_LAB DC_LAB1 T_V_LAB1 AUTO_LAB1 T_min_LAB1"_s << QList<int>{2}
        << u"_ 1 0 0 M2 V"_s << u"16.667"_s;
    // A fixed range lights no AUTO lamp and no prefix lamp for 1V. Point 0 and the word "_ _ _ 1 _
    // V" show the range itself.
    QTest::newRow("DCV 1V") << u"func1=DCV,range1=1V"_s << u"DCV"_s << u"1V"_s
        << u"RMT_LAB M_LAB DC_LAB1 T_V_LAB1"_s << QList<int>{0} << u"_ _ _ 1 _ V"_s << u"16.667"_s;
    // Four digits fill the word's first four positions, so the point moves to index 3.
    QTest::newRow("DCV 1000V") << u"func1=DCV,range1=1000V"_s << u"DCV"_s << u"1000V"_s
        << u"RMT_LAB M_LAB DC_LAB1 T_V_LAB1"_s << QList<int>{3} << u"1 0 0 0 _ V"_s << u"16.667"_s;
    QTest::newRow("ACV auto") << u"func1=ACV"_s << u"ACV"_s << u"AUTO"_s
        << u"RMT_LAB S_LAB AC_LAB1 T_V_LAB1 AUTO_LAB1 T_min_LAB1"_s << QList<int>{3}
        << u"_ 1 0 0 M2 V"_s << u"500"_s;
    // A fixed AC range below automatic ranging still lights T_min_LAB1, the same prefix lamp the
    // automatic row shows.
    QTest::newRow("ACV 100mV") << u"func1=ACV,range1=100mV"_s << u"ACV"_s << u"100mV"_s
        << u"RMT_LAB S_LAB AC_LAB1 T_V_LAB1 T_min_LAB1"_s << QList<int>{3} << u"1 0 0 _ M2 V"_s << u"500"_s;
    // 750V needs no prefix lamp; its digits take positions 1 to 3 and the point sits at 4.
    QTest::newRow("ACV 750V") << u"func1=ACV,range1=750V"_s << u"ACV"_s << u"750V"_s
        << u"RMT_LAB S_LAB AC_LAB1 T_V_LAB1"_s << QList<int>{4} << u"_ 7 5 0 _ V"_s << u"500"_s;
    QTest::newRow("ACI auto") << u"func1=ACI"_s << u"ACI"_s << u"AUTO"_s
        << u"RMT_LAB S_LAB AC_LAB1 T_A_LAB1 AUTO_LAB1 T_min_LAB1"_s << QList<int>{1}
        << u"_ _ _ 1 M2 A"_s << u"500"_s;
    QTest::newRow("ACI 10mA") << u"func1=ACI,range1=10mA"_s << u"ACI"_s << u"10mA"_s
        << u"RMT_LAB S_LAB AC_LAB1 T_A_LAB1 T_min_LAB1"_s << QList<int>{2} << u"_ 0 1 0 M2 A"_s << u"500"_s;
    QTest::newRow("DCI auto") << u"func1=DCI"_s << u"DCI"_s << u"AUTO"_s
        << u"RMT_LAB M_LAB DC_LAB1 T_A_LAB1 AUTO_LAB1 T_u_LAB1"_s << QList<int>{2}
        << u"_ 1 0 0 U2 A"_s << u"16.667"_s;
    // 100uA shows exactly what DCI auto shows, word and point included, apart from the AUTO lamp.
    QTest::newRow("DCI 100uA") << u"func1=DCI,range1=100uA"_s << u"DCI"_s << u"100uA"_s
        << u"RMT_LAB M_LAB DC_LAB1 T_A_LAB1 T_u_LAB1"_s << QList<int>{2} << u"_ 1 0 0 U2 A"_s << u"16.667"_s;
    QTest::newRow("DCI 1A") << u"func1=DCI,range1=1A"_s << u"DCI"_s << u"1A"_s
        << u"RMT_LAB M_LAB DC_LAB1 T_A_LAB1"_s << QList<int>{0} << u"_ _ _ 1 _ A"_s << u"16.667"_s;
    // Current ranges come as their full scale in any number form, or as the
    // range codes 2 and 3; 1 is the 1 A range here.
    QTest::newRow("DCI 100mA as 1.000000E-01") << u"func1=DCI,auto1=0,reply:conf:rang?=1.000000E-01"_s
        << u"DCI"_s << u"100mA"_s << u"RMT_LAB M_LAB DC_LAB1 T_A_LAB1 T_min_LAB1"_s << QList<int>{2}
        << u"_ 1 0 0 M2 A"_s << u"16.667"_s;
    // The range code 2 and the full scale 1.000000E-01 give the same label, lamps, point and word.
    QTest::newRow("DCI code 2") << u"func1=DCI,auto1=0,reply:conf:rang?=2"_s << u"DCI"_s << u"100mA"_s
        << u"RMT_LAB M_LAB DC_LAB1 T_A_LAB1 T_min_LAB1"_s << QList<int>{2} << u"_ 1 0 0 M2 A"_s << u"16.667"_s;
    // Code 3 gives the 1A row's result, identical to "DCI 1A" above.
    QTest::newRow("DCI code 3") << u"func1=DCI,auto1=0,reply:conf:rang?=3"_s << u"DCI"_s << u"1A"_s
        << u"RMT_LAB M_LAB DC_LAB1 T_A_LAB1"_s << QList<int>{0} << u"_ _ _ 1 _ A"_s << u"16.667"_s;
    // An unrecognised AC current scale leaves MODE1_RANGE empty, lights no point and no range
    // word. The function lamps and the 500 interval list still come through.
    QTest::newRow("ACI 0.0001 names no AC range") << u"func1=ACI,auto1=0,reply:conf:rang?=0.0001"_s << u"ACI"_s
        << QString() << u"RMT_LAB S_LAB AC_LAB1 T_A_LAB1"_s << QList<int>{} << u"_ _ _ _ _ _"_s << u"500"_s;
    QTest::newRow("2W auto") << u"func1=2W"_s << u"2W"_s << u"AUTO"_s
        << u"RMT_LAB M_LAB W2_LAB1 T_R_LAB1 AUTO_LAB1 T_K_LAB1"_s << QList<int>{2}
        << u"_ 1 0 0 K ohm"_s << u"16.667"_s;
    // The 1K range is written in kilohms, so T_K_LAB1 and the word "_ _ _ 1 K ohm" show the range
    // rather than a bare ohms figure.
    QTest::newRow("2W 1K, in kilohms") << u"func1=2W,range1=1K"_s << u"2W"_s << u"1K"_s
        << u"RMT_LAB M_LAB W2_LAB1 T_R_LAB1 T_K_LAB1"_s << QList<int>{0} << u"_ _ _ 1 K ohm"_s << u"16.667"_s;
    QTest::newRow("2W 10M") << u"func1=2W,range1=10M"_s << u"2W"_s << u"10M"_s
        << u"RMT_LAB M_LAB W2_LAB1 T_R_LAB1 T_M_LAB1"_s << QList<int>{1} << u"_ _ 1 0 M ohm"_s << u"16.667"_s;
    // 4W auto differs from 2W auto in its prefix lamp (T_M_LAB1) and its point (3), though both
    // words read "_ 1 0 0 K ohm".
    QTest::newRow("4W auto") << u"func1=4W"_s << u"4W"_s << u"AUTO"_s
        << u"RMT_LAB M_LAB W4_LAB1 T_R_LAB1 AUTO_LAB1 T_M_LAB1"_s << QList<int>{3}
        << u"_ 1 0 0 K ohm"_s << u"16.667"_s;
    QTest::newRow("4W 1K") << u"func1=4W,range1=1K"_s << u"4W"_s << u"1K"_s
        << u"RMT_LAB M_LAB W4_LAB1 T_R_LAB1 T_K_LAB1"_s << QList<int>{4} << u"_ _ _ 1 K ohm"_s << u"16.667"_s;
    QTest::newRow("4W 100K") << u"func1=4W,range1=100K"_s << u"4W"_s << u"100K"_s
        << u"RMT_LAB M_LAB W4_LAB1 T_R_LAB1 T_K_LAB1"_s << QList<int>{3} << u"_ 1 0 0 K ohm"_s << u"16.667"_s;
    // Frequency shows a fixed word, not a range, and its interval list starts at 200 like the
    // other functions that are neither AC, DC nor resistance.
    QTest::newRow("Hz auto") << u"func1=Hz"_s << u"Hz"_s << u"AUTO"_s
        << u"RMT_LAB M_LAB T_Hz_LAB1 T_K_LAB1 AUTO_LAB1"_s << QList<int>{2} << u"_ F R E Q _"_s << u"200"_s;
    // With automatic ranging off the range reply is still asked for, but MODE1_RANGE stays empty
    // and the word is the function name.
    QTest::newRow("P, range read and ignored") << u"func1=P,auto1=0"_s << u"P"_s << QString()
        << u"RMT_LAB M_LAB T_S_LAB1"_s << QList<int>{2} << u"P E R I O D"_s << u"200"_s;
    QTest::newRow("DIODE") << u"func1=DIODE,auto1=0"_s << u"DIODE"_s << QString()
        << u"RMT_LAB M_LAB DIODE_IMG T_V_LAB1"_s << QList<int>{0} << u"_ D I O D E"_s << u"200"_s;
    QTest::newRow("CONTINU") << u"func1=CONTINU,auto1=0"_s << u"CONTINU"_s << QString()
        << u"RMT_LAB M_LAB CONTINU_IMG T_R_LAB1"_s << QList<int>{3} << u"_ C O N T _"_s << u"200"_s;
    // For temperature MODE1 holds the unit letter, not the function name, and the word names the
    // thermocouple type.
    QTest::newRow("temperature C, type K") << u"func1=TEMP,auto1=0,unit=C,tco=K"_s << u"C"_s << QString()
        << u"RMT_LAB M_LAB T_C_LAB1"_s << QList<int>{3} << u"T Y P E _ K"_s << u"200"_s;
    // Automatic ranging lights AUTO before the temperature branch clears
    // the range label.
    QTest::newRow("temperature F, type J, auto") << u"func1=TEMP,unit=F,tco=J"_s << u"F"_s << QString()
        << u"RMT_LAB M_LAB T_F_LAB1 AUTO_LAB1"_s << QList<int>{3} << u"T Y P E _ J"_s << u"200"_s;
    // "VOLT:DC" is told by its characters 6-7, "DC", which name nothing.
    QTest::newRow("VOLT:DC selects nothing") << u"reply:conf:func?=VOLT:DC"_s << QString() << u"AUTO"_s
        << u"RMT_LAB M_LAB AUTO_LAB1"_s << QList<int>{} << u"_ _ _ _ _ _"_s << u"200"_s;
}

// Each row runs the dialogue once on a fresh fixture, then checks the state fields, the lamps,
// both point rows, both displays, the band command, the list and the speed.
void TestIdentification::display1()
{
    QFETCH(QString, state);
    QFETCH(QString, mode);
    QFETCH(QString, range);
    QFETCH(QString, lit);
    QFETCH(QList<int>, point);
    QFETCH(QString, word);
    QFETCH(QString, firstInterval);
    PanelFixture f;
    prepare(f, state);

    shell::RDX_INF_TEST(f.panel);

    QCOMPARE(f.state.MODE1, mode);
    QCOMPARE(f.state.MODE1_RANGE, range);
    QCOMPARE(litNames(f.display), sorted(lit));
    QCOMPARE(litPoints(f.display, Points::DROP_IMG), point);
    QCOMPARE(litPoints(f.display, Points::DROP_IMG2), QList<int>{});
    // After a successful dialogue every position of display 1 shows "O". This differs from the "0"
    // digits the failure rows expect.
    QCOMPARE(shown(f.display, Positions::DIS1_IMG), u"O O O O O O O"_s);
    QCOMPARE(shown(f.display, Positions::DIS2_IMG), word);
    QVERIFY(!f.state.MODE2_ON);
    // The slow detector band goes out only when the function starts with "AC". Rows with an empty
    // mode, such as "VOLT:DC selects nothing", expect it absent.
    QCOMPARE(f.sim.written.contains(u"sens:det:band 3\\10"_s), mode.startsWith(u"AC"));
    // Only the first list entry is checked here; tst_key_dispatcher checks the last one too.
    QCOMPARE(f.controls.Speed_TIME.items.value(0), firstInterval);
    // SPEED_MS is 500 in every row, even where the list starts at 16.667 or 200. The dialogue sets
    // the list without moving the speed.
    QCOMPARE(f.state.SPEED_MS, 500);
}

// ---- Display 2 on ------------------------------------------------------------

void TestIdentification::display2_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("mode2");
    QTest::addColumn<QString>("range2");
    QTest::addColumn<QString>("lit2");       // display-2 lamps besides display 1's
    QTest::addColumn<QList<int>>("point2");  // DROP_IMG2

    // Display 1 is fixed at DCV 10V in every row, so only display 2's lamps and point vary.
    QTest::newRow("VOLT auto") << u"func2=DCV"_s << u"DCV"_s << u"AUTO"_s
        << u"DC_LAB2 T_V_LAB2 AUTO_LAB2 T_min_LAB2"_s << QList<int>{2};
    // The fixed range comes with its terminator; only without it is it found.
    QTest::newRow("VOLT:AC 750V") << u"func2=ACV,range2=750V"_s << u"ACV"_s << u"750V"_s
        << u"AC_LAB2 T_V_LAB2"_s << QList<int>{3};
    QTest::newRow("VOLT 100mV") << u"func2=DCV,range2=100mV"_s << u"DCV"_s << u"100mV"_s
        << u"DC_LAB2 T_V_LAB2 T_min_LAB2"_s << QList<int>{2};
    QTest::newRow("CURR 100uA") << u"func2=DCI,range2=100uA"_s << u"DCI"_s << u"100uA"_s
        << u"DC_LAB2 T_A_LAB2 T_u_LAB2"_s << QList<int>{2};
    QTest::newRow("CURR 1mA") << u"func2=DCI,range2=1mA"_s << u"DCI"_s << u"1mA"_s
        << u"DC_LAB2 T_A_LAB2 T_min_LAB2"_s << QList<int>{0};
    // The reply 0.001 is expected to land on the 10mA label with the point at 1.
    QTest::newRow("CURR 10mA coded 0.001") << u"func2=DCI,reply:conf2:rang?=0.001,auto2=0"_s << u"DCI"_s
        << u"10mA"_s << u"DC_LAB2 T_A_LAB2 T_min_LAB2"_s << QList<int>{1};
    // AC current has no automatic row: no prefix lamp, no point.
    QTest::newRow("CURR:AC auto") << u"func2=ACI"_s << u"ACI"_s << u"AUTO"_s
        << u"AC_LAB2 T_A_LAB2 AUTO_LAB2"_s << QList<int>{};
    QTest::newRow("RES 10K") << u"func2=2W,range2=10K"_s << u"2W"_s << u"10K"_s
        << u"W2_LAB2 T_R_LAB2 T_K_LAB2"_s << QList<int>{1};
    QTest::newRow("RES auto") << u"func2=2W"_s << u"2W"_s << u"AUTO"_s
        << u"W2_LAB2 T_R_LAB2 AUTO_LAB2 T_M_LAB2"_s << QList<int>{2};
    QTest::newRow("16 (4W) 100M") << u"func2=4W,range2=100M"_s << u"4W"_s << u"100M"_s
        << u"W4_LAB2 T_R_LAB2 T_M_LAB2"_s << QList<int>{2};
    QTest::newRow("8 (Hz)") << u"func2=Hz"_s << u"Hz"_s << u"AUTO"_s
        << u"T_Hz_LAB2 AUTO_LAB2"_s << QList<int>{3};
    QTest::newRow("14 (P), fixed") << u"func2=P,auto2=0"_s << u"P"_s << QString()
        << u"T_S_LAB2"_s << QList<int>{3};
    // A function code that names nothing leaves MODE2 empty but still lights AUTO_LAB2, since
    // auto2 is left at its default.
    QTest::newRow("9 names nothing") << u"func2=9"_s << QString() << u"AUTO"_s
        << u"AUTO_LAB2"_s << QList<int>{};
    // A range reply that matches no label leaves MODE2_RANGE empty and lights no point on
    // DROP_IMG2.
    QTest::newRow("unknown range text") << u"func2=DCV,auto2=0,reply:conf2:rang?=0.5"_s << u"DCV"_s
        << QString() << u"DC_LAB2 T_V_LAB2"_s << QList<int>{};
}

// While display 2 measures, display 1's lamps and state must come out exactly as they would alone.
// Its base lamps are prefixed to each row's lit2 before comparing.
void TestIdentification::display2()
{
    QFETCH(QString, state);
    QFETCH(QString, mode2);
    QFETCH(QString, range2);
    QFETCH(QString, lit2);
    QFETCH(QList<int>, point2);
    PanelFixture f;
    // The row's state is appended after a comma, for example
    // "func1=DCV,range1=10V,func2=2W,range2=10K".
    prepare(f, u"func1=DCV,range1=10V,"_s + state);

    shell::RDX_INF_TEST(f.panel);

    QVERIFY(f.state.MODE2_ON);
    QCOMPARE(f.state.MODE2, mode2);
    QCOMPARE(f.state.MODE2_RANGE, range2);
    QCOMPARE(litNames(f.display), sorted(u"RMT_LAB M_LAB DC_LAB1 T_V_LAB1 "_s + lit2));
    QCOMPARE(litPoints(f.display, Points::DROP_IMG2), point2);
    QCOMPARE(shown(f.display, Positions::DIS2_IMG), u"O O O O O O"_s);  // no range word
    QCOMPARE(f.state.MODE1, u"DCV"_s);
    QCOMPARE(f.state.MODE1_RANGE, u"10V"_s);
    // Display 1's 10V point stays at index 1 whatever display 2 reports.
    QCOMPARE(litPoints(f.display, Points::DROP_IMG), QList<int>{1});
}

// With display 2 reported OFF, values already held for display 2 survive the dialogue. Display 2
// then shows display 1's range word.
void TestIdentification::display2OffLeavesItsStateAlone()
{
    PanelFixture f;
    prepare(f, u"func1=DCV,range1=10V,func2=OFF"_s);
    // The seeded values differ from anything the simulated instrument holds, so any overwrite or
    // reset by the dialogue would show.
    f.state.MODE2_ON = true;
    f.state.MODE2 = u"ACV"_s;
    f.state.MODE2_RANGE = u"100V"_s;

    shell::RDX_INF_TEST(f.panel);

    QVERIFY(f.state.MODE2_ON);
    QCOMPARE(f.state.MODE2, u"ACV"_s);
    QCOMPARE(f.state.MODE2_RANGE, u"100V"_s);
    // Its automatic-ranging query is never asked, which shows display 2's query branch was
    // skipped.
    QVERIFY(!f.sim.written.contains(u"conf2:auto?\\10"_s));
    QCOMPARE(shown(f.display, Positions::DIS2_IMG), u"_ _ 1 0 _ V"_s);  // the range word
}

void TestIdentification::wholeDialogueInOrder()
{
    PanelFixture f;
    // Both displays have fixed ranges and a scanner is fitted, so every optional query and the
    // scanner's rout:func OFF appear in one transcript.
    prepare(f, u"func1=DCV,range1=10V,func2=2W,range2=1K,scanner=1"_s);

    shell::RDX_INF_TEST(f.panel);

    // The thirteen commands must appear in exactly this order, with nothing between them.
    QCOMPARE(f.sim.written,
             commands({"TRIG:SOUR INT", "*IDN?", "sens:aver:stat?", "ROUT:STAT?", "rout:func OFF",
                       "trig:sour?", "conf2:func?", "conf2:auto?", "conf2:rang?", "conf:auto?",
                       "conf:rang?", "conf:func?", "sens:det:rate?"}));
    // One wire entry per written command: no command is split, merged or written twice.
    QCOMPARE(f.sim.wire().size(), f.sim.written.size());
    QCOMPARE(f.state.MODE2_RANGE, u"1K"_s);
}

// ---- Identification reply ------------------------------------------------------

void TestIdentification::identity_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("idn");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("version");

    // The label is the whole reply. The version is taken from the fourth comma field.
    QTest::newRow("four fields") << u"VX"_s << u"ACME,X1,7,2.00"_s << true << true
                                 << u"ACME,X1,7,2.00"_s << u"2.00"_s;
    // The expected versions share a pattern across the rows: "1.02.3" gives "1.02", "2.00" stays
    // whole, "2" stays "2", and a reply without commas gives its first four characters, "ABCD".
    QTest::newRow("long version") << u"VX"_s << u"ACME,X1,7,1.02.3"_s << true << true
                                  << u"ACME,X1,7,1.02.3"_s << u"1.02"_s;
    QTest::newRow("short version") << u"VX"_s << u"ACME,X1,7,2"_s << true << true
                                   << u"ACME,X1,7,2"_s << u"2"_s;
    QTest::newRow("no commas") << u"VX"_s << u"ABCDEFG"_s << true << true << u"ABCDEFG"_s << u"ABCD"_s;
    // For this brand the label shows only the second comma field, the model, while the version
    // rule is unchanged.
    QTest::newRow("brand QD shows the model") << u"QD"_s << u"ACME,X1,7,2.00"_s << true << true
                                              << u"X1"_s << u"2.00"_s;
    // Too short for the model field: the link is up, the dialogue ends.
    QTest::newRow("brand QD, no commas") << u"QD"_s << u"ABCDEFG"_s << false << true << QString() << QString();
    // A reply with no content identifies nothing.
    QTest::newRow("empty") << u"VX"_s << QString() << false << false << QString() << QString();
    // A reply of blanks is treated like an empty one: no link and no label.
    QTest::newRow("blanks") << u"VX"_s << u"   "_s << false << false << QString() << QString();
}

void TestIdentification::identity()
{
    QFETCH(QString, brand);
    QFETCH(QString, idn);
    QFETCH(bool, ok);
    QFETCH(bool, remote);
    QFETCH(QString, label);
    QFETCH(QString, version);
    PanelFixture f;
    // An empty state leaves the instrument at its defaults; only the identity reply varies.
    prepare(f, QString());
    f.sim.instrument.setIdentity(idn.toLatin1());
    // The brand is set before the dialogue because it decides which part of the reply becomes the
    // label.
    f.state.BRAND_CODE = brand;

    shell::RDX_INF_TEST(f.panel);

    QCOMPARE(f.state.REMOTE_OK, remote);
    // The port checkbox is enabled exactly when the link did not come up.
    QCOMPARE(f.controls.CHK_COM_TF.enabled, !remote);
    QCOMPARE(f.controls.VER_LAB, label);
    QCOMPARE(f.state.FW_VERSION, version);
    // sens:aver:stat? is the query after *IDN?, so its presence shows whether the dialogue went on
    // past identification.
    QCOMPARE(f.sim.written.contains(u"sens:aver:stat?\\10"_s), ok);
    // A stopped dialogue leaves display 1 showing "0" in every position; a completed one shows
    // "O".
    QCOMPARE(shown(f.display, Positions::DIS1_IMG), ok ? u"O O O O O O O"_s : u"0 0 0 0 0 0 0"_s);
}

// ---- Filter, scanner and trigger indications ---------------------------------

void TestIdentification::indications_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("litBefore");
    QTest::addColumn<bool>("filter");
    QTest::addColumn<bool>("external");
    QTest::addColumn<QString>("trigger");  // IDN_REPLY
    QTest::addColumn<bool>("scannerBlue");
    QTest::addColumn<bool>("routOff");

    // The rows pair each instrument setting with its lamp, the trigger text and the scanner's
    // legend colour.
    QTest::newRow("filter on") << u"filter=1"_s << QString() << true << false << u"IM"_s << false << false;
    QTest::newRow("filter off darkens its lamp") << u"filter=0"_s << u"FILT_LAB"_s << false << false
                                                 << u"IM"_s << false << false;
    // The dialogue sets internal triggering before it asks.
    QTest::newRow("external trigger is set internal") << u"trigger=ext"_s << u"EXT_LAB"_s << false
                                                      << false << u"IM"_s << false << false;
    QTest::newRow("an instrument that stays external") << u"reply:trig:sour?=EXT"_s << QString() << false
                                                       << true << u"EX"_s << false << false;
    QTest::newRow("scanner fitted") << u"scanner=1"_s << QString() << false << false << u"IM"_s << true << true;
    // Both "1.0" and "1" count as a fitted scanner, but "10" does not. A text test on a leading
    // "1" alone would not give all three rows.
    QTest::newRow("scanner as 1.0") << u"reply:rout:stat?=1.0"_s << QString() << false << false << u"IM"_s
                                    << true << true;
    QTest::newRow("scanner 10 is not fitted") << u"reply:rout:stat?=10"_s << QString() << false << false
                                              << u"IM"_s << false << false;
    // With REL lit beforehand the legends still turn blue, but rout:func OFF is never sent.
    QTest::newRow("scanner under REL stays on") << u"scanner=1"_s << u"REL_LAB"_s << false << false
                                                << u"IM"_s << true << false;
    QTest::newRow("scanner under MAX stays on") << u"scanner=1"_s << u"MAX_LAB"_s << false << false
                                                << u"IM"_s << true << false;
}

void TestIdentification::indications()
{
    QFETCH(QString, state);
    QFETCH(QString, litBefore);
    QFETCH(bool, filter);
    QFETCH(bool, external);
    QFETCH(QString, trigger);
    QFETCH(bool, scannerBlue);
    QFETCH(bool, routOff);
    PanelFixture f;
    prepare(f, state);
    // A lamp lit before the dialogue shows whether the dialogue darkens it; an empty name lights
    // nothing.
    if (!litBefore.isEmpty())
        f.display.setLit(lampNamed(litBefore), true);

    shell::RDX_INF_TEST(f.panel);

    QCOMPARE(f.display.isLit(Lamp::FILT_LAB), filter);
    QCOMPARE(f.display.isLit(Lamp::EXT_LAB), external);
    QCOMPARE(f.state.IDN_REPLY, trigger);
    // The first two mode legends follow the scanner report. The third is expected grey in every
    // row.
    const QColor expected = scannerBlue ? shell::kLegendBlue : shell::kLegendGrey;
    QCOMPARE(f.controls.MODE_TEXT[0].color, expected);
    QCOMPARE(f.controls.MODE_TEXT[1].color, expected);
    QCOMPARE(f.controls.MODE_TEXT[2].color, shell::kLegendGrey);
    QCOMPARE(f.state.scannerReported, scannerBlue);  // SHIFT with ACV or DCV opens the scanner
    QCOMPARE(f.sim.written.contains(u"rout:func OFF\\10"_s), routOff);
    QCOMPARE(f.sim.written.last(), u"sens:det:rate?\\10"_s);  // the dialogue ran to its end
}

// ---- Failure path -----------------------------------------------------------

void TestIdentification::failure_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("silentAfter");
    QTest::addColumn<QString>("last");  // the last command written
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("display2");

    // The silentAfter counts line up with the transcript. For example, 4 lets TRIG:SOUR INT,
    // *IDN?, sens:aver:stat? and ROUT:STAT? through, so trig:sour? goes unanswered. Rows failing
    // on a non-number reply use 0.
    QTest::newRow("time-out at *IDN?") << QString() << 1 << u"*IDN?"_s << false << u"_ _ _ _ _ _"_s;
    QTest::newRow("non-number at sens:aver:stat?") << u"reply:sens:aver:stat?=ON"_s << 0
                                                   << u"sens:aver:stat?"_s << true << u"_ _ _ _ _ _"_s;
    QTest::newRow("time-out at trig:sour?") << QString() << 4 << u"trig:sour?"_s << true << u"_ _ _ _ _ _"_s;
    // Display 2's digits are drawn before its reply is converted.
    QTest::newRow("non-number at conf2:auto?") << u"func2=DCV,reply:conf2:auto?=AUTO"_s << 0
                                               << u"conf2:auto?"_s << true << u"O O O O O O"_s;
    // "1,5" is a non-number reply to automatic ranging, so the dialogue stops at conf:auto?.
    QTest::newRow("non-number at conf:auto?") << u"reply:conf:auto?=1,5"_s << 0 << u"conf:auto?"_s << true
                                              << u"_ _ _ _ _ _"_s;
    // With auto1=0 the range query is asked, so the ninth command, conf:func?, is the one left
    // without a reply after eight.
    QTest::newRow("time-out at conf:func?") << u"auto1=0"_s << 8 << u"conf:func?"_s << true
                                            << u"_ _ _ _ _ _"_s;
}

void TestIdentification::failure()
{
    QFETCH(QString, state);
    QFETCH(int, silentAfter);
    QFETCH(QString, last);
    QFETCH(bool, remote);
    QFETCH(QString, display2);
    sim::Faults faults;
    faults.silentAfter = silentAfter;
    PanelFixture f(faults);
    prepare(f, state);
    f.display.setLit(Points::DROP_IMG, 2, true);  // an earlier drawing's point goes out
    // The speed text is recorded before the dialogue so it can be shown unchanged after a failure.
    const QString speedText = f.controls.Speed_TIME.text;

    shell::RDX_INF_TEST(f.panel);

    QCOMPARE(f.sim.written.last(), last + u"\\10"_s);  // the transcript stops there
    QCOMPARE(f.state.REMOTE_OK, remote);
    // Every failure row, at any step, leaves display 1 with "0" digits and the point at index 5.
    QCOMPARE(shown(f.display, Positions::DIS1_IMG), u"0 0 0 0 0 0 0"_s);
    QCOMPARE(litPoints(f.display, Points::DROP_IMG), QList<int>{5});  // 000000.0
    QCOMPARE(shown(f.display, Positions::DIS2_IMG), display2);
    // RMT_LAB is lit in every row, even the *IDN? time-out where REMOTE_OK is false. The port was
    // open there, unlike in noPortFails.
    QVERIFY(f.display.isLit(Lamp::RMT_LAB));
    // Neither the list nor the rate lamps are refreshed.
    QCOMPARE(f.controls.Speed_TIME.items, kStartList);
    QCOMPARE(f.controls.Speed_TIME.text, speedText);
    // M_LAB stays dark because the dialogue stopped before the rate query that lights the rate
    // lamps.
    QVERIFY(!f.display.isLit(Lamp::M_LAB));
}

// No prepare call, so no port is opened and nothing can be written.
void TestIdentification::noPortFails()
{
    PanelFixture f;  // the port is never opened
    f.display.setAllLit(false);

    shell::RDX_INF_TEST(f.panel);

    QVERIFY(!f.state.REMOTE_OK);
    // Unlike the failure rows, which have an open port, RMT_LAB stays dark without one.
    QVERIFY(!f.display.isLit(Lamp::RMT_LAB));
    QCOMPARE(shown(f.display, Positions::DIS1_IMG), u"0 0 0 0 0 0 0"_s);
    // The same "0" digits and point at 5 as a failed dialogue with a port.
    QCOMPARE(litPoints(f.display, Points::DROP_IMG), QList<int>{5});
}

// Builds a main that runs the test object under QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestIdentification)
#include "tst_identification.moc"
