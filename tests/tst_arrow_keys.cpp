// The arrow keys on the range: walks up every ladder and back down, on
// display 1 (single and paired) and display 2, with the commands at each
// step and what the panel shows; which display a press steps and when
// compare goes out again; the cases a walk never meets; the dB step; the
// reading timers around the current query; and, against the simulator with
// a reading between presses, the instrument on the range each label names.

#include "arrows/arrow_keys.h"
#include "display/glyph_words.h"
#include "support/display_reading.h"
#include "support/panel_fixture.h"
#include "support/reading_setup.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace display;

// Data-driven QtTest cases that drive the panel's UP and DOWN arrow handlers on a fresh
// PanelFixture and check three results of each press: the commands the simulator recorded, the
// range label in the fixture state, and the glyphs on the display. Each test lights a named set of
// lamps through setUp with the link up or down. It then seeds state fields such as range labels,
// firmware text, REL value and timers, plus any fixed simulator replies, before one press or a
// list of presses. press empties the simulator's written log first, so every comparison covers
// only that press. Each _data slot builds the rows, and the slot of the same name fetches the
// columns by name and runs the same check for every row.
class TestArrowKeys : public QObject
{
    Q_OBJECT

private slots:
    void walk_data();
    void walk();
    void target_data();
    void target();
    void edgeCase_data();
    void edgeCase();
    void branchOrder_data();
    void branchOrder();
    void failedExchangeLeavesTheRunGoing_data();
    void failedExchangeLeavesTheRunGoing();
    void currentRangeReply_data();
    void currentRangeReply();
};

namespace {

// Empties the written log so the comparison sees only this press. Any key other than 'U' goes to
// DOWN. The handler's bool is returned: most rows require true, and the closed-line rows require
// false.
bool press(PanelFixture &f, QChar key)
{
    f.sim.written.clear();
    return key == u'U' ? arrows::UP_IMG_ENTER(f.panel) : arrows::DOWN_IMG_ENTER(f.panel);
}

// One step of a walk: the key ('U' or 'D'), the commands written, the label
// after it, display 1 (or 2) as read, and the word on display 2.
struct Step
{
    QChar key;
    QStringList written;
    // walk checks word only when it is a null QString, so QString() skips the check, while an
    // empty but non-null string would be compared.
    QString label, shown, word;
};

// Turns a brace list into a QStringList, so cmds({}) states that the press must write nothing at
// all.
QStringList cmds(std::initializer_list<QString> list) { return QStringList(list); }

// The panel on an open line with exactly these lamps, points and flags lit.
bool lightOnLine(PanelFixture &f, const QStringList &names)
{
    // The link comes up before the lamps are set, so these rows run with an open line. edgeCase
    // builds the same steps itself so it can leave the link down.
    f.linkUp();
    darken(f.display);
    // setUp's result is returned so the caller's QVERIFY stops the row when setUp reports failure.
    return setUp(f.panel, names);
}

} // namespace

// QList<Step> must be a registered metatype before addColumn and QFETCH can carry it as a test
// column.
Q_DECLARE_METATYPE(QList<Step>)

