// The command channel over the simulator: in-process for framing, time-outs
// and faults, and over a real pseudo-terminal with the ravelo-sim program.

#include "core/dmm_link.h"
#include "core/link_gate.h"
#include "support/sim_link.h"
#include "support/sim_process.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QThread>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using shell::DmmLink;
using shell::LinkError;

// Both enums serve as QTest data columns read with QFETCH, so they must be registered as
// metatypes.
Q_DECLARE_METATYPE(sim::Eol)
Q_DECLARE_METATYPE(shell::LinkError)

namespace {

// The simulator's answer to "*IDN?"; replies are compared as this text plus one CR, the single
// terminator the channel hands back whatever ending the instrument uses.
const QString kIdn = QStringLiteral("SIMULATED,SIM-DMM,000001,1.02");

// A real channel whose COM 1 is the given path.
struct EnvPort
{
    // For port 4 the variable is RAVELO_COM4; devicePath shows devicePathForPort returning its
    // value while it is set.
    explicit EnvPort(const QString &path, int port = 1)
        : name("RAVELO_COM" + QByteArray::number(port))
    {
        // encodeName gives the path in the local 8-bit file-name encoding the environment expects.
        qputenv(name.constData(), QFile::encodeName(path));
    }
    // Unsetting on scope exit lets later code see the fallback device path, as devicePath checks
    // after its inner block.
    ~EnvPort() { qunsetenv(name.constData()); }
    QByteArray name;
};

} // namespace

// QTest runs the private slots in declaration order, each "_data" slot supplying the rows for the
// slot of the same name; the pseudo-terminal cases come last.
class TestDmmLink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wireBytes_data();
    void wireBytes();
    void readingQueryBound();
    void devicePath();

    void replyHasOneCr_data();
    void replyHasOneCr();
    void silentInstrumentFailsWithinBound();
    void lateReplyNeverAnswersNextQuery();
    void lateReplyAfterNextQueryIsNotCarriedOn();
    void flushDropsSecondReply();
    void nothingElseTouchesTheLineInsideAWait();
    void nestedWaitLeavesTheOuterOneUnderWay();
    void hangupIsReportedNotHung();
    void openRefusesMissingChoices_data();
    void openRefusesMissingChoices();
    void sealedChannelSendsNothing();
    void oneWriteIsOneCommand_data();
    void oneWriteIsOneCommand();

    void startupCommandsInOrder();
    void startupStopsAtFirstFailure();

    void ptyReplyHasOneCr_data();
    void ptyReplyHasOneCr();
    void ptyReopenKeepsServing();
    void ptyHangupGivesClearError();
    void ptyBusyAndMissingHaveTheirOwnMessages();
};

void TestDmmLink::wireBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("wire");
    // The literal text backslash-1-0 counts as an ending, as do CR LF, CR and LF; whichever ends
    // the text is replaced by one LF, and text with none still gets one.
    QTest::newRow("backslash 10 ending") << u"conf:volt:ac\\10"_s << QByteArray("conf:volt:ac\n");
    QTest::newRow("CR LF ending") << u"CALC:MAX?\r\n"_s << QByteArray("CALC:MAX?\n");
    QTest::newRow("CR ending") << u"*TRG\r"_s << QByteArray("*TRG\n");
    QTest::newRow("LF ending") << u"*TRG\n"_s << QByteArray("*TRG\n");
    QTest::newRow("no ending") << u"SYST:LOC"_s << QByteArray("SYST:LOC\n");
    // Only the last ending is stripped: the "\r\n" goes and the "\\10" before it stays as plain
    // text.
    QTest::newRow("only one ending goes") << u"X\\10\r\n"_s << QByteArray("X\\10\n");
    QTest::newRow("10 without backslash stays") << u"TRIG:COUN 10"_s << QByteArray("TRIG:COUN 10\n");
    // An empty command still goes out as a bare LF.
    QTest::newRow("empty") << QString() << QByteArray("\n");
}

void TestDmmLink::wireBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, wire);
    QCOMPARE(shell::wireBytes(text), wire);
}

