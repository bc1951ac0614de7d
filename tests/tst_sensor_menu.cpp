// The temperature sensor menu on the in-process simulator: opening it
// (with and without a run to pause), ENTER and both arrow keys in every
// state (the states where a key does nothing included), the type letters,
// the simulation temperature's digits and clamps, the coefficients' digits
// and clamps, HOLD and TRIG as the cursor keys, and the presses a failed
// exchange or a reply that is no number ends.

#include "arrows/arrow_keys.h"
#include "keys/hold_key.h"
#include "keys/key_dispatcher.h"
#include "keys/menu_cursor.h"
#include "keys/setup_menus.h"
#include "keys/trigger_key.h"
#include "support/display_reading.h"
#include "support/panel_fixture.h"
#include "support/reading_setup.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using display::Lamp;
using display::Positions;

// Each slot with a _data twin gets its rows from that twin: QtTest calls the _data slot first,
// then runs the test slot once per row, and the slot reads the row's columns with QFETCH.
class TestSensorMenu : public QObject
{
    Q_OBJECT

private slots:
    void opening_data();
    void opening();
    void enter_data();
    void enter();
    void arrows_data();
    void arrows();
    void typeLetter_data();
    void typeLetter();
    void simulationDigit_data();
    void simulationDigit();
    void coefficientDigit_data();
    void coefficientDigit();
    void hold_data();
    void hold();
    void trig_data();
    void trig();
    void failedPress_data();
    void failedPress();
};

namespace {

// Key numbers handed to keys::BUTT1_IMG_MouseDown in failedPress. Elsewhere kUP and kDOWN only
// choose which arrow entry a row calls, by comparing a row's key with kUP.
constexpr int kTCF = 7;
constexpr int kAUTO = 8;
constexpr int kUP = 9;
constexpr int kDOWN = 10;

// Draws a display from how it reads: one glyph per position ("[SUB]" for
// a longer name), "_" leaves a position dark, "!" before a glyph loads it
// dark (the dark phase of a blink).
void paint(display::DisplayModel &m, Positions row, const QString &looks)
{
    // position counts drawn places, while i counts characters read. A "!" or a bracketed name
    // therefore never takes a place of its own: "_!SENSOR" leaves place 0 alone, loads S dark at
    // place 1 and ENSOR at places 2 to 6.
    int position = 0;
    for (qsizetype i = 0; i < looks.size(); ++position) {
        bool dark = false;
        // The "!" only marks the next glyph, so it must be followed by one.
        if (looks[i] == u'!') {
            dark = true;
            ++i;
        }
        QString glyph;
        // A bracketed name becomes one glyph: "_T[SUB]CUP_" puts T at place 1, SUB at 2 and C at
        // 3. Every "[" needs a closing "]".
        if (looks[i] == u'[') {
            const qsizetype end = looks.indexOf(u']', i);
            // The text strictly between the brackets; i then jumps past the "]".
            glyph = looks.mid(i + 1, end - i - 1);
            i = end + 1;
        } else {
            glyph = looks[i++];
        }
        // The place is left as the fixture or an earlier paint left it, not cleared, so "_" relies
        // on MenuPanel having darkened the display.
        if (glyph == u"_")
            continue;
        // The glyph is drawn before it is turned off. It stays loaded while unlit, so a key that
        // relights the place shows it again, as the HOLD and TRIG rows expect ("__230!0_" reads
        // "__2300_" afterwards).
        m.draw(row, position, glyph);
        if (dark)
            m.setLit(row, position, false);
    }
}

// The blink: "1..6" on display 1, "1..5@2" on display 2, a point other
// than none as " dot N"; "off" while IMG_Timer is stopped.
QString cursorOf(const shell::PanelState &s)
{
    // For example, BLINK_FIRST 1, BLINK_LAST 5 and BLINK_DISP2 set give "1..5@2". This is the same
    // text setCursor reads, so rows can state a cursor and compare it with one string.
    QString text = u"%1..%2"_s.arg(s.BLINK_FIRST).arg(s.BLINK_LAST);
    if (s.BLINK_DISP2)
        text += u"@2"_s;
    // The dot part appears only when a point is set to blink; setCursor always clears it, so none
    // of the rows here produce it.
    if (s.BLINK_DOT != shell::kNoBlink)
        text += u" dot %1"_s.arg(s.BLINK_DOT);
    return text;
}

QString blinkOf(const PanelFixture &f)
{
    // A stopped IMG_Timer reads "off" whatever cursor is stored, so a row expecting "off" checks
    // that the blink ended and not where it was.
    return f.timers.IMG_Timer.isEnabled() ? cursorOf(f.state) : u"off"_s;
}

void setCursor(shell::PanelState &s, const QString &text)
{
    // The inverse of cursorOf for texts without a dot: "1..5@2" loses "@2", splits into "1" and
    // "5" and gives first 1, last 5.
    const QStringList parts = QString(text).remove(u"@2"_s).split(u".."_s);
    // A missing part reads as an empty string and so as 0; a text with no ".." sets BLINK_LAST to
    // 0.
    s.BLINK_FIRST = qint16(parts.value(0).toInt());
    s.BLINK_LAST = qint16(parts.value(1).toInt());
    s.BLINK_DOT = shell::kNoBlink;
    // The display comes from the suffix alone, so "@2" must end the text.
    s.BLINK_DISP2 = text.endsWith(u"@2"_s);
}

// An identified panel with the menu open in `state`, both displays dark and
// the blink running on display 1's first position, unless the row says
// otherwise.
struct MenuPanel : PanelFixture
{
    // The faults go to the base fixture before anything else runs, so failedPress's silent
    // instrument is in place for every exchange the press makes.
    MenuPanel(int menuState, bool link, sim::Faults faults = {}) : PanelFixture(faults)
    {
        keys::connectKeyTimers(panel);
        // Every place starts dark, so a place a row never paints reads "_" in the expected
        // displays.
        darken(display);
        controls.CHK_COM_TF.enabled = false;
        // With link false the menu runs with no instrument to ask, which is what the "link down"
        // rows check.
        if (link)
            linkUp();
        // The menu is opened by setting its state directly, not by a key press, so each row starts
        // in menuState without any exchange being logged.
        state.SENSOR_SET = true;
        state.SENSOR_STATE = qint16(menuState);
        // The blink is left running on "0..0". Rows where the key does nothing expect exactly that
        // back, and rows expecting "off" show that the press stopped it.
        timers.IMG_Timer.setInterval(300);
        setCursor(state, u"0..0"_s);
        timers.IMG_Timer.setEnabled(true);
    }
    // Many rows pass an empty state. QVERIFY2 returns only from this helper, so a rejected state
    // marks the row failed while the test body goes on.
    void replies(const QString &simState)
    {
        QString why;
        QVERIFY2(sim.instrument.setStates(simState, &why), qPrintable(why));
    }
    // Lamp and point names such as "DROP_IMG(2)"; an unknown name fails the row with that name in
    // the message.
    void set(const QStringList &names)
    {
        QString unknown;
        QVERIFY2(setUp(panel, names, &unknown), qPrintable(unknown));
    }
};

// A run's two timers going, as START leaves them.
void runGoing(PanelFixture &f)
{
    // Both timers run, as a run going has them, so opening and failedPress can check whether a
    // press stops them or leaves them.
    f.timers.READ_Timer.setInterval(500);
    f.timers.STOP_Timer.setInterval(1000);
    f.timers.READ_Timer.setEnabled(true);
    f.timers.STOP_Timer.setEnabled(true);
}

// Canned replies for the three coefficient queries, joined with commas into one instrument state
// in the coefficient rows. The rows expect this alpha reply to show as 00.00385 with the digits
// 0000385.
const QString kAlpha = u"reply:SENS:TEMP:RTD:ALPH?=+3.850000E-03"_s;
const QString kBeta = u"reply:SENS:TEMP:RTD:BETA?=+1.086300E-01"_s;
const QString kDelta = u"reply:SENS:TEMP:RTD:DELT?=+1.499900E+00"_s;

} // namespace