// Each walk starts on its ladder's bottom range as a reading draws it.
void TestArrowKeys::walk_data()
{
    QTest::addColumn<QStringList>("before");
    // 1 or 2: chooses both the range field that is seeded and checked and the display whose digits
    // are read.
    QTest::addColumn<int>("displayNo");
    // The label seeded before the first step. For example, "AUTO" with DROP_IMG(2) lit means the
    // first UP goes to 1V.
    QTest::addColumn<QString>("range");
    QTest::addColumn<QList<Step>>("steps");

    // Traced example: from AUTO, UP writes "conf:volt:dc 1\10", the label becomes 1V and the
    // digits read "0.000000". At 1000V a further UP sends 1000 again and keeps the label. At 100mV
    // a further DOWN sends 0.1 again.
    const QStringList dcvSingle = {u"DC_LAB1"_s, u"T_V_LAB1"_s, u"T_min_LAB1"_s, u"DROP_IMG(2)"_s, u"AUTO_LAB1"_s};
    QTest::newRow("DCV single") << dcvSingle << 1 << u"AUTO"_s << QList<Step>{
        {u'U', cmds({u"conf:volt:dc 1\\10"_s}),    u"1V"_s,    u"0.000000"_s, u"___1_V"_s},
        {u'U', cmds({u"conf:volt:dc 10\\10"_s}),   u"10V"_s,   u"00.00000"_s, u"__10_V"_s},
        {u'U', cmds({u"conf:volt:dc 100\\10"_s}),  u"100V"_s,  u"000.0000"_s, u"_100_V"_s},
        {u'U', cmds({u"conf:volt:dc 1000\\10"_s}), u"1000V"_s, u"0000.000"_s, u"1000_V"_s},
        {u'U', cmds({u"conf:volt:dc 1000\\10"_s}), u"1000V"_s, u"0000.000"_s, u"1000_V"_s},
        {u'D', cmds({u"conf:volt:dc 100\\10"_s}),  u"100V"_s,  u"000.0000"_s, u"_100_V"_s},
        {u'D', cmds({u"conf:volt:dc 10\\10"_s}),   u"10V"_s,   u"00.00000"_s, u"__10_V"_s},
        {u'D', cmds({u"conf:volt:dc 1\\10"_s}),    u"1V"_s,    u"0.000000"_s, u"___1_V"_s},
        {u'D', cmds({u"conf:volt:dc 0.1\\10"_s}),  u"100mV"_s, u"000.0000"_s, u"_100[M2]V"_s},
        {u'D', cmds({u"conf:volt:dc 0.1\\10"_s}),  u"100mV"_s, u"000.0000"_s, u"_100[M2]V"_s},
    };
    // MODE2_ON without ND2_LAB still steps display 1, and display 2's word is left unchecked. The
    // first DOWN from AUTO writes two commands, 1 and then min, and lands on 100mV.
    const QStringList acvPaired = {u"AC_LAB1"_s, u"T_V_LAB1"_s, u"T_min_LAB1"_s, u"DROP_IMG(2)"_s, u"MODE2_ON"_s};
    QTest::newRow("ACV paired") << acvPaired << 1 << u"AUTO"_s << QList<Step>{
        {u'D', cmds({u"conf:volt:ac 1\\10"_s, u"conf:volt:ac min\\10"_s}), u"100mV"_s, u"000.0000"_s, QString()},
        {u'U', cmds({u"conf:volt:ac 1\\10"_s}),    u"1V"_s,    u"0.000000"_s, QString()},
        {u'U', cmds({u"conf:volt:ac 10\\10"_s}),   u"10V"_s,   u"00.00000"_s, QString()},
        {u'U', cmds({u"conf:volt:ac 100\\10"_s}),  u"100V"_s,  u"000.0000"_s, QString()},
        {u'U', cmds({u"conf:volt:ac 750\\10"_s}),  u"750V"_s,  u"0000.000"_s, QString()},
        // The top is sent again and keeps its point, so DOWN steps from it.
        {u'U', cmds({u"conf:volt:ac 750\\10"_s}),  u"750V"_s,  u"0000.000"_s, QString()},
        {u'D', cmds({u"conf:volt:ac 100\\10"_s}),  u"100V"_s,  u"000.0000"_s, QString()},
    };
    // From AUTO, DOWN writes 1000 and then 100. At 100M, UP writes 10000000 and then max, and the
    // label stays 100M.
    const QStringList w2Single = {u"W2_LAB1"_s, u"T_R_LAB1"_s, u"DROP_IMG(2)"_s};
    QTest::newRow("2-wire single") << w2Single << 1 << u"AUTO"_s << QList<Step>{
        {u'D', cmds({u"conf:res 1000\\10"_s, u"conf:res 100\\10"_s}), u"100"_s, u"000.0000"_s, u"_100_[ohm]"_s},
        {u'U', cmds({u"conf:res 1000\\10"_s}),     u"1K"_s,   u"0.000000"_s, u"___1K[ohm]"_s},
        {u'U', cmds({u"conf:res 10000\\10"_s}),    u"10K"_s,  u"00.00000"_s, u"__10K[ohm]"_s},
        {u'U', cmds({u"conf:res 100000\\10"_s}),   u"100K"_s, u"000.0000"_s, u"_100K[ohm]"_s},
        {u'U', cmds({u"conf:res 1000000\\10"_s}),  u"1M"_s,   u"0.000000"_s, u"___1M[ohm]"_s},
        {u'U', cmds({u"conf:res 10000000\\10"_s}), u"10M"_s,  u"00.00000"_s, u"__10M[ohm]"_s},
        {u'U', cmds({u"conf:res max\\10"_s}),      u"100M"_s, u"000.0000"_s, u"_100M[ohm]"_s},
        {u'U', cmds({u"conf:res 10000000\\10"_s, u"conf:res max\\10"_s}), u"100M"_s, u"000.0000"_s, u"_100M[ohm]"_s},
        {u'D', cmds({u"conf:res 10000000\\10"_s}), u"10M"_s,  u"00.00000"_s, u"__10M[ohm]"_s},
        {u'D', cmds({u"conf:res 1000000\\10"_s}),  u"1M"_s,   u"0.000000"_s, u"___1M[ohm]"_s},
        {u'D', cmds({u"conf:res 100000\\10"_s}),   u"100K"_s, u"000.0000"_s, u"_100K[ohm]"_s},
        {u'D', cmds({u"conf:res 10000\\10"_s}),    u"10K"_s,  u"00.00000"_s, u"__10K[ohm]"_s},
        {u'D', cmds({u"conf:res 1000\\10"_s}),     u"1K"_s,   u"0.000000"_s, u"___1K[ohm]"_s},
        {u'D', cmds({u"conf:res 100\\10"_s}),      u"100"_s,  u"000.0000"_s, u"_100 [ohm]"_s},
    };
    // Paired mode: 1K keeps k lit, so the second UP goes to 10K, not 10M.
    const QStringList w4Paired = {u"W4_LAB1"_s, u"T_R_LAB1"_s, u"DROP_IMG(2)"_s, u"MODE2_ON"_s};
    // The "fres" stem is what marks the four-wire ladder apart from the "res" commands of the
    // two-wire rows.
    QTest::newRow("4-wire paired") << w4Paired << 1 << u"AUTO"_s << QList<Step>{
        {u'U', cmds({u"conf:fres 1000\\10"_s}),    u"1K"_s,   u"0.000000"_s, QString()},
        {u'U', cmds({u"conf:fres 10000\\10"_s}),   u"10K"_s,  u"00.00000"_s, QString()},
        {u'D', cmds({u"conf:fres 1000\\10"_s}),    u"1K"_s,   u"0.000000"_s, QString()},
        {u'D', cmds({u"conf:fres 100\\10"_s}),     u"100"_s,  u"000.0000"_s, QString()},
    };
    // Unlike the volt ladders, DOWN at the bottom of the current ladder writes nothing and keeps
    // 100uA.
    const QStringList dciSingle = {u"DC_LAB1"_s, u"T_A_LAB1"_s};
    QTest::newRow("DCI single") << dciSingle << 1 << u"100uA"_s << QList<Step>{
        {u'U', cmds({u"conf:curr:dc 0.001\\10"_s}), u"1mA"_s,   u"0.000000"_s, u"___1[M2]A"_s},
        {u'U', cmds({u"conf:curr:dc 0.01\\10"_s}),  u"10mA"_s,  u"00.00000"_s, u"__10[M2]A"_s},
        {u'U', cmds({u"conf:curr:dc 0.1\\10"_s}),   u"100mA"_s, u"000.0000"_s, u"_100[M2]A"_s},
        {u'U', cmds({u"conf:curr:dc 1\\10"_s}),     u"1A"_s,    u"0.000000"_s, u"___1_A"_s},
        {u'U', cmds({u"conf:curr:dc 10\\10"_s}),    u"10A"_s,   u"00.00000"_s, u"__10_A"_s},
        {u'U', cmds({u"conf:curr:dc 10\\10"_s}),    u"10A"_s,   u"00.00000"_s, u"__10_A"_s},
        {u'D', cmds({u"conf:curr:dc 1\\10"_s}),     u"1A"_s,    u"0.000000"_s, u"___1_A"_s},
        {u'D', cmds({u"conf:curr:dc 0.1\\10"_s}),   u"100mA"_s, u"000.0000"_s, u"_100[M2]A"_s},
        {u'D', cmds({u"conf:curr:dc 0.01\\10"_s}),  u"10mA"_s,  u"00.00000"_s, u"__10[M2]A"_s},
        {u'D', cmds({u"conf:curr:dc 0.001\\10"_s}), u"1mA"_s,   u"0.000000"_s, u"___1[M2]A"_s},
        {u'D', cmds({u"conf:curr:dc 0.0001\\10"_s}),u"100uA"_s, u"000.0000"_s, u"_100[U2]A"_s},
        {u'D', cmds({}),                            u"100uA"_s, u"000.0000"_s, u"_100[U2]A"_s},
    };
    // AC current ends at 1mA: no 100uA range on the AC input.
    const QStringList aciSingle = {u"AC_LAB1"_s, u"T_A_LAB1"_s, u"T_min_LAB1"_s};
    // At the top, UP sends 10 again. At the bottom, DOWN writes nothing.
    QTest::newRow("ACI single") << aciSingle << 1 << u"1mA"_s << QList<Step>{
        {u'U', cmds({u"conf:curr:ac 0.01\\10"_s}),  u"10mA"_s,  u"00.00000"_s, u"__10[M2]A"_s},
        {u'U', cmds({u"conf:curr:ac 0.1\\10"_s}),   u"100mA"_s, u"000.0000"_s, u"_100[M2]A"_s},
        {u'U', cmds({u"conf:curr:ac 1\\10"_s}),     u"1A"_s,    u"0.000000"_s, u"___1_A"_s},
        {u'U', cmds({u"conf:curr:ac 10\\10"_s}),    u"10A"_s,   u"00.00000"_s, u"__10_A"_s},
        {u'U', cmds({u"conf:curr:ac 10\\10"_s}),    u"10A"_s,   u"00.00000"_s, u"__10_A"_s},
        {u'D', cmds({u"conf:curr:ac 1\\10"_s}),     u"1A"_s,    u"0.000000"_s, u"___1_A"_s},
        {u'D', cmds({u"conf:curr:ac 0.1\\10"_s}),   u"100mA"_s, u"000.0000"_s, u"_100[M2]A"_s},
        {u'D', cmds({u"conf:curr:ac 0.01\\10"_s}),  u"10mA"_s,  u"00.00000"_s, u"__10[M2]A"_s},
        {u'D', cmds({u"conf:curr:ac 0.001\\10"_s}), u"1mA"_s,   u"0.000000"_s, u"___1[M2]A"_s},
        {u'D', cmds({}),                             u"1mA"_s,   u"0.000000"_s, u"___1[M2]A"_s},
    };
    // ND2_LAB with MODE2_ON moves the press to display 2. Its commands use "conf2" and its digits
    // have one place fewer than display 1, seven glyphs against eight. At 100, DOWN writes 1000
    // and then 100.
    const QStringList w2Display2 = {u"MODE2_ON"_s, u"ND2_LAB"_s, u"W2_LAB2"_s, u"T_R_LAB2"_s, u"DROP_IMG2(2)"_s};
    QTest::newRow("2-wire display 2") << w2Display2 << 2 << u"100"_s << QList<Step>{
        {u'U', cmds({u"conf2:res 1000\\10"_s}),     u"1K"_s,   u"0000.00"_s, QString()},
        {u'U', cmds({u"conf2:res 10000\\10"_s}),    u"10K"_s,  u"00.0000"_s, QString()},
        {u'U', cmds({u"conf2:res 100000\\10"_s}),   u"100K"_s, u"000.000"_s, QString()},
        {u'U', cmds({u"conf2:res 1000000\\10"_s}),  u"1M"_s,   u"0.00000"_s, QString()},
        {u'U', cmds({u"conf2:res 10000000\\10"_s}), u"10M"_s,  u"00.0000"_s, QString()},
        {u'U', cmds({u"conf2:res max\\10"_s}),      u"100M"_s, u"000.000"_s, QString()},
        {u'U', cmds({u"conf2:res 10000000\\10"_s, u"conf2:res max\\10"_s}), u"100M"_s, u"000.000"_s, QString()},
        {u'D', cmds({u"conf2:res 10000000\\10"_s}), u"10M"_s,  u"00.0000"_s, QString()},
        {u'D', cmds({u"conf2:res 1000000\\10"_s}),  u"1M"_s,   u"0.00000"_s, QString()},
        {u'D', cmds({u"conf2:res 100000\\10"_s}),   u"100K"_s, u"000.000"_s, QString()},
        {u'D', cmds({u"conf2:res 10000\\10"_s}),    u"10K"_s,  u"00.0000"_s, QString()},
        {u'D', cmds({u"conf2:res 1000\\10"_s}),     u"1K"_s,   u"0000.00"_s, QString()},
        {u'D', cmds({u"conf2:res 100\\10"_s}),      u"100"_s,  u"000.000"_s, QString()},
        {u'D', cmds({u"conf2:res 1000\\10"_s, u"conf2:res 100\\10"_s}), u"100"_s, u"000.000"_s, QString()},
    };
    // Firmware below 2.00 (none given here): 100mA and 10A are neighbours.
    const QStringList dci2 = {u"MODE2_ON"_s, u"ND2_LAB"_s, u"DC_LAB2"_s, u"T_A_LAB2"_s, u"T_u_LAB2"_s, u"DROP_IMG2(2)"_s};
    // With this ladder, UP from 100mA sends 10 at once, and UP at 10A writes nothing.
    QTest::newRow("DCI display 2") << dci2 << 2 << u"100uA"_s << QList<Step>{
        {u'U', cmds({u"conf2:curr:dc 0.001\\10"_s}),  u"1mA"_s,   u"0.00000"_s, QString()},
        {u'U', cmds({u"conf2:curr:dc 0.01\\10"_s}),   u"10mA"_s,  u"00.0000"_s, QString()},
        {u'U', cmds({u"conf2:curr:dc 0.1\\10"_s}),    u"100mA"_s, u"000.000"_s, QString()},
        {u'U', cmds({u"conf2:curr:dc 10\\10"_s}),     u"10A"_s,   u"00.0000"_s, QString()},
        {u'U', cmds({}),                               u"10A"_s,   u"00.0000"_s, QString()},
        {u'D', cmds({u"conf2:curr:dc 0.1\\10"_s}),    u"100mA"_s, u"000.000"_s, QString()},
        {u'D', cmds({u"conf2:curr:dc 0.01\\10"_s}),   u"10mA"_s,  u"00.0000"_s, QString()},
        {u'D', cmds({u"conf2:curr:dc 0.001\\10"_s}),  u"1mA"_s,   u"0.00000"_s, QString()},
        {u'D', cmds({u"conf2:curr:dc 0.0001\\10"_s}), u"100uA"_s, u"000.000"_s, QString()},
        {u'D', cmds({}),                               u"100uA"_s, u"000.000"_s, QString()},
    };
    // At the top, UP writes 100 and then 1000. At the bottom, DOWN writes 1 and then min.
    const QStringList dcv2 = {u"MODE2_ON"_s, u"ND2_LAB"_s, u"DC_LAB2"_s, u"T_V_LAB2"_s, u"T_min_LAB2"_s, u"DROP_IMG2(2)"_s};
    QTest::newRow("DCV display 2") << dcv2 << 2 << u"AUTO"_s << QList<Step>{
        {u'U', cmds({u"conf2:volt:dc 1\\10"_s}),    u"1V"_s,    u"0.00000"_s, QString()},
        {u'U', cmds({u"conf2:volt:dc 10\\10"_s}),   u"10V"_s,   u"00.0000"_s, QString()},
        {u'U', cmds({u"conf2:volt:dc 100\\10"_s}),  u"100V"_s,  u"000.000"_s, QString()},
        {u'U', cmds({u"conf2:volt:dc 1000\\10"_s}), u"1000V"_s, u"0000.00"_s, QString()},
        {u'U', cmds({u"conf2:volt:dc 100\\10"_s, u"conf2:volt:dc 1000\\10"_s}), u"1000V"_s, u"0000.00"_s, QString()},
        {u'D', cmds({u"conf2:volt:dc 100\\10"_s}),  u"100V"_s,  u"000.000"_s, QString()},
        {u'D', cmds({u"conf2:volt:dc 10\\10"_s}),   u"10V"_s,   u"00.0000"_s, QString()},
        {u'D', cmds({u"conf2:volt:dc 1\\10"_s}),    u"1V"_s,    u"0.00000"_s, QString()},
        // The digits stay dark until the next reading.
        {u'D', cmds({u"conf2:volt:dc min\\10"_s}),  u"100mV"_s, u"___.___"_s, QString()},
        {u'D', cmds({u"conf2:volt:dc 1\\10"_s, u"conf2:volt:dc min\\10"_s}), u"100mV"_s, u"___.___"_s, QString()},
    };
}

