// The simulator: the instrument model and its reply table, the line's
// framing and faults, the in-process device's waits, and ravelo-sim on a pty.

#include "sim/instrument.h"
#include "sim/line.h"
#include "sim/reply_forms.h"
#include "sim/sim_device.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <limits>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Identity reply of a fresh Instrument. It is 29 characters, so sizeof kIdn is 30: the body plus
// one CR terminator. Several tests use that size as the byte count of a framed reply.
constexpr char kIdn[] = "SIMULATED,SIM-DMM,000001,1.02";
// One reading reply: display 1, comma, display 2, each in exponent form.
const QRegularExpression kReadingReply(
    u"^[+-]\\d\\.\\d{6}E[+-]\\d{2},[+-]\\d\\.\\d{6}E[+-]\\d{2}$"_s);

QByteArray replyOf(sim::Instrument &instrument, const QByteArray &command)
{
    return instrument.handle(command).value_or("<none>");
}

// Far past any delay a test uses: everything queued is due.
constexpr qint64 kLater = 1'000'000'000;

// A pty port as a client opens it: plain POSIX, raw, non-blocking; every
// wait bounded by poll.
class Port
{
public:
    // O_NONBLOCK keeps the open and every read from blocking, so each wait is left to poll.
    // O_NOCTTY keeps the pty from becoming the test process's controlling terminal. cfmakeraw
    // turns off canonical mode, echo and CR/NL translation, so the tests see the exact terminator
    // bytes the program sends. If open fails, m_fd stays negative, the attribute step is skipped,
    // and isOpen reports it.
    explicit Port(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        termios raw = {};
        if (m_fd >= 0 && tcgetattr(m_fd, &raw) == 0) {
            cfmakeraw(&raw);
            tcsetattr(m_fd, TCSANOW, &raw);
        }
    }
    // Closing in the destructor lets a test end a client session just by leaving a scope.
    ~Port() { close(); }
    Port(const Port &) = delete;
    Port &operator=(const Port &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Setting m_fd to -1 makes a second close, or the destructor after an explicit close, do
    // nothing. It never closes a descriptor number that was reused since.
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // True only when the whole array went out in one call. A partial write, or -1 from a full
    // non-blocking buffer, counts as failure.
    bool write(const QByteArray &bytes)
    {
        return ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    // Enough: the size was reached. TimedOut: the budget ran out first. Gone: the other side
    // closed or failed.
    enum class End { Enough, TimedOut, Gone };
    // Reads until `size` bytes came, the line went away (EOF, EIO, POLLHUP)
    // or timeoutMs passed.
    End read(QByteArray *into, qsizetype size, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (into->size() < size) {
            // The budget is recomputed on each pass, so many short reads together still end within
            // timeoutMs.
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0)
                return End::TimedOut;
            pollfd fd = {m_fd, POLLIN, 0};
            // A poll timeout or error loops back. The next pass's budget check then ends the read
            // once time is up.
            if (poll(&fd, 1, int(left)) <= 0)
                continue;
            char buffer[256];
            // Up to 256 bytes are taken at a time, so into may end up holding more than size
            // bytes.
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            // n == 0 is EOF. A failure other than EAGAIN (a pty gives EIO once the other end is
            // closed) means the line is gone. EAGAIN together with POLLHUP means it hung up with
            // nothing left to read.
            if (n > 0)
                into->append(buffer, n);
            else if (n == 0 || errno != EAGAIN)
                return End::Gone;
            else if (fd.revents & POLLHUP)
                return End::Gone;
        }
        return End::Enough;
    }
    // Returns whatever arrived, even after a timeout or hang-up. A comparison then shows the
    // partial bytes. A failed write gives an empty reply.
    QByteArray ask(const QByteArray &command, qsizetype replySize, int timeoutMs = 2000)
    {
        QByteArray reply;
        if (write(command))
            read(&reply, replySize, timeoutMs);
        return reply;
    }

private:
    // Descriptor of the opened port, or -1 when it is closed or the open failed.
    int m_fd;
};

// ravelo-sim in a temporary folder, its link at dir/com1.
class Program
{
public:
    // The program's path comes from the RAVELO_SIM_PROGRAM build-time macro.
    Program() { m_process.setProgram(QStringLiteral(RAVELO_SIM_PROGRAM)); }
    // A program still running when a test ends is killed, with a bounded wait, so a failed check
    // leaves no process behind.
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    // Each Program owns its own QTemporaryDir, so the two instances in programLinkRules get
    // separate links.
    QString link() const { return m_dir.filePath(u"com1"_s); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QProcess &process() { return m_process; }

    // Starts it and reads the first line (the slave's path).
    bool start(const QStringList &arguments)
    {
        // --link always goes first and the test's own arguments follow it.
        m_process.setArguments(QStringList{u"--link"_s, link()} + arguments);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        // Each wait for output is bounded at 5 s. If the program exits or stays silent before
        // printing a full line, start returns false; programLinkRules expects exactly that for a
        // blocked link.
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(5000))
                return false;
        // trimmed drops the line's newline, so the path compares equal to the link's
        // symLinkTarget.
        m_slave = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        return true;
    }
    QString slave() const { return m_slave; }

    // True at once for a process that has already stopped. Otherwise it waits up to ms for the
    // process to end.
    bool finishes(int ms = 3000)
    {
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_slave;
};

} // namespace

// Test slots run in declaration order, grouped by layer: exponent form, instrument model, line
// framing and faults, in-process device, and the program on a pty. Each _data slot supplies the
// rows for the slot of the same name.
class TestSim : public QObject
{
    Q_OBJECT

private slots:
    void exponentForm_data();
    void exponentForm();

    void instrumentReplies_data();
    void instrumentReplies();
    void errorQueueKeepsOrderAndOverflows();
    void readingsWobbleSlowlyAndRepeat();
    void setStates_data();
    void setStates();
    void fixedReadingEndsWithItsFunction_data();
    void fixedReadingEndsWithItsFunction();
    void everyReplyFormRenders();

    void parseFaults_data();
    void parseFaults();
    void parseCutQuery_data();
    void parseCutQuery();
    void parseEol_data();
    void parseEol();
    void lineSplitsCommands_data();
    void lineSplitsCommands();
    void lineFramesReplies_data();
    void lineFramesReplies();
    void lineFaults_data();
    void lineFaults();
    void lineDelaysReplies();

    void deviceWaits_data();
    void deviceWaits();
    void deviceTakesCommandsInPieces();
    void deviceSignalsReadyReadFromTheEventLoop();
    void deviceHangsUp();

