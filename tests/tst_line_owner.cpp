// The one owner of the instrument's line. First its table, read through the
// state the procedures keep: for every holder, every asker goes ahead or is
// refused with that holder's one status line. Then a normal run on the
// simulated instrument with each asker that would disturb it tried in the
// middle of it: each is refused with one line, nothing of theirs reaches
// the wire, the records keep their function and follow the run's clock.

#include "core/line_owner.h"
#include "core/link_gate.h"
#include "keys/key_dispatcher.h"
#include "keys/shift_key.h"
#include "shell/link_test.h"
#include "shell/raw_command.h"
#include "support/run_fixture.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using shell::Asker;
using shell::Holder;
using shell::RunPhase;

Q_DECLARE_METATYPE(Holder)
Q_DECLARE_METATYPE(Asker)

namespace {

constexpr Asker kAskers[] = {
    Asker::PanelKey,   Asker::ScannerWindow, Asker::LinkTest, Asker::RawCommand, Asker::RecordName,
    Asker::LoaderOpen, Asker::LoaderPlot,    Asker::Menus,    Asker::StatusWindow, Asker::StartUp,
    Asker::Run,        Asker::Scanner,       Asker::Ending,
};
static_assert(std::size(kAskers) == shell::kAskerCount);

const char *askerName(Asker a)
{
    switch (a) {
    case Asker::PanelKey: return "panel key";
    case Asker::ScannerWindow: return "scanner window";
    case Asker::LinkTest: return "link test";
    case Asker::RawCommand: return "raw command";
    case Asker::RecordName: return "record-name box";
    case Asker::LoaderOpen: return "loader Open";
    case Asker::LoaderPlot: return "loader plot";
    case Asker::Menus: return "menus";
    case Asker::StatusWindow: return "status window";
    case Asker::StartUp: return "start-up";
    case Asker::Run: return "run";
    case Asker::Scanner: return "scanner";
    case Asker::Ending: return "ending";
    }
    return "?";
}

// A holder as the procedures leave the state while they hold the line, the
// askers it lets go ahead, and the line of every refusal.
struct HolderRow
{
    const char *name;
    Holder holder;
    std::function<void(PanelFixture &)> take;
    std::initializer_list<Asker> allowed;
    const char16_t *refusal;
};

const HolderRow kHolders[] = {
    {"idle", Holder::Idle, [](PanelFixture &) {},
     {Asker::PanelKey, Asker::ScannerWindow, Asker::LinkTest, Asker::RawCommand, Asker::RecordName,
      Asker::LoaderOpen, Asker::LoaderPlot, Asker::Menus, Asker::StatusWindow, Asker::StartUp, Asker::Run,
      Asker::Scanner, Asker::Ending},
     u""},
    {"START's name box", Holder::Idle, [](PanelFixture &f) { f.state.runPhase = RunPhase::Naming; },
     {Asker::PanelKey, Asker::ScannerWindow, Asker::LinkTest, Asker::RawCommand, Asker::RecordName,
      Asker::LoaderOpen, Asker::LoaderPlot, Asker::Menus, Asker::StatusWindow, Asker::StartUp, Asker::Run,
      Asker::Scanner, Asker::Ending},
     u""},
    {"normal run", Holder::NormalRun, [](PanelFixture &f) { f.state.runPhase = RunPhase::NormalLoop; },
     {Asker::PanelKey, Asker::LoaderPlot, Asker::StatusWindow, Asker::StartUp, Asker::Run},
     shell::kNormalRunRefusal},
    {"normal run's first tick", Holder::NormalRun, [](PanelFixture &f) { f.state.runPhase = RunPhase::Timed; },
     {Asker::PanelKey, Asker::LoaderPlot, Asker::StatusWindow, Asker::StartUp, Asker::Run},
     shell::kNormalRunRefusal},
    {"end of a run", Holder::NormalRun, [](PanelFixture &f) { f.state.runPhase = RunPhase::Ending; },
     {Asker::PanelKey, Asker::LoaderPlot, Asker::StatusWindow, Asker::StartUp, Asker::Run},
     shell::kNormalRunRefusal},
    {"fast run", Holder::FastRun, [](PanelFixture &f) { f.state.runPhase = RunPhase::FastLoop; },
     {Asker::LoaderPlot, Asker::Run}, shell::kStreamingRefusal},
    {"demonstration run", Holder::DemoRun,
     [](PanelFixture &f) {
         f.controls.CHK_COM_TF.checked = true;
         f.state.runPhase = RunPhase::Timed;
     },
     {Asker::PanelKey, Asker::LoaderPlot, Asker::StatusWindow, Asker::StartUp, Asker::Run},
     shell::kDemoRunRefusal},
    {"scan", Holder::Scan, [](PanelFixture &f) { f.state.scanRunning = true; },
     {Asker::ScannerWindow, Asker::LoaderPlot, Asker::Scanner}, shell::kScanRefusal},
    {"read-back", Holder::ReadBack,
     [](PanelFixture &f) {
         f.state.scanRunning = true;
         f.state.scanReadingBack = true;
     },
     {Asker::ScannerWindow, Asker::LoaderPlot, Asker::Scanner}, shell::kReadBackRefusal},
    {"link test", Holder::LinkTest, [](PanelFixture &f) { f.state.linkTesting = true; },
     {Asker::LinkTest, Asker::LoaderPlot}, shell::kLinkTestRefusal},
    {"ending, line free", Holder::Ending, [](PanelFixture &f) { f.parts.owner.askEnding(); },
     {Asker::Run, Asker::Scanner, Asker::Ending}, shell::kEndingRefusal},
    {"ending while a fast run lets go", Holder::Ending,
     [](PanelFixture &f) {
         f.state.runPhase = RunPhase::FastLoop;
         f.parts.owner.askEnding();
     },
     {Asker::Run, Asker::Scanner, Asker::Ending}, shell::kEndingRefusal},
};

} // namespace