void TestArrowKeys::walk()
{
    QFETCH(QStringList, before);
    QFETCH(int, displayNo);
    QFETCH(QString, range);
    QFETCH(QList<Step>, steps);

    PanelFixture f;
    // The whole walk runs on one fixture, so each step starts from the label and lamps the
    // previous step left.
    QVERIFY(lightOnLine(f, before));
    (displayNo == 2 ? f.state.MODE2_RANGE : f.state.MODE1_RANGE) = range;
    // Step numbers in failure messages count from 1, so "step 3" is the third row of the list.
    for (int i = 0; i < steps.size(); ++i) {
        const Step &step = steps.at(i);
        const QByteArray at = "step " + QByteArray::number(i + 1);
        QVERIFY2(press(f, step.key), at);
        // The whole ordered sequence must match, and on a mismatch the message lists what actually
        // went out.
        QVERIFY2(f.sim.written == step.written, at + ": " + f.sim.written.join(u' ').toUtf8());
        QVERIFY2((displayNo == 2 ? f.state.MODE2_RANGE : f.state.MODE1_RANGE) == step.label,
                 at + ": " + f.state.MODE1_RANGE.toUtf8());
        const QString shown = displayNo == 2 ? shown2(f.display) : shown1(f.display);
        QVERIFY2(shown == step.shown, at + ": " + shown.toUtf8());
        // Display 1 may never show two decimal points, and this is checked even when display 2 is
        // the one stepped.
        QVERIFY2(shown1(f.display).count(u'.') <= 1, at + ": " + shown1(f.display).toUtf8());
        if (!step.word.isNull())
            QVERIFY2(shown2(f.display) == step.word, at + ": " + shown2(f.display).toUtf8());
        // Every step, including a repeat at either end, leaves the stepped display's AUTO lamp
        // dark.
        QVERIFY2(!f.display.isLit(displayNo == 2 ? Lamp::AUTO_LAB2 : Lamp::AUTO_LAB1), at);
    }
}

