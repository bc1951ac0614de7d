/*
 * Builds the stress cell: a simulator that numbers its readings, a link whose serial ports report
 * their waits, and a run context on a watched clock, all sharing one WaitWatch. Each blocking
 * slice posts a queued event to the watch; if the next slice begins before that event ran, or it
 * ran only after the channel's wait had ended, a fault is noted. Outgoing reading queries are
 * counted on the link's write tap, and the records are held against that count pass by pass;
 * checkRecords then judges the whole file after a run.
 */
#include "support/line_cell.h"

#include "core/dmm_link.h"
#include "core/link_gate.h"
#include "platform/program_folder.h"
#include "platform/runtime.h"
#include "shell/front_panel.h"
#include "shell/identification.h"
#include "shell/speed_check.h"
#include "support/files.h"

#include <QDir>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// ---- the watch --------------------------------------------------------------

void WaitWatch::fault(const QString &what)
{
    // Only the first five faults keep their text; the rest are only counted, for the summary in
    // faults().
    if (++m_faultCount <= 5)
        m_firstFaults.append(what);
}

QStringList WaitWatch::faults() const
{
    QStringList all = m_firstFaults;
    // The last slice's event may still be pending with nothing after it to deliver it, so only a
    // shortfall of two or more is reported: 10 posted and 8 delivered reports "2 slices' events
    // never ran".
    if (m_delivered < m_posted - 1)
        all.append(u"%1 slices' events never ran"_s.arg(m_posted - m_delivered));
    // With 8 faults, five texts are kept and "and 3 more" follows.
    if (m_faultCount > m_firstFaults.size())
        all.append(u"and %1 more"_s.arg(m_faultCount - m_firstFaults.size()));
    return all;
}

void WaitWatch::sliceBegins(Waiter waiter, const char *what, qint64 ms)
{
    // A zero wait only looks, so it neither counts as a slice nor posts an event.
    if (ms == 0)
        return;
    ++m_slices;
    const QLatin1StringView said(what);
    // A negative wait, which is unbounded for Qt's device waits, or one above 50 ms blocks the
    // window too long in one go.
    if (ms < 0 || ms > kLongestSlice.count())
        fault(u"%1 for %2 ms in one go"_s.arg(said).arg(ms));
    // An event from the slice before still undelivered means no event loop turned between the two
    // blocking calls.
    if (m_delivered < m_posted)
        fault(u"%1 again with no event run since the slice before"_s.arg(said));
    ++m_posted;
    // Only channel slices are checked for running inside their wait, and only once setChannelWaits
    // has given a test; run sleeps need only be delivered.
    const bool inChannelWait = waiter == Waiter::Channel && m_channelWaits;
    QMetaObject::invokeMethod(
        this,
        [this, said, inChannelWait] {
            // This runs when a loop next processes queued events; if the channel is by then no
            // longer waiting, no loop turned during its wait.
            ++m_delivered;
            if (inChannelWait && !m_channelWaits())
                fault(u"an event posted as %1 ran only after that wait"_s.arg(said));
        },
        Qt::QueuedConnection);
}

bool WatchedPort::waitForReadyRead(int msecs)
{
    m_watch.sliceBegins(WaitWatch::Waiter::Channel, "the channel waits for input", msecs);
    // The slice is noted before blocking, so its event can run only from inside the wait or after
    // it.
    return QSerialPort::waitForReadyRead(msecs);
}

bool WatchedPort::waitForBytesWritten(int msecs)
{
    m_watch.sliceBegins(WaitWatch::Waiter::Channel, "the channel waits for its output to go", msecs);
    return QSerialPort::waitForBytesWritten(msecs);
}

void WatchedRunClock::sleepFor(runs::Nanos span)
{
    // Rounds up to whole milliseconds with at least 1 for any positive span: 0.2 ms counts as 1,
    // 50.1 ms as 51 (a fault), and zero or negative spans as no slice at all.
    const qint64 ms = span <= 0ns ? 0 : std::max<qint64>(1, std::chrono::ceil<std::chrono::milliseconds>(span).count());
    m_watch.sliceBegins(WaitWatch::Waiter::Run, "the run sleeps", ms);
    runs::systemRunClock().sleepFor(span);
}

