// The three set-up menus opened on the simulated instrument and confirmed
// untouched: the display shows the value the instrument holds (the filter's
// count and type, the reference-junction temperature with its sign and every
// digit, a compare limit with every digit), the menu sends it back as it
// came, and the instrument then holds what it held before, without an error.

#include "support/display_reading.h"
#include "support/key_letters.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestMenuRoundTrips : public QObject
{
    Q_OBJECT

private slots:
    void confirmedUntouched_data();
    void confirmedUntouched();
};

namespace {

// The DC volts panel, and what the menus sent.
struct MenuPanel : DcvKeysPanel
{
    using DcvKeysPanel::DcvKeysPanel;

    // The settings written (no queries), filter, sensor and limits only.
    QStringList settingsSent() const
    {
        QStringList out;
        for (const QString &command : sim.written)
            if (!command.contains(u'?')
                && (command.startsWith(u"sens:"_s, Qt::CaseInsensitive)
                    || command.startsWith(u"calc:"_s, Qt::CaseInsensitive)))
                out << command;
        return out;
    }
};

} // namespace

void TestMenuRoundTrips::confirmedUntouched_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("open");     // keys that open the menu on the value
    QTest::addColumn<QString>("shown1");   // display 1 then
    QTest::addColumn<QString>("shown2");   // display 2 then
    QTest::addColumn<QString>("prefix");   // the prefix lamp lit then, "" none
    QTest::addColumn<QString>("confirm");  // keys that confirm it untouched
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("held");  // field=value, after

    const QString filter = u"SX"_s;
    const QStringList filterOn = {u"sens:aver:stat 1\\10"_s};
    QTest::newRow("filter: count 1, moving") << u"filter=0,filtcount=1,filttype=mov"_s << filter
        << u"CNT.*_001"_s << u"_MOV__"_s << QString() << u"A"_s
        << QStringList{u"sens:aver:tcon mov\\10"_s, u"sens:aver:coun 1\\10"_s} + filterOn
        << QStringList{u"filtcount=1"_s, u"filttype=MOV"_s, u"filter=1"_s};
    QTest::newRow("filter: count 100, repeating") << u"filter=0,filtcount=100,filttype=rep"_s << filter
        << u"CNT.*_100"_s << u"_REP__"_s << QString() << u"A"_s
        << QStringList{u"sens:aver:tcon rep\\10"_s, u"sens:aver:coun 100\\10"_s} + filterOn
        << QStringList{u"filtcount=100"_s, u"filttype=REP"_s, u"filter=1"_s};
    QTest::newRow("filter: count 7, repeating") << u"filter=0,filtcount=7,filttype=rep"_s << filter
        << u"CNT.*_007"_s << u"_REP__"_s << QString() << u"A"_s
        << QStringList{u"sens:aver:tcon rep\\10"_s, u"sens:aver:coun 7\\10"_s} + filterOn
        << QStringList{u"filtcount=7"_s, u"filttype=REP"_s, u"filter=1"_s};

    // Open, DOWN to level 2, TRIG to the simulation item, ENTER: its digits.
    const QString junction = u"STDGA"_s;
    const QString sim = u"_S[I2]M__"_s;
    const auto junctionRow = [&](const char *name, const QString &hundredths, const QString &shown,
                                 const QString &text) {
        QTest::newRow(name) << u"rjunsim="_s + hundredths << junction << shown << sim << QString() << u"A"_s
                            << QStringList{u"SENS:TEMP:RJUN:SIM "_s + text + u"\\10"_s}
                            << QStringList{u"rjunsim="_s + hundredths};
    };
    junctionRow("junction: 23.00", u"2300"_s, u"__23.00_"_s, u"023.00"_s);
    junctionRow("junction: -5.00", u"-500"_s, u"_[SUB]05.00_"_s, u"-005.00"_s);
    junctionRow("junction: 999.99", u"99999"_s, u"_999.99_"_s, u"999.99"_s);
    junctionRow("junction: -999.99", u"-99999"_s, u"[SUB]999.99_"_s, u"-999.99"_s);
    junctionRow("junction: -0.01", u"-1"_s, u"_[SUB]00.01_"_s, u"-000.01"_s);
    junctionRow("junction: 0", u"0"_s, u"__00.00_"_s, u"000.00"_s);
    junctionRow("junction: 100.00", u"10000"_s, u"_100.00_"_s, u"100.00"_s);

    // SHIFT + HOLD opens on the upper limit; ENTER sends it and shows the
    // lower one, whose ENTER sends it and turns compare on.
    const QString upper = u"SH"_s;
    const QString lower = u"SHA"_s;
    const QString comp = u"calc:func comp\\10"_s;
    QTest::newRow("upper 9.999999") << u"limupp=9.999999"_s << upper << u"9.999999"_s << u"_HIGH_"_s << QString()
        << u"A"_s << QStringList{u"calc:lim:upp 9.999999\\10"_s} << QStringList{u"limupp=+9.999999E+00"_s};
    QTest::newRow("upper 0.1999999") << u"limupp=0.1999999"_s << upper << u"199.9999"_s << u"_HIGH_"_s
        << u"T_min_LAB1"_s << u"A"_s << QStringList{u"calc:lim:upp 0.1999999\\10"_s}
        << QStringList{u"limupp=+1.999999E-01"_s};
    QTest::newRow("upper 1.5, as a reading shows it") << u"limupp=1.5"_s << upper << u"01.50000"_s << u"_HIGH_"_s
        << QString() << u"A"_s << QStringList{u"calc:lim:upp 1.5\\10"_s} << QStringList{u"limupp=+1.500000E+00"_s};
    QTest::newRow("upper 999999.9") << u"limupp=999999.9"_s << upper << u"999.9999"_s << u"_HIGH_"_s
        << u"T_K_LAB1"_s << u"A"_s << QStringList{u"calc:lim:upp 999999.9\\10"_s}
        << QStringList{u"limupp=+9.999999E+05"_s};
    QTest::newRow("lower -0.1999999") << u"limupp=1,limlow=-0.1999999"_s << lower << u"[SUB1]99.9999"_s
        << u"_LOW__"_s << u"T_min_LAB1"_s << u"A"_s << QStringList{u"calc:lim:low -0.1999999\\10"_s, comp}
        << QStringList{u"limlow=-1.999999E-01"_s, u"limupp=+1.000000E+00"_s};
    QTest::newRow("lower -1.999999") << u"limupp=1,limlow=-1.999999"_s << lower << u"[SUB1].999999"_s
        << u"_LOW__"_s << QString() << u"A"_s << QStringList{u"calc:lim:low -1.999999\\10"_s, comp}
        << QStringList{u"limlow=-1.999999E+00"_s};
}