// SHIFT + T_CF opens the menu at T-CUP / LEVEL1, after asking the type and
// the simulation temperature; a run's timers stop until SHIFT.
void TestSensorMenu::opening_data()
{
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("run");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("type");

    // The two queries opening writes, in this order and in lower case; the ENTER rows expect
    // upper-case commands, and the log is compared exactly.
    const QStringList asked = {u"sens:temp:tco:type?\\10"_s, u"sens:temp:rjun:sim?\\10"_s};
    QTest::newRow("link up, run going: paused") << true << true << asked << u"J"_s;
    QTest::newRow("link up, no run") << true << false << asked << u"J"_s;
    // With the link down nothing is asked and the type is expected empty, not kept at "K", while
    // the run's timers still stop.
    QTest::newRow("link down: no type") << false << true << QStringList{} << QString();
}

void TestSensorMenu::opening()
{
    QFETCH(bool, link);
    QFETCH(bool, run);
    QFETCH(QStringList, written);
    QFETCH(QString, type);
    // The fixture opens the menu; the next two lines undo that so the panel starts closed with no
    // blink.
    MenuPanel f(0, link);
    f.state.SENSOR_SET = false;
    f.timers.IMG_Timer.setEnabled(false);
    // The instrument answers J while the panel holds K, so an expected J shows the type was read
    // and not kept.
    f.replies(u"reply:sens:temp:tco:type?=J"_s);
    f.state.TCO_TYPE = u"K"_s;
    // Lamps lit beforehand so the empty lamp set afterwards shows that opening turns them all off.
    f.set({u"DC_LAB1"_s, u"AUTO_LAB1"_s, u"HOLD_LAB"_s, u"AC_LAB2"_s, u"DROP_IMG(2)"_s});
    // Both displays filled in full, so the expected text proves that opening redraws every place.
    paint(f.display, Positions::DIS1_IMG, u"1234567"_s);
    paint(f.display, Positions::DIS2_IMG, u"123456"_s);
    if (run)
        runGoing(f);

    // The entry reports whether it handled the press; every row expects it to, the link-down row
    // included.
    QVERIFY(keys::SENSOR_IMG_ENTER(f.panel));

    QCOMPARE(f.sim.written, written);
    QVERIFY(f.state.SENSOR_SET);
    QCOMPARE(f.state.SENSOR_STATE, qint16(11));
    QCOMPARE(f.state.TCO_TYPE, type);
    QCOMPARE(shown1(f.display), u"_T[SUB]CUP_"_s);
    QCOMPARE(shown2(f.display), u"LEVEL1"_s);
    QCOMPARE(litLamps(f.display), QSet<QString>{});
    QVERIFY(!f.timers.IMG_Timer.isEnabled());  // nothing blinks yet
    QVERIFY(!f.timers.READ_Timer.isEnabled());
    QVERIFY(!f.timers.STOP_Timer.isEnabled());
    // Paused only when there was a run to pause.
    QCOMPARE(f.state.READ_PAUSED, run);
}