    void programAnswersOnPty_data();
    void programAnswersOnPty();
    void programLogsAndSurvivesReopen();
    void programPacesAtBaud();
    void programHangsUp();
    void programEndsOnSignal_data();
    void programEndsOnSignal();
    void programRejectsBadArguments_data();
    void programRejectsBadArguments();
    void programPrintsItsHelp_data();
    void programPrintsItsHelp();
    void programLinkRules();
};

// ---- exponent form ---------------------------------------------------------

void TestSim::exponentForm_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("expected");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("plain")                 << 1.234567 << 6 << QByteArray("+1.234567E+00");
    QTest::newRow("negative, small")       << -0.0123 << 6 << QByteArray("-1.230000E-02");
    // Eight decimals is the width an overload display 2 reply uses in programAnswersOnPty.
    QTest::newRow("overload, 8 decimals")  << 9.9e37 << 8 << QByteArray("+9.90000000E+37");
    QTest::newRow("zero")                  << 0.0 << 6 << QByteArray("+0.000000E+00");
    // Negative zero prints with a plus sign, the same as zero.
    QTest::newRow("negative zero")         << -0.0 << 6 << QByteArray("+0.000000E+00");
    // 9.9999996 rounded to six decimals is 10.000000, so the mantissa resets to 1.000000 and the
    // exponent moves up to +01.
    QTest::newRow("rounds into next power") << 9.9999996 << 6 << QByteArray("+1.000000E+01");
    // 1234.5675 becomes mantissa 1.2345675. The seventh digit, 5, carries, giving 1.234568 with
    // exponent +03.
    QTest::newRow("rounds half a digit")   << 1.2345675e3 << 6 << QByteArray("+1.234568E+03");
    // The exponent grows to three digits instead of being clamped to two.
    QTest::newRow("three exponent digits") << 1e-100 << 6 << QByteArray("+1.000000E-100");
    QTest::newRow("large negative")        << -123456.7 << 6 << QByteArray("-1.234567E+05");
    QTest::newRow("five decimals")         << 0.5 << 5 << QByteArray("+5.00000E-01");
    // Either infinity is printed as the 9.9E37 overload value, keeping its sign.
    QTest::newRow("infinity as overload")  << inf << 6 << QByteArray("+9.900000E+37");
    QTest::newRow("minus infinity")        << -inf << 6 << QByteArray("-9.900000E+37");
}

void TestSim::exponentForm()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QByteArray, expected);
    QCOMPARE(sim::exponentForm(value, decimals), expected);
}

// ---- instrument ------------------------------------------------------------

void TestSim::instrumentReplies_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("reply");  // pattern; empty: no reply
    QTest::addColumn<int>("errors");
    // kIdn holds dots, so the text is escaped to match literally.
    const QString idn = QRegularExpression::escape(QString::fromLatin1(kIdn));
    const QString reading = kReadingReply.pattern();
    // The anchors make any extra character before or after the identity fail the match.
    QTest::newRow("*IDN?")                << QByteArray("*IDN?") << u'^' + idn + u'$' << 0;
    QTest::newRow("lower case")           << QByteArray("*idn?") << u'^' + idn + u'$' << 0;
    // Leading and trailing blanks and letter case are ignored when a command is matched.
    QTest::newRow("blanks and mixed case") << QByteArray(" \t*IdN? ") << u'^' + idn + u'$' << 0;
    QTest::newRow("*SRE?")                << QByteArray("*SRE?") << u"^\\+0$"_s << 0;
    QTest::newRow("error queue empty")    << QByteArray("SYST:ERR?") << u"^\\+0,\"No error\"$"_s << 0;
    QTest::newRow("read?")                << QByteArray("read?") << reading << 0;
    QTest::newRow("read? buf")            << QByteArray("read? buf") << reading << 0;
    QTest::newRow("READ?  BUF, wide gap") << QByteArray("READ?  BUF") << reading << 0;
    // Setting commands and *TRG give no reply and add no error.
    for (const char *command : {"SYST:OUTP:EOF 2", "SYST:PAR:SAVE 5", "SYST:PAR:LOAD 5",
                                "SENS:CURR:DET OFF", "SYST:LOC", "*TRG", "conf:volt:ac"})
        QTest::newRow(command) << QByteArray(command) << QString() << 0;
    // An unknown query gives no reply and queues one error.
    QTest::newRow("unknown query")        << QByteArray("FOO:BAR?") << QString() << 1;
    // A known query followed by a stray word is treated as an unknown header, not as the query.
    QTest::newRow("known query, extra word") << QByteArray("*IDN? now") << QString() << 1;
}

void TestSim::instrumentReplies()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, reply);
    QFETCH(int, errors);
    // A fresh instrument per row keeps error counts from carrying over between rows.
    sim::Instrument instrument;
    const std::optional<QByteArray> got = instrument.handle(command);
    // An empty pattern means no reply is expected. If one came anyway, it is printed in the
    // failure message.
    if (reply.isEmpty()) {
        QVERIFY2(!got, got.value_or("").constData());
    } else {
        QVERIFY(got);
        QVERIFY2(QRegularExpression(reply).match(QString::fromLatin1(*got)).hasMatch(),
                 got->constData());
    }
    QCOMPARE(int(instrument.errorQueue().size()), errors);
    // An undefined header queues the -113 entry.
    if (errors)
        QCOMPARE(instrument.errorQueue().front(), QByteArray("-113,\"Undefined header\""));
}

void TestSim::errorQueueKeepsOrderAndOverflows()
{
    sim::Instrument instrument;
    // The pushed entry is queued first, so the unknown query's -113 lands behind it.
    instrument.pushError("-222,\"Data out of range\"");
    QVERIFY(!instrument.handle("FOO?"));
    // The queue is read oldest first, whatever the case of SYST:ERR?. When it is empty, the reply
    // is +0,"No error".
    QCOMPARE(replyOf(instrument, "SYST:ERR?"), QByteArray("-222,\"Data out of range\""));
    QCOMPARE(replyOf(instrument, "syst:err?"), QByteArray("-113,\"Undefined header\""));
    QCOMPARE(replyOf(instrument, "SYST:ERR?"), QByteArray("+0,\"No error\""));

    // A full queue ends in an overflow entry and loses what comes later.
    for (int i = 0; i < 30; ++i)
        instrument.handle("FOO?");
    // The checks need 30 unknown queries to fill the queue, so kErrorQueueSize must be at most 30.
    // Its last slot then holds the overflow entry in place of the latest error.
    QCOMPARE(instrument.errorQueue().size(), sim::Instrument::kErrorQueueSize);
    QCOMPARE(instrument.errorQueue().back(), QByteArray("-350,\"Queue overflow\""));
    // The front keeps the earliest error the queue took.
    QCOMPARE(instrument.errorQueue().front(), QByteArray("-113,\"Undefined header\""));
}