// Which display a press steps, and compare sent again: UP on a free display
// 2 only, once, whether or not a ladder acted.
void TestArrowKeys::target_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("range1");
    QTest::addColumn<QString>("range2");

    // COMP_ON is lit so that each row shows whether "calc:func comp" is sent again after the
    // range.
    const QStringList dcv1 = {u"DC_LAB1"_s, u"T_V_LAB1"_s, u"DROP_IMG(0)"_s, u"COMP_ON"_s};
    const QStringList dcv2 = {u"DC_LAB2"_s, u"T_V_LAB2"_s, u"DROP_IMG2(0)"_s};
    QTest::newRow("single UP: range, then compare") << dcv1 << u"U"_s
        << QStringList{u"conf:volt:dc 10\\10"_s, u"calc:func comp\\10"_s} << u"10V"_s << u"1V"_s;
    QTest::newRow("single DOWN: no compare") << dcv1 << u"D"_s
        << QStringList{u"conf:volt:dc 0.1\\10"_s} << u"100mV"_s << u"1V"_s;
    // With no function lamp lit there is no ladder to step, yet UP still resends compare.
    QTest::newRow("single UP, diode: compare alone") << QStringList{u"COMP_ON"_s} << u"U"_s
        << QStringList{u"calc:func comp\\10"_s} << u"1V"_s << u"1V"_s;
    // ND2_LAB without MODE2_ON keeps display 1 as the target, and its volt range does not move.
    QTest::newRow("single UP, 2ND lit: volts stay, compare goes") << dcv1 + QStringList{u"ND2_LAB"_s} << u"U"_s
        << QStringList{u"calc:func comp\\10"_s} << u"1V"_s << u"1V"_s;
    QTest::newRow("paired UP: display 1, no compare") << dcv1 + dcv2 + QStringList{u"MODE2_ON"_s} << u"U"_s
        << QStringList{u"conf:volt:dc 10\\10"_s} << u"10V"_s << u"1V"_s;
    QTest::newRow("display 2 UP: display 2, no compare") << dcv1 + dcv2 + QStringList{u"MODE2_ON"_s, u"ND2_LAB"_s}
        << u"U"_s << QStringList{u"conf2:volt:dc 10\\10"_s} << u"1V"_s << u"10V"_s;
    // dB_ON alone is lit here. edgeCase sets the separate dB_DISP1 state field to reach the dB
    // step, so here the ordinary volt ladder acts.
    QTest::newRow("dB on, not on display 1: a ladder") << dcv1 + QStringList{u"dB_ON"_s} << u"D"_s
        << QStringList{u"conf:volt:dc 0.1\\10"_s} << u"100mV"_s << u"1V"_s;
}