// ENTER by state. Display columns read as display_reading.h tells; both
// displays start dark unless "before1" draws display 1.
void TestSensorMenu::enter_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("link");
    QTest::addColumn<QString>("sim");          // replies the instrument gives
    QTest::addColumn<QStringList>("lit");      // lamps and points lit before
    QTest::addColumn<QString>("before1");
    QTest::addColumn<QString>("tco");          // TCO_TYPE before
    QTest::addColumn<QString>("query");        // QUERY_VALUE before
    QTest::addColumn<int>("wires");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("tcoAfter");
    QTest::addColumn<QString>("queryAfter");
    QTest::addColumn<int>("wiresAfter");
    QTest::addColumn<QString>("sensorAfter");  // SENSOR_TYPE, "TCO" before
    QTest::addColumn<QString>("shown1");
    QTest::addColumn<QString>("shown2");
    QTest::addColumn<QString>("blink");

    // Shared cell values: no writes, the dark displays, and all three coefficient replies in one
    // state.
    const QStringList none;
    const QString dark1 = u"_______"_s;
    const QString dark2 = u"______"_s;
    const QString coefs = kAlpha + u","_s + kBeta + u","_s + kDelta;

    // In 11 and 33 ENTER changes nothing: the dark displays and the running "0..0" blink stay.
    QTest::newRow("11: nothing") << 11 << true << QString() << none << QString() << u"K"_s << QString() << 2
        << none << 11 << u"K"_s << QString() << 2 << u"TCO"_s << dark1 << dark2 << u"0..0"_s;
    QTest::newRow("33: nothing") << 33 << true << QString() << none << QString() << u"K"_s << QString() << 2
        << none << 33 << u"K"_s << QString() << 2 << u"TCO"_s << dark1 << dark2 << u"0..0"_s;
    // 12 sets two wires whatever was set before (4 here), and 13 sets four; neither draws nor
    // leaves its state.
    QTest::newRow("12: two wires") << 12 << true << QString() << none << QString() << u"K"_s << QString() << 4
        << none << 12 << u"K"_s << QString() << 2 << u"TCO"_s << dark1 << dark2 << u"0..0"_s;
    QTest::newRow("13: four wires") << 13 << true << QString() << none << QString() << u"K"_s << QString() << 2
        << none << 13 << u"K"_s << QString() << 4 << u"TCO"_s << dark1 << dark2 << u"0..0"_s;
    // The reply's letter replaces K and the blink covers places 1 to 6 of display 1, where the
    // letter is drawn.
    QTest::newRow("21: the type asked, its letter blinks") << 21 << true << u"reply:SENS:TEMP:TCO:TYPE?=J"_s
        << none << QString() << u"K"_s << QString() << 2 << QStringList{u"SENS:TEMP:TCO:TYPE?\\10"_s} << 31
        << u"J"_s << QString() << 2 << u"TCO"_s << u"_TYPE_J"_s << u"SENSOR"_s << u"1..6"_s;
    QTest::newRow("21, link down: the last letter") << 21 << false << QString() << none << QString() << u"K"_s
        << QString() << 2 << none << 31 << u"K"_s << QString() << 2 << u"TCO"_s << u"_TYPE_K"_s << u"SENSOR"_s
        << u"1..6"_s;
    // Worked example: 2300 is read in hundredths, so 23.00 is stored as "023.00" for sending and
    // "23" for stepping, shown as "__23.00_", with the blink on place 5, the hundredths digit.
    QTest::newRow("22: 2300 hundredths read 23.00") << 22 << true << u"reply:SENS:TEMP:RJUN:SIM?=2300"_s << none
        << QString() << u"K"_s << QString() << 2 << QStringList{u"SENS:TEMP:RJUN:SIM?\\10"_s} << 32
        << u"023.00"_s << u"23"_s << 2 << u"TCO"_s << u"__23.00_"_s << u"_S[I2]M__"_s << u"5..5"_s;
    // With nothing asked, the stored "45.5" is reformatted the same way: "045.50", shown
    // "__45.50_".
    QTest::newRow("22, link down: the last temperature") << 22 << false << QString() << none << QString()
        << u"K"_s << u"45.5"_s << 2 << none << 32 << u"045.50"_s << u"45.5"_s << 2 << u"TCO"_s << u"__45.50_"_s
        << u"_S[I2]M__"_s << u"5..5"_s;
    // No exchange is made for the user RTD, and the blink keeps the cursor it had.
    QTest::newRow("23: the user RTD") << 23 << true << QString() << none << QString() << u"K"_s << QString() << 2
        << none << 34 << u"K"_s << QString() << 2 << u"TCO"_s << u"__USER_"_s << u"_TYPE_"_s << u"0..0"_s;
    // The type is sent from TCO_TYPE, not from the display. The blink then stops on the way back
    // to 21.
    QTest::newRow("31: the type sent") << 31 << true << QString() << none << u"_TYPE_K"_s << u"K"_s << QString()
        << 2 << QStringList{u"sens:temp:tco:type K\\10"_s} << 21 << u"K"_s << QString() << 2 << u"TCO"_s
        << u"_SENSOR"_s << u"LEVEL2"_s << u"off"_s;
    // The sent text is TCO_TYPE "023.00" unchanged. Neither the drawn "2300" nor QUERY_VALUE "23"
    // is used.
    QTest::newRow("32: the temperature sent as it is shown") << 32 << true << QString()
        << QStringList{u"DROP_IMG(3)"_s} << u"__2300_"_s << u"023.00"_s << u"23"_s << 2
        << QStringList{u"SENS:TEMP:RJUN:SIM 023.00\\10"_s} << 22 << u"023.00"_s << u"23"_s << 2 << u"TCO"_s
        << u"__S[I2]M__"_s << u"LEVEL2"_s << u"off"_s;
    // The blink moves to places 1 to 5 of display 2, under the name drawn there.
    QTest::newRow("34: alpha asked") << 34 << true << coefs << none << u"__USER_"_s << u"K"_s << QString() << 2
        << QStringList{u"SENS:TEMP:RTD:ALPH?\\10"_s} << 41 << u"00.00385"_s << u"0000385"_s << 2 << u"TCO"_s
        << u"00.00385"_s << u" ALPHA"_s << u"1..5@2"_s;
    // Nothing is asked, so TCO_TYPE stays "K" and the drawn USER glyphs stay; only the name on
    // display 2 changes.
    QTest::newRow("34, link down: the user word stays") << 34 << false << QString() << none << u"__USER_"_s
        << u"K"_s << QString() << 2 << none << 41 << u"K"_s << QString() << 2 << u"TCO"_s << u"__.USER_"_s
        << u" ALPHA"_s << u"1..5@2"_s;
    // Here a reply that is no number becomes zeros and the menu moves on. In 22, failedPress shows
    // that the same kind of reply ends the press instead.
    QTest::newRow("34: a reply that is no number counts as 0") << 34 << true
        << u"reply:SENS:TEMP:RTD:ALPH?=none"_s << none << u"__USER_"_s << u"K"_s << QString() << 2
        << QStringList{u"SENS:TEMP:RTD:ALPH?\\10"_s} << 41 << u"00.00000"_s << u"0000000"_s << 2 << u"TCO"_s
        << u"00.00000"_s << u" ALPHA"_s << u"1..5@2"_s;
    // From the name (41) or from its digits (51), ENTER does the same: it sends the stored
    // coefficient, then asks the next one.
    for (int from : {41, 51})
        QTest::addRow("%d: alpha sent, beta asked", from) << from << true << coefs
            << QStringList{u"DROP_IMG(1)"_s} << u"0000385"_s << u"00.00385"_s << u"0000385"_s << 2
            << QStringList{u"SENS:TEMP:RTD:ALPH 00.00385\\10"_s, u"SENS:TEMP:RTD:BETA?\\10"_s} << 42
            << u"00.10863"_s << u"0010863"_s << 2 << u"TCO"_s << u"00.10863"_s << u" BETA "_s << u"1..5@2"_s;
    for (int from : {42, 52})
        QTest::addRow("%d: beta sent, delta asked", from) << from << true << coefs
            << QStringList{u"DROP_IMG(1)"_s} << u"0010863"_s << u"00.10863"_s << u"0010863"_s << 2
            << QStringList{u"SENS:TEMP:RTD:BETA 00.10863\\10"_s, u"SENS:TEMP:RTD:DELT?\\10"_s} << 43
            << u"01.49990"_s << u"0149990"_s << 2 << u"TCO"_s << u"01.49990"_s << u" DELTA"_s << u"1..5@2"_s;
    // With the link down only the name moves on; the alpha digits and stored values are kept for
    // beta.
    QTest::newRow("41, link down: nothing asked, the name moves on") << 41 << false << QString()
        << QStringList{u"DROP_IMG(1)"_s} << u"0000385"_s << u"00.00385"_s << u"0000385"_s << 2 << none << 42
        << u"00.00385"_s << u"0000385"_s << 2 << u"TCO"_s << u"00.00385"_s << u" BETA "_s << u"1..5@2"_s;
    // From the name 43, the sensor type stays TCO; only 53 sets it.
    QTest::newRow("43: delta sent, the sensor kept") << 43 << true << QString() << QStringList{u"DROP_IMG(1)"_s}
        << u"0149990"_s << u"01.49990"_s << u"0149990"_s << 2 << QStringList{u"SENS:TEMP:RTD:DELT 01.49990\\10"_s}
        << 23 << u"01.49990"_s << u"0149990"_s << 2 << u"TCO"_s << u"__TYPE_"_s << u"LEVEL2"_s << u"off"_s;
    // From the digits 53 the sensor type follows RTD_WIRES: 2 gives "2RTD" and 4 gives "4RTD".
    QTest::newRow("53, two wires: 2RTD") << 53 << true << QString() << QStringList{u"DROP_IMG(1)"_s}
        << u"0149990"_s << u"01.49990"_s << u"0149990"_s << 2 << QStringList{u"SENS:TEMP:RTD:DELT 01.49990\\10"_s}
        << 23 << u"01.49990"_s << u"0149990"_s << 2 << u"2RTD"_s << u"__TYPE_"_s << u"LEVEL2"_s << u"off"_s;
    QTest::newRow("53, four wires: 4RTD") << 53 << true << QString() << QStringList{u"DROP_IMG(1)"_s}
        << u"0149990"_s << u"01.49990"_s << u"0149990"_s << 4 << QStringList{u"SENS:TEMP:RTD:DELT 01.49990\\10"_s}
        << 23 << u"01.49990"_s << u"0149990"_s << 4 << u"4RTD"_s << u"__TYPE_"_s << u"LEVEL2"_s << u"off"_s;
}

