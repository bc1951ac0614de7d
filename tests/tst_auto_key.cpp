// The AUTO key: auto range on and off for each display and function, the
// functions that refuse it, compare sent again; the range label after auto
// range, asked of the instrument while the link is up (on the simulator,
// every range of both displays, and the next reading drawn there) and read
// off the drawn reading while it is down; the reading-rate cycle with its
// presets and rate commands.

#include "arrows/arrow_keys.h"
#include "display/state_lamps.h"
#include "keys/auto_key.h"
#include "keys/function_keys.h"
#include "keys/key_dispatcher.h"
#include "keys/shift_key.h"
#include "reading/reply_parser.h"
#include "support/display_reading.h"
#include "support/panel_fixture.h"
#include "support/reading_setup.h"

#include <QtTest>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;
using display::Lamp;

// Each private slot below runs once for every row its matching _data slot adds, because QtTest
// calls the _data slot first. Columns are fetched by name and type, so a _data slot and its test
// must declare the same names in the same types.
class TestAutoKey : public QObject
{
    Q_OBJECT

private slots:
    // display1 and display2 set the panel by hand, press AUTO once, then compare the commands
    // written, the AUTO lamp and the labels.
    void display1_data();
    void display1();
    void display2_data();
    void display2();
    // rangeLabel and rangeAskedWithoutReading call AUTO_OFF directly rather than the key entry, so
    // only the step that names the range is exercised.
    void rangeLabel_data();
    void rangeLabel();
    void rangeAskedWithoutReading_data();
    void rangeAskedWithoutReading();
    // The OnSim tests start from f.identify, so the simulator's state and the panel agree before
    // any key is pressed.
    void leavingAutoOnSim_data();
    void leavingAutoOnSim();
    void everyRangeOnSim_data();
    void everyRangeOnSim();
    // lampFollowsInstrument presses keys by BUTT1 index through the dispatcher path instead of
    // calling the key functions.
    void lampFollowsInstrument_data();
    void lampFollowsInstrument();
    // rateCycle presses AUTO with the SHIFT lamp lit, which turns the key into the rate step.
    void rateCycle_data();
    void rateCycle();
};

namespace {

// Rows that expect these three commands prepend them to the function's configure command in
// exactly this order. The doubled backslash in the source leaves a literal backslash followed by
// 10 in each string, matching what the simulator records.
const QStringList kOff3 = {u"CALC:FUNC OFF,REL\\10"_s, u"CALC:FUNC OFF,HOLD\\10"_s, u"CALC:FUNC OFF,MAX\\10"_s};

// Lights exactly the named lamps and optionally brings the link up. QVERIFY2 in a helper records
// the failure and returns from the helper only, so the caller keeps running until its own next
// check fails.
void prepare(PanelFixture &f, const QStringList &lit, bool link)
{
    // The display is darkened first, so after setUp the lit set is exactly the list given,
    // whatever the fixture lit on construction.
    darken(f.display);
    QString unknown;
    QVERIFY2(setUp(f.panel, lit, &unknown), qPrintable(unknown));
    // Rows marked "link down" pass false, and the fixture is left as constructed.
    if (link)
        f.linkUp();
}

} // namespace