void TestDmmLink::readingQueryBound()
{
    SimLink sim;
    QVERIFY(sim.open());
    // Ordinary replies get this bound; reading queries add the expected reading time, 2000 + 3000
    // = 5000 ms in the table below.
    sim.link.setReplyBound(2000ms);
    sim.link.setExpectedReadingTime(3000ms);
    struct Case { const char *command; std::chrono::milliseconds bound; };
    const Case cases[] = {
        {"*IDN?\\10", 2000ms},     {"read? buf\\10", 5000ms}, {"CALC:MAX?\r\n", 5000ms},
        {"CALC:MIN?\\10", 5000ms}, {"val2?\\10", 5000ms},     {"SYST:ERR?\\10", 2000ms},
    };
    for (const Case &c : cases) {
        QVERIFY(sim.link.Write(QString::fromLatin1(c.command)));
        // The bound follows the command just written: "read?", "CALC:MAX?", "CALC:MIN?" and
        // "val2?" get 5000 ms, while "*IDN?" and "SYST:ERR?" keep 2000 ms.
        QCOMPARE(sim.link.boundForNextRead(), c.bound);
        // Flush drops the reply and whatever the last write left owed, so each case starts from a
        // clear line.
        sim.link.Flush();
    }
    sim.link.setExpectedReadingTime(100000ms);  // a long filter at the slow rate
    QVERIFY(sim.link.Write(u"read?\\10"_s));
    // 2000 + 100000 would be 102000 ms; the bound is held to 60000 ms.
    QCOMPARE(sim.link.boundForNextRead(), 60000ms);
    sim.link.Flush();

    // A triggered reading: two readings owed, then "*TRG"; each reply may
    // take a reading's time until both have come.
    sim.link.setExpectedReadingTime(3000ms);
    QVERIFY(sim.link.Write(u"read?\\10"_s));
    QVERIFY(sim.link.Write(u"read?\\10"_s));
    QVERIFY(sim.link.Write(u"*TRG\\10"_s));
    // The two readings were written before "*TRG", and the longer bound still applies after it.
    QCOMPARE(sim.link.boundForNextRead(), 5000ms);
    QVERIFY(sim.link.Read().has_value());
    // One reading read and one still owed, so the bound stays at 5000 ms.
    QCOMPARE(sim.link.boundForNextRead(), 5000ms);
    QVERIFY(sim.link.Read().has_value());
    // With both readings in, the next read is back to the plain 2000 ms.
    QCOMPARE(sim.link.boundForNextRead(), 2000ms);
}

void TestDmmLink::devicePath()
{
    {
        EnvPort env(u"/tmp/some-pty"_s, 4);
        QCOMPARE(shell::devicePathForPort(4), u"/tmp/some-pty"_s);
    }
    // With the variable gone, the path comes from the port number; the test accepts either device
    // name for port 4.
    const QString fallback = shell::devicePathForPort(4);
    QVERIFY(fallback == u"/dev/ttyUSB3"_s || fallback == u"/dev/ttyS3"_s);
}

void TestDmmLink::replyHasOneCr_data()
{
    QTest::addColumn<sim::Eol>("eol");
    QTest::newRow("cr") << sim::Eol::Cr;
    QTest::newRow("lf") << sim::Eol::Lf;
    QTest::newRow("crlf") << sim::Eol::CrLf;
    QTest::newRow("lfcr") << sim::Eol::LfCr;
}

void TestDmmLink::replyHasOneCr()
{
    QFETCH(sim::Eol, eol);
    // No faults; only the instrument's line ending varies by row.
    SimLink sim({}, eol);
    QVERIFY(sim.open());
    // Two queries in a row: the second half of a two-character terminator
    // must not become an empty reply or stick to the next one.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(sim.link.Write(u"*IDN?\\10"_s));
        // A CR LF or LF CR ending must come back as exactly one CR; a leftover second character
        // would show up as an empty reply on the second round.
        QCOMPARE(sim.link.Read(), std::optional<QString>(kIdn + u'\r'));
        QVERIFY(sim.link.Write(u"SYST:ERR?\\10"_s));
        QCOMPARE(sim.link.Read(), std::optional<QString>(u"+0,\"No error\"\r"_s));
    }
    // written keeps the text exactly as passed to Write, and wire() keeps what the simulator
    // received after framing.
    QCOMPARE(sim.written.first(), u"*IDN?\\10"_s);
    QCOMPARE(sim.wire().first(), u"*IDN?"_s);
    // The input buffer is empty after the last reply, so no half terminator lingers.
    QCOMPARE(sim.link.InputCount(), 0);
}