void TestSensorMenu::enter()
{
    QFETCH(int, from);
    QFETCH(bool, link);
    QFETCH(QString, sim);
    QFETCH(QStringList, lit);
    QFETCH(QString, before1);
    QFETCH(QString, tco);
    QFETCH(QString, query);
    QFETCH(int, wires);
    QFETCH(QStringList, written);
    QFETCH(int, to);
    QFETCH(QString, tcoAfter);
    QFETCH(QString, queryAfter);
    QFETCH(int, wiresAfter);
    QFETCH(QString, sensorAfter);
    QFETCH(QString, shown1);
    QFETCH(QString, shown2);
    QFETCH(QString, blink);
    // The panel starts in the row's state with the blink on "0..0"; the rows' "before" cells then
    // set what the press finds.
    MenuPanel f(from, link);
    // An empty state for rows that expect no exchange.
    f.replies(sim);
    f.set(lit);
    paint(f.display, Positions::DIS1_IMG, before1);
    f.state.TCO_TYPE = tco;
    f.state.QUERY_VALUE = query;
    f.state.RTD_WIRES = qint16(wires);

    // SENSOR_AUTO_ENTER is the ENTER press under test.
    QVERIFY(keys::SENSOR_AUTO_ENTER(f.panel));

    QCOMPARE(f.sim.written, written);
    QCOMPARE(f.state.SENSOR_STATE, qint16(to));
    QCOMPARE(f.state.TCO_TYPE, tcoAfter);
    QCOMPARE(f.state.QUERY_VALUE, queryAfter);
    QCOMPARE(f.state.RTD_WIRES, qint16(wiresAfter));
    QCOMPARE(f.state.SENSOR_TYPE, sensorAfter);
    // The :: reaches the display helpers, which the fetched QString locals named shown1 and shown2
    // hide.
    QCOMPARE(::shown1(f.display), shown1);
    QCOMPARE(::shown2(f.display), shown2);
    QCOMPARE(blinkOf(f), blink);
    QVERIFY(f.state.SENSOR_SET);  // only SHIFT leaves the menu
    if (to == 31)  // the blank glyph waits dark where the blink will flash it
        QCOMPARE(f.display.glyph(Positions::DIS1_IMG, 5), u" "_s);
}

// UP and DOWN by state, except the digit and letter steps (below).
void TestSensorMenu::arrows_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("link");
    QTest::addColumn<QString>("sim");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("tcoAfter");     // TCO_TYPE, "K" before
    QTest::addColumn<QString>("shown1");       // display 1 starts as "0000385" with its point
    QTest::addColumn<QString>("shown2");       // display 2 starts dark
    QTest::addColumn<QString>("blink");

    const QStringList none;
    const QString kept1 = u"00.00385"_s;
    const QString dark2 = u"______"_s;
    const QString coefs = kAlpha + u","_s + kBeta + u","_s + kDelta;

    // Display 1 keeps the painted digits with the point DROP_IMG(1) lights, read "00.00385",
    // whenever the key draws nothing.
    for (int from : {11, 12, 13})
        QTest::addRow("%d UP: nothing", from) << from << kUP << true << QString() << none << from << u"K"_s << kept1
                                              << dark2 << u"0..0"_s;
    QTest::newRow("23 DOWN: nothing") << 23 << kDOWN << true << QString() << none << 23 << u"K"_s << kept1 << dark2
                                      << u"0..0"_s;
    // The point lit beforehand stays, so level 2's first word reads "_S.ENSOR".
    QTest::newRow("11 DOWN: level 2") << 11 << kDOWN << true << QString() << none << 21 << u"K"_s << u"_S.ENSOR"_s
                                      << u"LEVEL2"_s << u"0..0"_s;
    // Unlike HOLD and TRIG, which redraw T-CUP, DOWN returns 12 and 13 to 11 with both displays
    // left as they were.
    for (int from : {12, 13})
        QTest::addRow("%d DOWN: back to 11, nothing drawn", from) << from << kDOWN << true << QString() << none << 11
                                                                 << u"K"_s << kept1 << dark2 << u"0..0"_s;
    // UP from level 2 redraws T-CUP and LEVEL1, again keeping the lit point.
    for (int from : {21, 22})
        QTest::addRow("%d UP: level 1", from) << from << kUP << true << QString() << none << 11 << u"K"_s
                                              << u"_T.[SUB]CUP_"_s
                                              << u"LEVEL1"_s << u"0..0"_s;
    // DOWN in 21 and 22 does what ENTER does: it asks and enters the editing state.
    QTest::newRow("21 DOWN: as ENTER, the type asked") << 21 << kDOWN << true << u"reply:SENS:TEMP:TCO:TYPE?=B"_s
        << QStringList{u"SENS:TEMP:TCO:TYPE?\\10"_s} << 31 << u"B"_s << u"_T.YPE_B"_s << u"SENSOR"_s << u"1..6"_s;
    QTest::newRow("22 DOWN: as ENTER, the temperature asked") << 22 << kDOWN << true
        << u"reply:SENS:TEMP:RJUN:SIM?=4500"_s << QStringList{u"SENS:TEMP:RJUN:SIM?\\10"_s} << 32 << u"045.00"_s
        << u"__45.00_"_s << u"_S[I2]M__"_s << u"5..5"_s;
    // Like 12 and 13 going down, 23 going up changes state without drawing.
    QTest::newRow("23 UP: to 13") << 23 << kUP << true << QString() << none << 13 << u"K"_s << kept1 << dark2
                                  << u"0..0"_s;
    // Within level 3, UP goes to 31 and DOWN to 33, and neither draws nor touches the blink.
    for (int from : {33, 34}) {
        QTest::addRow("%d UP: to 31", from) << from << kUP << true << QString() << none << 31 << u"K"_s << kept1
                                            << dark2 << u"0..0"_s;
        QTest::addRow("%d DOWN: to 33", from) << from << kDOWN << true << QString() << none << 33 << u"K"_s << kept1
                                              << dark2 << u"0..0"_s;
    }
    // A compact table for the coefficient moves; the char16_t texts become QStrings when the rows
    // are added.
    struct Move
    {
        int from, key, to;
        const char16_t *query, *tco, *shown1, *shown2, *blink;
    };
    // DOWN cycles alpha, beta, delta, alpha and UP the reverse. Each move asks the coefficient it
    // lands on and shows it; the blink spans 1 to 5 under ALPHA and DELTA but 1 to 4 under BETA.
    const Move moves[] = {
        {41, kUP,   43, u"SENS:TEMP:RTD:DELT?\\10", u"01.49990", u"01.49990", u" DELTA", u"1..5@2"},
        {41, kDOWN, 42, u"SENS:TEMP:RTD:BETA?\\10", u"00.10863", u"00.10863", u" BETA ", u"1..4@2"},
        {42, kUP,   41, u"SENS:TEMP:RTD:ALPH?\\10", u"00.00385", u"00.00385", u" ALPHA", u"1..5@2"},
        {42, kDOWN, 43, u"SENS:TEMP:RTD:DELT?\\10", u"01.49990", u"01.49990", u" DELTA", u"1..5@2"},
        {43, kUP,   42, u"SENS:TEMP:RTD:BETA?\\10", u"00.10863", u"00.10863", u" BETA ", u"1..4@2"},
        {43, kDOWN, 41, u"SENS:TEMP:RTD:ALPH?\\10", u"00.00385", u"00.00385", u" ALPHA", u"1..5@2"},
    };
    // Row names such as "41 DOWN: to 42", built from the table.
    for (const Move &m : moves)
        QTest::addRow("%d %s: to %d", m.from, m.key == kUP ? "UP" : "DOWN", m.to)
            << m.from << m.key << true << coefs << QStringList{QString::fromUtf16(m.query)} << m.to
            << QString::fromUtf16(m.tco) << QString::fromUtf16(m.shown1) << QString::fromUtf16(m.shown2)
            << QString::fromUtf16(m.blink);
    // With the link down only the name changes; the alpha digits drawn on display 1 stay.
    QTest::newRow("41 DOWN, link down: beta named, alpha's digits stay") << 41 << kDOWN << false << QString()
        << none << 42 << u"K"_s << kept1 << u" BETA "_s << u"1..4@2"_s;
}