void TestSim::readingsWobbleSlowlyAndRepeat()
{
    // Two separate instruments given the same queries must give byte-equal readings. The wobble
    // depends only on how many readings were taken, not on per-instance randomness.
    sim::Instrument a, b;
    QSet<QByteArray> seen;
    double last = 0;
    for (int i = 0; i < 200; ++i) {
        const QByteArray reply = replyOf(a, "read? buf");
        QCOMPARE(replyOf(b, "read? buf"), reply);  // deterministic
        QVERIFY2(kReadingReply.match(QString::fromLatin1(reply)).hasMatch(), reply.constData());
        const QList<QByteArray> fields = reply.split(',');
        const double v = fields[0].toDouble();
        // Display 1 stays within 1.19 to 1.21, and consecutive readings differ by less than 1e-3.
        QVERIFY2(v > 1.19 && v < 1.21, reply.constData());
        if (i > 0)
            QVERIFY2(std::fabs(v - last) < 1e-3, reply.constData());
        // Display 2 reads zero unless a state fixes it.
        QCOMPARE(fields[1], QByteArray("+0.000000E+00"));
        last = v;
        seen.insert(fields[0]);
    }
    // More than 50 distinct values among 200 readings shows that the reading really moves.
    QVERIFY2(seen.size() > 50, "display 1 hardly changes");
}

void TestSim::setStates_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QString>("reply");  // pattern
    QTest::newRow("fixed display 1")  << u"display1=2.5"_s << true << QByteArray("read?")
                                      << u"^\\+2\\.500000E\\+00,\\+0\\.000000E\\+00$"_s;
    // Fixing display 2 leaves display 1 on its automatic reading near 1.2.
    QTest::newRow("fixed display 2")  << u"display2=-0.001"_s << true << QByteArray("read?")
                                      << u"^\\+1\\.2\\d{5}E\\+00,-1\\.000000E-03$"_s;
    QTest::newRow("overload value")   << u"display1=9.9E37"_s << true << QByteArray("read?")
                                      << u"^\\+9\\.900000E\\+37,"_s;
    // A later entry for the same key wins, and "auto" returns the display to its moving reading.
    QTest::newRow("back to auto")     << u"display1=2.5,display1=auto"_s << true
                                      << QByteArray("read?") << u"^\\+1\\.2\\d{5}E\\+00,"_s;
    // The idn value spans commas, unlike the other keys.
    QTest::newRow("idn keeps commas") << u"idn=ACME,X1,7,2.00"_s << true << QByteArray("*IDN?")
                                      << u"^ACME,X1,7,2\\.00$"_s;
    // After the four identity fields, the list carries on with the next key, which must not end up
    // inside the identity.
    QTest::newRow("idn then more")    << u"idn=A,B,C,D,display1=3"_s << true << QByteArray("*IDN?")
                                      << u"^A,B,C,D$"_s;
    // Each refused list must fill in why. An unknown key, a non-number, an infinite value and an
    // entry without a key are all refused.
    QTest::newRow("unknown key")      << u"bogus=1"_s << false << QByteArray() << QString();
    QTest::newRow("not a number")     << u"display1=abc"_s << false << QByteArray() << QString();
    QTest::newRow("infinite")         << u"display1=inf"_s << false << QByteArray() << QString();
    QTest::newRow("no key")           << u"2.5"_s << false << QByteArray() << QString();
}

void TestSim::setStates()
{
    QFETCH(QString, list);
    QFETCH(bool, ok);
    QFETCH(QByteArray, query);
    QFETCH(QString, reply);
    sim::Instrument instrument;
    QString why;
    // setStates returns whether the whole list was taken. On refusal it writes the reason through
    // its second argument.
    QCOMPARE(instrument.setStates(list, &why), ok);
    if (!ok) {
        QVERIFY(!why.isEmpty());
        return;
    }
    const QByteArray got = replyOf(instrument, query);
    QVERIFY2(QRegularExpression(reply).match(QString::fromLatin1(got)).hasMatch(), got.constData());
}

// A reading a test fixed is one of the function measured then: a range step
// keeps it, another function reads its own input (and MAX takes that).
void TestSim::fixedReadingEndsWithItsFunction_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QByteArrayList>("commands");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QString>("reply");  // pattern
    // func1 ties the fixed 2.5 to DC volts, so a range change within DC volts keeps it.
    QTest::newRow("range step keeps it")   << u"func1=DCV,display1=2.5"_s << QByteArrayList{"conf:volt:dc 10"}
                                           << QByteArray("read?") << u"^\\+2\\.500000E\\+00,"_s;
    QTest::newRow("same function again")   << u"func1=DCV,display1=2.5"_s << QByteArrayList{"conf:volt:dc"}
                                           << QByteArray("read?") << u"^\\+2\\.500000E\\+00,"_s;
    // The fixed 1234.567 belongs to Hz. After switching to DC volts, one val1? reading is taken
    // with MAX on. calc:max? then reports that reading near 1.2, not the fixed value.
    QTest::newRow("MAX after a new one")   << u"func1=Hz,display1=1234.567"_s
                                           << QByteArrayList{"conf:volt:dc", "calc:func max", "val1?"}
                                           << QByteArray("calc:max?") << u"^\\+1\\.2\\d{5}E\\+00$"_s;
    // After the overload, a resistance reading has a small exponent in place of the overload's
    // +37.
    QTest::newRow("overload, then ohms")   << u"func1=DCV,display1=ol"_s << QByteArrayList{"conf:res"}
                                           << QByteArray("read?") << u"^\\+\\d\\.\\d{6}E\\+0\\d,"_s;
    // The negative lookahead checks that display 2 no longer reads the fixed 5 after being turned
    // off and on.
    QTest::newRow("display 2 off and on")  << u"func2=DCV,display2=5"_s << QByteArrayList{"conf2:off", "conf2:volt:dc"}
                                           << QByteArray("read?") << u",(?!\\+5\\.000000E\\+00)"_s;
}

void TestSim::fixedReadingEndsWithItsFunction()
{
    QFETCH(QString, state);
    QFETCH(QByteArrayList, commands);
    QFETCH(QByteArray, query);
    QFETCH(QString, reply);
    sim::Instrument instrument;
    // Each row's state must be accepted; a refused one would test nothing.
    QVERIFY(instrument.setStates(state));
    for (const QByteArray &command : commands)
        instrument.handle(command);
    // Every command in a row must be known to the model, so none queues an error.
    QVERIFY(instrument.errorQueue().empty());
    const QByteArray got = replyOf(instrument, query);
    QVERIFY2(QRegularExpression(reply).match(QString::fromLatin1(got)).hasMatch(), got.constData());
}

