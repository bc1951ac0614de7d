// Setting > Connect from one instrument to another: two simulated
// instruments on COM 1 and COM 2 of one channel, COM 3 with no device. A
// Connect that reaches the other instrument shows its state, as a start-up
// on its port would, and the next run records what it measures; one that
// reaches none leaves the panel showing no instrument linked, the reason
// told once.

#include "core/panel.h"
#include "shell/link_test.h"
#include "shell/setting_rules.h"
#include "support/run_fixture.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using display::Lamp;

namespace {

const QByteArray kIdentityB = "MAKER,DMM-B,0002,2.10";

// The panel identified on COM 1's instrument (A) at start-up; COM 2 holds
// instrument B and COM 3 nothing.
struct TwoInstruments : RunFixture
{
    TwoInstruments() : RunFixture(sim::Faults{}, u"0.05"_s)  // 3 s
    {
        f.sim.others.insert(2, &b);
        f.sim.absent = {3};
        f.sim.link.setReplyBound(300ms);
        f.sim.link.setQuietTime(10ms);
        f.state.SETTING = shell::settingAtStartup({}).setting;
        b.setIdentity(kIdentityB);
    }

    bool startOnA(const QString &state)
    {
        QString why;
        if (!f.identify(state, &why)) {
            qWarning("%s", qPrintable(why));
            return false;
        }
        f.controls.CONT_TIME_LIST.text = u"0.05"_s;
        return true;
    }

    bool connect(int port)
    {
        return shell::LINL_TEST_Click(f.panel, {port - 1, u"9600"_s}, dir.path());
    }

    // A short recorded run at 1000 ms, as the user would start it now.
    QList<QByteArray> recordedRun()
    {
        setInterval(u"1000"_s);
        setTestTime(u"0.05"_s);
        start();
        runTicks();
        return records(files().value(0));
    }

    sim::Instrument b;
};

// A record's field, without its padding: 3 = display 1's function, 5 =
// display 2's.
QString field(const QByteArray &record, int i)
{
    return QString::fromLatin1(record.split(',').value(i)).trimmed();
}

} // namespace

class TestConnectReadback : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void connectShowsAndRecordsTheOtherInstrument_data();
    void connectShowsAndRecordsTheOtherInstrument();
    void connectToNoDeviceShowsNoneLinked();
};

void TestConnectReadback::connectShowsAndRecordsTheOtherInstrument_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("mode1");
    QTest::addColumn<QString>("range1");
    QTest::addColumn<QString>("mode2");  // empty: display 2 off
    QTest::addColumn<QString>("range2");
    QTest::addColumn<QList<Lamp>>("lit");
    QTest::addColumn<QList<Lamp>>("dark");
    // The identification puts an AC function on the slow detector band, as
    // a start-up on B's port does: the rate lamp is S.
    QTest::newRow("DCV auto alone -> ACV 100 mV beside DCV, AC band slow")
        << u"func1=DCV,rate=M"_s << u"func1=ACV,range1=100mV,func2=DCV,rate=F"_s << u"ACV"_s << u"100mV"_s
        << u"DCV"_s << u"AUTO"_s
        << QList<Lamp>{Lamp::AC_LAB1, Lamp::T_min_LAB1, Lamp::T_V_LAB1, Lamp::DC_LAB2, Lamp::AUTO_LAB2,
                       Lamp::S_LAB, Lamp::RMT_LAB}
        << QList<Lamp>{Lamp::DC_LAB1, Lamp::AUTO_LAB1, Lamp::M_LAB, Lamp::F_LAB};
    QTest::newRow("2W 10K beside ACV, filtered -> DCV auto alone, slow")
        << u"func1=2W,range1=10K,func2=ACV,rate=F,filter=1"_s << u"func1=DCV,func2=OFF,rate=S,filter=0"_s
        << u"DCV"_s << u"AUTO"_s << QString() << QString()
        << QList<Lamp>{Lamp::DC_LAB1, Lamp::AUTO_LAB1, Lamp::T_V_LAB1, Lamp::S_LAB, Lamp::RMT_LAB}
        << QList<Lamp>{Lamp::W2_LAB1, Lamp::T_R_LAB1, Lamp::T_K_LAB1, Lamp::AC_LAB2, Lamp::T_V_LAB2,
                       Lamp::AUTO_LAB2, Lamp::FILT_LAB, Lamp::F_LAB};
}