// Display 1 (2ND dark). MODE1_RANGE "keep" stands for a label that must
// not change.
void TestAutoKey::display1_data()
{
    // mode and range are display 1's function and label before the key. lit lists the lamps on,
    // and simState is the simulator state text. written is the exact list of commands expected.
    // The last three columns are the results.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("lit");
    QTest::addColumn<QString>("simState");
    QTest::addColumn<bool>("link");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<bool>("autoLit");
    QTest::addColumn<QString>("rangeAfter");
    QTest::addColumn<QString>("modeAfter");

    // An empty expected list means the key must write nothing at all.
    const QStringList none;
    // The simulator sits on DCV 10V in auto range, so its reply to conf:rang? gives the 10V label.
    // COMP_ON makes compare go out again after the range question.
    QTest::newRow("DCV to manual, compare sent again") << u"DCV"_s << u"AUTO"_s
        << QStringList{u"AUTO_LAB1"_s, u"DC_LAB1"_s, u"DROP_IMG(2)"_s, u"COMP_ON"_s, u"reading1Shown"_s}
        << u"func1=DCV,range1=10V,auto1=1"_s << true
        << QStringList{u"conf:auto off\\10"_s, u"conf:rang?\\10"_s, u"calc:func comp\\10"_s} << false << u"10V"_s
        << u"DCV"_s;
    // With nothing to ask, a drawn reading names its range; the zeros a
    // function key left sit where auto range starts and name none.
    QTest::newRow("DCV to manual, link down, a reading drawn") << u"DCV"_s << u"AUTO"_s
        << QStringList{u"AUTO_LAB1"_s, u"DC_LAB1"_s, u"DROP_IMG(2)"_s, u"T_min_LAB1"_s, u"reading1Shown"_s}
        << QString() << false << none << false << u"100mV"_s << u"DCV"_s;
    // Same lamps as the row above, but without reading1Shown and with no link, so nothing names a
    // range and the label ends empty.
    QTest::newRow("DCV to manual, link down, the key's zeros") << u"DCV"_s << u"AUTO"_s
        << QStringList{u"AUTO_LAB1"_s, u"DC_LAB1"_s, u"DROP_IMG(2)"_s, u"T_min_LAB1"_s} << QString() << false
        << none << false << QString() << u"DCV"_s;
    // Going to auto with compare on expects calc:stat 0 before the configure command and no
    // CALC:FUNC OFF triple, unlike the 4W and current rows below.
    QTest::newRow("DCV to auto, compare sent again") << u"DCV"_s << u"10V"_s
        << QStringList{u"DC_LAB1"_s, u"COMP_ON"_s} << QString() << true
        << QStringList{u"calc:stat 0\\10"_s, u"conf:volt:dc\\10"_s, u"calc:func comp\\10"_s} << true << u"AUTO"_s
        << u"DCV"_s;
    // 4W expects the three CALC:FUNC OFF commands before conf:fres, while the 2W row below expects
    // conf:res alone.
    QTest::newRow("4W to auto stays 4W") << u"4W"_s << u"1K"_s << QStringList{u"W4_LAB1"_s} << QString() << true
        << kOff3 + QStringList{u"conf:fres\\10"_s} << true << u"AUTO"_s << u"4W"_s;
    QTest::newRow("2W to auto stays 2W") << u"2W"_s << u"1K"_s << QStringList{u"W2_LAB1"_s} << QString() << true
        << QStringList{u"conf:res\\10"_s} << true << u"AUTO"_s << u"2W"_s;
    // For AC current the configure command is followed by a bandwidth query. The DCI rows expect a
    // rate query there instead.
    QTest::newRow("ACI from a milli range") << u"ACI"_s << u"10mA"_s
        << QStringList{u"AC_LAB1"_s, u"T_min_LAB1"_s} << QString() << true
        << kOff3 + QStringList{u"conf:curr:ac\\10"_s, u"sens:det:band?\\10"_s} << true << u"AUTO"_s << u"ACI"_s;
    QTest::newRow("ACI from 1 A") << u"ACI"_s << u"1A"_s << QStringList{u"AC_LAB1"_s} << QString() << true
        << kOff3 + QStringList{u"conf:curr:ac\\10"_s, u"sens:det:band?\\10"_s} << true << u"AUTO"_s << u"ACI"_s;
    // On the 10 A input nothing is written, the lamp stays dark and the label is unchanged.
    QTest::newRow("ACI on the 10 A input stays") << u"ACI"_s << u"10A"_s << QStringList{u"AC_LAB1"_s}
        << QString() << true << none << false << u"10A"_s << u"ACI"_s;
    QTest::newRow("DCI from a micro range") << u"DCI"_s << u"100uA"_s
        << QStringList{u"DC_LAB1"_s, u"T_u_LAB1"_s} << QString() << true
        << kOff3 + QStringList{u"conf:curr:dc\\10"_s, u"sens:det:rate?\\10"_s} << true << u"AUTO"_s << u"DCI"_s;
    // Only the compare command is resent. The check at the end of display1 skips this row's
    // simulator auto flag because of that first command.
    QTest::newRow("DCI on 10 A stays, compare sent again") << u"DCI"_s << u"10A"_s
        << QStringList{u"DC_LAB1"_s, u"COMP_ON"_s} << QString() << true
        << QStringList{u"calc:func comp\\10"_s} << false << u"10A"_s << u"DCI"_s;
    QTest::newRow("Hz to auto") << u"Hz"_s << u"10V"_s << QStringList{u"T_Hz_LAB1"_s} << QString() << true
        << QStringList{u"conf:freq\\10"_s} << true << u"AUTO"_s << u"Hz"_s;
    QTest::newRow("P to auto") << u"P"_s << u"1V"_s << QStringList{u"T_S_LAB1"_s} << QString() << true
        << QStringList{u"conf:per\\10"_s} << true << u"AUTO"_s << u"P"_s;
    // Frequency leaving auto asks the input range, and the simulator's range1=100V gives the 100V
    // label.
    QTest::newRow("Hz to manual: the input range asked") << u"Hz"_s << u"AUTO"_s
        << QStringList{u"T_Hz_LAB1"_s, u"AUTO_LAB1"_s} << u"func1=Hz,range1=100V"_s << true
        << QStringList{u"conf:auto off\\10"_s, u"conf:rang?\\10"_s} << false << u"100V"_s << u"Hz"_s;
    QTest::newRow("P to manual, link down: no label") << u"P"_s << u"AUTO"_s
        << QStringList{u"T_S_LAB1"_s, u"AUTO_LAB1"_s} << QString() << false << none << false << QString() << u"P"_s;
    // Temperature starts with an empty range and nothing is written or changed. The key still
    // returns true.
    QTest::newRow("temperature refuses") << u"C"_s << QString() << QStringList{u"T_C_LAB1"_s} << QString() << true
        << none << false << QString() << u"C"_s;
    QTest::newRow("diode refuses, lamp out") << u"DIODE"_s << u"AUTO"_s << QStringList{u"AUTO_LAB1"_s}
        << QString() << true << none << false << QString() << u"DIODE"_s;
    // With no function, COMP_ON alone does not lead to any command.
    QTest::newRow("no function refuses") << QString() << u"AUTO"_s << QStringList{u"COMP_ON"_s} << QString()
        << true << none << false << QString() << QString();
}

void TestAutoKey::display1()
{
    QFETCH(QString, mode);
    QFETCH(QString, range);
    QFETCH(QStringList, lit);
    QFETCH(QString, simState);
    QFETCH(bool, link);
    QFETCH(QStringList, written);
    QFETCH(bool, autoLit);
    QFETCH(QString, rangeAfter);
    QFETCH(QString, modeAfter);
    PanelFixture f;
    prepare(f, lit, link);
    // Rows with no simulator state pass an empty string. The row fails if setStates rejects its
    // text.
    QVERIFY(f.sim.instrument.setStates(simState));
    f.state.MODE1 = mode;
    f.state.MODE1_RANGE = range;

    // The key must return true even in the rows where the function refuses auto range.
    QVERIFY(keys::AUTO_IMG_ENTER(f.panel));

    QCOMPARE(f.sim.written, written);
    QCOMPARE(f.display.isLit(Lamp::AUTO_LAB1), autoLit);
    QCOMPARE(f.state.MODE1_RANGE, rangeAfter);
    QCOMPARE(f.state.MODE1, modeAfter);
    // The instrument's auto flag must match the lamp only when a range command came first. Rows
    // where nothing was written, or where only compare was resent, leave the instrument's range
    // mode untouched.
    if (link && !written.isEmpty() && written.constFirst() != u"calc:func comp\\10")
        QCOMPARE(f.sim.instrument.measure(1).autoRange, autoLit);
}