// ---- the rows ---------------------------------------------------------------

const std::vector<IdleExchangeRow> &idleExchangeRows()
{
    const QString f = u"--fault"_s;
    // Built on the first call only; later calls return the same vector, so references to it stay
    // valid.
    static const std::vector<IdleExchangeRow> rows = {
        {"silent", {f, u"silent-after=1"_s}, true, u"not identified: \"\\*IDN\\?\" failed, No reply"_s},
        // Garbled letters still make replies; what the panel makes of them is
        // its own affair, as long as it lives and keeps the window alive.
        {"every reply garbled", {f, u"garble-every=1"_s}, true, {}},
        {"every reply cut", {f, u"cut-every=1"_s}, true, u"not identified: .* failed"_s},
        {"replies 1.5 s late", {f, u"delay-ms=1500"_s}, false, {}},
    };
    return rows;
}

const std::vector<RunRow> &runRows()
{
    const QString f = u"--fault"_s;
    // killAfterMs is nonzero only in the two killed rows, whose simulators runRow kills by timer;
    // the last field tells whether the run stops before its test time.
    static const std::vector<RunRow> rows = {
        // Normal run: 500 ms for 0.1 min (12 passes).
        {"normal, silent", Phase::Normal, {f, u"silent-after=6"_s}, 0, u"three readings in a row did not come"_s, true},
        {"normal, garbled", Phase::Normal, {f, u"garble-every=4"_s}, 0, u"holds no value; nothing recorded"_s, false},
        {"normal, cut", Phase::Normal, {f, u"cut-every=4"_s}, 0, u"No reading at|holds no value"_s, false},
        {"normal, 1.5 s late", Phase::Normal, {f, u"delay-ms=1500"_s}, 0, u"^TEST Speed: 500"_s, false},
        {"normal, 3 s late", Phase::Normal, {f, u"delay-ms=3000"_s}, 0, u"takes longer than the reading bound"_s, true},
        {"normal, slow readings", Phase::Normal, {u"--state"_s, u"timescale=188"_s}, 0,
         u"takes longer than the reading bound"_s, true},
        {"normal, hang-up", Phase::Normal, {f, u"hangup-after=10"_s}, 0, u"line to the instrument was lost"_s, true},
        {"normal, killed", Phase::Normal, {}, 2500, u"line to the instrument was lost"_s, true},
        // Fast run: 33.333 ms for 0.05 min (3 s, 90 samples).
        {"fast, silent", Phase::Fast, {f, u"silent-after=12"_s}, 0, u"samples \\d+ to \\d+ lost"_s, false},
        {"fast, garbled", Phase::Fast, {f, u"garble-every=10"_s}, 0, u"is no value"_s, false},
        {"fast, cut", Phase::Fast, {f, u"cut-every=10"_s}, 0, u"samples lost|is no value"_s, false},
        {"fast, hang-up", Phase::Fast, {f, u"hangup-after=12"_s}, 0, u"line to the instrument was lost"_s, true},
        {"fast, killed", Phase::Fast, {}, 1500, u"line to the instrument was lost"_s, true},
    };
    return rows;
}

// ---- the cell ---------------------------------------------------------------