class TestLineOwner : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void table_data();
    void table();
    void exchangeRefusesEveryoneElse();
    void lineFreedWhenTheHolderLetsGo();
    void normalRunRefusesWhatWouldDisturbIt_data();
    void normalRunRefusesWhatWouldDisturbIt();
};

void TestLineOwner::table_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Asker>("asker");
    QTest::addColumn<bool>("allowed");
    for (int row = 0; row < int(std::size(kHolders)); ++row) {
        for (Asker asker : kAskers) {
            const HolderRow &h = kHolders[row];
            const bool allowed = std::find(h.allowed.begin(), h.allowed.end(), asker) != h.allowed.end();
            QTest::addRow("%s / %s", h.name, askerName(asker)) << row << asker << allowed;
        }
    }
}

void TestLineOwner::table()
{
    QFETCH(int, row);
    QFETCH(Asker, asker);
    QFETCH(bool, allowed);
    const HolderRow &h = kHolders[row];
    PanelFixture f;
    h.take(f);
    QCOMPARE(f.parts.owner.holder(), h.holder);
    QCOMPARE(shell::mayAsk(f.panel, asker), allowed);
    const QStringList expected = allowed ? QStringList() : QStringList{QString::fromUtf16(h.refusal)};
    QCOMPARE(f.status.lines().filter(u"Not now"_s), expected);
}

// Inside one exchange's wait for its reply (a timer's tick, or input the
// wait lets through) nobody starts another; the plot, which never talks,
// goes on.
void TestLineOwner::exchangeRefusesEveryoneElse()
{
    PanelFixture f(sim::Faults{.delayMs = 200});
    f.linkUp();
    QList<std::pair<Holder, bool>> seen;
    QTimer inside;
    inside.setSingleShot(true);
    QObject::connect(&inside, &QTimer::timeout, [&] {
        seen.append({f.parts.owner.holder(), f.parts.owner.allows(Asker::LoaderPlot)});
        QVERIFY(!shell::ask(f.panel, u"*IDN?\\10"_s, Asker::StatusWindow));
    });
    shell::Class1::AllEventsInWaits events(f.panel.link);
    inside.start(0);
    QVERIFY(shell::ask(f.panel, u"conf:func?\\10"_s).has_value());
    QCOMPARE(seen, (QList<std::pair<Holder, bool>>{{Holder::Exchange, true}}));
    QCOMPARE(f.status.lines().filter(u"Not now"_s), QStringList{QString::fromUtf16(shell::kBusyRefusal)});
    QCOMPARE(f.parts.owner.holder(), Holder::Idle);
}