// Display 2 (2ND lit, display 2 measuring): no compare; leaving auto range
// asks display 2's range.
void TestAutoKey::display2_data()
{
    // Same meaning as display1's columns, applied to display 2, plus nd2Lit for the 2ND lamp
    // afterwards.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("lit");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<bool>("autoLit");
    QTest::addColumn<QString>("rangeAfter");
    QTest::addColumn<bool>("nd2Lit");
    QTest::addColumn<QString>("simState");

    const QStringList none;
    // With no function on display 2 the 2ND lamp goes out and nothing else changes.
    QTest::newRow("no function: 2ND goes out") << QString() << u"1V"_s << QStringList{} << none << false
                                               << u"1V"_s << false << QString();
    // Commands carry the conf2 prefix. COMP_ON is lit, yet no compare command follows on display
    // 2.
    QTest::newRow("DCV to manual, no compare") << u"DCV"_s << u"AUTO"_s
        << QStringList{u"AUTO_LAB2"_s, u"DC_LAB2"_s, u"DROP_IMG2(1)"_s, u"COMP_ON"_s}
        << QStringList{u"conf2:auto off\\10"_s, u"conf2:rang?\\10"_s} << false << u"10V"_s << true
        << u"func2=DCV,range2=10V,auto2=1"_s;
    QTest::newRow("ACV to auto") << u"ACV"_s << u"1V"_s << QStringList{u"AC_LAB2"_s}
        << QStringList{u"conf2:volt:ac\\10"_s} << true << u"AUTO"_s << true << QString();
    QTest::newRow("ACI without a prefix stays on 10 A") << u"ACI"_s << u"10A"_s << QStringList{u"AC_LAB2"_s}
        << none << false << u"10A"_s << true << QString();
    QTest::newRow("ACI from milli") << u"ACI"_s << u"10mA"_s << QStringList{u"AC_LAB2"_s, u"T_min_LAB2"_s}
        << QStringList{u"conf2:curr:ac\\10"_s} << true << u"AUTO"_s << true << QString();
    // The rate query keeps the plain sens prefix even though display 2 is configured. DC_LAB1 is
    // lit alongside for this row.
    QTest::newRow("DCI from micro, rate asked") << u"DCI"_s << u"100uA"_s
        << QStringList{u"DC_LAB2"_s, u"T_u_LAB2"_s, u"DC_LAB1"_s}
        << QStringList{u"conf2:curr:dc\\10"_s, u"sens:det:rate?\\10"_s} << true << u"AUTO"_s << true << QString();
    QTest::newRow("2W stays 2W") << u"2W"_s << u"1K"_s << QStringList{u"W2_LAB2"_s}
        << QStringList{u"conf2:res\\10"_s} << true << u"AUTO"_s << true << QString();
    QTest::newRow("Hz to auto") << u"Hz"_s << u"10V"_s << QStringList{} << QStringList{u"conf2:freq\\10"_s}
        << true << u"AUTO"_s << true << QString();
    // Period leaving auto asks no range, so the label ends empty.
    QTest::newRow("P to manual asks nothing") << u"P"_s << u"AUTO"_s << QStringList{u"AUTO_LAB2"_s}
        << QStringList{u"conf2:auto off\\10"_s} << false << QString() << true << QString();
    // A HOLD mode on display 2 refuses: nothing is written and the label stays 1V.
    QTest::newRow("hold view refuses") << u"HOLD"_s << u"1V"_s << QStringList{} << none << false << u"1V"_s << true << QString();
}

void TestAutoKey::display2()
{
    QFETCH(QString, mode);
    QFETCH(QString, range);
    QFETCH(QStringList, lit);
    QFETCH(QStringList, written);
    QFETCH(bool, autoLit);
    QFETCH(QString, rangeAfter);
    QFETCH(bool, nd2Lit);
    QFETCH(QString, simState);
    PanelFixture f;
    // ND2_LAB and MODE2_ON are added to every row's lamps so the key acts on display 2. The link
    // is always up here.
    prepare(f, lit + QStringList{u"ND2_LAB"_s, u"MODE2_ON"_s}, true);
    QVERIFY(f.sim.instrument.setStates(simState));
    // Display 1 is fixed on DCV 1V so the last check can show that its label survives a key aimed
    // at display 2.
    f.state.MODE1 = u"DCV"_s;
    f.state.MODE1_RANGE = u"1V"_s;
    f.state.MODE2 = mode;
    f.state.MODE2_RANGE = range;

    QVERIFY(keys::AUTO_IMG_ENTER(f.panel));

    QCOMPARE(f.sim.written, written);
    QCOMPARE(f.display.isLit(Lamp::AUTO_LAB2), autoLit);
    QCOMPARE(f.state.MODE2_RANGE, rangeAfter);
    QCOMPARE(f.display.isLit(Lamp::ND2_LAB), nd2Lit);
    QCOMPARE(f.state.MODE1_RANGE, u"1V"_s);
}