void TestConnectReadback::connectShowsAndRecordsTheOtherInstrument()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, mode1);
    QFETCH(QString, range1);
    QFETCH(QString, mode2);
    QFETCH(QString, range2);
    QFETCH(QList<Lamp>, lit);
    QFETCH(QList<Lamp>, dark);
    TwoInstruments t;
    QVERIFY(t.startOnA(a));
    QString why;
    QVERIFY2(t.b.setStates(b, &why), qPrintable(why));

    QVERIFY(t.connect(2));

    const shell::PanelState &s = t.f.state;
    QVERIFY(s.REMOTE_OK);
    QCOMPARE(t.f.controls.VER_LAB, QString::fromLatin1(kIdentityB));
    QCOMPARE(s.MODE1, mode1);
    QCOMPARE(s.MODE1_RANGE, range1);
    QCOMPARE(s.MODE2_ON, !mode2.isEmpty());
    QCOMPARE(s.MODE2, mode2);
    if (!mode2.isEmpty())
        QCOMPARE(s.MODE2_RANGE, range2);
    for (Lamp lamp : lit)
        QVERIFY2(t.f.display.isLit(lamp), qPrintable(u"dark: "_s + display::lampName(lamp).toString()));
    for (Lamp lamp : dark)
        QVERIFY2(!t.f.display.isLit(lamp), qPrintable(u"lit: "_s + display::lampName(lamp).toString()));
    // The settings record names the new port, as before.
    QCOMPARE(s.SETTING.PORT, qint16(2));
    QCOMPARE(s.SETTING.BAUD, 9600);
    QCOMPARE(t.messages.messages().value(0).title, u"Success"_s);

    const QList<QByteArray> records = t.recordedRun();
    QCOMPARE(records.size(), 3);
    for (const QByteArray &record : records) {
        QCOMPARE(field(record, 3), mode1);
        QCOMPARE(field(record, 5), mode2);
    }
}

void TestConnectReadback::connectToNoDeviceShowsNoneLinked()
{
    TwoInstruments t;
    QVERIFY(t.startOnA(u"func1=DCV"_s));
    QVERIFY(t.f.display.isLit(Lamp::RMT_LAB));
    QVERIFY(!t.f.controls.VER_LAB.isEmpty());
    t.f.status.clear();

    QVERIFY(!t.connect(3));

    QVERIFY(!t.f.state.REMOTE_OK);
    QVERIFY(!t.f.display.isLit(Lamp::RMT_LAB));
    QCOMPARE(t.f.controls.VER_LAB, QString());
    QVERIFY(t.f.controls.CHK_COM_TF.enabled);
    QCOMPARE(t.f.status.lines(), QStringList{u"No serial device for COM 3."_s});
    QCOMPARE(t.messages.messages().size(), 1);
    QCOMPARE(t.messages.messages().first().text, u"TEST ERROR!!"_s);
    // Nothing is recorded as if an instrument were there.
    t.start();
    QCOMPARE(t.messages.messages().last().title, u"Data Input Error"_s);
    QVERIFY(t.files().isEmpty());

    // A later Connect links as before.
    QVERIFY(t.connect(2));
    QVERIFY(t.f.state.REMOTE_OK);
    QVERIFY(t.f.display.isLit(Lamp::RMT_LAB));
    QCOMPARE(t.f.controls.VER_LAB, QString::fromLatin1(kIdentityB));
}

QTEST_MAIN(TestConnectReadback)
#include "tst_connect_readback.moc"