void TestDmmLink::silentInstrumentFailsWithinBound()
{
    sim::Faults faults;
    // The instrument answers its first command and then goes silent.
    faults.silentAfter = 1;
    SimLink sim(faults);
    QVERIFY(sim.open());
    sim.link.setReplyBound(300ms);
    QVERIFY(sim.link.Write(u"*IDN?\\10"_s));
    // The first query is answered, so the silence starts only after it.
    QVERIFY(sim.link.Read().has_value());

    QVERIFY(sim.link.Write(u"*IDN?\\10"_s));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(sim.link.Read(), std::nullopt);
    QCOMPARE(sim.link.lastError(), LinkError::TimedOut);
    QVERIFY(!sim.link.lastErrorText().isEmpty());
    // 300 ms is the reply bound set above; returning earlier would mean the wait was cut short.
    QVERIFY2(clock.elapsed() >= 300, "Read gave up before its bound");
    // Far beyond the bound, however busy the machine: Read waited on.
    QVERIFY2(clock.elapsed() < 20000, "Read did not give up");
}

void TestDmmLink::lateReplyNeverAnswersNextQuery()
{
    sim::Faults faults;
    // Each reply comes 400 ms late, well past the 150 ms bound below, so the first Read times out.
    faults.delayMs = 400;
    SimLink sim(faults);
    QVERIFY(sim.open());
    sim.link.setReplyBound(150ms);
    QVERIFY(sim.link.Write(u"*IDN?\\10"_s));
    QCOMPARE(sim.link.Read(), std::nullopt);

    // 500 ms exceeds the 400 ms delay, so the identity is already in the input when the next query
    // is written.
    QThread::msleep(500);  // the identity arrives, late
    sim.link.setReplyBound(2000ms);
    QVERIFY(sim.link.Write(u"SYST:ERR?\\10"_s));
    // The channel must pass over the stale identity and give the SYST:ERR? reply.
    QCOMPARE(sim.link.Read(), std::optional<QString>(u"+0,\"No error\"\r"_s));
}

void TestDmmLink::lateReplyAfterNextQueryIsNotCarriedOn()
{
    sim::Faults faults;
    faults.delayMs = 400;
    SimLink sim(faults);
    QVERIFY(sim.open());
    sim.link.setReplyBound(150ms);
    QVERIFY(sim.link.Write(u"*IDN?\\10"_s));
    QCOMPARE(sim.link.Read(), std::nullopt);

    // The next question goes out before the late identity comes: the
    // channel owes the identity, waits for it and drops it first, so the
    // question gets its own answer, and so does the one after it.
    sim.link.setReplyBound(2000ms);
    QVERIFY(sim.link.Write(u"SYST:ERR?\\10"_s));
    QCOMPARE(sim.link.Read(), std::optional<QString>(u"+0,\"No error\"\r"_s));
    // The counter shows exactly one stale reply was thrown away.
    QCOMPARE(sim.link.lateRepliesDropped(), quint64(1));
    QVERIFY(sim.link.Write(u"*IDN?\\10"_s));
    QCOMPARE(sim.link.Read(), std::optional<QString>(kIdn + u'\r'));
}

void TestDmmLink::flushDropsSecondReply()
{
    SimLink sim;
    QVERIFY(sim.open());
    QVERIFY(sim.link.Write(u"*IDN?\\10"_s));
    QVERIFY(sim.link.Write(u"*IDN?\\10"_s));
    // Two queries are out and one reply has been read, so the second identity waits in the input.
    QCOMPARE(sim.link.Read(), std::optional<QString>(kIdn + u'\r'));
    // The waiting reply is kIdn plus its one CR, kIdn.size() + 1 characters.
    QCOMPARE(sim.link.InputCount(), kIdn.size() + 1);
    sim.link.Flush();
    QCOMPARE(sim.link.InputCount(), 0);
    QVERIFY(sim.link.Write(u"SYST:ERR?\\10"_s));
    // After Flush, the next query gets its own answer, not the leftover identity.
    QCOMPARE(sim.link.Read(), std::optional<QString>(u"+0,\"No error\"\r"_s));
}