// AUTO_OFF alone with the link down, from the drawn display showing a
// reading: the first lit point (display 1: 0..4, display 2: 0..3) and the
// prefix and DC lamps, as the readings in auto range draw them. "keep" is
// the label before; it stays where no layout names one range.
void TestAutoKey::rangeLabel_data()
{
    // A row with an empty reply keeps the link down, so the label must come from the drawn lamps
    // alone.
    QTest::addColumn<int>("displayNo");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("lit");
    QTest::addColumn<QString>("reply");  // to "conf:rang?"; empty: not asked
    QTest::addColumn<QString>("label");

    // The table rows all share an empty reply and are added in one loop. label is the expected
    // label, and "keep" means unchanged.
    struct Row { const char *name; int displayNo; const char16_t *mode; QStringList lit; const char16_t *label; };
    const Row rows[] = {
        {"DCV p2 milli",            1, u"DCV", {u"DROP_IMG(2)"_s, u"T_min_LAB1"_s},              u"100mV"},
        {"DCV p2",                  1, u"DCV", {u"DROP_IMG(2)"_s},                               u"100V"},
        {"DCV p0",                  1, u"DCV", {u"DROP_IMG(0)"_s},                               u"1V"},
        {"DCV p3 with DC",          1, u"DCV", {u"DROP_IMG(3)"_s, u"DC_LAB1"_s},                 u"1000V"},
        {"ACV p3",                  1, u"ACV", {u"DROP_IMG(3)"_s},                               u"750V"},
        {"DCV p4",                  1, u"DCV", {u"DROP_IMG(4)"_s},                               u"keep"},
        {"DCV no point",            1, u"DCV", {u"DROP_IMG(5)"_s},                               u"keep"},
        {"DCI p2 micro",            1, u"DCI", {u"DROP_IMG(2)"_s, u"T_u_LAB1"_s, u"T_min_LAB1"_s}, u"100uA"},
        {"DCI p2 milli",            1, u"DCI", {u"DROP_IMG(2)"_s, u"T_min_LAB1"_s},              u"100mA"},
        {"DCI p2 without a prefix", 1, u"DCI", {u"DROP_IMG(2)"_s},                               u"keep"},
        {"ACI p0 milli",            1, u"ACI", {u"DROP_IMG(0)"_s, u"T_min_LAB1"_s},              u"1mA"},
        {"ACI p0",                  1, u"ACI", {u"DROP_IMG(0)"_s},                               u"1A"},
        {"ACI p1 milli",            1, u"ACI", {u"DROP_IMG(1)"_s, u"T_min_LAB1"_s},              u"10mA"},
        {"ACI p1",                  1, u"ACI", {u"DROP_IMG(1)"_s},                               u"10A"},
        {"DCI p3",                  1, u"DCI", {u"DROP_IMG(3)"_s},                               u"keep"},
        {"2W p0 mega",              1, u"2W",  {u"DROP_IMG(0)"_s, u"T_M_LAB1"_s},                u"1M"},
        {"2W p0 without a prefix",  1, u"2W",  {u"DROP_IMG(0)"_s},                               u"keep"},
        {"2W p1 kilo",              1, u"2W",  {u"DROP_IMG(1)"_s, u"T_K_LAB1"_s},                u"10K"},
        {"4W p1 mega",              1, u"4W",  {u"DROP_IMG(1)"_s, u"T_M_LAB1"_s},                u"10M"},
        {"4W p2 kilo",              1, u"4W",  {u"DROP_IMG(2)"_s, u"T_K_LAB1"_s},                u"100K"},
        {"2W p2 mega",              1, u"2W",  {u"DROP_IMG(2)"_s, u"T_M_LAB1"_s},                u"100M"},
        {"4W p2",                   1, u"4W",  {u"DROP_IMG(2)"_s},                               u"100"},
        {"2W p3: 1 kOhm in ohms",   1, u"2W",  {u"DROP_IMG(3)"_s},                               u"1K"},
        {"2W p4",                   1, u"2W",  {u"DROP_IMG(4)"_s},                               u"keep"},
        {"2W no point",             1, u"2W",  {},                                               u"keep"},
        {"temperature",             1, u"C",   {u"DROP_IMG(0)"_s},                               u"keep"},
        {"display 2 DCV p3 with DC", 2, u"DCV", {u"DROP_IMG2(3)"_s, u"DC_LAB2"_s, u"DC_LAB1"_s}, u"1000V"},
        {"display 2 ACV p3, DC on 1", 2, u"ACV", {u"DROP_IMG2(3)"_s, u"DC_LAB1"_s},              u"750V"},
        {"display 2 ACV p2 milli",  2, u"ACV", {u"DROP_IMG2(2)"_s, u"T_min_LAB2"_s},             u"100mV"},
        {"display 2 DCV p4",        2, u"DCV", {u"DROP_IMG2(4)"_s},                              u"keep"},
        {"display 2 2W p0 mega",    2, u"2W",  {u"DROP_IMG2(0)"_s, u"T_M_LAB2"_s},               u"1M"},
        {"display 2 2W p1 kilo",    2, u"2W",  {u"DROP_IMG2(1)"_s, u"T_K_LAB2"_s},               u"10K"},
        {"display 2 4W p2 mega",    2, u"4W",  {u"DROP_IMG2(2)"_s, u"T_M_LAB2"_s},               u"100M"},
        {"display 2 4W p3",         2, u"4W",  {u"DROP_IMG2(3)"_s},                              u"1K"},
        {"display 2 ACI p0",        2, u"ACI", {u"DROP_IMG2(0)"_s},                              u"keep"},
        {"display 2 DCI p0 milli",  2, u"DCI", {u"DROP_IMG2(0)"_s, u"T_min_LAB2"_s},             u"1mA"},
        {"display 2 DCI p1 milli",  2, u"DCI", {u"DROP_IMG2(1)"_s, u"T_min_LAB2"_s},             u"10mA"},
        {"display 2 DCI p1: 1A and 10A alike", 2, u"DCI", {u"DROP_IMG2(1)"_s},                   u"keep"},
        {"display 2 DCI p2 micro",  2, u"DCI", {u"DROP_IMG2(2)"_s, u"T_u_LAB2"_s},               u"100uA"},
        {"display 2 ACI p2 milli",  2, u"ACI", {u"DROP_IMG2(2)"_s, u"T_min_LAB2"_s},             u"100mA"},
        {"display 2 Hz asks nothing", 2, u"Hz", {u"DROP_IMG2(3)"_s},                             u"keep"},
    };
    // Example: "DCV p2 milli" has point 2 with the m lamp and gives 100mV. The same point without
    // m gives 100V, and point 4 gives no range, so "keep" stays.
    for (const Row &row : rows)
        QTest::newRow(row.name) << row.displayNo << QString::fromUtf16(row.mode) << row.lit << QString()
                                << QString::fromUtf16(row.label);

    // Frequency and period on display 1 take the instrument's input range
    // (link up).
    QTest::newRow("Hz reply 10") << 1 << u"Hz"_s << QStringList{} << u"10"_s << u"10V"_s;
    QTest::newRow("Hz reply 0.1") << 1 << u"Hz"_s << QStringList{} << u"0.1"_s << u"100mV"_s;
    QTest::newRow("P reply 750") << 1 << u"P"_s << QStringList{} << u"750"_s << u"750V"_s;
    QTest::newRow("Hz reply 1000 stays as it came") << 1 << u"Hz"_s << QStringList{} << u"1000"_s << u"1000"_s;
}

void TestAutoKey::rangeLabel()
{
    QFETCH(int, displayNo);
    QFETCH(QString, mode);
    QFETCH(QStringList, lit);
    QFETCH(QString, reply);
    QFETCH(QString, label);
    PanelFixture f;
    // Display 2 rows add ND2_LAB so AUTO_OFF works on display 2.
    prepare(f, displayNo == 2 ? lit + QStringList{u"ND2_LAB"_s} : lit, !reply.isEmpty());
    if (!reply.isEmpty())
        QVERIFY(f.sim.instrument.setStates(u"reply:conf:rang?="_s + reply));
    (displayNo == 1 ? f.state.MODE1 : f.state.MODE2) = mode;
    // Both labels start as "keep", so each row can also check that the other display's label is
    // untouched.
    f.state.MODE1_RANGE = u"keep"_s;
    f.state.MODE2_RANGE = u"keep"_s;
    // reading1Shown is set for both displays, so display 2 rows also run with it set.
    f.state.reading1Shown = true;

    QVERIFY(keys::AUTO_OFF(f.panel));

    QCOMPARE(displayNo == 1 ? f.state.MODE1_RANGE : f.state.MODE2_RANGE, label);
    QCOMPARE(displayNo == 1 ? f.state.MODE2_RANGE : f.state.MODE1_RANGE, u"keep"_s);
    // Exactly one conf:rang? is written when a reply was set up, and none otherwise.
    QCOMPARE(f.sim.written, reply.isEmpty() ? QStringList{} : QStringList{u"conf:rang?\\10"_s});
}

