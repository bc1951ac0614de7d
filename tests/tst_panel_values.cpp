// What a user sees and records after one reading on the simulator: the
// digits of both displays, the unit and prefix lamps that say what the
// digits are, and the reading texts the record keeps. Fixed ranges light
// the prefix their digits are in, from the start-up on; a reading in ohms
// from 1000 up is recorded in kilohms with every digit drawn; a value just
// under a step is shown in the row its rounded digits belong to, never OL.

#include "reading/reply_parser.h"
#include "support/panel_values.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestPanelValues : public QObject
{
    Q_OBJECT

private slots:
    void afterOneReading_data();
    void afterOneReading();
    void startUpLampsAreTheReadingsLamps_data();
    void startUpLampsAreTheReadingsLamps();
};

namespace {

QSet<QString> lamps(const QStringList &names)
{
    return QSet<QString>(names.cbegin(), names.cend());
}

// Display 1 reads a value, display 2 is off: it spells display 1's range.
const QString kFixed1K = u"func1=2W,range1=1K,"_s;

} // namespace

void TestPanelValues::afterOneReading_data()
{
    QTest::addColumn<QString>("instrument");  // ravelo-sim --state
    QTest::addColumn<QStringList>("keys");    // pressed before the reading
    QTest::addColumn<QString>("display1");
    QTest::addColumn<QString>("display2");
    QTest::addColumn<QStringList>("lamps");   // unit and prefix lamps lit
    QTest::addColumn<QString>("record1");
    QTest::addColumn<QString>("record2");

    const QStringList none;
    // The fixed 1 kOhm range draws kilohms: the k lamp says so.
    QTest::newRow("2W fixed 1K")
        << kFixed1K + u"display1=1100.123"_s << none << u"1.100123"_s << u"___1K[ohm]"_s
        << QStringList{u"T_R_LAB1"_s, u"T_K_LAB1"_s} << u"1.100123_kOhm"_s << QString();
    QTest::newRow("4W fixed 1K")
        << u"func1=4W,range1=1K,display1=1100.123"_s << none << u"1.100123"_s << u"___1K[ohm]"_s
        << QStringList{u"T_R_LAB1"_s, u"T_K_LAB1"_s} << u"1.100123_kOhm"_s << QString();
    QTest::newRow("2W fixed 100: no prefix")
        << u"func1=2W,range1=100,display1=99.5"_s << none << u"099.5000"_s << u"_100_[ohm]"_s
        << QStringList{u"T_R_LAB1"_s} << u"099.5000_Ohm"_s << QString();
    QTest::newRow("DCI fixed 100uA")
        << u"func1=DCI,range1=100uA,display1=0.00005"_s << none << u"050.0000"_s << u"_100[U2]A"_s
        << QStringList{u"T_A_LAB1"_s, u"T_u_LAB1"_s} << u"050.0000_uA"_s << QString();
    // Display 2's 1 kOhm range draws ohms, with no prefix.
    QTest::newRow("display 2 2W fixed 1K")
        << u"func1=DCV,range1=10V,display1=5,func2=2W,range2=1K,display2=1100.12"_s << none
        << u"05.00000"_s << u"1100.12"_s << QStringList{u"T_V_LAB1"_s, u"T_R_LAB2"_s}
        << u"05.00000_V"_s << u"1100.12_Ohm"_s;
    QTest::newRow("display 2 DCI fixed 1mA")
        << u"func1=DCV,range1=10V,display1=5,func2=DCI,range2=1mA,display2=0.0005"_s << none
        << u"05.00000"_s << u"0.50000"_s << QStringList{u"T_V_LAB1"_s, u"T_A_LAB2"_s, u"T_min_LAB2"_s}
        << u"05.00000_V"_s << u"0.50000_mA"_s;

    // Automatic range, the decade drawn in ohms: the record keeps its digits.
    QTest::newRow("2W auto 1100.123")
        << u"func1=2W,display1=1100.123"_s << none << u"1100.123"_s << u"___1K[ohm]"_s
        << QStringList{u"T_R_LAB1"_s} << u"1.100123_kOhm"_s << QString();
    QTest::newRow("2W auto 999.9996 rounds to 1 kOhm")
        << u"func1=2W,display1=999.9996"_s << none << u"1000.000"_s << u"___1K[ohm]"_s
        << QStringList{u"T_R_LAB1"_s} << u"1.000000_kOhm"_s << QString();
    QTest::newRow("2W auto -1100.123 stays in ohms")
        << u"func1=2W,display1=-1100.123"_s << none << u"[-1]100.123"_s << u"___1K[ohm]"_s
        << QStringList{u"T_R_LAB1"_s} << u"-1100.123_Ohm"_s << QString();
    QTest::newRow("display 2 2W auto 1234.56")
        << u"func1=DCV,range1=10V,display1=5,func2=2W,display2=1234.56"_s << none
        << u"05.00000"_s << u"1234.56"_s << QStringList{u"T_V_LAB1"_s, u"T_R_LAB2"_s}
        << u"05.00000_V"_s << u"1.23456_kOhm"_s;

    // Just under a step: the row of the rounded digits.
    QTest::newRow("display 2 DCV auto 1.199997")
        << u"func1=DCV,range1=10V,display1=5,func2=DCV,display2=1.199997"_s << none
        << u"05.00000"_s << u"01.2000"_s << QStringList{u"T_V_LAB1"_s, u"T_V_LAB2"_s}
        << u"05.00000_V"_s << u"01.2000_V"_s;
    QTest::newRow("display 2 DCV auto 0.1199996")
        << u"func1=DCV,range1=10V,display1=5,func2=DCV,display2=0.1199996"_s << none
        << u"05.00000"_s << u"0.12000"_s << QStringList{u"T_V_LAB1"_s, u"T_V_LAB2"_s}
        << u"05.00000_V"_s << u"0.12000_V"_s;
    QTest::newRow("display 2 Hz 1199.996")
        << u"func1=DCV,range1=10V,display1=5,func2=Hz,display2=1199.996"_s << none
        << u"05.00000"_s << u"01.2000"_s << QStringList{u"T_V_LAB1"_s, u"T_Hz_LAB2"_s, u"T_K_LAB2"_s}
        << u"05.00000_V"_s << u"1200.00_Hz"_s;
    // Display 1 has seven digits, the simulator sends seven: its own reply
    // with eight shows the step there.
    QTest::newRow("DCV auto 1.19999997")
        << u"func1=DCV,reply:read?=+1.19999997E+00,+0.00000000E+00"_s << none << u"01.20000"_s
        << u"__10_V"_s << QStringList{u"T_V_LAB1"_s} << u"01.20000_V"_s << QString();
    QTest::newRow("DCV auto 0.119999996")
        << u"func1=DCV,reply:read?=+1.19999996E-01,+0.00000000E+00"_s << none << u"0.120000"_s
        << u"___1_V"_s << QStringList{u"T_V_LAB1"_s} << u"0.120000_V"_s << QString();
    QTest::newRow("2W auto 1199.99996")
        << u"func1=2W,reply:read?=+1.19999996E+03,+0.00000000E+00"_s << none << u"01.20000"_s
        << u"__10K[ohm]"_s << QStringList{u"T_R_LAB1"_s, u"T_K_LAB1"_s} << u"01.20000_kOhm"_s << QString();
    QTest::newRow("Hz 1199.99996")
        << u"func1=Hz,reply:read?=+1.19999996E+03,+0.00000000E+00"_s << none << u"01.20000"_s
        << u"_FREQ_"_s << QStringList{u"T_Hz_LAB1"_s, u"T_K_LAB1"_s} << u"01.20000_kHz"_s << QString();
}