void TestDmmLink::hangupIsReportedNotHung()
{
    sim::Faults faults;
    // The line is lost with the second command the simulator receives.
    faults.hangupAfter = 2;
    SimLink sim(faults);
    QVERIFY(sim.open());
    // The spy counts problem signals; a lost line must be reported exactly once.
    QSignalSpy problems(&sim.link, &DmmLink::problem);
    QVERIFY(sim.link.Write(u"SYST:OUTP:EOF 2\\10"_s));
    // Its result is not checked: depending on timing, the write may or may not notice the line is
    // gone.
    sim.link.Write(u"*IDN?\\10"_s);  // the line goes with the second command
    QCOMPARE(sim.link.Read(), std::nullopt);
    QCOMPARE(sim.link.lastError(), LinkError::LineLost);
    QCOMPARE(problems.count(), 1);
    QVERIFY(problems.first().first().toString().contains(u"lost"_s));
    // A lost line leaves the channel closed.
    QVERIFY(!sim.link.isOpen());
    // Later uses fail plainly, without another report.
    QVERIFY(!sim.link.Write(u"*IDN?\\10"_s));
    QCOMPARE(sim.link.lastError(), LinkError::NotOpen);
    QCOMPARE(problems.count(), 1);
}

void TestDmmLink::openRefusesMissingChoices_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<LinkError>("error");
    QTest::newRow("no port") << 0 << 9600 << LinkError::NoPortChosen;
    QTest::newRow("no baud") << 3 << 0 << LinkError::NoBaudChosen;
}

void TestDmmLink::openRefusesMissingChoices()
{
    QFETCH(int, port);
    QFETCH(int, baud);
    QFETCH(LinkError, error);
    SimLink sim;
    sim.link.Port(port);
    sim.link.BaudRate(baud);
    // Port 0 or baud 0 means no choice was made: Open refuses with the matching error before
    // opening anything, so sim.opens stays 0.
    QVERIFY(!sim.link.Open());
    QCOMPARE(sim.link.lastError(), error);
    QCOMPARE(sim.opens, 0);
    // A failed Open leaves Write and Read refusing as well.
    QVERIFY(!sim.link.Write(u"*IDN?\\10"_s));
    QCOMPARE(sim.link.Read(), std::nullopt);
}

// The program's last command has gone out: whatever still runs on (code
// after a box's loop, a timer's last tick) reaches nothing and reads
// nothing.
void TestDmmLink::sealedChannelSendsNothing()
{
    SimLink sim;
    QVERIFY(sim.open());
    // talkedSinceOpen turns true on the first successful write after open.
    QVERIFY(!sim.link.talkedSinceOpen());
    QVERIFY(sim.link.Write(u"*IDN?\\10"_s));
    QVERIFY(sim.link.talkedSinceOpen());
    QVERIFY(!sim.link.handedBack());
    // handedBack becomes true once "syst:loc" has gone out.
    QVERIFY(sim.link.Write(u"syst:loc"_s));
    QVERIFY(sim.link.handedBack());
    sim.link.seal();

    // After seal, both Write and WriteNow refuse, with Cancelled as the reason.
    QVERIFY(!sim.link.Write(u"sens:det:rate?\\10"_s));
    QCOMPARE(sim.link.lastError(), LinkError::Cancelled);
    QVERIFY(!sim.link.WriteNow(u"rout:func off\\10"_s));
    // The identity's reply waits unread: it is not handed out either.
    QCOMPARE(sim.link.Read(), std::nullopt);
    QCOMPARE(sim.link.lastError(), LinkError::Cancelled);
    // Only the two commands written before seal reached the simulator.
    QCOMPARE(sim.wire(), (QStringList{u"*IDN?"_s, u"syst:loc"_s}));
}