namespace {

// A record line: a five-digit number, a time, a date and time, DCV and the reading, up to the
// carriage return; capture 1 is the number and capture 2 the reading text.
const QRegularExpression kRecord(
    uR"(^(\d{5}),   \d\d:\d\d:\d\d,    \d{4}/\d\d/\d\d \d\d:\d\d:\d\d, +DCV, +([^ ,]+), +[^,]*, +[^,]*,\r$)"_s);

// The simulator's arguments with numbered readings added to its state.
QStringList withNumbering(QStringList arguments)
{
    // An existing state gets numbered=1 put before it, so "timescale=188" becomes
    // "numbered=1,timescale=188"; with no state, or "--state" last with no value, a new pair is
    // appended.
    const qsizetype state = arguments.indexOf(u"--state"_s);
    if (state >= 0 && state + 1 < arguments.size())
        arguments[state + 1] = u"numbered=1,"_s + arguments[state + 1];
    else
        arguments += {u"--state"_s, u"numbered=1"_s};
    return arguments;
}

// A serial port as the channel opens one, its waits watched.
shell::DmmLink::DeviceFactory watchedPorts(WaitWatch &watch)
{
    // The factory holds a reference to watch, so the watch must outlive the link; in LineCell it
    // is declared before link and so destroyed after it.
    return [&watch](int port, qint32 baud, shell::LinkError *error, QString *why) -> std::unique_ptr<QIODevice> {
        auto serial = std::make_unique<WatchedPort>(watch);
        serial->setPortName(shell::devicePathForPort(port));
        serial->setBaudRate(baud);
        // On failure the error and reason are filled in and no device is returned; the unopened
        // port is destroyed.
        if (serial->open(QIODevice::ReadWrite))
            return serial;
        *error = shell::LinkError::OpenFailed;
        *why = serial->errorString();
        return nullptr;
    };
}

} // namespace

LineCell::LineCell(const QStringList &simArguments)
    : sim(withNumbering(simArguments)), link(watchedPorts(watch)), run(parts.panel, table, clock)
{
    // Each channel event, as it runs, asks the link whether it is still inside a wait.
    watch.setChannelWaits([this] { return link.isWaiting(); });
    rt::setProgramFolder(dir.path());
    // The simulator's line path goes into the environment variable before the link is set to port
    // 1 and opened.
    qputenv("RAVELO_COM1", QFile::encodeName(sim.linkPath()));
    link.Port(1);
    link.BaudRate(115200);
    // Counts each "read? buf" as it goes out; with numbered readings, this count is the number the
    // newest record should hold.
    link.setWriteTap([this](const QString &command) {
        if (command.startsWith(u"read? buf"))
            ++readingQueries;
    });
    Panel &p = parts.panel;
    p.state.MODE1 = u"DCV"_s;
    p.state.MODE1_RANGE = u"AUTO"_s;
    p.state.SETTING.REC_EVERY = u"1"_s;
    p.display.setAllLit(false);  // no filter: the reading bound is 2 s and a little
    p.state.SPEED_CODE = u"M"_s;
    p.display.setLit(display::Lamp::M_LAB, true);
    p.controls.CHK_COM_TF.enabled = false;
    p.controls.Speed_TIME.items = shell::sampleIntervals();
    p.controls.CONT_TIME_LIST.items = shell::testTimes();
    runs::connectRunTimers(run);
    // When the run opens its name box, "line" is filled in and OK clicked at once, so the run goes
    // on unattended.
    QObject::connect(&run.events, &runs::RunEvents::nameBoxOpened, [this] {
        parts.controls.INPU_NAME_TEXT = u"line"_s;
        runs::INPU_NAME_OK_Click(run);
    });
    // Each pass begins after the one before: the newest record, when
    // the pass before made one, holds the reading of that pass's query.
    run.passBegan = [this](runs::Nanos) { checkNewestRecord(); };
}

// Clears the program folder, so it no longer names the temporary folder that is removed with this
// cell.
LineCell::~LineCell() { rt::setProgramFolder({}); }

bool LineCell::open()
{
    // The link opens only if the simulator started; REMOTE_OK follows the outcome either way.
    const bool ok = sim.started() && link.Open();
    parts.state.REMOTE_OK = ok;
    return ok;
}

