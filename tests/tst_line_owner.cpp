// The one owner of the instrument's line. First its table, through the
// procedures that ask it: in each holder's state, as the procedures leave
// it, every asker's own procedure either does its part (its command on the
// wire, its window open, its file dialog asked) or is refused with that
// holder's one status line and sends nothing. Then a normal run on the
// simulated instrument with each asker that would disturb it tried in the
// middle of it: each is refused with one line, nothing of theirs reaches
// the wire, the records keep their function and follow the run's clock.

#include "core/line_owner.h"
#include "core/link_gate.h"
#include "keys/key_dispatcher.h"
#include "keys/shift_key.h"
#include "platform/dialogs.h"
#include "shell/identification.h"
#include "shell/link_test.h"
#include "shell/raw_command.h"
#include "shell/status.h"
#include "platform/program_folder.h"
#include "support/run_fixture.h"
#include "support/user_input.h"
#include "windows/front_panel_window.h"
#include "windows/main_window.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using shell::Asker;
using shell::Holder;
using shell::RunPhase;

Q_DECLARE_METATYPE(Holder)

namespace {

constexpr int kAcvKey = 0;  // the first of the function keys
constexpr int kAutoKey = 8;

// The user's askers, each by its own procedure.
enum class Try { PanelKey, ClearError, RawInput, RawWindow, FileDialog };

constexpr Try kTries[] = {Try::PanelKey, Try::ClearError, Try::RawInput, Try::RawWindow, Try::FileDialog};

const char *tryName(Try t)
{
    switch (t) {
    case Try::PanelKey: return "ACV key";
    case Try::ClearError: return "Clear Error";
    case Try::RawInput: return "raw command's Input OK";
    case Try::RawWindow: return "\"fetch sample\"";
    case Try::FileDialog: return "a file dialog";
    }
    return "?";
}

// Runs the asker's procedure; true when it did its part.
bool tryIt(RunFixture &t, Try what)
{
    Panel &p = t.f.panel;
    const qsizetype before = t.f.sim.written.size();
    const auto sent = [&](const QString &command) {
        return !t.f.sim.written.mid(before).filter(command).isEmpty();
    };
    switch (what) {
    case Try::PanelKey:
        keys::BUTT1_IMG_MouseDown(p, kAcvKey);
        keys::BUTT1_IMG_MouseUp(p, kAcvKey);
        return p.state.MODE1 == u"ACV"_s;  // a demonstration run's key sends nothing
    case Try::ClearError:
        shell::Err_Clear_BUTT_Click(p);
        return sent(u"syst:err?"_s);
    case Try::RawInput: {
        shell::CommandTestControls raw;
        raw.locked = true;
        raw.IN_COMM = u"*CLS"_s;
        shell::INPUT_BUTT_Click(p, raw);
        return sent(u"*CLS"_s);
    }
    case Try::RawWindow: {
        const QStringList kept = t.f.status.lines();
        t.f.status.clear();
        t.f.status.append(QString::fromUtf16(shell::kFetchSamplePhrase));
        const bool opens = shell::Text1_Change(p);
        // The log as it was, with the refusal, if any, after it.
        const QStringList after = t.f.status.lines().mid(1);
        t.f.status.clear();
        for (const QString &line : kept + after)
            t.f.status.append(line);
        return opens;
    }
    case Try::FileDialog: {
        bool asked = false;
        rt::setOpenFileHandler([&](const QString &, const QString &, const QString &) {
            asked = true;
            return QString();
        });
        rt::openFileName(u"Open"_s, {}, {});
        rt::setOpenFileHandler({});
        return asked;
    }
    }
    return false;
}

// A holder as its procedures leave the panel, the askers it lets do their
// part, and the one line of every refusal.
struct HolderCase
{
    const char *name;
    Holder holder;
    std::function<void(RunFixture &)> take;
    std::initializer_list<Try> acting;
    const char16_t *refusal;
};

const HolderCase kHolderCases[] = {
    {"idle", Holder::Idle, [](RunFixture &) {},
     {Try::PanelKey, Try::ClearError, Try::RawInput, Try::RawWindow, Try::FileDialog}, u""},
    {"normal run before its first tick", Holder::NormalRun, [](RunFixture &t) { t.start(); },
     {Try::PanelKey, Try::ClearError, Try::RawWindow}, shell::kNormalRunRefusal},
    {"normal run's loop", Holder::NormalRun, [](RunFixture &t) { t.f.state.runPhase = RunPhase::NormalLoop; },
     {Try::PanelKey, Try::ClearError, Try::RawWindow}, shell::kNormalRunRefusal},
    {"demonstration run", Holder::DemoRun,
     [](RunFixture &t) {
         t.demonstration();
         t.start();
     },
     {Try::PanelKey, Try::ClearError}, shell::kDemoRunRefusal},
    {"fast run", Holder::FastRun, [](RunFixture &t) { t.f.state.runPhase = RunPhase::FastLoop; },
     {Try::RawWindow}, shell::kStreamingRefusal},
    {"scan", Holder::Scan, [](RunFixture &t) { t.f.state.scanRunning = true; }, {Try::RawWindow},
     shell::kScanRefusal},
    {"read-back", Holder::ReadBack,
     [](RunFixture &t) {
         t.f.state.scanRunning = true;
         t.f.state.scanReadingBack = true;
     },
     {Try::RawWindow}, shell::kReadBackRefusal},
    {"link test", Holder::LinkTest, [](RunFixture &t) { t.f.state.linkTesting = true; }, {Try::RawWindow},
     shell::kLinkTestRefusal},
    {"identification", Holder::Identification, [](RunFixture &t) { t.f.state.identifying = true; },
     {Try::RawWindow}, shell::kIdentifyingRefusal},
    {"ending", Holder::Ending, [](RunFixture &t) { t.f.parts.owner.askEnding(); }, {}, shell::kEndingRefusal},
};

} // namespace