// Walks the reply-form table and checks every entry. Each query appears once and is stored
// lower-case and single-spaced. Each holds a '?' and has a non-empty why. Sent in upper case to a
// fresh instrument, each gives a non-empty reply without queuing an error.
void TestSim::everyReplyFormRenders()
{
    QSet<QByteArray> queries;
    for (const sim::ReplyForm &row : sim::replyForms()) {
        const QByteArray query(row.query);
        QVERIFY2(!queries.contains(query), row.query);
        queries.insert(query);
        // simplified collapses runs of blanks, so the stored query must already use single spaces.
        QCOMPARE(query, query.toLower().simplified());
        QVERIFY2(query.contains('?'), row.query);
        QVERIFY2(qstrlen(row.why) > 0, row.query);
        sim::Instrument instrument;
        const std::optional<QByteArray> reply = instrument.handle(query.toUpper());
        QVERIFY2(reply && !reply->isEmpty(), row.query);
        QVERIFY2(!reply->contains('%'), reply->constData());  // a name the model lacks
        QVERIFY2(instrument.errorQueue().empty(), row.query);
    }
}

// ---- line ------------------------------------------------------------------

void TestSim::parseFaults_data()
{
    QTest::addColumn<QString>("faultList");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("fields");  // silent, garble, cut, delay, hangup
    QTest::newRow("none")              << QString() << true << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("two")               << u"silent-after=3,delay-ms=200"_s << true
                                       << QList<int>{3, 0, 0, 200, 0};
    // Blanks around names, values and '=' are accepted, and so is a trailing comma.
    QTest::newRow("all, with blanks")  << u" silent-after=1, garble-every = 2 ,cut-every=3,"
                                          u"delay-ms=4,hangup-after=5"_s
                                       << true << QList<int>{1, 2, 3, 4, 5};
    // A value of zero is the same as leaving the fault out.
    QTest::newRow("zero is off")       << u"delay-ms=0"_s << true << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("unknown name")      << u"bogus=1"_s << false << QList<int>();
    QTest::newRow("no value")          << u"delay-ms"_s << false << QList<int>();
    QTest::newRow("empty value")       << u"delay-ms="_s << false << QList<int>();
    QTest::newRow("negative")          << u"delay-ms=-5"_s << false << QList<int>();
    QTest::newRow("not whole")         << u"delay-ms=1.5"_s << false << QList<int>();
    QTest::newRow("words")             << u"cut-every=often"_s << false << QList<int>();
    // A value beyond int range is refused rather than wrapped.
    QTest::newRow("too large")         << u"delay-ms=99999999999"_s << false << QList<int>();
    // A name given twice is refused, as is a list with any bad entry, even after good ones.
    QTest::newRow("given twice")       << u"cut-every=1,cut-every=2"_s << false << QList<int>();
    QTest::newRow("good then bad")     << u"cut-every=1,garble=2"_s << false << QList<int>();
}

void TestSim::parseFaults()
{
    QFETCH(QString, faultList);
    QFETCH(bool, ok);
    QFETCH(QList<int>, fields);
    QString why;
    // parseFaults gives no value on refusal and writes the reason through why.
    const std::optional<sim::Faults> faults = sim::parseFaults(faultList, &why);
    QCOMPARE(bool(faults), ok);
    if (!faults) {
        QVERIFY(!why.isEmpty());
        return;
    }
    // The Faults fields are compared in the fixed order of the fields column.
    QCOMPARE((QList<int>{faults->silentAfter, faults->garbleEvery, faults->cutEvery,
                         faults->delayMs, faults->hangupAfter}),
             fields);
}

// The query whose replies are cut is kept as the instrument reads it.
void TestSim::parseCutQuery_data()
{
    QTest::addColumn<QString>("faultList");
    QTest::addColumn<QByteArray>("query");  // "" when the list is refused
    QTest::newRow("a query")          << u"cut-query=calc:lim:low?"_s << QByteArray("calc:lim:low?");
    // The query is lower-cased, trimmed and single-spaced, so "READ?  BUF " is stored as "read?
    // buf".
    QTest::newRow("case and blanks")  << u"delay-ms=5, cut-query = READ?  BUF "_s << QByteArray("read? buf");
    // A value without '?' is a command, not a query, and is refused.
    QTest::newRow("a command")        << u"cut-query=calc:lim:low 1"_s << QByteArray();
    QTest::newRow("empty")            << u"cut-query="_s << QByteArray();
    QTest::newRow("given twice")      << u"cut-query=*idn?,cut-query=*sre?"_s << QByteArray();
}

void TestSim::parseCutQuery()
{
    QFETCH(QString, faultList);
    QFETCH(QByteArray, query);
    QString why;
    const std::optional<sim::Faults> faults = sim::parseFaults(faultList, &why);
    QCOMPARE(bool(faults), !query.isEmpty());
    if (faults)
        QCOMPARE(faults->cutQuery, query);
    else
        QVERIFY(!why.isEmpty());
}

void TestSim::parseEol_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("eol");  // -1: fails
    QTest::newRow("cr")       << u"cr"_s << int(sim::Eol::Cr);
    // Terminator names are matched without regard to case.
    QTest::newRow("LF")       << u"LF"_s << int(sim::Eol::Lf);
    QTest::newRow("crlf")     << u"crlf"_s << int(sim::Eol::CrLf);
    QTest::newRow("lfcr")     << u"lfcr"_s << int(sim::Eol::LfCr);
    QTest::newRow("empty")    << QString() << -1;
    // Names must be one of the four exact words; neither a blank between parts nor an escape
    // sequence is accepted.
    QTest::newRow("cr lf")    << u"cr lf"_s << -1;
    QTest::newRow("escape")   << u"\\r"_s << -1;
}

void TestSim::parseEol()
{
    QFETCH(QString, text);
    QFETCH(int, eol);
    const std::optional<sim::Eol> got = sim::parseEol(text);
    QCOMPARE(got ? int(*got) : -1, eol);
}

void TestSim::lineSplitsCommands_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QByteArrayList>("commands");
    QTest::addColumn<int>("replies");  // *IDN? replies sent back
    QTest::newRow("LF")                 << QByteArrayList{"*IDN?\n"} << QByteArrayList{"*IDN?"} << 1;
    QTest::newRow("CR LF")              << QByteArrayList{"*IDN?\r\n"} << QByteArrayList{"*IDN?"} << 1;
    // A lone CR ends a command too. *TRG gives no reply, so only one identity reply comes back.
    QTest::newRow("lone CR")            << QByteArrayList{"*IDN?\r*TRG\r"}
                                        << QByteArrayList{"*IDN?", "*TRG"} << 1;
    // A CR at the end of one chunk and the LF that starts the next do not make an extra command.
    QTest::newRow("CR LF split")        << QByteArrayList{"*IDN?\r", "\n*IDN?\n"}
                                        << QByteArrayList{"*IDN?", "*IDN?"} << 2;
    // Each LF CR pair from a client ends exactly one command.
    QTest::newRow("LF CR from a client") << QByteArrayList{"*IDN?\n\r*TRG\n\r"}
                                        << QByteArrayList{"*IDN?", "*TRG"} << 1;
    QTest::newRow("command in pieces")  << QByteArrayList{"*I", "DN", "?", "\n"}
                                        << QByteArrayList{"*IDN?"} << 1;
    // Without a terminator, nothing is handled yet and nothing is recorded.
    QTest::newRow("no end yet")         << QByteArrayList{"*IDN?"} << QByteArrayList{} << 0;
    // Empty lines between terminators are dropped, not handled as empty commands.
    QTest::newRow("empty lines dropped") << QByteArrayList{"\n\r\n\r*TRG\n\n"}
                                        << QByteArrayList{"*TRG"} << 0;
    // Commands are recorded as received, blanks and case included, and a backslash is not a
    // terminator. The instrument still answers " *idn? ".
    QTest::newRow("logged as sent")     << QByteArrayList{" *idn? \n", "conf:volt:ac\\10\n"}
                                        << QByteArrayList{" *idn? ", "conf:volt:ac\\10"} << 1;
}

