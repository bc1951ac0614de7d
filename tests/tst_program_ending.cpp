// The program's ending on a whole front panel without windows, over the
// simulated instrument: it hands the instrument back ("SYST:LOC") once the
// line is free, whatever kind of wait on the line is under way when the
// end is asked or the line's holder lets go, and it cuts short the wait it
// finds.

#include "core/dmm_link.h"
#include "core/line_owner.h"
#include "core/link_gate.h"
#include "core/panel_state.h"
#include "platform/dialogs.h"
#include "shell/program_ending.h"
#include "support/panel_fixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using shell::RunPhase;

namespace {

// The kinds of wait on the line.
enum class Wait { Reply, Settle, DiscardUntilQuiet, SliceEvents };

// Runs one wait of `kind` on the open link; the line stays silent for it.
void runWait(Wait kind, shell::DmmLink &link)
{
    switch (kind) {
    case Wait::Reply:
        // A query the instrument does not know: no reply comes.
        link.Write(u"nonsense?\\10"_s);
        link.Read();
        break;
    case Wait::Settle:
        link.expectLateLines(1);
        link.settle();
        break;
    case Wait::DiscardUntilQuiet:
        link.discardUntilQuiet();
        break;
    case Wait::SliceEvents:
        link.runSliceEvents();
        break;
    }
}

struct EndingOnPanel
{
    EndingOnPanel()
    {
        f.linkUp();
        f.sim.link.setReplyBound(600ms);
        f.sim.link.setQuietTime(600ms);
    }
    PanelFixture f;
    shell::ProgramEnding ending{f.panel, {}};
    QSignalSpy ended{&ending, &shell::ProgramEnding::ended};
};

} // namespace

Q_DECLARE_METATYPE(Wait)

class TestProgramEnding : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void endsWhenTheHolderLetsGoInsideAWait_data();
    void endsWhenTheHolderLetsGoInsideAWait();
    void cutsTheWaitItFinds_data();
    void cutsTheWaitItFinds();
    void noBoxOnceEnding();
};

void TestProgramEnding::endsWhenTheHolderLetsGoInsideAWait_data()
{
    QTest::addColumn<Wait>("wait");
    QTest::newRow("a reply's wait") << Wait::Reply;
    QTest::newRow("settle") << Wait::Settle;
    QTest::newRow("discardUntilQuiet") << Wait::DiscardUntilQuiet;
    QTest::newRow("a slice's events") << Wait::SliceEvents;
}

// A run holds the line; inside a wait the end is asked and the run lets go
// of the line (as a close heard there and the run's end would): once the
// wait is over the ending hands the instrument back, whichever wait it was.
void TestProgramEnding::endsWhenTheHolderLetsGoInsideAWait()
{
    QFETCH(Wait, wait);
    EndingOnPanel t;
    shell::setRunPhase(t.f.panel, RunPhase::NormalLoop);
    bool letGo = false;
    QTimer::singleShot(wait == Wait::SliceEvents ? 0 : 100, [&] {
        QVERIFY(t.f.sim.link.isWaiting());
        t.ending.ask();
        shell::setRunPhase(t.f.panel, RunPhase::Idle);
        letGo = true;
    });
    runWait(wait, t.f.sim.link);
    QVERIFY(letGo);
    QTRY_COMPARE_WITH_TIMEOUT(t.ended.count(), 1, 3000);
    QCOMPARE(t.f.sim.wire().last(), u"SYST:LOC"_s);
    QCOMPARE(t.f.sim.wire().count(u"SYST:LOC"_s), 1);
}

void TestProgramEnding::cutsTheWaitItFinds_data()
{
    QTest::addColumn<Wait>("wait");
    QTest::newRow("a reply's wait") << Wait::Reply;
    QTest::newRow("settle") << Wait::Settle;
    QTest::newRow("discardUntilQuiet") << Wait::DiscardUntilQuiet;
}

// The end asked inside a wait of twenty seconds on a silent line: the wait
// gives up, and the ending's own "SYST:LOC" still goes out, last.
void TestProgramEnding::cutsTheWaitItFinds()
{
    QFETCH(Wait, wait);
    EndingOnPanel t;
    t.f.sim.link.setReplyBound(20s);
    t.f.sim.link.setQuietTime(20s);
    QTimer::singleShot(100, [&] { t.ending.ask(); });
    QElapsedTimer waited;
    waited.start();
    runWait(wait, t.f.sim.link);
    QVERIFY2(waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
    if (wait == Wait::Reply)
        QCOMPARE(t.f.sim.link.lastError(), shell::LinkError::Cancelled);
    QTRY_COMPARE_WITH_TIMEOUT(t.ended.count(), 1, 3000);
    QCOMPARE(t.f.sim.wire().last(), u"SYST:LOC"_s);
    // Nothing is waited for any more, and nothing goes out after it.
    QVERIFY(!t.f.sim.link.Write(u"*IDN?\\10"_s));
    QCOMPARE(t.f.sim.wire().last(), u"SYST:LOC"_s);
}

// Once the end is asked no box stops the program to wait for the user: a
// message goes to the status log, and a question is answered Cancel.
void TestProgramEnding::noBoxOnceEnding()
{
    EndingOnPanel t;
    rt::MessageRecorder messages;
    rt::messageBox(u"Before the end"_s);
    QCOMPARE(messages.messages().size(), 1);
    t.ending.ask();
    rt::messageBox(u"The run has ended: three readings in a row did not come"_s, u"Run ended"_s);
    rt::messageBoxAfterwards(u"The scan stopped"_s, u"Scan Error"_s);
    QCOMPARE(messages.messages().size(), 1);
    QVERIFY(t.f.status.lines().contains(u"The run has ended: three readings in a row did not come"_s));
    QVERIFY(t.f.status.lines().contains(u"The scan stopped"_s));
    QVERIFY(!rt::askOkCancel({.text = u"Overwrite?"_s, .title = {}}, [](const rt::Message &) { return true; }));
}

QTEST_MAIN(TestProgramEnding)
#include "tst_program_ending.moc"