class TestLineOwner : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void askersInEachHolder_data();
    void askersInEachHolder();
    void identificationHoldsTheLine();
    void pressDuringTheStartUpIdentification();
    void exchangeRefusesEveryoneElse();
    void lineFreedWhenTheHolderLetsGo();
    void normalRunRefusesWhatWouldDisturbIt_data();
    void normalRunRefusesWhatWouldDisturbIt();
    void keyInsideARunsWaitIsRefusedWhole();
    void startInsideARunsWaitStopsWithoutRefusal();
};

void TestLineOwner::askersInEachHolder_data()
{
    QTest::addColumn<int>("holderCase");
    QTest::addColumn<int>("tried");
    for (int c = 0; c < int(std::size(kHolderCases)); ++c) {
        for (Try what : kTries)
            QTest::addRow("%s: %s", kHolderCases[c].name, tryName(what)) << c << int(what);
    }
}

void TestLineOwner::askersInEachHolder()
{
    QFETCH(int, holderCase);
    QFETCH(int, tried);
    const HolderCase &h = kHolderCases[holderCase];
    const auto what = Try(tried);
    RunFixture t;
    t.f.state.PORT_SET = true;
    h.take(t);
    QCOMPARE(t.f.parts.owner.holder(), h.holder);
    const qsizetype wireBefore = t.f.sim.written.size();
    const qsizetype linesBefore = t.f.status.lineCount();

    const bool acts = std::find(h.acting.begin(), h.acting.end(), what) != h.acting.end();
    QCOMPARE(tryIt(t, what), acts);
    const QStringList refusals = t.f.status.lines().mid(linesBefore).filter(u"Not now"_s);
    QCOMPARE(refusals, acts ? QStringList() : QStringList{QString::fromUtf16(h.refusal)});
    if (!acts)
        QCOMPARE(t.f.sim.written.mid(wireBefore), QStringList());
}