void TestSim::lineSplitsCommands()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QByteArrayList, commands);
    QFETCH(int, replies);
    sim::Instrument instrument;
    sim::Line line(instrument);
    for (const QByteArray &chunk : chunks)
        line.receive(chunk, 0);
    QCOMPARE(line.commands(), commands);
    // With no delay, replies are due at time 0. Each is framed with CR, the default terminator.
    QCOMPARE(line.takeDue(0), (QByteArray(kIdn) + '\r').repeated(replies));
    // takeCommands hands back the record and empties it.
    QCOMPARE(line.takeCommands(), commands);
    QVERIFY(line.commands().isEmpty());
}

void TestSim::lineFramesReplies_data()
{
    QTest::addColumn<QString>("eol");
    QTest::addColumn<QByteArray>("terminator");
    QTest::newRow("cr")   << u"cr"_s << QByteArray("\r");
    QTest::newRow("lf")   << u"lf"_s << QByteArray("\n");
    QTest::newRow("crlf") << u"crlf"_s << QByteArray("\r\n");
    QTest::newRow("lfcr") << u"lfcr"_s << QByteArray("\n\r");
}

void TestSim::lineFramesReplies()
{
    QFETCH(QString, eol);
    QFETCH(QByteArray, terminator);
    sim::Instrument instrument;
    sim::Line line(instrument, {}, *sim::parseEol(eol));
    // Three commands give two replies, since *TRG has none. Each reply ends with the chosen
    // terminator.
    line.receive("*IDN?\n*TRG\n*SRE?\n", 0);
    QCOMPARE(line.takeDue(0), kIdn + terminator + "+0" + terminator);
}

void TestSim::lineFaults_data()
{
    // Each command's outcome: ok, none (no reply), garbled, cut,
    // garbled+cut, gone (the line hung up).
    QTest::addColumn<QString>("faultList");
    QTest::addColumn<QByteArrayList>("commands");
    QTest::addColumn<QStringList>("outcomes");
    const QByteArrayList idn4{"*IDN?", "*IDN?", "*IDN?", "*IDN?"};
    QTest::newRow("no faults")       << QString() << idn4 << QStringList{"ok", "ok", "ok", "ok"};
    // The first two commands are answered and every later one goes unanswered.
    QTest::newRow("silent after 2")  << u"silent-after=2"_s << idn4
                                     << QStringList{"ok", "ok", "none", "none"};
    // silent-after counts commands, not replies: *TRG is command 1, so the *IDN? after it is the
    // last one answered.
    QTest::newRow("silent counts commands") << u"silent-after=2"_s
                                     << QByteArrayList{"*TRG", "*IDN?", "*IDN?"}
                                     << QStringList{"none", "ok", "none"};
    QTest::newRow("garble every 2")  << u"garble-every=2"_s << idn4
                                     << QStringList{"ok", "garbled", "ok", "garbled"};
    // garble-every counts only replies that go out. *TRG and FOO? produce none, so the last *IDN?
    // is the second reply and is garbled.
    QTest::newRow("garble counts replies") << u"garble-every=2"_s
                                     << QByteArrayList{"*IDN?", "*TRG", "FOO?", "*IDN?"}
                                     << QStringList{"ok", "none", "none", "garbled"};
    QTest::newRow("cut every 3")     << u"cut-every=3"_s << idn4
                                     << QStringList{"ok", "ok", "cut", "ok"};
    // When both faults fall on the same reply, it is garbled and also cut to half length.
    QTest::newRow("garble and cut")  << u"garble-every=2,cut-every=2"_s << idn4
                                     << QStringList{"ok", "garbled+cut", "ok", "garbled+cut"};
    // The second command ends the line before its reply goes out, and nothing after it is heard.
    QTest::newRow("hang up after 2") << u"hangup-after=2"_s << idn4
                                     << QStringList{"ok", "gone", "gone", "gone"};
    // A command without a reply still counts toward hangup-after.
    QTest::newRow("hang up on a command") << u"hangup-after=1"_s
                                     << QByteArrayList{"*TRG", "*IDN?"} << QStringList{"gone", "gone"};
    // The cut query is matched case-insensitively and after trimming. Other queries pass whole, as
    // in "+0\r" for *SRE?.
    QTest::newRow("cut one query, any case") << u"cut-query=*idn?"_s
                                     << QByteArrayList{"*IDN?", " *idn? ", "*SRE?", "*IDN?"}
                                     << QStringList{"cut", "cut", "+0\r", "cut"};
    // Cutting the chosen query's reply still counts as a reply for cut-every, so the second and
    // fourth replies are cut as well. "+" is the first half of "+0".
    QTest::newRow("cut query among counted cuts") << u"cut-query=*SRE?,cut-every=2"_s
                                     << QByteArrayList{"*SRE?", "*IDN?", "*IDN?", "*IDN?"}
                                     << QStringList{"+", "cut", "ok", "cut"};
}

void TestSim::lineFaults()
{
    QFETCH(QString, faultList);
    QFETCH(QByteArrayList, commands);
    QFETCH(QStringList, outcomes);
    sim::Instrument instrument;
    sim::Line line(instrument, *sim::parseFaults(faultList));
    const QByteArray body(kIdn);
    // Garbling must change every byte into a different printable ASCII character between '!' and
    // '~'. Callers pass an a no longer than b, because b is indexed by a's positions.
    auto allDiffer = [](const QByteArray &a, const QByteArray &b) {
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i] == b[i] || a[i] < '!' || a[i] > '~')
                return false;
        return true;
    };
    QStringList got;
    for (const QByteArray &command : commands) {
        // Each command is sent at time 0 and everything is taken at kLater, so a delay can never
        // hide a reply.
        line.receive(command + '\n', 0);
        const QByteArray out = line.takeDue(kLater);
        // Hang-up is checked first. Any bytes that still came after it are recorded verbatim so
        // they show in the comparison.
        if (line.hungUp())
            got << (out.isEmpty() ? u"gone"_s : u"sent after hang-up: "_s + QString::fromLatin1(out));
        else if (out.isEmpty())
            got << u"none"_s;
        else if (out == body + '\r')
            got << u"ok"_s;
        else if (out == body.left(body.size() / 2))
            got << u"cut"_s;
        else if (out.size() == body.size() + 1 && out.endsWith('\r') && allDiffer(out.chopped(1), body))
            got << u"garbled"_s;
        else if (out.size() == body.size() / 2 && allDiffer(out, body))
            got << u"garbled+cut"_s;
        else
            got << QString::fromLatin1(out);
    }
    QCOMPARE(got, outcomes);
    // The line keeps the hang-up command and hears nothing after it.
    const qsizetype heard = outcomes.contains(u"gone"_s) ? outcomes.indexOf(u"gone"_s) + 1
                                                         : outcomes.size();
    QCOMPARE(line.commands(), commands.first(heard));
}