void TestArrowKeys::target()
{
    QFETCH(QStringList, before);
    QFETCH(QString, key);
    QFETCH(QStringList, written);
    QFETCH(QString, range1);
    QFETCH(QString, range2);

    PanelFixture f;
    QVERIFY(lightOnLine(f, before));
    // Both labels start at 1V so each row shows which display moved. Display 1's point count is
    // checked after every press.
    f.state.MODE1_RANGE = u"1V"_s;
    f.state.MODE2_RANGE = u"1V"_s;
    QVERIFY(press(f, key.front()));
    QCOMPARE(f.sim.written, written);
    QCOMPARE(f.state.MODE1_RANGE, range1);
    QCOMPARE(f.state.MODE2_RANGE, range2);
    QVERIFY2(shown1(f.display).count(u'.') <= 1, qPrintable(shown1(f.display)));
}

// What walks never meet. `reply` is the simulator's fixed answer to the
// query the step asks ("" leaves the model's own).
void TestArrowKeys::edgeCase_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("link");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("rangeAfter");
    QTest::addColumn<QString>("shown1");
    QTest::addColumn<QString>("shown2");

    const QStringList dcv = {u"DC_LAB1"_s, u"T_V_LAB1"_s};
    const QStringList dci = {u"DC_LAB1"_s, u"T_A_LAB1"_s, u"AUTO_LAB1"_s};
    const QStringList aci2 = {u"MODE2_ON"_s, u"ND2_LAB"_s, u"AC_LAB2"_s, u"T_A_LAB2"_s};
    const QStringList hz = {u"T_Hz_LAB1"_s};
    const QStringList per = {u"T_S_LAB1"_s};
    // An empty firmware value leaves FW_VERSION empty, and an empty reply makes edgeCase skip the
    // simulator's reply setup.
    const QString any;
    QTest::newRow("AUTO drawn at 1V: UP to 10V") << dcv + QStringList{u"DROP_IMG(0)"_s} << true << u"AUTO"_s << any << any
        << u"U"_s << QStringList{u"conf:volt:dc 10\\10"_s} << u"10V"_s << u"00.00000"_s << u"__10_V"_s;
    // With both AC and DC lamps lit, the AC command goes out with 750 while the label reads 1000V.
    QTest::newRow("AC and DC lit: AC command, label 1000V") << dcv + QStringList{u"AC_LAB1"_s, u"DROP_IMG(2)"_s}
        << true << u"100V"_s << any << any << u"U"_s << QStringList{u"conf:volt:ac 750\\10"_s} << u"1000V"_s
        << u"0000.000"_s << u"1000_V"_s;
    // With no DROP_IMG lamp lit, nothing is sent and the label stays. Display 1 shows seven zeros
    // and display 2 goes blank.
    QTest::newRow("no point lit: zeros only") << dcv << true << u"10V"_s << any << any << u"U"_s << QStringList{}
        << u"10V"_s << u"0000000"_s << u"______"_s;
    QTest::newRow("display 2 current AUTO: nothing changes") << aci2 << true << u"AUTO"_s << any << any << u"U"_s
        << QStringList{} << u"AUTO"_s << u"_______"_s << u"______"_s;
    // These firmware rows use display 2 AC current. "1.90" and the non-numeric "x2.0" both make
    // 100mA and 10A neighbours, while "2.00" puts 1A between them.
    QTest::newRow("firmware 1.90: 100mA UP to 10A") << aci2 << true << u"100mA"_s << u"1.90"_s << any << u"U"_s
        << QStringList{u"conf2:curr:ac 10\\10"_s} << u"10A"_s << u"_______"_s << u"00.0000"_s;
    QTest::newRow("firmware 2.00: 100mA UP to 1A") << aci2 << true << u"100mA"_s << u"2.00"_s << any << u"U"_s
        << QStringList{u"conf2:curr:ac 1\\10"_s} << u"1A"_s << u"_______"_s << u"0.00000"_s;
    QTest::newRow("firmware 1.90: 10A DOWN to 100mA") << aci2 << true << u"10A"_s << u"1.90"_s << any << u"D"_s
        << QStringList{u"conf2:curr:ac 0.1\\10"_s} << u"100mA"_s << u"_______"_s << u"000.000"_s;
    QTest::newRow("no firmware number: below 2") << aci2 << true << u"10A"_s << u"x2.0"_s << any << u"D"_s
        << QStringList{u"conf2:curr:ac 0.1\\10"_s} << u"100mA"_s << u"_______"_s << u"000.000"_s;
    QTest::newRow("current AUTO, micro: UP to 1mA") << dci + QStringList{u"T_u_LAB1"_s} << true << u"AUTO"_s << any << any
        << u"U"_s << QStringList{u"conf:curr:dc 0.001\\10"_s} << u"1mA"_s << u"0.000000"_s << u"___1[M2]A"_s;
    QTest::newRow("current AUTO, no prefix: UP to 10A") << dci << true << u"AUTO"_s << any << any
        << u"U"_s << QStringList{u"conf:curr:dc 10\\10"_s} << u"10A"_s << u"00.00000"_s << u"__10_A"_s;
    // With the link down, current AUTO writes nothing and leaves both the label and the lit lamps
    // as they were.
    QTest::newRow("current AUTO, link down: label stays") << dci << false << u"AUTO"_s << any << any
        << u"U"_s << QStringList{} << u"AUTO"_s << u"0000000"_s << u"______"_s;
    // DOWN from current AUTO first turns auto off and asks the range. A reply of 2 leads to
    // "conf:curr:dc 0.01" and the label 10mA.
    QTest::newRow("current AUTO DOWN, reply 2") << dci << true << u"AUTO"_s << any << u"2"_s << u"D"_s
        << QStringList{u"conf:auto 0\\10"_s, u"conf:rang?\\10"_s, u"conf:curr:dc 0.01\\10"_s} << u"10mA"_s
        << u"00.00000"_s << u"__10[M2]A"_s;
    QTest::newRow("current AUTO DOWN, reply 1 is 1A") << dci << true << u"AUTO"_s << any << u"1"_s << u"D"_s
        << QStringList{u"conf:auto 0\\10"_s, u"conf:rang?\\10"_s, u"conf:curr:dc 0.1\\10"_s} << u"100mA"_s
        << u"000.0000"_s << u"_100[M2]A"_s;
    // A reply naming no range sends no range command and empties the label, which is compared
    // against QString().
    QTest::newRow("current AUTO DOWN, garbage") << dci << true << u"AUTO"_s << any << u"x"_s << u"D"_s
        << QStringList{u"conf:auto 0\\10"_s, u"conf:rang?\\10"_s} << QString() << u"0000000"_s << u"______"_s;
    // Frequency and period queries go out in upper case. For example, a reply of 100 followed by
    // UP writes "conf:freq 750" and sets the label 750V.
    QTest::newRow("Hz UP, reply 100") << hz << true << u"AUTO"_s << any << u"100"_s << u"U"_s
        << QStringList{u"CONF:RANG?\\10"_s, u"conf:freq 750\\10"_s} << u"750V"_s << u"_______"_s << u"______"_s;
    QTest::newRow("period DOWN, reply 750") << per << true << u"AUTO"_s << any << u"750"_s << u"D"_s
        << QStringList{u"CONF:RANG?\\10"_s, u"CONF:PER 100\\10"_s} << u"100V"_s << u"_______"_s << u"______"_s;
    QTest::newRow("Hz DOWN, reply 0.1: fixed there") << hz << true << u"1V"_s << any << u"0.1"_s << u"D"_s
        << QStringList{u"CONF:RANG?\\10"_s, u"CONF:FREQ 0.1\\10"_s} << u"100mV"_s << u"_______"_s << u"______"_s;
    QTest::newRow("Hz UP, unmatched reply") << hz << true << u"1V"_s << any << u"7.5"_s << u"U"_s
        << QStringList{u"CONF:RANG?\\10"_s, u"conf:freq 750\\10"_s} << u"750V"_s << u"_______"_s << u"______"_s;
    // With the link down the frequency ladder still moves the label, and nothing is written.
    QTest::newRow("Hz link down, 10V: UP") << hz << false << u"10V"_s << any << any << u"U"_s
        << QStringList{} << u"100V"_s << u"_______"_s << u"______"_s;
    QTest::newRow("Hz link down, 100mV: DOWN") << hz << false << u"100mV"_s << any << any << u"D"_s
        << QStringList{} << u"100V"_s << u"_______"_s << u"______"_s;
    QTest::newRow("Hz link down, AUTO: UP") << hz << false << u"AUTO"_s << any << any << u"U"_s
        << QStringList{} << u"750V"_s << u"_______"_s << u"______"_s;
    // The dB branch asks "conf:stat:rang?" and maps the reply code to a label. Code 5 on UP gives
    // 1000V after "conf:auto 0".
    QTest::newRow("dB UP, code 5") << dcv + QStringList{u"dB_ON"_s, u"dB_DISP1"_s, u"AUTO_LAB1"_s} << true << u"AUTO"_s
        << any << u"5"_s << u"U"_s << QStringList{u"conf:stat:rang?\\10"_s, u"conf:auto 0\\10"_s} << u"1000V"_s
        << u"_______"_s << u"______"_s;
    QTest::newRow("dB DOWN, code 3") << dcv + QStringList{u"dB_ON"_s, u"dB_DISP1"_s, u"AC_LAB1"_s} << true << u"AUTO"_s
        << any << u"3"_s << u"D"_s
        << QStringList{u"conf:stat:rang?\\10"_s, u"conf:volt:ac 1\\10"_s, u"calc:func db\\10"_s} << u"1V"_s
        << u"_______"_s << u"______"_s;
    // An unknown code sends "calc:func db" after the query and leaves the label at AUTO.
    QTest::newRow("dB UP, unknown code") << dcv + QStringList{u"dB_ON"_s, u"dB_DISP1"_s} << true << u"AUTO"_s
        << any << u"9"_s << u"U"_s << QStringList{u"conf:stat:rang?\\10"_s, u"calc:func db\\10"_s} << u"AUTO"_s
        << u"_______"_s << u"______"_s;
}