// The identification asks its queries one after the other: inside its
// waits nobody else talks, and a press is refused with its own line. Its
// end tells the owner, so an ending waiting for the line hears of it.
void TestLineOwner::identificationHoldsTheLine()
{
    PanelFixture f(sim::Faults{.delayMs = 50});
    f.linkUp();
    f.state.PORT_SET = true;
    int inside = 0;
    QTimer press;
    press.setInterval(10);
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (!f.state.identifying || inside > 0)
            return;
        ++inside;
        QCOMPARE(f.parts.owner.holderBesideEnding(), Holder::Identification);
        QVERIFY(!shell::mayAsk(f.panel, Asker::PanelKey));
        shell::Err_Clear_BUTT_Click(f.panel);
    });
    shell::DmmLink::AllEventsInWaits events(f.panel.link);
    press.start();
    shell::RDX_INF_TEST(f.panel);
    press.stop();
    QCOMPARE(inside, 1);
    QVERIFY(f.sim.written.filter(u"syst:err?"_s).isEmpty());
    QCOMPARE(f.status.lines().filter(u"Not now"_s),
             (QStringList{QString::fromUtf16(shell::kIdentifyingRefusal), QString::fromUtf16(shell::kBusyRefusal)}));
    QCOMPARE(f.parts.owner.holder(), Holder::Idle);
    QVERIFY(f.status.lines().filter(u"not identified"_s).isEmpty());

    // The close came during it: the line is free once it is over.
    QSignalSpy freed(&f.parts.owner, &shell::LineOwner::lineFreed);
    {
        const shell::IdentificationScope holding(f.panel);
        f.parts.owner.askEnding();
        QCoreApplication::processEvents();
        QCOMPARE(freed.count(), 0);
    }
    QCoreApplication::processEvents();
    QCOMPARE(freed.count(), 1);
}

// The program starting on a slow line: a key pressed as a person presses
// it while the start-up identification waits for a reply is refused with
// the identification's one line, and sends nothing.
void TestLineOwner::pressDuringTheStartUpIdentification()
{
    QTemporaryDir folder;
    rt::setProgramFolder(folder.path());
    const auto noFolder = qScopeGuard([] { rt::setProgramFolder({}); });
    SimLink sim(sim::Faults{.delayMs = 100});
    rt::MessageRecorder messages;
    shell::MDImain window(sim.link, folder.path());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(sim.open());
    Panel &p = window.panel();
    const QPoint acv = twipsCentre(shell::SHOW_Form::keyRect(kAcvKey));
    bool pressed = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (pressed || !p.state.identifying || !sim.link.isWaiting())
            return;
        pressed = true;
        User::press(window.showForm(), acv);
        User::release(window.showForm(), acv);
    });
    user.start(2);
    QTRY_VERIFY_WITH_TIMEOUT(pressed && !p.state.identifying && !p.timers.Timer1.isEnabled(), 10000);
    QTRY_VERIFY(!sim.link.isWaiting());
    user.stop();
    QVERIFY(p.state.REMOTE_OK);  // identified all the same
    QCOMPARE(p.status.lines().filter(u"Not now"_s), QStringList{QString::fromUtf16(shell::kIdentifyingRefusal)});
    QCOMPARE(sim.written.filter(u"conf:volt:ac"_s, Qt::CaseInsensitive), QStringList());
}

// Inside one exchange's wait for its reply (a timer's tick, or input the
// wait lets through) nobody starts another.
void TestLineOwner::exchangeRefusesEveryoneElse()
{
    PanelFixture f(sim::Faults{.delayMs = 200});
    f.linkUp();
    QList<Holder> seen;
    QTimer inside;
    inside.setSingleShot(true);
    QObject::connect(&inside, &QTimer::timeout, [&] {
        seen.append(f.parts.owner.holder());
        QVERIFY(!shell::ask(f.panel, u"*IDN?\\10"_s, Asker::StatusWindow));
    });
    shell::DmmLink::AllEventsInWaits events(f.panel.link);
    inside.start(0);
    QVERIFY(shell::ask(f.panel, u"conf:func?\\10"_s).has_value());
    QCOMPARE(seen, QList<Holder>{Holder::Exchange});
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

enum class Disturb { ScannerKey, Connect, RawTest, RawInput };

} // namespace
Q_DECLARE_METATYPE(Disturb)

void TestLineOwner::normalRunRefusesWhatWouldDisturbIt_data()
{
    QTest::addColumn<Disturb>("what");
    QTest::newRow("SHIFT, then ACV (the scanner window)") << Disturb::ScannerKey;
    QTest::newRow("Setting > Connect") << Disturb::Connect;
    QTest::newRow("raw-command window's TEST") << Disturb::RawTest;
    QTest::newRow("raw-command window's Input OK with CONF:CURR:DC") << Disturb::RawInput;
}