void TestSim::lineDelaysReplies()
{
    sim::Instrument instrument;
    sim::Line line(instrument, *sim::parseFaults(u"delay-ms=200,garble-every=1"));
    line.receive("*IDN?\n", 1000);
    line.receive("*IDN?\n", 1050);
    // Replies received at 1000 and 1050 with a 200 ms delay fall due at 1200 and 1250. One
    // millisecond early, nothing is released.
    QCOMPARE(line.nextDue(), std::optional<qint64>(1200));
    QVERIFY(line.takeDue(1199).isEmpty());
    const QByteArray first = line.takeDue(1200);
    QCOMPARE(first.size(), qsizetype(sizeof kIdn));  // body and CR
    QCOMPARE(line.nextDue(), std::optional<qint64>(1250));
    // Garbling depends only on the reply, so two equal replies garble to the same bytes.
    QCOMPARE(line.takeDue(1250), first);  // the same reply garbles the same way
    // nextDue is empty once nothing is queued.
    QCOMPARE(line.nextDue(), std::nullopt);

    // A hang-up loses what is still queued.
    sim::Line dying(instrument, *sim::parseFaults(u"delay-ms=200,hangup-after=2"));
    dying.receive("*IDN?\n", 0);
    dying.receive("*IDN?\n", 10);
    // The second command hangs up the line. The first reply, still waiting for its 200 ms, is
    // dropped.
    QVERIFY(dying.hungUp());
    QCOMPARE(dying.nextDue(), std::nullopt);
    QVERIFY(dying.takeDue(kLater).isEmpty());
}

// ---- in-process device -----------------------------------------------------

void TestSim::deviceWaits_data()
{
    QTest::addColumn<QString>("faults");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<int>("atLeastMs");
    // A reply that is not to come in the wait is due long after it, so that
    // a wait that runs on to the reply is told from one that gave up.
    QTest::newRow("reply waiting")          << QString() << QByteArray("*IDN?\n") << 60000 << true << 0;
    // An 80 ms delay within a 60 s wait returns true after at least 75 ms; the 5 ms slack allows
    // for timer granularity.
    QTest::newRow("late reply within wait") << u"delay-ms=80"_s << QByteArray("*IDN?\n") << 60000 << true << 75;
    // A 40 ms wait on a reply due in 60 s gives up after at least 35 ms.
    QTest::newRow("late reply beyond wait") << u"delay-ms=60000"_s << QByteArray("*IDN?\n") << 40 << false << 35;
    QTest::newRow("no reply, bounded")      << QString() << QByteArray("*TRG\n") << 40 << false << 35;
    // With nothing queued, an unbounded wait returns false at once instead of blocking forever.
    QTest::newRow("no reply, unbounded")    << QString() << QByteArray("*TRG\n") << -1 << false << 0;
    // With a reply queued, an unbounded wait runs until that reply is due.
    QTest::newRow("late reply, unbounded")  << u"delay-ms=60"_s << QByteArray("*IDN?\n") << -1 << true << 55;
    // A zero wait only checks; it does not wait.
    QTest::newRow("late reply, no wait")    << u"delay-ms=60000"_s << QByteArray("*IDN?\n") << 0 << false << 0;
}

void TestSim::deviceWaits()
{
    QFETCH(QString, faults);
    QFETCH(QByteArray, command);
    QFETCH(int, waitMs);
    QFETCH(bool, ready);
    QFETCH(int, atLeastMs);
    sim::Instrument instrument;
    sim::SimDevice device(instrument, *sim::parseFaults(faults));
    QVERIFY(device.open(QIODevice::ReadWrite));  // as the channel opens it
    // write accepts every byte at once.
    QCOMPARE(device.write(command), command.size());
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(device.waitForReadyRead(waitMs), ready);
    const qint64 took = clock.elapsed();
    // Only a wait gone on far too long fails the bound, whatever the
    // machine's load.
    QVERIFY2(took >= atLeastMs && took < 20000, QByteArray::number(took).constData());
    // A reply that was not ready when the wait ended must not have been delivered yet.
    QCOMPARE(device.readAll(), ready ? QByteArray(kIdn) + '\r' : QByteArray());
}

void TestSim::deviceTakesCommandsInPieces()
{
    sim::Instrument instrument;
    sim::SimDevice device(instrument);
    // These writes are taken before the explicit open, so the device starts out open. Opening it
    // again must not drop the replies already waiting.
    device.write("*ID");
    // A partial command produces nothing until its terminator arrives.
    QCOMPARE(device.bytesAvailable(), qint64(0));
    device.write("N?\n*SRE?\nSYST:LOC\n");
    QVERIFY(device.open(QIODevice::ReadWrite));  // opening again keeps what waits
    // A short read takes the first four bytes, and readAll then gives the rest, followed by the
    // *SRE? reply.
    QCOMPARE(device.read(4), QByteArray(kIdn).left(4));
    QCOMPARE(device.readAll(), QByteArray(kIdn).mid(4) + "\r+0\r");
    // Commands are recorded in order, including SYST:LOC, which has no reply.
    QCOMPARE(device.commands(), (QByteArrayList{"*IDN?", "*SRE?", "SYST:LOC"}));
    // Writes complete at once, so even a zero wait for them succeeds.
    QVERIFY(device.waitForBytesWritten(0));
}

void TestSim::deviceSignalsReadyReadFromTheEventLoop()
{
    sim::Instrument instrument;
    sim::SimDevice device(instrument, *sim::parseFaults(u"delay-ms=30"));
    // readyRead and bytesWritten are watched separately. Neither may be emitted from inside
    // write().
    QSignalSpy ready(&device, &QIODevice::readyRead);
    QSignalSpy written(&device, &QIODevice::bytesWritten);
    device.write("*IDN?\n");
    QCOMPARE(ready.size(), 0);  // nothing inside write()
    // QSignalSpy::wait runs the event loop for up to 2 s, which is where the device delivers the
    // delayed reply.
    QVERIFY(ready.wait(2000));
    QCOMPARE(device.readAll(), QByteArray(kIdn) + '\r');
    QCOMPARE(written.size(), 1);
    // bytesWritten fires once, carrying 6, the length of "*IDN?\n".
    QCOMPARE(written.first().first().toLongLong(), 6);
}