// AUTO_OFF on display 1 before any reading of its function: the zeros the
// function key left (drawn here as it draws them) sit where auto range
// starts, so the instrument is asked and its reply read as the start-up
// identification reads it. Current reads the codes too; 1 is 1A, as no
// reading's m lamp tells 10mA from 10A. A reply that names no range of the
// function leaves the label empty and a status line.
void TestAutoKey::rangeAskedWithoutReading_data()
{
    // reply is the simulator's answer to conf:rang?. label is the expected display 1 label, and
    // empty means no range matched.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("lit");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("label");

    // Each set holds function, unit, decimal point and prefix lamps. On a drawn reading these
    // would name a range, but reading1Shown stays unset here, so the instrument is asked instead.
    const QStringList dcv = {u"DC_LAB1"_s, u"T_V_LAB1"_s, u"DROP_IMG(2)"_s, u"T_min_LAB1"_s};
    const QStringList acv = {u"AC_LAB1"_s, u"T_V_LAB1"_s, u"DROP_IMG(3)"_s, u"T_min_LAB1"_s};
    const QStringList w2 = {u"W2_LAB1"_s, u"T_R_LAB1"_s, u"DROP_IMG(2)"_s, u"T_K_LAB1"_s};
    const QStringList w4 = {u"W4_LAB1"_s, u"T_R_LAB1"_s, u"DROP_IMG(3)"_s, u"T_M_LAB1"_s};
    const QStringList dci = {u"DC_LAB1"_s, u"T_A_LAB1"_s, u"DROP_IMG(2)"_s, u"T_u_LAB1"_s};
    const QStringList aci = {u"AC_LAB1"_s, u"T_A_LAB1"_s, u"DROP_IMG(1)"_s, u"T_min_LAB1"_s};
    QTest::newRow("DCV 10") << u"DCV"_s << dcv << u"10"_s << u"10V"_s;
    QTest::newRow("DCV 1000") << u"DCV"_s << dcv << u"1000"_s << u"1000V"_s;
    QTest::newRow("ACV 750") << u"ACV"_s << acv << u"750"_s << u"750V"_s;
    // Exponent replies are read by value, so 10E5 becomes 100K and 10E2 becomes 100.
    QTest::newRow("2W 10E5") << u"2W"_s << w2 << u"10E5"_s << u"100K"_s;
    QTest::newRow("4W 10E2") << u"4W"_s << w4 << u"10E2"_s << u"100"_s;
    QTest::newRow("DCI 0.1") << u"DCI"_s << dci << u"0.1"_s << u"100mA"_s;
    QTest::newRow("DCI 1.000000E-04") << u"DCI"_s << dci << u"1.000000E-04"_s << u"100uA"_s;
    QTest::newRow("DCI 1") << u"DCI"_s << dci << u"1"_s << u"1A"_s;
    QTest::newRow("DCI code 2") << u"DCI"_s << dci << u"2"_s << u"100mA"_s;
    QTest::newRow("ACI 10") << u"ACI"_s << aci << u"10"_s << u"10A"_s;
    QTest::newRow("ACI 1.000000E+00, m lit") << u"ACI"_s << aci << u"1.000000E+00"_s << u"1A"_s;
    // 0.0001 matches the DCI 100uA range, but no AC current range of that size exists, so the
    // label stays empty.
    QTest::newRow("ACI 0.0001: no AC range") << u"ACI"_s << aci << u"0.0001"_s << QString();
    QTest::newRow("DCV 0.5: no range") << u"DCV"_s << dcv << u"0.5"_s << QString();
    // A reply that is not a number also leaves the label empty and adds the status line.
    QTest::newRow("2W reply x") << u"2W"_s << w2 << u"x"_s << QString();
}

void TestAutoKey::rangeAskedWithoutReading()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, lit);
    QFETCH(QString, reply);
    QFETCH(QString, label);
    PanelFixture f;
    prepare(f, lit, true);
    // setState takes one key and its value, where setStates elsewhere takes a comma-separated
    // state text.
    QVERIFY(f.sim.instrument.setState(u"reply:conf:rang?"_s, reply));
    f.state.MODE1 = mode;

    QVERIFY(keys::AUTO_OFF(f.panel));

    QCOMPARE(f.sim.written, QStringList{u"conf:rang?\\10"_s});
    QCOMPARE(f.state.MODE1_RANGE, label);
    // Counts status lines quoting the exact reply: one when the label ended empty, none when a
    // range was named.
    const QStringList told = f.status.lines().filter(u"\"conf:rang?\" answered \""_s + reply + u'"');
    QCOMPARE(told.size(), label.isEmpty() ? 1 : 0);
}

// On the simulator, on a known range in auto range, with display 1 as the
// start-up identification or the function key leaves it, or after a
// reading: AUTO asks and names the range the instrument is on, and UP then
// goes one range above it.
void TestAutoKey::leavingAutoOnSim_data()
{
    // before may hold "reading", "key" or both. Each word found runs its step, reading first.
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("before");  // "reading": one reading drawn; "key": then the function key again
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("up");
    QTest::addColumn<QString>("labelUp");

    // After AUTO fixes 100K, UP writes the next range's full scale in ohms and the label becomes
    // 1M.
    QTest::newRow("2W on 100K") << u"func1=2W,range1=100K,auto1=1"_s << QString() << u"100K"_s
                                << u"conf:res 1000000\\10"_s << u"1M"_s;
    QTest::newRow("DCV on 10V") << u"func1=DCV,range1=10V,auto1=1"_s << QString() << u"10V"_s
                                << u"conf:volt:dc 100\\10"_s << u"100V"_s;
    QTest::newRow("DCV on 10V, a reading, then the DCV key") << u"func1=DCV,range1=10V,auto1=1,display1=5"_s
        << u"reading key"_s << u"10V"_s << u"conf:volt:dc 100\\10"_s << u"100V"_s;
    QTest::newRow("DCI on 100mA") << u"func1=DCI,range1=100mA,auto1=1"_s << QString() << u"100mA"_s
                                  << u"conf:curr:dc 1\\10"_s << u"1A"_s;
    QTest::newRow("DCV on 10V, 5 V drawn") << u"func1=DCV,range1=10V,auto1=1,display1=5"_s << u"reading"_s
                                           << u"10V"_s << u"conf:volt:dc 100\\10"_s << u"100V"_s;
}

void TestAutoKey::leavingAutoOnSim()
{
    QFETCH(QString, instrument);
    QFETCH(QString, before);
    QFETCH(QString, label);
    QFETCH(QString, up);
    QFETCH(QString, labelUp);
    PanelFixture f;
    QString why;
    // identify brings the simulator to the given state and runs the panel's start-up. On failure
    // why holds the reason.
    QVERIFY2(f.identify(instrument, &why), qPrintable(why));
    if (before.contains(u"reading")) {
        // READ_OK is set before every TRIG_READ_SHOW in this file, so the call is run with it set.
        f.state.READ_OK = true;
        QVERIFY(reading::TRIG_READ_SHOW(f.panel));
    }
    // The DCV key pressed again must still leave display 1 in auto range, as the check below
    // shows.
    if (before.contains(u"key"))
        QVERIFY(keys::DCV_IMG_ENTER(f.panel));
    // Precondition: display 1 is still in auto range before AUTO is pressed.
    QCOMPARE(f.state.MODE1_RANGE, u"AUTO"_s);
    QVERIFY(f.display.isLit(Lamp::AUTO_LAB1));
    // Clearing here keeps only the key's own commands for the comparison below. The same is done
    // again before UP.
    f.sim.written.clear();

    QVERIFY(keys::AUTO_IMG_ENTER(f.panel));

    QCOMPARE(f.sim.written, (QStringList{u"conf:auto off\\10"_s, u"conf:rang?\\10"_s}));
    QCOMPARE(f.state.MODE1_RANGE, label);
    QVERIFY(!f.display.isLit(Lamp::AUTO_LAB1));
    // The panel label and the simulator's range name must be spelled alike, compared as Latin-1
    // bytes.
    QCOMPARE(f.sim.instrument.measure(1).range, label.toLatin1());
    f.sim.written.clear();

    QVERIFY(arrows::UP_IMG_ENTER(f.panel));

    // Only the first command after UP is checked. value(0) yields an empty string when nothing was
    // written, which fails the comparison.
    QCOMPARE(f.sim.written.value(0), up);
    QCOMPARE(f.state.MODE1_RANGE, labelUp);
    QCOMPARE(f.sim.instrument.measure(1).range, labelUp.toLatin1());
    QVERIFY(!f.sim.instrument.measure(1).autoRange);
}