void TestSensorMenu::arrows()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(bool, link);
    QFETCH(QString, sim);
    QFETCH(QStringList, written);
    QFETCH(int, to);
    QFETCH(QString, tcoAfter);
    QFETCH(QString, shown1);
    QFETCH(QString, shown2);
    QFETCH(QString, blink);
    MenuPanel f(from, link);
    f.replies(sim);
    // The lit point makes the painted "0000385" read "00.00385".
    f.set({u"DROP_IMG(1)"_s});
    paint(f.display, Positions::DIS1_IMG, u"0000385"_s);
    f.state.TCO_TYPE = u"K"_s;

    // Only kUP selects UP; any other key number presses DOWN.
    QVERIFY(key == kUP ? arrows::UP_IMG_ENTER(f.panel) : arrows::DOWN_IMG_ENTER(f.panel));

    QCOMPARE(f.sim.written, written);
    QCOMPARE(f.state.SENSOR_STATE, qint16(to));
    QCOMPARE(f.state.TCO_TYPE, tcoAfter);
    QCOMPARE(::shown1(f.display), shown1);
    QCOMPARE(::shown2(f.display), shown2);
    QCOMPARE(blinkOf(f), blink);
    QVERIFY(f.state.SENSOR_SET);
}

// The thermocouple letter in state 31: DOWN forwards through B E J K N R S
// T, UP backwards, both round; anything else stays.
void TestSensorMenu::typeLetter_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");

    QTest::newRow("UP on B wraps to T") << u"B"_s << kUP << u"T"_s;
    QTest::newRow("DOWN on T wraps to B") << u"T"_s << kDOWN << u"B"_s;
    QTest::newRow("DOWN on K") << u"K"_s << kDOWN << u"N"_s;
    QTest::newRow("UP on K") << u"K"_s << kUP << u"J"_s;
    QTest::newRow("DOWN on J") << u"J"_s << kDOWN << u"K"_s;
    // A letter outside the list, or no type at all, is left as it is.
    QTest::newRow("no type letter stays") << u"X"_s << kDOWN << u"X"_s;
    QTest::newRow("no type at all stays") << QString() << kUP << QString();
}

void TestSensorMenu::typeLetter()
{
    QFETCH(QString, type);
    QFETCH(int, key);
    QFETCH(QString, after);
    MenuPanel f(31, true);
    // The cursor ENTER in 21 leaves, over the whole word and letter.
    setCursor(f.state, u"1..6"_s);
    f.state.TCO_TYPE = type;

    QVERIFY(key == kUP ? arrows::UP_IMG_ENTER(f.panel) : arrows::DOWN_IMG_ENTER(f.panel));

    QCOMPARE(f.state.TCO_TYPE, after);
    // With no type the letter's place reads dark.
    QCOMPARE(shown1(f.display), u"_TYPE_"_s + (after.isEmpty() ? u"_"_s : after));
    QCOMPARE(f.state.SENSOR_STATE, qint16(31));
    QCOMPARE(blinkOf(f), u"1..6"_s);
    // Changing the letter writes nothing; only ENTER in 31 sends it.
    QVERIFY(f.sim.written.isEmpty());
}

// The simulation temperature in state 32: the digit under the cursor (2 to
// 5: tens to hundredths) steps; UP stops at 50, DOWN at 0, and a
// temperature the instrument held outside 0 to 50 moves only towards that
// span. Zero shows as 00.00, a negative value with its sign, hundreds
// where there are any.
void TestSensorMenu::simulationDigit_data()
{
    QTest::addColumn<QString>("value");   // QUERY_VALUE before
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("tco");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("shown1");  // display 1 starts "__2300_", point after 3

    // 45.00 + 10 = 55.00 is over 50, so the result is 50.00.
    QTest::newRow("45.00 UP on the tens: clamped to 50.00") << u"45"_s << 2 << kUP << u"050.00"_s << u"50"_s
                                                            << u"__50.00_"_s;
    // 0.05 − 0.10 = −0.05 is under 0, so the result is 0.00.
    QTest::newRow("0.05 DOWN on the tenths: 0.00") << u"0.05"_s << 4 << kDOWN << u"000.00"_s << u"0"_s
                                                   << u"__00.00_"_s;
    QTest::newRow("23.00 UP on the hundredths") << u"23"_s << 5 << kUP << u"023.01"_s << u"23.01"_s << u"__23.01_"_s;
    QTest::newRow("23.50 DOWN on the units") << u"23.5"_s << 3 << kDOWN << u"022.50"_s << u"22.5"_s
                                             << u"__22.50_"_s;
    QTest::newRow("50.00 UP on the hundredths stays") << u"50"_s << 5 << kUP << u"050.00"_s << u"50"_s
                                                      << u"__50.00_"_s;
    QTest::newRow("0.00 UP on the tens") << u"0"_s << 2 << kUP << u"010.00"_s << u"10"_s << u"__10.00_"_s;
    // 99.00 − 0.01 = 98.99: above the span DOWN still moves, since only UP checks 50.
    QTest::newRow("DOWN has no upper clamp") << u"99"_s << 5 << kDOWN << u"098.99"_s << u"98.99"_s
                                             << u"__98.99_"_s;
    // Place 6 is outside 2 to 5, so nothing steps, yet TCO_TYPE is still written out as "023.00".
    QTest::newRow("a cursor off the digits steps nothing") << u"23"_s << 6 << kUP << u"023.00"_s << u"23"_s
                                                           << u"__23.00_"_s;
    // −5 + 1 = −4, kept as "-004.00" and "-4". The expected reading puts the SUB glyph in place 1,
    // ahead of the digits.
    QTest::newRow("-5.00 UP on the units") << u"-5"_s << 3 << kUP << u"-004.00"_s << u"-4"_s
                                           << u"_[SUB]04.00_"_s;
    // Below the span DOWN does not move, so −5 stays −5.
    QTest::newRow("-5.00 DOWN on the units stays") << u"-5"_s << 3 << kDOWN << u"-005.00"_s << u"-5"_s
                                                   << u"_[SUB]05.00_"_s;
    // −0.05 + 0.10 = 0.05, so UP may cross zero.
    QTest::newRow("-0.05 UP on the tenths: past zero") << u"-0.05"_s << 4 << kUP << u"000.05"_s << u"0.05"_s
                                                       << u"__00.05_"_s;
    // Above the span UP does not move, so 999.99 stays.
    QTest::newRow("999.99 UP on the hundredths stays") << u"999.99"_s << 5 << kUP << u"999.99"_s << u"999.99"_s
                                                       << u"_999.99_"_s;
    // 999.99 − 10 = 989.99; the hundreds digit fills place 1.
    QTest::newRow("999.99 DOWN on the tens") << u"999.99"_s << 2 << kDOWN << u"989.99"_s << u"989.99"_s
                                             << u"_989.99_"_s;
    // −123.45 + 0.01 = −123.44; the three integer digits push the SUB glyph to place 0.
    QTest::newRow("-123.45 UP on the hundredths") << u"-123.45"_s << 5 << kUP << u"-123.44"_s << u"-123.44"_s
                                                  << u"[SUB]123.44_"_s;
}