void TestSim::deviceHangsUp()
{
    sim::Instrument instrument;
    sim::SimDevice device(instrument, *sim::parseFaults(u"hangup-after=2"));
    device.write("*IDN?\n");
    // The first reply is ready at once, with no delay set.
    QVERIFY(device.waitForReadyRead(0));
    device.write("*IDN?\n");
    // The second command hangs up the line, so the device closes itself and says in errorString
    // that the line went away.
    QVERIFY(device.hungUp());
    QVERIFY(!device.isOpen());
    QVERIFY(device.errorString().contains(u"went away"_s));
    // Nothing is to come: both waits give up at once, long before the
    // bounded one's minute.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!device.waitForReadyRead(-1));
    QVERIFY(!device.waitForReadyRead(60000));
    QVERIFY(clock.elapsed() < 20000);
    // Expects the warning Qt prints for a write to a closed device, and keeps it out of the test
    // log.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"not open"_s));
    QCOMPARE(device.write("*IDN?\n"), -1);
    // A hung-up device refuses to reopen and keeps its reason.
    QVERIFY(!device.open(QIODevice::ReadWrite));
    QVERIFY(device.errorString().contains(u"went away"_s));
    // Both commands are recorded, the hang-up command included.
    QCOMPARE(device.commands(), (QByteArrayList{"*IDN?", "*IDN?"}));
}

// ---- ravelo-sim on a pty -----------------------------------------------------

void TestSim::programAnswersOnPty_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("default")   << QStringList() << QByteArray("*IDN?\n") << QByteArray(kIdn) + '\r';
    QTest::newRow("--eol lfcr") << QStringList{u"--eol"_s, u"lfcr"_s} << QByteArray("*SRE?\n")
                               << QByteArray("+0\n\r");
    QTest::newRow("--idn")     << QStringList{u"--idn=ACME,X1,7,2.00"_s} << QByteArray("*IDN?\n")
                               << QByteArray("ACME,X1,7,2.00\r");
    // The state fixes both displays, and READ? BUF, in either case, returns them.
    QTest::newRow("--state")   << QStringList{u"--state"_s, u"display1=-2.5,display2=1e-3"_s}
                               << QByteArray("READ? BUF\n")
                               << QByteArray("-2.500000E+00,+1.000000E-03\r");
    // The upper limit comes from the state and the lower limit from a command. The two replies
    // arrive back to back, each framed with CR.
    QTest::newRow("--state, a limit") << QStringList{u"--state=limupp=5"_s}
                               << QByteArray("calc:lim:upp?\ncalc:lim:low 0.5\nCALC:LIM:LOW?\n")
                               << QByteArray("+5.000000E+00\r+5.000000E-01\r");
    // An overloaded display 2 prints with eight decimals.
    QTest::newRow("--state, display 2 overload") << QStringList{u"--state"_s, u"func2=DCV,display2=ol"_s}
                               << QByteArray("val2?\n") << QByteArray("+9.90000000E+37\r");
    QTest::newRow("--fault cut") << QStringList{u"--fault"_s, u"cut-every=1"_s}
                               << QByteArray("*SRE?\n*IDN?\n") << QByteArray("+") + QByteArray(kIdn).left(14);
    // When an option is given twice, the later value wins.
    QTest::newRow("later value counts") << QStringList{u"--idn"_s, u"A,B,C,D"_s, u"--idn=ACME,X1,7,2.00"_s}
                               << QByteArray("*IDN?\n") << QByteArray("ACME,X1,7,2.00\r");
}

void TestSim::programAnswersOnPty()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, reply);
    Program program;
    QVERIFY(program.start(arguments));
    // The printed slave path must be the target of the link the program made.
    QCOMPARE(QFileInfo(program.link()).symLinkTarget(), program.slave());
    Port port(program.link());
    QVERIFY(port.isOpen());
    // Reads exactly the reply's length, so any extra or missing byte shows up in the comparison.
    QCOMPARE(port.ask(command, reply.size()), reply);
}

void TestSim::programLogsAndSurvivesReopen()
{
    Program program;
    const QString log = program.file(u"commands.log"_s);
    {
        QFile old(log);  // the log is appended to
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier\n");
    }
    // The program appends to the existing log rather than truncating it.
    QVERIFY(program.start({u"--log"_s, log}));
    {
        Port port(program.link());
        QCOMPARE(port.ask("*IDN?\n", sizeof kIdn), QByteArray(kIdn) + '\r');
        // A CR LF ending logs the command once. Leaving the scope closes the port, as a client
        // disconnecting.
        port.write("SYST:LOC\r\n");
    }
    for (int i = 0; i < 2; ++i) {  // the client closes and comes back
        Port port(program.link());
        // 28 bytes is two 13-character fields, a comma and a CR. The reading is read twice, each
        // time on a fresh open, to show the program keeps serving after reopens.
        const QByteArray reply = port.ask("read? buf\n", 28);
        QVERIFY2(kReadingReply.match(QString::fromLatin1(reply.chopped(1))).hasMatch(),
                 reply.constData());
        QVERIFY(reply.endsWith('\r'));
    }
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The earlier line is kept. Each command is logged once with LF, in order, across all three
    // client sessions.
    QCOMPARE(file.readAll(), QByteArray("earlier\n*IDN?\nSYST:LOC\nread? buf\nread? buf\n"));
}

void TestSim::programPacesAtBaud()
{
    // 2400 baud, 10 bits a byte: the 30-byte reply needs 125 ms on the wire.
    Program program;
    QVERIFY(program.start({u"--baud"_s, u"2400"_s}));
    Port port(program.link());
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(port.ask("*IDN?\n", sizeof kIdn), QByteArray(kIdn) + '\r');
    // The 110 ms floor leaves 15 ms of slack under the 125 ms computed for the wire. There is no
    // upper bound.
    QVERIFY2(clock.elapsed() >= 110, QByteArray::number(clock.elapsed()).constData());
}

void TestSim::programHangsUp()
{
    Program program;
    QVERIFY(program.start({u"--fault"_s, u"hangup-after=2"_s}));
    Port port(program.link());
    QCOMPARE(port.ask("*IDN?\n", sizeof kIdn), QByteArray(kIdn) + '\r');
    // The second command triggers the hang-up.
    QVERIFY(port.write("*IDN?\n"));
    QByteArray rest;
    // Not a single byte arrives before the line is reported gone.
    QCOMPARE(port.read(&rest, 1, 3000), Port::End::Gone);
    QVERIFY(rest.isEmpty());
    // After hanging up, the program exits on its own with code 0 and removes its link.
    QVERIFY(program.finishes());
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
    QVERIFY(!QFileInfo(program.link()).isSymLink());
}