namespace {

// One range of a function, with its full scale in the function's unit.
struct SimRange
{
    // Function name as the panel's MODE strings spell it, e.g. DCV or 2W.
    const char16_t *function;
    // Range label as the panel and simulator spell it, e.g. 100mV or 1K.
    const char16_t *label;
    // Full scale in volts, amperes or ohms. everyRangeOnSim scales it to pick a reading inside the
    // range.
    double fullScale;
};
// 35 ranges: five each for DCV and ACV, six for DCI, five for ACI, seven each for 2W and 4W.
constexpr SimRange kSimRanges[] = {
    {u"DCV", u"100mV", 0.1},  {u"DCV", u"1V", 1},      {u"DCV", u"10V", 10},     {u"DCV", u"100V", 100},
    {u"DCV", u"1000V", 1000},
    {u"ACV", u"100mV", 0.1},  {u"ACV", u"1V", 1},      {u"ACV", u"10V", 10},     {u"ACV", u"100V", 100},
    {u"ACV", u"750V", 750},
    {u"DCI", u"100uA", 1e-4}, {u"DCI", u"1mA", 1e-3},  {u"DCI", u"10mA", 1e-2},  {u"DCI", u"100mA", 0.1},
    {u"DCI", u"1A", 1},       {u"DCI", u"10A", 10},
    {u"ACI", u"1mA", 1e-3},   {u"ACI", u"10mA", 1e-2}, {u"ACI", u"100mA", 0.1},  {u"ACI", u"1A", 1},
    {u"ACI", u"10A", 10},
    {u"2W", u"100", 100},     {u"2W", u"1K", 1e3},     {u"2W", u"10K", 1e4},     {u"2W", u"100K", 1e5},
    {u"2W", u"1M", 1e6},      {u"2W", u"10M", 1e7},    {u"2W", u"100M", 1e8},
    {u"4W", u"100", 100},     {u"4W", u"1K", 1e3},     {u"4W", u"10K", 1e4},     {u"4W", u"100K", 1e5},
    {u"4W", u"1M", 1e6},      {u"4W", u"10M", 1e7},    {u"4W", u"100M", 1e8},
};

// The value a reading text stands for: its number times the prefix of its
// unit word ("015.0045_mA" is 0.0150045); nothing for "OL" or no number.
std::optional<double> textValue(const QString &text)
{
    // Splits the text at the first underscore. Example "015.0045_mA": cut is 8, the number is
    // 15.0045, the prefix m gives ×1e-3, and the result is 0.0150045.
    const qsizetype cut = text.indexOf(u'_');
    bool ok = false;
    const double number = text.left(cut).toDouble(&ok);
    if (!ok || cut < 0)
        return std::nullopt;
    // A text ending at the underscore has no prefix character. Any character other than u, m, k or
    // M, such as V, counts as factor 1.
    const QChar prefix = cut + 1 < text.size() ? text.at(cut + 1) : QChar();
    const double factor = prefix == u'u' ? 1e-6 : prefix == u'm' ? 1e-3 : prefix == u'k' ? 1e3
                          : prefix == u'M' ? 1e6 : 1;
    return number * factor;
}

} // namespace

// On the simulator, every range of every function on both displays, in auto
// range with a reading drawn; AUTO then fixes the range. With the link up
// the label is the range the instrument is on (the value sits low in its
// range, where the drawn reading alone would name the range below on
// display 2), the instrument stays there, and the next reading is drawn at
// its value. With the link down (line lost after the reading, the value
// mid-range) the drawn reading names the range by the layouts that drew it,
// except where two ranges draw alike: display 2 draws 1 A and 10 A alike.
void TestAutoKey::everyRangeOnSim_data()
{
    // fullScale 0 marks the frequency and period rows. label is the expected label, and empty
    // means no range could be named.
    QTest::addColumn<int>("displayNo");
    QTest::addColumn<bool>("link");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("range");
    QTest::addColumn<double>("fullScale");
    QTest::addColumn<QString>("label");

    // Two displays times two link states times 35 ranges gives 140 rows, plus the three added
    // after the loop.
    for (const int displayNo : {1, 2})
        for (const bool link : {true, false})
            for (const SimRange &r : kSimRanges) {
                const QString function = QString::fromUtf16(r.function);
                const QString range = QString::fromUtf16(r.label);
                // Only display 2 with the link down expects an empty label, and only for the 1A
                // and 10A ranges of both DCI and ACI.
                const bool alike = displayNo == 2 && !link && (range == u"1A" || range == u"10A");
                // The row name is formatted from the four values, e.g. "display 1, link up, DCV on
                // 10V".
                QTest::addRow("display %d, %s, %s on %s", displayNo, link ? "link up" : "link down",
                              qPrintable(function), qPrintable(range))
                    << displayNo << link << function << range << r.fullScale << (alike ? QString() : range);
            }
    // Frequency and period take their input range on display 1.
    QTest::newRow("display 1, link up, Hz on 10V") << 1 << true << u"Hz"_s << u"10V"_s << 0.0 << u"10V"_s;
    QTest::newRow("display 1, link up, P on 100mV") << 1 << true << u"P"_s << u"100mV"_s << 0.0 << u"100mV"_s;
    QTest::newRow("display 1, link down, Hz on 10V: not known") << 1 << false << u"Hz"_s << u"10V"_s << 0.0
                                                                << QString();
}