// The ending hears that the line is free once, from the event loop, after
// the holder's procedure has let go; not before.
void TestLineOwner::lineFreedWhenTheHolderLetsGo()
{
    PanelFixture f;
    QSignalSpy freed(&f.parts.owner, &shell::LineOwner::lineFreed);
    shell::setRunPhase(f.panel, RunPhase::NormalLoop);
    f.parts.owner.askEnding();
    QCoreApplication::processEvents();
    QCOMPARE(freed.count(), 0);
    QVERIFY(!f.parts.owner.lineFree());
    shell::setRunPhase(f.panel, RunPhase::Ending);
    shell::setRunPhase(f.panel, RunPhase::Idle);
    QCOMPARE(freed.count(), 0);  // not inside the procedure that let go
    QCoreApplication::processEvents();
    QCOMPARE(freed.count(), 1);
    {
        const shell::LinkTestScope test(f.panel);
        QCOMPARE(f.parts.owner.holderBesideEnding(), Holder::LinkTest);
    }
    QCoreApplication::processEvents();
    QCOMPARE(freed.count(), 1);
}

namespace {

enum class Try { ScannerKey, Connect, RawTest, RawInput };

constexpr int kAcvKey = 0;  // the first of the function keys

} // namespace
Q_DECLARE_METATYPE(Try)

void TestLineOwner::normalRunRefusesWhatWouldDisturbIt_data()
{
    QTest::addColumn<Try>("what");
    QTest::newRow("SHIFT, then ACV (the scanner window)") << Try::ScannerKey;
    QTest::newRow("Setting > Connect") << Try::Connect;
    QTest::newRow("raw-command window's TEST") << Try::RawTest;
    QTest::newRow("raw-command window's Input OK with CONF:CURR:DC") << Try::RawInput;
}

void TestLineOwner::normalRunRefusesWhatWouldDisturbIt()
{
    QFETCH(Try, what);
    RunFixture t(sim::Faults{}, u"0.1"_s);
    t.setInterval(u"500"_s);
    t.f.state.scannerReported = true;
    int scannerOpened = 0;
    const keys::KeyHooks hooks{.openScanner = [&] { ++scannerOpened; }, .recordTriggered = {}};
    shell::CommandTestControls raw;
    raw.locked = true;
    raw.IN_COMM = u"CONF:CURR:DC"_s;
    const shell::Form2Controls settings{.COM_PORT_LIST = 1, .BuadRate_LIST = u"9600"_s};  // COM 2: no such port

    QStringList wireDuring;
    bool tried = false;
    t.clock.at(2500ms, [&] {
        tried = true;
        const qsizetype before = t.f.sim.written.size();
        switch (what) {
        case Try::ScannerKey:
            keys::SHIFT_IMG_MouseDown(t.f.panel);
            keys::SHIFT_IMG_MouseUp(t.f.panel);
            keys::BUTT1_IMG_MouseDown(t.f.panel, kAcvKey, hooks);
            keys::BUTT1_IMG_MouseUp(t.f.panel, kAcvKey);
            break;
        case Try::Connect:
            QVERIFY(!shell::LINL_TEST_Click(t.f.panel, settings, t.dir.path()));
            break;
        case Try::RawTest:
            QVERIFY(!shell::TEST_BUTT_Click(t.f.panel, raw));
            break;
        case Try::RawInput:
            shell::INPUT_BUTT_Click(t.f.panel, raw);
            break;
        }
        wireDuring = t.f.sim.written.mid(before);
    });
    t.start();
    t.runTicks();
    QVERIFY(tried);
    QCOMPARE(t.f.state.runPhase, RunPhase::Idle);
    QCOMPARE(scannerOpened, 0);
    QCOMPARE(wireDuring, QStringList());
    QCOMPARE(t.f.status.lines().count(QString::fromUtf16(shell::kNormalRunRefusal)), 1);
    QVERIFY(t.f.panel.link.isOpen());
    // Every interval of the run's clock has its reading, each filed as the
    // function the run measures.
    const QList<QByteArray> records = RunFixture::records(t.files().value(0));
    QCOMPARE(records.size(), 12);
    for (const QByteArray &record : records)
        QVERIFY2(record.contains("DCV"), record.constData());
    // The run's end hands the instrument back as usual.
    QCOMPARE(t.f.sim.written.filter(u"SYST:LOC"_s).size(), 1);
}

QTEST_MAIN(TestLineOwner)
#include "tst_line_owner.moc"