void TestSim::programEndsOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT")  << SIGINT;
}

void TestSim::programEndsOnSignal()
{
    QFETCH(int, signal);
    Program program;
    QVERIFY(program.start({}));
    {
        Port port(program.link());  // a client still holding the port
        QCOMPARE(port.ask("*SRE?\n", 3), QByteArray("+0\r"));
        // The signal goes to the program's pid while the client still holds the port open. The
        // program must end anyway, not wait for the client.
        QCOMPARE(::kill(pid_t(program.process().processId()), signal), 0);
        QVERIFY(program.finishes());
    }
    // A normal exit with code 0 shows the signal was handled, not fatal, and the link was removed
    // on the way out.
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
    QVERIFY(!QFileInfo(program.link()).isSymLink());
}

void TestSim::programRejectsBadArguments_data()
{
    // What the one line of the refusal names: the wrong word, and a choice
    // that would have done.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("named");
    const QString l = u"--link"_s;
    // With no arguments, the refusal names the --link PATH option that is required.
    QTest::newRow("nothing")        << QStringList() << QStringList{u"--link PATH"_s};
    QTest::newRow("no link path")   << QStringList{l} << QStringList{u"--link"_s};
    QTest::newRow("unknown option") << QStringList{l, u"L"_s, u"--speed"_s, u"9600"_s}
                                    << QStringList{u"\"--speed\""_s, u"--baud"_s, u"--help"_s};
    QTest::newRow("unknown short option") << QStringList{l, u"L"_s, u"-x"_s}
                                          << QStringList{u"\"-x\""_s, u"--fault"_s};
    QTest::newRow("bad eol")        << QStringList{l, u"L"_s, u"--eol"_s, u"crcr"_s}
                                    << QStringList{u"\"crcr\""_s, u"lfcr"_s};
    // A baud of 0 is refused, and the message names 4000000 among its choices.
    QTest::newRow("bad baud")       << QStringList{l, u"L"_s, u"--baud"_s, u"0"_s}
                                    << QStringList{u"\"0\""_s, u"4000000"_s};
    QTest::newRow("bad fault value") << QStringList{l, u"L"_s, u"--fault"_s, u"delay-ms=x"_s}
                                     << QStringList{u"\"x\""_s, u"delay-ms"_s};
    QTest::newRow("unknown fault")  << QStringList{l, u"L"_s, u"--fault"_s, u"nosuch=1"_s}
                                    << QStringList{u"\"nosuch\""_s, u"garble-every"_s, u"cut-query"_s};
    QTest::newRow("bad state")      << QStringList{l, u"L"_s, u"--state"_s, u"nope=1"_s}
                                    << QStringList{u"\"nope\""_s, u"func1"_s};
    QTest::newRow("stray argument") << QStringList{l, u"L"_s, u"9600"_s}
                                    << QStringList{u"\"9600\""_s, u"--baud"_s};
    // The first bad value is reported, even though a later good one would have replaced it.
    QTest::newRow("bad value before a good one")
        << QStringList{l, u"L"_s, u"--fault"_s, u"delay-ms=x"_s, u"--fault"_s, u"delay-ms=1"_s}
        << QStringList{u"\"x\""_s};
}

void TestSim::programRejectsBadArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, named);
    QTemporaryDir dir;
    QProcess process;
    // The link path L is relative, so it would land in the temporary directory if the program made
    // it.
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(RAVELO_SIM_PROGRAM), arguments);
    QVERIFY(process.waitForFinished(5000));
    // Refused arguments exit with code 2 and print nothing on stdout.
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardOutput().isEmpty());
    // One line, no usage after it: under ./scripts/run it is read among the
    // script's own lines.
    const QString error = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(error.count(u'\n'), 1);
    QVERIFY2(error.startsWith(u"ravelo-sim: "_s) && error.endsWith(u"; see --help\n"_s), qPrintable(error));
    for (const QString &word : named)
        QVERIFY2(error.contains(word), qPrintable(u"[%1] is not in: %2"_s.arg(word, error)));
    // A refusal leaves neither a file nor a link at L.
    QVERIFY(!QFileInfo(dir.filePath(u"L"_s)).exists() && !QFileInfo(dir.filePath(u"L"_s)).isSymLink());
}

void TestSim::programPrintsItsHelp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--help")         << QStringList{u"--help"_s};
    QTest::newRow("-h")             << QStringList{u"-h"_s};
    // Help is printed wherever it appears, even beside a link or a wrong fault. It exits 0 without
    // reporting the wrong value.
    QTest::newRow("among others")   << QStringList{u"--link"_s, u"L"_s, u"--help"_s};
    QTest::newRow("beside a wrong one") << QStringList{u"--fault"_s, u"nosuch=1"_s, u"-h"_s};
}

void TestSim::programPrintsItsHelp()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(RAVELO_SIM_PROGRAM), arguments);
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QString usage = QString::fromLocal8Bit(process.readAllStandardOutput());
    // Usage goes to stdout, starts with the --link line, and names the options and the cut-query
    // fault.
    QVERIFY2(usage.startsWith(u"usage: ravelo-sim --link PATH"_s), qPrintable(usage));
    for (const char16_t *option : {u"--baud N", u"--state LIST", u"--fault LIST", u"cut-query=QUERY"})
        QVERIFY2(usage.contains(QStringView(option)), qPrintable(QString::fromUtf16(option)));
    QCOMPARE(process.readAllStandardError(), QByteArray());
    // It served nothing.
    QVERIFY(!QFileInfo(dir.filePath(u"L"_s)).isSymLink());
}

void TestSim::programLinkRules()
{
    // A stale link from an earlier run is replaced ...
    Program stale;
    // A dangling symlink stands where the link will go.
    QVERIFY(QFile::link(u"/nonexistent/pts"_s, stale.link()));
    QVERIFY(stale.start({}));
    // The program replaced it with a link to its own slave.
    QCOMPARE(QFileInfo(stale.link()).symLinkTarget(), stale.slave());

    // ... a regular file never is.
    Program blocked;
    {
        QFile file(blocked.link());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    // A regular file at the link path stops the program before it prints the slave path.
    QVERIFY(!blocked.start({}));
    QVERIFY(blocked.finishes());
    // Exit code 1 for a blocked link is distinct from the 2 used for refused arguments.
    QCOMPARE(blocked.process().exitCode(), 1);
    QFile file(blocked.link());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file's contents are left untouched.
    QCOMPARE(file.readAll(), QByteArray("keep me"));
}

// Runs the tests under a QCoreApplication with no GUI. Its event loop serves QSignalSpy::wait and
// QProcess.
QTEST_GUILESS_MAIN(TestSim)
#include "tst_sim.moc"