void TestArrowKeys::edgeCase()
{
    QFETCH(QStringList, before);
    QFETCH(bool, link);
    QFETCH(QString, range);
    QFETCH(QString, firmware);
    QFETCH(QString, reply);
    QFETCH(QString, key);
    QFETCH(QStringList, written);
    QFETCH(QString, rangeAfter);
    QFETCH(QString, shown1);
    QFETCH(QString, shown2);

    PanelFixture f;
    // The link is opened only when the row asks for it, so the link-down rows exercise the offline
    // branches.
    if (link)
        f.linkUp();
    darken(f.display);
    QStringList names = before;
    // dB_DISP1 is a state field rather than a lamp, so it is taken out of the names before setUp
    // and its presence becomes the field's bool.
    f.state.dB_DISP1 = names.removeAll(u"dB_DISP1"_s) > 0;
    QVERIFY(setUp(f.panel, names));
    // Display 2 is the target only when both ND2_LAB and MODE2_ON are lit, which is the same rule
    // the target rows show.
    const bool two = before.contains(u"ND2_LAB"_s) && before.contains(u"MODE2_ON"_s);
    (two ? f.state.MODE2_RANGE : f.state.MODE1_RANGE) = range;
    f.state.FW_VERSION = firmware;
    // One reply is set for all three query forms, so whichever query the branch sends gets the
    // row's answer.
    if (!reply.isEmpty())
        for (const char *q : {"conf:rang?", "CONF:RANG?", "conf:stat:rang?"})
            QVERIFY(f.sim.instrument.setState(u"reply:"_s + QLatin1StringView(q), reply));
    QVERIFY(press(f, key.front()));
    QCOMPARE(f.sim.written, written);
    QCOMPARE(two ? f.state.MODE2_RANGE : f.state.MODE1_RANGE, rangeAfter);
    // The global-scope prefix reaches the free functions, which the local variables of the same
    // names hide.
    QCOMPARE(::shown1(f.display), shown1);
    QCOMPARE(::shown2(f.display), shown2);
}