// One Write is one command: a text the line would carry as two, or as
// something else, never goes out, and the next query gets its own reply.
void TestDmmLink::oneWriteIsOneCommand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sent");
    QTest::newRow("its own ending, \\10") << u"conf:volt:dc\\10"_s << true;
    QTest::newRow("its own ending, CR LF") << u"SENS:FUNC2 \"NON\"\r\n"_s << true;
    QTest::newRow("Latin-1") << u"conf:volt:dc \u00b5\\10"_s << true;
    // 255 characters plus the ending are accepted, while 256 are refused below, so 255 is the
    // longest body.
    QTest::newRow("255 characters") << QString(255, u'a') + u"\\10"_s << true;
    QTest::newRow("two queries") << u"conf:func?\n*IDN?\\10"_s << false;
    QTest::newRow("CR inside") << u"conf:res\rconf:func?\r\n"_s << false;
    QTest::newRow("two endings but the last") << u"*IDN?\n\\10"_s << false;
    // The _s literal takes its length from the literal itself, so the NUL is part of the text.
    QTest::newRow("NUL") << u"*IDN?\0"_s << false;
    // Ω lies outside Latin-1 and cannot go out as one byte, whereas µ above can.
    QTest::newRow("beyond Latin-1") << u"conf:volt:dc \u03a9\\10"_s << false;
    QTest::newRow("256 characters") << QString(256, u'a') + u"\\10"_s << false;
}

void TestDmmLink::oneWriteIsOneCommand()
{
    QFETCH(QString, text);
    QFETCH(bool, sent);
    SimLink sim;
    QVERIFY(sim.open());
    // Each row is tried through both Write and WriteNow, and the same rules apply to both.
    for (const bool now : {false, true}) {
        QCOMPARE(now ? sim.link.WriteNow(text) : sim.link.Write(text), sent);
        if (!sent)
            QCOMPARE(sim.link.lastError(), LinkError::NotOneCommand);
        // commandFault gives the refusal's text, which is empty exactly when the command is sent.
        QCOMPARE(shell::commandFault(text).isEmpty(), sent);
    }
    // There are two wire entries when the text is accepted, one per write form, and none when it
    // is refused.
    QCOMPARE(sim.wire().size(), sent ? 2 : 0);
    QVERIFY(sim.link.Write(u"*IDN?\\10"_s));
    // The follow-up query still gets the identity, so a refused text left nothing owed.
    QCOMPARE(sim.link.Read(), kIdn + u'\r');
}

void TestDmmLink::startupCommandsInOrder()
{
    SimLink sim;
    shell::SETTING setting;
    setting.PORT = 3;
    setting.BAUD = 9600;
    // openAtStartup takes the port and baud from the setting record, opens the line and sends the
    // four start-up commands in order.
    QVERIFY(shell::openAtStartup(sim.link, setting));
    QCOMPARE(sim.link.port(), 3);
    QCOMPARE(sim.link.baudRate(), 9600);
    QCOMPARE(sim.written, QStringList({u"SYST:OUTP:EOF 2\\10"_s, u"SYST:PAR:SAVE 5\\10"_s,
                                       u"SYST:PAR:LOAD 5\\10"_s, u"SENS:CURR:DET OFF\\10"_s}));
    QCOMPARE(sim.wire(), QStringList({u"SYST:OUTP:EOF 2"_s, u"SYST:PAR:SAVE 5"_s,
                                      u"SYST:PAR:LOAD 5"_s, u"SENS:CURR:DET OFF"_s}));
    // The simulator's error queue is empty, so each start-up command was accepted.
    QVERIFY(sim.instrument.errorQueue().empty());
}

void TestDmmLink::startupStopsAtFirstFailure()
{
    SimLink sim;
    // A default-built SETTING has no port, so openAtStartup fails at Open and nothing is written.
    shell::SETTING setting;  // no port chosen
    QVERIFY(!shell::openAtStartup(sim.link, setting));
    QVERIFY(sim.written.isEmpty());
    QCOMPARE(sim.link.lastError(), LinkError::NoPortChosen);
}

void TestDmmLink::ptyReplyHasOneCr_data()
{
    QTest::addColumn<QString>("eol");
    QTest::newRow("cr") << u"cr"_s;
    QTest::newRow("lf") << u"lf"_s;
    QTest::newRow("crlf") << u"crlf"_s;
    QTest::newRow("lfcr") << u"lfcr"_s;
}