void TestSensorMenu::simulationDigit()
{
    QFETCH(QString, value);
    QFETCH(int, cursor);
    QFETCH(int, key);
    QFETCH(QString, tco);
    QFETCH(QString, query);
    QFETCH(QString, shown1);
    MenuPanel f(32, true);
    // The lit point turns the painted "2300" into "23.00".
    f.set({u"DROP_IMG(3)"_s});
    paint(f.display, Positions::DIS1_IMG, u"__2300_"_s);
    f.state.QUERY_VALUE = value;
    // A one-place cursor, as ENTER in 22 leaves it ("5..5").
    setCursor(f.state, u"%1..%1"_s.arg(cursor));

    QVERIFY(key == kUP ? arrows::UP_IMG_ENTER(f.panel) : arrows::DOWN_IMG_ENTER(f.panel));

    QCOMPARE(f.state.TCO_TYPE, tco);
    QCOMPARE(f.state.QUERY_VALUE, query);
    QCOMPARE(::shown1(f.display), shown1);
    QCOMPARE(f.state.SENSOR_STATE, qint16(32));
    // The arrows step the digit under the cursor but never move the cursor.
    QCOMPARE(cursorOf(f.state), u"%1..%1"_s.arg(cursor));
    QVERIFY(f.sim.written.isEmpty());
}

// A coefficient's digits in states 51 to 53: the digit under the cursor (0
// to 6: tens to hundred-thousandths) steps, held within 0 to 10.
void TestSensorMenu::coefficientDigit_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("tco");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("tcoAfter");
    QTest::addColumn<QString>("digits");

    // 9.99999 + 10 = 19.99999 is over 10, so the result is 10.00000.
    QTest::newRow("09.99999 UP on the tens: 10") << 51 << u"09.99999"_s << 0 << kUP << u"10.00000"_s << u"1000000"_s;
    // Place 3 steps by 0.01: 0.005 − 0.01 is under 0, so the result is 0.
    QTest::newRow("00.00500 DOWN on the hundredths: 0") << 52 << u"00.00500"_s << 3 << kDOWN << u"00.00000"_s
                                                       << u"0000000"_s;
    QTest::newRow("last digit UP") << 53 << u"00.00385"_s << 6 << kUP << u"00.00386"_s << u"0000386"_s;
    // Place 6 steps by 0.00001: 0.99999 + 0.00001 = 1.00000, so the units digit changes too.
    QTest::newRow("carry into the units") << 51 << u"00.99999"_s << 6 << kUP << u"01.00000"_s << u"0100000"_s;
    QTest::newRow("10 UP stays 10") << 53 << u"10.00000"_s << 6 << kUP << u"10.00000"_s << u"1000000"_s;
    // Place 1 steps by 1: 1.5 − 1 = 0.5.
    QTest::newRow("borrow from the tenths") << 52 << u"01.50000"_s << 1 << kDOWN << u"00.50000"_s << u"0050000"_s;
}

void TestSensorMenu::coefficientDigit()
{
    QFETCH(int, from);
    QFETCH(QString, tco);
    QFETCH(int, cursor);
    QFETCH(int, key);
    QFETCH(QString, tcoAfter);
    QFETCH(QString, digits);
    MenuPanel f(from, true);
    f.set({u"DROP_IMG(1)"_s});
    f.state.TCO_TYPE = tco;
    setCursor(f.state, u"%1..%1"_s.arg(cursor));

    QVERIFY(key == kUP ? arrows::UP_IMG_ENTER(f.panel) : arrows::DOWN_IMG_ENTER(f.panel));

    QCOMPARE(f.state.TCO_TYPE, tcoAfter);
    QCOMPARE(f.state.QUERY_VALUE, digits);
    // The display reads the seven digits with a point after the second, so "0000386" is shown as
    // "00.00386".
    QCOMPARE(shown1(f.display), digits.left(2) + u"."_s + digits.mid(2));
    QCOMPARE(f.state.SENSOR_STATE, qint16(from));
    QCOMPARE(cursorOf(f.state), u"%1..%1"_s.arg(cursor));
    QVERIFY(f.sim.written.isEmpty());
}

namespace {

// One column set shared by hold and trig, since both run cursorCase.
void cursorColumns()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("cursor");
    QTest::addColumn<QString>("before1");  // see paint()
    QTest::addColumn<QString>("before2");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("cursorAfter");
    QTest::addColumn<QString>("shown1");
    QTest::addColumn<QString>("shown2");
}

// The rows where the key does nothing: the displays, the cursor and the
// RTD lamps stay as they are.
void unmoved(std::initializer_list<int> states)
{
    // Display 1's S starts dark and is expected still dark ("__ENSOR"), so a key that does nothing
    // does not relight the blink's place either.
    for (int from : states)
        QTest::addRow("%d: nothing", from) << from << u"1..6"_s << u"_!SENSOR"_s << u"LEVEL2"_s << from << u"1..6"_s
                                           << u"__ENSOR"_s << u"LEVEL2"_s;
}