// Which edit takes a press when several states are set: a menu before a
// reference, hold before dBm, the REL entry before math, and math's range
// step only when nothing else is open. Told apart by what goes out.
void TestArrowKeys::branchOrder_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("relValue");  // REL_VALUE after the press

    // Every row starts on 10V, so a range step that goes through is seen as "conf:volt:dc 100".
    const QStringList volts10 = {u"DC_LAB1"_s, u"T_V_LAB1"_s, u"DROP_IMG(1)"_s};
    QTest::newRow("math menu before math on") << volts10 + QStringList{u"MATH_SET"_s, u"MATH_ON"_s}
                                              << QStringList{} << u"0000000"_s;
    // The REL entry takes the press and raises the blinking digit, so REL_VALUE goes from
    // "0000000" to "0000001" and nothing is written.
    QTest::newRow("REL entry before math on") << volts10 + QStringList{u"REL_SET"_s, u"MATH_ON"_s}
                                              << QStringList{} << u"0000001"_s;
    QTest::newRow("math on alone: the range") << volts10 + QStringList{u"MATH_ON"_s}
                                              << QStringList{u"conf:volt:dc 100\\10"_s} << u"0000000"_s;
    // With hold lit, the press runs the hold reference exchange of query, set, function and query
    // again, and the dBm path writes nothing.
    QTest::newRow("hold before dBm") << volts10 + QStringList{u"HOLD_ON"_s, u"dBm_ON"_s}
                                     << QStringList{u"CALC:HOLD:REF?\\10"_s, u"calc:hold:ref 1\\10"_s,
                                                    u"calc:func hold\\10"_s, u"calc:hold:ref?\\10"_s}
                                     << u"0000000"_s;
    // An open filter menu takes the press ahead of hold, so nothing goes out.
    QTest::newRow("filter menu before hold") << volts10 + QStringList{u"FILT_SET"_s, u"HOLD_ON"_s}
                                             << QStringList{} << u"0000000"_s;
}

void TestArrowKeys::branchOrder()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, written);
    QFETCH(QString, relValue);
    PanelFixture f;
    f.linkUp();
    darken(f.display);
    QStringList names = before;
    // REL_SET is a state field, so it is removed from the lamp names and set directly, in the same
    // way edgeCase handles dB_DISP1.
    f.state.REL_SET = names.removeAll(u"REL_SET"_s) > 0;
    QVERIFY(setUp(f.panel, names));
    f.state.MODE1_RANGE = u"10V"_s;
    f.state.REL_VALUE = u"0000000"_s;
    // Both blink bounds are at index 6, the last of REL_VALUE's seven digits, which is the digit
    // the REL entry row expects to change.
    f.state.BLINK_FIRST = f.state.BLINK_LAST = 6;
    f.state.BLINK_DOT = shell::kNoBlink;
    f.state.BLINK_DISP2 = false;
    // Gives the simulator a hold reference, so the hold row's exchange gets an answer.
    QVERIFY(f.sim.instrument.setStates(u"holdref=0.1"_s));

    QVERIFY(press(f, u'U'));

    QCOMPARE(f.sim.written, written);
    QCOMPARE(f.state.REL_VALUE, relValue);
}

// A run waiting for its first pass: a step that pauses the reading timers
// for its exchange fails there, and both timers run on.
void TestArrowKeys::failedExchangeLeavesTheRunGoing_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("key");
    // The current query row asks the range from AUTO. The two dB rows ask "conf:stat:rang?" in
    // each direction.
    QTest::newRow("current query, DOWN") << QStringList{u"DC_LAB1"_s, u"T_A_LAB1"_s, u"AUTO_LAB1"_s} << u"D"_s;
    const QStringList dB = {u"DC_LAB1"_s, u"T_V_LAB1"_s, u"AUTO_LAB1"_s, u"dB_ON"_s, u"dB_DISP1"_s};
    QTest::newRow("dB step, UP") << dB << u"U"_s;
    QTest::newRow("dB step, DOWN") << dB << u"D"_s;
}