void TestDmmLink::ptyReplyHasOneCr()
{
    QFETCH(QString, eol);
    // SimProcess runs the simulator program with the given arguments on a pseudo-terminal;
    // linkPath is the channel's end of it.
    SimProcess sim({u"--eol"_s, eol});
    QVERIFY2(sim.started(), qPrintable(sim.errors()));
    // COM 1 now names the pseudo-terminal, and Port(1) below picks it.
    EnvPort env(sim.linkPath());
    DmmLink link;
    link.Port(1);
    // BaudRate also takes the rate as text and reports whether it was accepted.
    QVERIFY(link.BaudRate(u"9600"_s));
    QVERIFY2(link.Open(), qPrintable(link.lastErrorText()));
    for (int i = 0; i < 2; ++i) {
        QVERIFY(link.Write(u"*IDN?\\10"_s));
        QCOMPARE(link.Read(), std::optional<QString>(kIdn + u'\r'));
    }
    QVERIFY(link.Write(u"read? buf\\10"_s));
    const std::optional<QString> reading = link.Read();
    QVERIFY(reading.has_value());
    // A reading carries one CR at its end and exactly one comma inside.
    QVERIFY(reading->endsWith(u'\r'));
    QCOMPARE(reading->count(u'\r'), 1);
    QCOMPARE(reading->count(u','), 1);
}

void TestDmmLink::ptyReopenKeepsServing()
{
    SimProcess sim;
    QVERIFY2(sim.started(), qPrintable(sim.errors()));
    EnvPort env(sim.linkPath());
    DmmLink link;
    link.Port(1);
    link.BaudRate(9600);
    // Open is called again each round on the same link, and each round must still get the
    // identity.
    for (int round = 0; round < 3; ++round) {
        QVERIFY2(link.Open(), qPrintable(link.lastErrorText()));
        QVERIFY(link.Write(u"*IDN?\\10"_s));
        QCOMPARE(link.Read(), std::optional<QString>(kIdn + u'\r'));
    }
}

void TestDmmLink::ptyHangupGivesClearError()
{
    // The simulator hangs up on its first command, the "*IDN?" below.
    SimProcess sim({u"--fault"_s, u"hangup-after=1"_s});
    QVERIFY2(sim.started(), qPrintable(sim.errors()));
    EnvPort env(sim.linkPath());
    DmmLink link;
    link.Port(1);
    link.BaudRate(9600);
    link.setReplyBound(1000ms);
    QVERIFY2(link.Open(), qPrintable(link.lastErrorText()));
    QElapsedTimer clock;
    clock.start();
    // The instrument hangs up as the query arrives: the write itself may
    // already see it go, else the read does.
    if (link.Write(u"*IDN?\\10"_s))
        QCOMPARE(link.Read(), std::nullopt);
    QCOMPARE(link.lastError(), LinkError::LineLost);
    QVERIFY(link.lastErrorText().contains(u"lost"_s));
    QVERIFY2(!link.lastErrorText().isEmpty(), "the failure has no words");
    // 30 s is thirty times the 1000 ms reply bound, which leaves room for a slow machine.
    QVERIFY2(clock.elapsed() < 30000, "hang-up was not noticed");  // 30 reply bounds
}

void TestDmmLink::ptyBusyAndMissingHaveTheirOwnMessages()
{
    SimProcess sim;
    QVERIFY2(sim.started(), qPrintable(sim.errors()));
    EnvPort env(sim.linkPath());
    DmmLink first;
    first.Port(1);
    first.BaudRate(9600);
    QVERIFY2(first.Open(), qPrintable(first.lastErrorText()));

    DmmLink second;
    second.Port(1);
    second.BaudRate(9600);
    QSignalSpy problems(&second, &DmmLink::problem);
    // The first link still has the pseudo-terminal open, so the second Open fails as busy and
    // reports it once through problem.
    QVERIFY(!second.Open());
    QCOMPARE(second.lastError(), LinkError::PortBusy);
    QVERIFY(second.lastErrorText().contains(u"in use"_s));
    QCOMPARE(problems.count(), 1);

    // Port 7 points at a path that does not exist.
    EnvPort missing(u"/nonexistent/ravelo-port"_s, 7);
    DmmLink third;
    third.Port(7);
    third.BaudRate(9600);
    QVERIFY(!third.Open());
    QCOMPARE(third.lastError(), LinkError::MissingDevice);
    QVERIFY(third.lastErrorText().contains(u"COM 7"_s));
    // A missing device and a busy one give different texts.
    QVERIFY(third.lastErrorText() != second.lastErrorText());
}