void TestMenuRoundTrips::confirmedUntouched()
{
    QFETCH(QString, instrument);
    QFETCH(QString, open);
    QFETCH(QString, shown1);
    QFETCH(QString, shown2);
    QFETCH(QString, prefix);
    QFETCH(QString, confirm);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, held);
    MenuPanel f(instrument);

    f.press(open);
    QCOMPARE(::shown1(f.display), shown1);
    QCOMPARE(::shown2(f.display), shown2);
    for (const char *name : {"T_u_LAB1", "T_min_LAB1", "T_K_LAB1", "T_M_LAB1"})
        QCOMPARE(f.display.isLit(lampNamed(QString::fromLatin1(name))), prefix == QLatin1StringView(name));
    f.sim.written.clear();

    f.press(confirm);

    QCOMPARE(f.settingsSent(), sent);
    for (const QString &pair : held) {
        const QStringList kv = pair.split(u'=');
        QCOMPARE(QString::fromLatin1(f.sim.instrument.field(kv.at(0).toLatin1()).value_or("?")), kv.at(1));
    }
    QVERIFY(f.sim.instrument.errorQueue().empty());
    QVERIFY(f.status.lines().isEmpty());
}

QTEST_GUILESS_MAIN(TestMenuRoundTrips)
#include "tst_menu_round_trips.moc"