// QFETCH reads the current row, so this helper serves both cursor keys from their own _data rows.
void cursorCase(keys::Cursor way)
{
    QFETCH(int, from);
    QFETCH(QString, cursor);
    QFETCH(QString, before1);
    QFETCH(QString, before2);
    QFETCH(int, to);
    QFETCH(QString, cursorAfter);
    QFETCH(QString, shown1);
    QFETCH(QString, shown2);
    MenuPanel f(from, true);
    // Both wiring lamps lit, so the check below can tell whether the move turned them off.
    f.set({u"W2_LAB2"_s, u"W4_LAB2"_s});
    paint(f.display, Positions::DIS1_IMG, before1);
    paint(f.display, Positions::DIS2_IMG, before2);
    setCursor(f.state, cursor);
    // Only a move into 11 from another state turns the lamps off; 11 is among the rows where the
    // key does nothing.
    const bool toLevel1 = to == 11 && from != 11;

    // Left is HOLD and Right is TRIG.
    QVERIFY(way == keys::Cursor::Left ? keys::HOLD_IMG_ENTER(f.panel) : keys::TRIG_IMG_ENTER(f.panel));

    QCOMPARE(f.state.SENSOR_STATE, qint16(to));
    QCOMPARE(cursorOf(f.state), cursorAfter);
    QCOMPARE(::shown1(f.display), shown1);
    QCOMPARE(::shown2(f.display), shown2);
    // Back at T-CUP the RTD wiring lamps go out.
    QCOMPARE(litLamps(f.display), toLevel1 ? QSet<QString>{} : lampSet({u"W2_LAB2"_s, u"W4_LAB2"_s}));
    QVERIFY(f.timers.IMG_Timer.isEnabled());  // the blink goes on
    QVERIFY(f.sim.written.isEmpty());
}

} // namespace

// HOLD: the cursor one place left. The digit the cursor leaves comes back
// lit whatever the blink left it as.
void TestSensorMenu::hold_data()
{
    cursorColumns();
    // Moving left from 12 goes back to T-CUP, redrawing both displays.
    QTest::newRow("12: back to T-CUP") << 12 << u"0..0"_s << u"_!SENSOR"_s << u"LEVEL1"_s << 11 << u"0..0"_s
                                       << u"_T[SUB]CUP_"_s << u"LEVEL1"_s;
    // HOLD and TRIG both swap 21 and 22, each time drawing the new word on display 1 with the
    // cursor kept at "0..0".
    QTest::newRow("21: to SIM") << 21 << u"0..0"_s << u"_SENSOR"_s << u"LEVEL2"_s << 22 << u"0..0"_s
                                << u"__S[I2]M__"_s << u"LEVEL2"_s;
    QTest::newRow("22: to SENSOR") << 22 << u"0..0"_s << u"__S[I2]M__"_s << u"LEVEL2"_s << 21 << u"0..0"_s
                                   << u"_SENSOR"_s << u"LEVEL2"_s;
    // The cursor moves from 5 to 4, and digit 5, left dark by the blink, comes back lit.
    QTest::newRow("32: 5 to 4") << 32 << u"5..5"_s << u"__230!0_"_s << u"_S[I2]M__"_s << 32 << u"4..4"_s
                                << u"__2300_"_s << u"_S[I2]M__"_s;
    // The digits span places 2 to 5, so moving left from 2 wraps to 5.
    QTest::newRow("32: 2 round to 5") << 32 << u"2..2"_s << u"__!2300_"_s << u"_S[I2]M__"_s << 32 << u"5..5"_s
                                      << u"__2300_"_s << u"_S[I2]M__"_s;
    // From any name state the cursor goes to the last digit, place 6 of display 1, and the name's
    // dark letters come back lit. Display 2 still reads ALPHA for 42 and 43 because the name is
    // not redrawn.
    for (int from : {41, 42, 43})
        QTest::addRow("%d: from the name to digit 6 of %d", from, from + 10)
            << from << u"1..5@2"_s << u"0000385"_s << u" !A!L!P!H!A"_s << from + 10 << u"6..6"_s << u"0000385"_s
            << u" ALPHA"_s;
    // With the cursor already on a digit only the state changes, to 51.
    QTest::newRow("41 with the cursor on a digit: it stays") << 41 << u"3..3"_s << u"0000385"_s << u" !ALPHA"_s
                                                             << 51 << u"3..3"_s << u"0000385"_s << u" ALPHA"_s;
    // Coefficient digits span 0 to 6, so moving left from 0 wraps to 6.
    QTest::newRow("51: 0 round to 6") << 51 << u"0..0"_s << u"!0000385"_s << u" ALPHA"_s << 51 << u"6..6"_s
                                      << u"0000385"_s << u" ALPHA"_s;
    QTest::newRow("53: 4 to 3") << 53 << u"4..4"_s << u"0000!385"_s << u" DELTA"_s << 53 << u"3..3"_s
                                << u"0000385"_s << u" DELTA"_s;
    unmoved({11, 13, 23, 31, 33, 34});
}

void TestSensorMenu::hold()
{
    cursorCase(keys::Cursor::Left);
}

// TRIG: the cursor one place right; from a coefficient's name it starts on
// digit 0 and lights digit 6 on the way.
void TestSensorMenu::trig_data()
{
    cursorColumns();
    // Moving right from 13 also goes back to T-CUP.
    QTest::newRow("13: back to T-CUP") << 13 << u"0..0"_s << u"_!SENSOR"_s << u"LEVEL1"_s << 11 << u"0..0"_s
                                       << u"_T[SUB]CUP_"_s << u"LEVEL1"_s;
    QTest::newRow("21: to SIM") << 21 << u"0..0"_s << u"_SENSOR"_s << u"LEVEL2"_s << 22 << u"0..0"_s
                                << u"__S[I2]M__"_s << u"LEVEL2"_s;
    QTest::newRow("22: to SENSOR") << 22 << u"0..0"_s << u"__S[I2]M__"_s << u"LEVEL2"_s << 21 << u"0..0"_s
                                   << u"_SENSOR"_s << u"LEVEL2"_s;
    QTest::newRow("32: 2 to 3") << 32 << u"2..2"_s << u"__!2300_"_s << u"_S[I2]M__"_s << 32 << u"3..3"_s
                                << u"__2300_"_s << u"_S[I2]M__"_s;
    // Moving right from 5 wraps to 2.
    QTest::newRow("32: 5 round to 2") << 32 << u"5..5"_s << u"__230!0_"_s << u"_S[I2]M__"_s << 32 << u"2..2"_s
                                      << u"__2300_"_s << u"_S[I2]M__"_s;
    // The dark digit 6 comes back lit as the cursor goes from the name to digit 0.
    for (int from : {41, 42, 43})
        QTest::addRow("%d: from the name to digit 0 of %d", from, from + 10)
            << from << u"1..5@2"_s << u"000038!5"_s << u" !A!L!P!H!A"_s << from + 10 << u"0..0"_s << u"0000385"_s
            << u" ALPHA"_s;
    // With the cursor already on digit 3 it stays there, and the dark digit 6 stays dark, read
    // "_".
    QTest::newRow("41 with the cursor on a digit: it stays") << 41 << u"3..3"_s << u"000038!5"_s << u" !ALPHA"_s
                                                             << 51 << u"3..3"_s << u"000038_"_s << u" ALPHA"_s;
    // Moving right from 6 wraps to 0.
    QTest::newRow("51: 6 round to 0") << 51 << u"6..6"_s << u"000038!5"_s << u" ALPHA"_s << 51 << u"0..0"_s
                                      << u"0000385"_s << u" ALPHA"_s;
    QTest::newRow("52: 2 to 3") << 52 << u"2..2"_s << u"00!00385"_s << u" BETA "_s << 52 << u"3..3"_s
                                << u"0000385"_s << u" BETA "_s;
    unmoved({11, 12, 23, 31, 33, 34});
}