// Inside a wait for a reply, every other use of the line is refused (it
// would take the reply, or drop it), and the refusals leave the wait's
// mark standing: the wait still gets its reply.
void TestDmmLink::nothingElseTouchesTheLineInsideAWait()
{
    // Every reply arrives 200 ms late, which keeps the Read below in its wait long enough for the
    // 50 ms timer to fire inside it.
    SimLink sim({.delayMs = 200});
    QVERIFY(sim.open());
    struct Inside
    {
        const char *name;
        std::function<bool(shell::DmmLink &)> use;
    };
    const Inside uses[] = {
        {"Write", [](shell::DmmLink &l) { return l.Write(u"*idn?\\10"_s); }},
        {"Read", [](shell::DmmLink &l) { return l.Read().has_value(); }},
        {"settle", [](shell::DmmLink &l) { return l.settle(); }},
        {"discardUntilQuiet", [](shell::DmmLink &l) { return l.discardUntilQuiet(); }},
    };
    QStringList refused;
    bool stillWaiting = true;
    QTimer inside;
    inside.setSingleShot(true);
    // The timer fires while Read waits, so this runs from inside the wait's own events, and each
    // use here must fail with Busy.
    QObject::connect(&inside, &QTimer::timeout, [&] {
        for (const Inside &use : uses) {
            if (!use.use(sim.link) && sim.link.lastError() == shell::LinkError::Busy)
                refused.append(QString::fromLatin1(use.name));
            // isWaiting is checked after each refusal: a refused use must not end the outer wait.
            stillWaiting = stillWaiting && sim.link.isWaiting();
        }
    });
    QVERIFY(sim.link.Write(u"*idn?\\10"_s));
    inside.start(50);
    const std::optional<QString> reply = sim.link.Read();
    QCOMPARE(refused, (QStringList{u"Write"_s, u"Read"_s, u"settle"_s, u"discardUntilQuiet"_s}));
    QVERIFY(stillWaiting);
    QVERIFY(reply.has_value());
    QVERIFY(!sim.link.isWaiting());
    // The Write refused inside the wait never reached the simulator.
    QCOMPARE(sim.wire().count(u"*idn?"_s), 1);
}

// A wait begun inside another's events (a slice run from a tick that fell
// inside a wait) ends, and the outer wait is still under way after it: the
// line stays shut to everyone else until the outer wait has its reply.
void TestDmmLink::nestedWaitLeavesTheOuterOneUnderWay()
{
    // Replies arrive 150 ms late, so the 30 ms tick below fires inside Read's wait.
    SimLink sim({.delayMs = 150});
    QVERIFY(sim.open());
    struct Inside
    {
        bool ran = false;
        bool waitingAfterInner = false;
        LinkError writeAfterInner = LinkError::None;
    } inside;
    QTimer tick;
    tick.setSingleShot(true);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        inside.ran = true;
        // runSliceEvents begins an inner wait within the outer one.
        sim.link.runSliceEvents();
        // After the inner wait ends, the outer one must still be marked as waiting.
        inside.waitingAfterInner = sim.link.isWaiting();
        if (!sim.link.Write(u"*idn?\\10"_s))
            inside.writeAfterInner = sim.link.lastError();
    });
    QVERIFY(sim.link.Write(u"*idn?\\10"_s));
    tick.start(30);
    const std::optional<QString> reply = sim.link.Read();
    QVERIFY(inside.ran);
    QVERIFY(inside.waitingAfterInner);
    QCOMPARE(inside.writeAfterInner, LinkError::Busy);
    // The outer Read still receives its own identity, with only one query sent.
    QCOMPARE(reply, std::optional<QString>(kIdn + u'\r'));
    QVERIFY(!sim.link.isWaiting());
    QCOMPARE(sim.wire().count(u"*idn?"_s), 1);
}

// A main without a GUI gives the QTimer cases an event loop without needing a window system.
QTEST_GUILESS_MAIN(TestDmmLink)
#include "tst_dmm_link.moc"