void TestArrowKeys::failedExchangeLeavesTheRunGoing()
{
    QFETCH(QStringList, before);
    QFETCH(QString, key);
    PanelFixture f;
    f.linkUp();
    darken(f.display);
    QStringList names = before;
    // As in edgeCase, dB_DISP1 is moved from the lamp list to its state field so the dB rows take
    // the dB branch.
    f.state.dB_DISP1 = names.removeAll(u"dB_DISP1"_s) > 0;
    QVERIFY(setUp(f.panel, names));
    f.state.MODE1_RANGE = u"AUTO"_s;
    // The long interval keeps the read timer from firing while the test runs, so isEnabled
    // reflects only what the press left.
    f.timers.READ_Timer.setInterval(60'000);
    f.timers.READ_Timer.setEnabled(true);
    f.timers.STOP_Timer.setEnabled(true);
    f.sim.device->close();  // the line goes: the next exchange fails
    // The press reports failure once its exchange fails on the closed device.
    QVERIFY(!press(f, key.front()));
    QVERIFY(f.timers.READ_Timer.isEnabled());
    QVERIFY(f.timers.STOP_Timer.isEnabled());
    // After the failure neither timer is stopped, READ_PAUSED is clear again, and the label stays
    // AUTO.
    QVERIFY(!f.state.READ_PAUSED);
    QCOMPARE(f.state.MODE1_RANGE, u"AUTO"_s);
}

// Single-mode DOWN from AUTO in current: the instrument answers its range
// as the range's full scale in any number form or as a code (2, 3), and
// DOWN lands one range below the range it names, its prefix lamp alone lit.
// 1 is the 1 A range's full scale, as the identification reads it, whatever
// prefix lamp a reading or the DCI key left lit. A reply that names no
// range leaves the range unknown (an empty label: the instrument has left
// auto range), sends no range and says so in the status log. An empty line
// is no reply at all on the line: the query times out and the press ends
// there, the range unknown all the same.
void TestArrowKeys::currentRangeReply_data()
{
    QTest::addColumn<QStringList>("lamps");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("command");  // after "conf:auto 0" and "conf:rang?"; empty: none
    QTest::addColumn<QString>("label");

    // One line per reply: the command tail and label expected with the micro lamp left lit, then
    // again with the milli lamp lit. An empty tail means no range command is sent.
    struct Row { const char16_t *reply, *dark, *darkLabel, *lit, *litLabel; };
    // The two lamp columns are identical in every line, so the rows prove that the lit prefix lamp
    // never changes how a reply is read.
    const Row rows[] = {
        // reply            m dark: command, label              m lit: command, label
        {u"0.0001",         u"",                u"100uA", u"",                u"100uA"},
        {u"0.001",          u"dc 0.0001",       u"100uA", u"dc 0.0001",       u"100uA"},
        {u"0.01",           u"dc 0.001",        u"1mA",   u"dc 0.001",        u"1mA"},
        {u"0.1",            u"dc 0.01",         u"10mA",  u"dc 0.01",         u"10mA"},
        {u"1",              u"dc 0.1",          u"100mA", u"dc 0.1",          u"100mA"},
        {u"1.000000E+00",   u"dc 0.1",          u"100mA", u"dc 0.1",          u"100mA"},
        {u"10",             u"dc 1",            u"1A",    u"dc 1",            u"1A"},
        {u"1.000000E-02",   u"dc 0.001",        u"1mA",   u"dc 0.001",        u"1mA"},
        {u"2",              u"dc 0.01",         u"10mA",  u"dc 0.01",         u"10mA"},
        {u"3",              u"dc 0.1",          u"100mA", u"dc 0.1",          u"100mA"},
        {u"",               u"",                u"",      u"",                u""},
        {u"x",              u"",                u"",      u"",                u""},
    };
    const QStringList dc = {u"DC_LAB1"_s, u"T_A_LAB1"_s, u"AUTO_LAB1"_s};
    // keyLeft lights the micro lamp with DROP_IMG(2), while milliDrawn lights the milli lamp with
    // DROP_IMG(3).
    const QStringList keyLeft = dc + QStringList{u"T_u_LAB1"_s, u"DROP_IMG(2)"_s};
    const QStringList milliDrawn = dc + QStringList{u"T_min_LAB1"_s, u"DROP_IMG(3)"_s};
    // Builds the full command from a tail: "dc 0.1" becomes "conf:curr:dc 0.1\10", and an empty
    // tail stays empty so no command is expected.
    const auto command = [](const char16_t *tail) {
        const QString t = QString::fromUtf16(tail);
        return t.isEmpty() ? t : u"conf:curr:"_s + t + u"\\10"_s;
    };
    for (const Row &row : rows) {
        const QString reply = QString::fromUtf16(row.reply);
        // Each table line becomes two rows named by the reply, one for each lamp setup.
        QTest::addRow("DC \"%s\", m dark", qPrintable(reply))
            << keyLeft << reply << command(row.dark) << QString::fromUtf16(row.darkLabel);
        QTest::addRow("DC \"%s\", m lit", qPrintable(reply))
            << milliDrawn << reply << command(row.lit) << QString::fromUtf16(row.litLabel);
    }
    // The AC ladder has no 100uA range, and ends at 1mA.
    const QStringList ac = {u"AC_LAB1"_s, u"T_A_LAB1"_s, u"AUTO_LAB1"_s, u"T_min_LAB1"_s};
    // On the AC ladder 0.0001 names no range, so the label empties. 0.001 names the bottom, so
    // nothing is sent and 1mA stays.
    QTest::newRow("AC \"0.0001\" names nothing") << ac << u"0.0001"_s << QString() << QString();
    QTest::newRow("AC \"0.001\" stays on 1mA") << ac << u"0.001"_s << QString() << u"1mA"_s;
    QTest::newRow("AC \"1.000000E-01\"") << ac << u"1.000000E-01"_s << u"conf:curr:ac 0.01\\10"_s << u"10mA"_s;
    QTest::newRow("AC \"2\"") << ac << u"2"_s << u"conf:curr:ac 0.01\\10"_s << u"10mA"_s;
    QTest::newRow("AC \"1\" is 1A") << ac << u"1"_s << u"conf:curr:ac 0.1\\10"_s << u"100mA"_s;
    QTest::newRow("AC \"1.000000E+00\" is 1A") << ac << u"1.000000E+00"_s << u"conf:curr:ac 0.1\\10"_s << u"100mA"_s;
}

void TestArrowKeys::currentRangeReply()
{
    QFETCH(QStringList, lamps);
    QFETCH(QString, reply);
    QFETCH(QString, command);
    QFETCH(QString, label);
    PanelFixture f;
    QVERIFY(lightOnLine(f, lamps));
    f.state.MODE1_RANGE = u"AUTO"_s;
    QVERIFY(f.sim.instrument.setState(u"reply:conf:rang?"_s, reply));
    // Bounds the wait for a reply at 300 ms, so the empty-reply rows time out quickly.
    f.sim.link.setReplyBound(std::chrono::milliseconds(300));
    // An empty reply is no answer on the line, so the press must return false.
    const bool answered = !reply.isEmpty();

    QCOMPARE(press(f, u'D'), answered);

    // Whatever the reply, auto is turned off and the range is asked before any range command.
    QStringList written = {u"conf:auto 0\\10"_s, u"conf:rang?\\10"_s};
    if (!command.isEmpty())
        written << command;
    QCOMPARE(f.sim.written, written);
    QCOMPARE(f.state.MODE1_RANGE, label);
    // The status log names the reply exactly once when an answer named no range, and never
    // otherwise.
    const QStringList told = f.status.lines().filter(u"\"conf:rang?\" answered \""_s + reply + u'"');
    QCOMPARE(told.size(), answered && label.isEmpty() ? 1 : 0);
    QVERIFY(!f.display.isLit(Lamp::AUTO_LAB1));  // "conf:auto 0" went out
    if (!label.isEmpty()) {
        // When a range was reached, only its own prefix lamp is lit: micro for 100uA, milli for
        // any label ending in mA, and neither for 1A.
        QCOMPARE(f.display.isLit(Lamp::T_u_LAB1), label == u"100uA");
        QCOMPARE(f.display.isLit(Lamp::T_min_LAB1), label.endsWith(u"mA"));
    }
}

QTEST_MAIN(TestArrowKeys)
#include "tst_arrow_keys.moc"