void TestPanelValues::afterOneReading()
{
    QFETCH(QString, instrument);
    QFETCH(QStringList, keys);
    QFETCH(QString, display1);
    QFETCH(QString, display2);
    QFETCH(QStringList, lamps);
    QFETCH(QString, record1);
    QFETCH(QString, record2);

    PanelFixture f;
    PanelSeen seen;
    QString why;
    QVERIFY2(readPanel(f, instrument, keys, &seen, &why), qPrintable(why));
    QCOMPARE(seen.display1, display1);
    QCOMPARE(seen.display2, display2);
    QCOMPARE(seen.lamps, ::lamps(lamps));
    QCOMPARE(seen.record1, record1);
    QCOMPARE(seen.record2, record2);
}

// Before the first reading the panel waits with the range's lamps lit, and
// the reading that comes keeps them: every fixed range of both displays
// starts with the prefix its readings are drawn in.
void TestPanelValues::startUpLampsAreTheReadingsLamps_data()
{
    QTest::addColumn<QString>("instrument");
    const char *const ranges1[][2] = {
        {"DCV", "100mV"}, {"DCV", "1V"}, {"DCV", "10V"}, {"DCV", "100V"}, {"DCV", "1000V"},
        {"ACV", "100mV"}, {"ACV", "1V"}, {"ACV", "10V"}, {"ACV", "100V"}, {"ACV", "750V"},
        {"DCI", "100uA"}, {"DCI", "1mA"}, {"DCI", "10mA"}, {"DCI", "100mA"}, {"DCI", "1A"}, {"DCI", "10A"},
        {"ACI", "1mA"}, {"ACI", "10mA"}, {"ACI", "100mA"}, {"ACI", "1A"}, {"ACI", "10A"},
        {"2W", "100"}, {"2W", "1K"}, {"2W", "10K"}, {"2W", "100K"}, {"2W", "1M"}, {"2W", "10M"}, {"2W", "100M"},
        {"4W", "100"}, {"4W", "1K"}, {"4W", "10K"}, {"4W", "100K"}, {"4W", "1M"}, {"4W", "10M"}, {"4W", "100M"},
    };
    for (const auto &[function, range] : ranges1) {
        QTest::addRow("display 1 %s %s", function, range)
            << u"func1=%1,range1=%2"_s.arg(QLatin1StringView(function), QLatin1StringView(range));
        QTest::addRow("display 2 %s %s", function, range)
            << u"func1=DCV,range1=10V,func2=%1,range2=%2"_s.arg(QLatin1StringView(function),
                                                                   QLatin1StringView(range));
    }
}

void TestPanelValues::startUpLampsAreTheReadingsLamps()
{
    QFETCH(QString, instrument);
    PanelFixture f;
    QString why;
    QVERIFY2(f.identify(instrument, &why), qPrintable(why));
    const QSet<QString> atStartUp = unitAndPrefixLamps(f.display);
    f.state.READ_OK = true;
    QVERIFY(reading::TRIG_READ_SHOW(f.panel));
    QCOMPARE(atStartUp, unitAndPrefixLamps(f.display));
}

QTEST_MAIN(TestPanelValues)
#include "tst_panel_values.moc"