void TestAutoKey::everyRangeOnSim()
{
    QFETCH(int, displayNo);
    QFETCH(bool, link);
    QFETCH(QString, function);
    QFETCH(QString, range);
    QFETCH(double, fullScale);
    QFETCH(QString, label);
    const bool frequency = fullScale == 0;
    // Example: DCV 10V gives 1.50045 with the link up and 5.23456 with it down. Hz always uses
    // 1234.5 and P uses 0.0012345, whatever the range.
    const double value = frequency ? (function == u"Hz" ? 1234.5 : 0.0012345)
                                   : fullScale * (link ? 0.150045 : 0.523456);
    const QString n = QString::number(displayNo);
    // The display not under test is switched off, or set to DCV 10V when display 2 is tested.
    const QString other = displayNo == 1 ? u"func2=OFF"_s : u"func1=DCV,range1=10V"_s;
    // %1 is used three times in the pattern. The value is formatted with 10 significant digits, so
    // 10×0.150045 is written as 1.50045.
    const QString state = u"func%1=%2,range%1=%3,auto%1=1,display%1=%4,"_s.arg(n, function, range)
                              .arg(value, 0, 'g', 10) + other;
    PanelFixture f;
    QString why;
    QVERIFY2(f.identify(state, &why), qPrintable(why));
    f.state.READ_OK = true;
    QVERIFY(reading::TRIG_READ_SHOW(f.panel));
    // A reference to the panel state, so after the second TRIG_READ_SHOW it holds the new reading
    // text.
    const QString &shown = displayNo == 1 ? f.state.DISPLAY1 : f.state.DISPLAY2;
    QVERIFY2(!shown.isEmpty(), "a reading in auto range is drawn first");
    // Lit after the first reading and before the key, so AUTO acts on display 2.
    if (displayNo == 2)
        f.display.setLit(Lamp::ND2_LAB, true);
    // Dropping REMOTE_OK after the reading is drawn is how these rows take the link down.
    if (!link)
        f.state.REMOTE_OK = false;
    f.sim.written.clear();

    QVERIFY(keys::AUTO_IMG_ENTER(f.panel));

    QCOMPARE(displayNo == 1 ? f.state.MODE1_RANGE : f.state.MODE2_RANGE, label);
    QVERIFY(!f.display.isLit(displayNo == 1 ? Lamp::AUTO_LAB1 : Lamp::AUTO_LAB2));
    // With the link down nothing may be written. The label checked above is all there is to test.
    if (!link) {
        QCOMPARE(f.sim.written, QStringList{});
        return;
    }
    // The instrument must stay on the range it was in and leave auto range.
    QCOMPARE(f.sim.instrument.measure(displayNo).range, range.toLatin1());
    QVERIFY(!f.sim.instrument.measure(displayNo).autoRange);

    QVERIFY(reading::TRIG_READ_SHOW(f.panel));

    // The overload flag is checked only for display 1. Display 2 rows pass this check as it
    // stands.
    QVERIFY2(!(displayNo == 1 ? f.state.DIS1_OL : false), qPrintable(shown));
    const std::optional<double> drawn = textValue(shown);
    QVERIFY2(drawn, qPrintable(shown));
    // Tolerance example: 10V full scale gives 1e-4 V. For Hz, 1234.5×1e-5 gives 0.012345 Hz.
    const double step = frequency ? value * 1e-5 : fullScale * 1e-5;
    QVERIFY2(std::fabs(*drawn - value) <= step, qPrintable(shown + u" for "_s + QString::number(value)));
}

// Key sequences through the dispatcher on the simulator, display 1 in auto
// range with a reading drawn: afterwards the AUTO lamp is lit exactly when
// the instrument ranges automatically, and the label names the range it is
// on. Compare on without a run, hold, and the frequency and period input
// range included; SHIFT then AUTO in hold steps the rate and leaves auto
// range alone.
void TestAutoKey::lampFollowsInstrument_data()
{
    // keys is a space-separated press list. rate is the simulator's rate field after, and empty
    // means it is not checked.
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QStringList>("flags");  // panel flags set before the keys
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("rate");       // the instrument's rate after; empty: not looked at

    const QString dcv = u"func1=DCV,range1=100V,auto1=1,display1=50,func2=OFF"_s;
    const QString hz = u"func1=Hz,range1=10V,auto1=1,display1=1000,func2=OFF"_s;
    const QStringList none;
    // From 10V, DOWN fixes the range one below, 1V. On 100mV, DOWN leaves it fixed at 100mV.
    QTest::newRow("Hz: DOWN fixes the input range") << hz << none << u"DOWN"_s << u"1V"_s << QString();
    QTest::newRow("Hz on 100mV: DOWN fixes it there")
        << u"func1=Hz,range1=100mV,auto1=1,display1=1000,func2=OFF"_s << none << u"DOWN"_s << u"100mV"_s << QString();
    QTest::newRow("P: UP fixes the input range") << u"func1=P,range1=10V,auto1=1,display1=0.001,func2=OFF"_s
                                                 << none << u"UP"_s << u"100V"_s << QString();
    QTest::newRow("Hz: DOWN, then AUTO back to auto range") << hz << none << u"DOWN AUTO"_s << u"AUTO"_s << QString();
    // COMP_ON is lit without a running compare. AUTO still fixes the range, and a second press
    // returns to auto range.
    QTest::newRow("compare on, no run: AUTO fixes the range") << dcv << QStringList{u"COMP_ON"_s} << u"AUTO"_s
                                                              << u"100V"_s << QString();
    QTest::newRow("compare on, no run: AUTO twice") << dcv << QStringList{u"COMP_ON"_s} << u"AUTO AUTO"_s
                                                    << u"AUTO"_s << QString();
    // SHIFT AUTO rows expect the rate to step from F, which every row sets, to S, with auto range
    // kept.
    QTest::newRow("compare on, no run: SHIFT AUTO steps the rate") << dcv << QStringList{u"COMP_ON"_s}
                                                                   << u"SHIFT AUTO"_s << u"AUTO"_s << u"S"_s;
    QTest::newRow("hold: AUTO names the range") << dcv << none << u"HOLD AUTO"_s << u"100V"_s << QString();
    QTest::newRow("hold: AUTO twice") << dcv << none << u"HOLD AUTO AUTO"_s << u"AUTO"_s << QString();
    QTest::newRow("hold: SHIFT AUTO steps the rate") << dcv << none << u"HOLD SHIFT AUTO"_s << u"AUTO"_s << u"S"_s;
}