void TestSensorMenu::trig()
{
    cursorCase(keys::Cursor::Right);
}

// A press that a failed exchange or a reply that is no number ends: one
// status line, the menu's state where it was, and the reading timers as
// the press found them.
void TestSensorMenu::failedPress_data()
{
    QTest::addColumn<int>("from");         // 0: the menu is closed and SHIFT + T_CF opens it
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("silentAfter");  // the instrument answers nothing after this command
    QTest::addColumn<QString>("sim");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<bool>("menuOpen");
    QTest::addColumn<QString>("line");  // the start of the status line

    // The commands heard first: "*CLS" and the dispatcher's math channel.
    QTest::newRow("opening, no type: closed, the run goes on") << 0 << kTCF << 1 << QString()
        << QStringList{u"sens:temp:tco:type?\\10"_s} << false << u"temperature key: \"sens:temp:tco:type?\""_s;
    QTest::newRow("opening, no simulation: closed, the run goes on") << 0 << kTCF << 3 << QString()
        << QStringList{u"sens:temp:tco:type?\\10"_s, u"sens:temp:rjun:sim?\\10"_s} << false
        << u"temperature key: \"sens:temp:rjun:sim?\""_s;
    QTest::newRow("ENTER in 22, no reply") << 22 << kAUTO << 1 << QString()
        << QStringList{u"SENS:TEMP:RJUN:SIM?\\10"_s} << true << u"AUTO key: \"SENS:TEMP:RJUN:SIM?\""_s;
    // The reply "--" is not a number, so nothing is sent, and the status line names the menu and
    // quotes the reply.
    QTest::newRow("ENTER in 22, no number: nothing sent") << 22 << kAUTO << 0 << u"reply:SENS:TEMP:RJUN:SIM?=--"_s
        << QStringList{u"SENS:TEMP:RJUN:SIM?\\10"_s} << true << u"Sensor menu: the simulation temperature \"--\""_s;
    // "23 C" is not a number either; DOWN in 22 asks just as ENTER does and ends the same way.
    QTest::newRow("DOWN in 22, no number") << 22 << kDOWN << 0 << u"reply:SENS:TEMP:RJUN:SIM?=23 C"_s
        << QStringList{u"SENS:TEMP:RJUN:SIM?\\10"_s} << true
        << u"Sensor menu: the simulation temperature \"23 C\""_s;
    // Alpha is sent before the beta query goes unanswered, and the state stays 41.
    QTest::newRow("ENTER in 41, no reply to beta: alpha sent") << 41 << kAUTO << 1 << QString()
        << QStringList{u"SENS:TEMP:RTD:ALPH 00.00385\\10"_s, u"SENS:TEMP:RTD:BETA?\\10"_s} << true
        << u"AUTO key: \"SENS:TEMP:RTD:BETA?\""_s;
    // UP from alpha asks delta, so the silent query is delta's.
    QTest::newRow("UP in 41, no reply") << 41 << kUP << 1 << QString()
        << QStringList{u"SENS:TEMP:RTD:DELT?\\10"_s} << true << u"UP key: \"SENS:TEMP:RTD:DELT?\""_s;
}

void TestSensorMenu::failedPress()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, silentAfter);
    QFETCH(QString, sim);
    QFETCH(QStringList, written);
    QFETCH(bool, menuOpen);
    QFETCH(QString, line);
    sim::Faults faults;
    faults.silentAfter = silentAfter;
    // The faults must be given at construction, before the fixture sets up the link.
    MenuPanel f(from, true, faults);
    f.replies(sim);
    f.sim.link.setReplyBound(std::chrono::milliseconds(100));
    f.sim.link.setQuietTime(std::chrono::milliseconds(10));
    // Written before the log is cleared, so it never shows in the compared writes.
    QVERIFY(f.sim.link.Write(u"*CLS"_s));
    // Alpha's digits, so ENTER in 41 sends "00.00385".
    f.state.TCO_TYPE = u"00.00385"_s;
    f.state.QUERY_VALUE = u"23"_s;
    paint(f.display, Positions::DIS1_IMG, u"0000385"_s);
    runGoing(f);
    // From 0 the menu is closed and SHIFT is lit, so kTCF acts as SHIFT + T_CF.
    if (from == 0) {
        f.state.SENSOR_SET = false;
        f.display.setLit(Lamp::SHIFT_LAB, true);
    } else {
        // The menu paused the run when it opened.
        f.timers.READ_Timer.setEnabled(false);
        f.timers.STOP_Timer.setEnabled(false);
        f.state.READ_PAUSED = true;
    }
    // The log starts empty, so the press's own writes are compared from index 0.
    f.sim.written.clear();
    // Counting lines first lets the check below require exactly one new line.
    const int lines = f.status.lineCount();

    // The press goes through the dispatcher's mouse-down with the key's number, as the panel would
    // deliver it.
    keys::BUTT1_IMG_MouseDown(f.panel, key);

    // The dispatcher's math channel command is always written first, then the row's commands in
    // order.
    QCOMPARE(f.sim.written.value(0), u"syst:math:chan 0\\10"_s);
    QCOMPARE(f.sim.written.mid(1, written.size()), written);
    // Anything written after the row's commands must not be a temperature command, whatever its
    // case, so a failure ends the press's exchanges.
    for (const QString &after : f.sim.written.mid(1 + written.size()))
        QVERIFY2(!after.startsWith(u"sens:temp"_s, Qt::CaseInsensitive), qPrintable(after));
    QCOMPARE(f.state.SENSOR_SET, menuOpen);
    // The state stays where the press found it, 0 for the closed menu.
    QCOMPARE(f.state.SENSOR_STATE, qint16(from));
    QCOMPARE(f.status.lineCount() - lines, 1);
    // Only the start of the line is fixed; the rest is free, and the full line is printed on
    // failure.
    QVERIFY2(f.status.lines().constLast().startsWith(line), qPrintable(f.status.lines().constLast()));
    QCOMPARE(shown1(f.display), u"0000385"_s);  // the press drew nothing
    // Timers as the press found them: a closed menu's run goes on, an open
    // menu keeps its pause.
    QCOMPARE(f.timers.READ_Timer.isEnabled(), !menuOpen);
    QCOMPARE(f.timers.STOP_Timer.isEnabled(), !menuOpen);
    QCOMPARE(f.state.READ_PAUSED, menuOpen);
}

// Runs the tests under a QCoreApplication with no GUI; the moc include supplies the Q_OBJECT code
// for a class declared in this .cpp.
QTEST_GUILESS_MAIN(TestSensorMenu)
#include "tst_sensor_menu.moc"