void TestLineOwner::normalRunRefusesWhatWouldDisturbIt()
{
    QFETCH(Disturb, what);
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
        case Disturb::ScannerKey:
            keys::SHIFT_IMG_MouseDown(t.f.panel);
            keys::SHIFT_IMG_MouseUp(t.f.panel);
            keys::BUTT1_IMG_MouseDown(t.f.panel, kAcvKey, hooks);
            keys::BUTT1_IMG_MouseUp(t.f.panel, kAcvKey);
            break;
        case Disturb::Connect:
            QVERIFY(!shell::LINL_TEST_Click(t.f.panel, settings, t.dir.path()));
            break;
        case Disturb::RawTest:
            QVERIFY(!shell::TEST_BUTT_Click(t.f.panel, raw));
            break;
        case Disturb::RawInput:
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

namespace {

// A normal run (3 s at 1000 ms) on an instrument that takes 100 ms to
// answer; `press` runs inside the wait for the reply to the second reading
// query, as a press that reaches the panel there does. The status lines and
// the commands from the press on.
struct PressInsideTheWait
{
    QStringList lines;
    QStringList written;
    bool insideTheWait = false;
};

PressInsideTheWait runWithPressInsideTheWait(RunFixture &t, const std::function<void()> &press)
{
    PressInsideTheWait seen;
    qsizetype linesAt = 0;
    qsizetype writtenAt = 0;
    int queries = 0;
    t.f.sim.link.setWriteTap([&](const QString &text) {
        t.f.sim.written.append(text);
        if (text != u"read? buf\\10"_s || ++queries != 2)
            return;
        QTimer::singleShot(0, [&] {
            seen.insideTheWait = t.f.panel.link.isWaiting();
            linesAt = t.f.status.lineCount();
            writtenAt = t.f.sim.written.size();
            press();
        });
    });
    t.start();
    t.runTicks();
    seen.lines = t.f.status.lines().mid(linesAt);
    seen.written = t.f.sim.written.mid(writtenAt);
    return seen;
}

} // namespace

// AUTO pressed inside the run's wait for its reading, on a fixed range: none
// of the key's commands could go out, so the key is refused whole, in one
// line; the panel keeps showing the range the instrument is on, and the run
// goes on.
void TestLineOwner::keyInsideARunsWaitIsRefusedWhole()
{
    RunFixture t(sim::Faults{.delayMs = 100}, u"0.05"_s);
    t.f.display.setLit(display::Lamp::DC_LAB1, true);
    t.f.state.MODE1_RANGE = u"10V"_s;
    const PressInsideTheWait seen = runWithPressInsideTheWait(t, [&] {
        keys::BUTT1_IMG_MouseDown(t.f.panel, kAutoKey);
        keys::BUTT1_IMG_MouseUp(t.f.panel, kAutoKey);
    });
    QVERIFY(seen.insideTheWait);
    QCOMPARE(seen.lines, QStringList{QString::fromUtf16(shell::kBusyRefusal)});
    QVERIFY2(seen.written.filter(u"calc:stat"_s).isEmpty() && seen.written.filter(u"syst:math"_s).isEmpty(),
             qPrintable(seen.written.join(u" | ")));
    QVERIFY(!t.f.display.isLit(display::Lamp::AUTO_LAB1));
    QCOMPARE(t.f.state.MODE1_RANGE, u"10V"_s);
    QCOMPARE(RunFixture::records(t.files().value(0)).size(), 3);
}

// START inside the run's wait for its reading stops the run: the loop ends
// after that reading and the run's end hands the instrument back; nothing
// says the stop was refused.
void TestLineOwner::startInsideARunsWaitStopsWithoutRefusal()
{
    RunFixture t(sim::Faults{.delayMs = 100}, u"0.05"_s);
    const PressInsideTheWait seen = runWithPressInsideTheWait(t, [&] {
        runs::START_IMG_MouseDown(t.run);
        runs::START_IMG_MouseUp(t.run);
    });
    QVERIFY(seen.insideTheWait);
    QVERIFY2(seen.lines.filter(u"Not now"_s).isEmpty(), qPrintable(seen.lines.join(u" | ")));
    QCOMPARE(t.f.state.runPhase, RunPhase::Idle);
    QCOMPARE(RunFixture::records(t.files().value(0)).size(), 2);  // the reading waited for is kept
    QCOMPARE(seen.written.value(seen.written.size() - 1), u"SYST:LOC\\10"_s);
    QCOMPARE(t.f.sim.written.filter(u"SYST:LOC"_s).size(), 1);
}

QTEST_MAIN(TestLineOwner)
#include "tst_line_owner.moc"