void TestAutoKey::lampFollowsInstrument()
{
    QFETCH(QString, instrument);
    QFETCH(QStringList, flags);
    QFETCH(QString, keys);
    QFETCH(QString, label);
    QFETCH(QString, rate);
    PanelFixture f;
    QString why;
    // rate=F is added to every row so the SHIFT AUTO rows have a known start for the rate step.
    QVERIFY2(f.identify(instrument + u",rate=F"_s, &why), qPrintable(why));
    f.state.READ_OK = true;
    QVERIFY(reading::TRIG_READ_SHOW(f.panel));
    QVERIFY(f.display.isLit(Lamp::AUTO_LAB1));
    // The row's flags are lit only after the first reading has been drawn and the AUTO lamp
    // checked.
    QVERIFY(setUp(f.panel, flags));

    // Maps each key name to the BUTT1 index pressed for it. SHIFT is handled apart.
    const QMap<QString, int> index = {{u"AUTO"_s, 8}, {u"UP"_s, 9}, {u"DOWN"_s, 10}, {u"HOLD"_s, 11}};
    for (const QString &key : keys.split(u' ')) {
        // SHIFT has its own image, pressed and released before the next key.
        if (key == u"SHIFT") {
            keys::SHIFT_IMG_MouseDown(f.panel);
            keys::SHIFT_IMG_MouseUp(f.panel);
            continue;
        }
        // A key name missing from the map fails the row instead of pressing index 0.
        QVERIFY2(index.contains(key), qPrintable(key));
        keys::BUTT1_IMG_MouseDown(f.panel, index.value(key));
        keys::BUTT1_IMG_MouseUp(f.panel, index.value(key));
    }

    // Whatever the sequence, the lamp must show the instrument's actual auto flag.
    QCOMPARE(f.display.isLit(Lamp::AUTO_LAB1), f.sim.instrument.measure(1).autoRange);
    QCOMPARE(f.state.MODE1_RANGE, label);
    // A label of AUTO has no fixed range to compare with the instrument.
    if (label != u"AUTO")
        QCOMPARE(f.sim.instrument.measure(1).range, label.toLatin1());
    // value_or("") makes a missing rate field compare as empty, which fails against any expected
    // rate.
    if (!rate.isEmpty())
        QCOMPARE(f.sim.instrument.field("rate").value_or(""), rate.toLatin1());
    // No status line may contain "failed" after the sequence.
    QCOMPARE(f.status.lines().filter(u"failed"_s), QStringList{});
}

// SHIFT then AUTO: S to M, M to F, F (or none) to S; the preset for the new
// rate and display 1's function (an empty first entry: the list is kept);
// the rate command by display 1's lamps.
void TestAutoKey::rateCycle_data()
{
    // first and text are the expected first item and text of the rate list. Empty means the seeded
    // "kept" must remain.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("lit");
    QTest::addColumn<bool>("link");
    QTest::addColumn<QString>("newRate");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("written");

    // The old rate comes from whichever of the S, M or F lamps is lit. The command comes from the
    // function lamps, here AC, giving a bandwidth.
    QTest::newRow("ACV S to M: band 20") << u"ACV"_s << QStringList{u"S_LAB"_s, u"AC_LAB1"_s} << true << u"M"_s
        << u"500"_s << u"500"_s << QStringList{u"sens:det:band 20\\10"_s};
    QTest::newRow("ACI M to F") << u"ACI"_s << QStringList{u"M_LAB"_s, u"AC_LAB1"_s} << true << u"F"_s
        << u"33.333"_s << u"500"_s << QStringList{u"sens:det:band 200\\10"_s};
    QTest::newRow("ACV F to S") << u"ACV"_s << QStringList{u"F_LAB"_s, u"AC_LAB1"_s} << true << u"S"_s
        << u"2000"_s << u"2000"_s << QStringList{u"sens:det:band 3\\10"_s};
    QTest::newRow("Hz F to S: gate 1 s") << u"Hz"_s << QStringList{u"F_LAB"_s, u"T_Hz_LAB1"_s} << true << u"S"_s
        << u"1000"_s << u"1000"_s << QStringList{u"sens:freq:aper 1\\10"_s};
    // Period uses the same aperture command as frequency. Going S to M gives 0.1 s.
    QTest::newRow("P S to M: gate 0.1 s") << u"P"_s << QStringList{u"S_LAB"_s, u"T_S_LAB1"_s} << true << u"M"_s
        << u"200"_s << u"500"_s << QStringList{u"sens:freq:aper 0.1\\10"_s};
    // With no rate lamp lit the step goes to S, as from F.
    QTest::newRow("DCV, no lamp, to S") << u"DCV"_s << QStringList{u"DC_LAB1"_s} << true << u"S"_s
        << u"33.333"_s << u"500"_s << QStringList{u"sens:det:rate s\\10"_s};
    QTest::newRow("DCI S to M") << u"DCI"_s << QStringList{u"S_LAB"_s} << true << u"M"_s
        << u"16.667"_s << u"500"_s << QStringList{u"sens:det:rate m\\10"_s};
    // A step to F for DCV or 2W leaves the list as it was, so first and text stay empty.
    QTest::newRow("DCV M to F: list kept") << u"DCV"_s << QStringList{u"M_LAB"_s} << true << u"F"_s
        << QString() << QString() << QStringList{u"sens:det:rate f\\10"_s};
    QTest::newRow("2W M to F: list kept") << u"2W"_s << QStringList{u"M_LAB"_s, u"W2_LAB1"_s} << true << u"F"_s
        << QString() << QString() << QStringList{u"sens:det:rate f\\10"_s};
    // With the link down the lamps, code and list still change, but no command is written.
    QTest::newRow("link down: all but the command") << u"ACV"_s << QStringList{u"S_LAB"_s, u"AC_LAB1"_s} << false
        << u"M"_s << u"500"_s << u"500"_s << QStringList{};
}

void TestAutoKey::rateCycle()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, lit);
    QFETCH(bool, link);
    QFETCH(QString, newRate);
    QFETCH(QString, first);
    QFETCH(QString, text);
    QFETCH(QStringList, written);
    PanelFixture f;
    // SHIFT_LAB is lit so AUTO steps the rate. The check after the key shows it is put out.
    prepare(f, lit + QStringList{u"SHIFT_LAB"_s}, link);
    f.state.MODE1 = mode;
    // Seeding the list with "kept" lets rows that expect no change tell it apart from a new
    // preset.
    f.controls.Speed_TIME.items = QStringList{u"kept"_s};
    f.controls.Speed_TIME.text = u"kept"_s;

    QVERIFY(keys::AUTO_IMG_ENTER(f.panel));
    // The state lamps are lit by hand here, since the key is called without the dispatcher.
    display::lightStateLamps(f.panel);  // as the key's dispatcher ends

    QCOMPARE(f.sim.written, written);
    QVERIFY(!f.display.isLit(Lamp::SHIFT_LAB));
    // Collects the rate lamps that are lit. Exactly one, the new rate's, may be lit.
    QStringList rateLamps;
    for (Lamp lamp : {Lamp::S_LAB, Lamp::M_LAB, Lamp::F_LAB})
        if (f.display.isLit(lamp))
            rateLamps << display::lampName(lamp).toString();
    QCOMPARE(rateLamps, QStringList{newRate + u"_LAB"_s});
    QCOMPARE(f.state.SPEED_CODE, newRate);
    QCOMPARE(f.controls.Speed_TIME.items.value(0), first.isEmpty() ? u"kept"_s : first);
    QCOMPARE(f.controls.Speed_TIME.text, text.isEmpty() ? u"kept"_s : text);
    // The instrument's rate is compared only when the link was up and the command could reach it.
    if (link)
        QCOMPARE(f.sim.instrument.field("rate").value_or(""), newRate.toLatin1());
}

// Runs the tests without creating a GUI application. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestAutoKey)
#include "tst_auto_key.moc"