void LineCell::checkNewestRecord()
{
    const qint32 count = parts.state.RECORD_COUNT;
    // No new record since the last check: the same newest line would be judged again.
    if (count == m_recordsSeen)
        return;
    m_recordsSeen = count;
    const QList<QByteArray> lines = fileLines(recordFile());
    // On an empty list value(-1) gives an empty line, which fails the match and is noted; a record
    // reading 5 after 5 queries passes, any other number is noted.
    const QRegularExpressionMatch m = kRecord.match(QString::fromLatin1(lines.value(lines.size() - 1)));
    if (!m.hasMatch() || rt::leadingNumber(m.captured(2)) != double(readingQueries))
        ownQueryMismatches.append(
            u"record %1 holds %2 after query %3"_s.arg(count).arg(m.captured(2)).arg(readingQueries));
}

QString LineCell::recordFile() const
{
    const QDir folder(dir.filePath(u"SAVE DATA"_s));
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    // The last name in sorted order is taken; no files gives an empty path.
    return names.isEmpty() ? QString() : folder.filePath(names.last());
}

void LineCell::runFor(const QString &interval, const QString &minutes, std::chrono::milliseconds limit)
{
    parts.controls.Speed_TIME.text = interval;
    shell::Speed_TIME_Click(parts.panel);
    parts.controls.CONT_TIME_LIST.text = minutes;
    shell::CONT_TIME_LIST_Click(parts.panel);
    // A local loop runs the panel until the run phase is Idle again, checked every 50 ms, or until
    // limit passes, whichever comes first.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (parts.state.runPhase == shell::RunPhase::Idle)
            loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    runs::START_IMG_MouseDown(run);
    runs::START_IMG_MouseUp(run);
    // The poll starts only after START, so a run that never leaves Idle ends the loop at the first
    // poll, 50 ms in.
    poll.start(50);
    loop.exec();
}

void LineCell::runRow(const RunRow &row)
{
    link.setExpectedReadingTime(50ms);
    if (row.killAfterMs > 0)
        QTimer::singleShot(row.killAfterMs, [this] { killSimulator(); });
    const bool fast = row.phase == Phase::Fast;
    runFor(fast ? u"33.333"_s : u"500"_s, fast ? u"0.05"_s : u"0.1"_s, 60s);
    // A normal run's last pass has no later pass to check its record, so it is checked here; fast
    // runs are not checked record by record.
    if (!fast)
        checkNewestRecord();
}

bool LineCell::exchange(const IdleExchangeRow &row)
{
    // Without identify, one start-up *IDN? is asked and the result is whether a reply came; with
    // it, the whole identification runs and the result is always true.
    if (!row.identify)
        return shell::ask(parts.panel, u"*IDN?\\10"_s, shell::Asker::StartUp).has_value();
    shell::RDX_INF_TEST(parts.panel);
    return true;
}

QString LineCell::checkRecords(bool rising) const
{
    if (recordFile().isEmpty())
        return {};  // no file, or one that never got a record and went
    const QList<QByteArray> lines = fileLines(recordFile());
    double last = 0;
    // Records start after three header lines, so index i must hold record i-2 and the message
    // gives file line i+1: index 3 must be numbered 00001.
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = kRecord.match(QString::fromLatin1(lines[i]));
        if (!m.hasMatch())
            return u"line %1 is no record: %2"_s.arg(i + 1).arg(QString::fromLatin1(lines[i]));
        if (m.captured(1).toInt() != i - 2)
            return u"line %1 is numbered %2"_s.arg(i + 1).arg(m.captured(1));
        const double value = rt::leadingNumber(m.captured(2));
        // In rising mode the first value must be above 0, and each one above the one before.
        if (rising && value <= last)
            return u"line %1 holds %2 after %3"_s.arg(i + 1).arg(value).arg(last);
        last = value;
    }
    return {};
}

// SIGKILL ends the simulator at once, with no cleanup of its own.
void LineCell::killSimulator() { ::kill(pid_t(sim.process().processId()), SIGKILL); }

bool LineCell::says(const QString &pattern) const
{
    // The pattern is compiled on each call; the status log is searched before the recorded
    // messages.
    const QRegularExpression re(pattern);
    for (const QString &line : parts.status.lines())
        if (re.match(line).hasMatch())
            return true;
    for (const rt::Message &m : messages.messages())
        if (re.match(m.text).hasMatch())
            return true;
    return false;
}
