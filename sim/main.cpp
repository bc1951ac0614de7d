// ravelo-sim: the simulated instrument on a pseudo-terminal, for end-to-end
// runs of the program (RAVELO_COM1=/tmp/ravelo-com1 after
// "ravelo-sim --link /tmp/ravelo-com1").
//
// The simulator keeps a descriptor of its own on the pty's slave side, so a
// client may close the port and open it again without the master seeing a
// hang-up. On a scripted hang-up it closes both sides and leaves: a client
// then reads EOF or EIO, as from an unplugged adapter.

#include "sim/instrument.h"
#include "sim/line.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Returned only by main, for a bad option or a bad --state list. kFailed covers every later
// failure, from opening the log onward, including the ones serve reports.
constexpr int kBadArguments = 2;
constexpr int kFailed = 1;

constexpr char kUsage[] =
    "usage: ravelo-sim --link PATH [--baud N] [--eol cr|lf|crlf|lfcr] [--log FILE]\n"
    "                  [--idn TEXT] [--state key=value,...] [--fault LIST]\n"
    "       ravelo-sim --help\n"
    "  --link PATH   symbolic link to the pty's slave side (an old link is replaced)\n"
    "  --baud N      pace replies at N baud, 10 bits a byte (default: no pacing)\n"
    "  --eol E       reply terminator (default cr)\n"
    "  --log FILE    append each command received, one a line\n"
    "  --idn TEXT    identification reply, four comma-separated fields\n"
    "  --state LIST  instrument state: display1=N|auto, display2=N|auto (what a display\n"
    "                reads until another function is selected on it), idn=TEXT,\n"
    "                func1=DCV|ACV|DCI|ACI|2W|4W|Hz|P|DIODE|CONTINU|TEMP, auto1=0|1,\n"
    "                range1=LABEL (10V, 1mA, 10K, ...; after func1; sets auto1=0),\n"
    "                func2=OFF|DCV|ACV|DCI|ACI|2W|4W|Hz|P|9..17, auto2=0|1, range2=LABEL,\n"
    "                rate=S|M|F, filter=0|1, trigger=ext|imm, scanner=0|1, unit=C|F,\n"
    "                tco=B|E|J|K|N|R|S|T, error=ENTRY (once per entry) or error=none,\n"
    "                calcfunc=off|hold|rel|..., holdref=N (answered as written),\n"
    "                reply:QUERY=TEXT (a fixed reply; TEXT auto undoes it),\n"
    "                display1=ol|display2=ol (the overload reading +9.90000000E+37),\n"
    "                triggap=MS (with trigger=ext, between the replies of one *TRG),\n"
    "                filtcount=1..100 (readings per filtered reading), timescale=X (times\n"
    "                every reading time; default 1, 0 answers at once),\n"
    "                numbered=0|1 (display 1 reads 1, 2, 3, ...: which query a reply answers;\n"
    "                CALC:MAX? and CALC:MIN? answer the largest and smallest of them),\n"
    "                chan101..chan118=on|off[,FUNCTION,RANGE,on|off] (a scanner channel:\n"
    "                in the scan, keyword as rout:chan? answers it, range as sent, auto),\n"
    "                scancount=N, scandelay=N, trigdel=N (whole numbers),\n"
    "                filttype=mov|rep, rjunsim=N (hundredths of a degree), dbmref=N,\n"
    "                mathchan=0|1, limupp, limlow, rtdalpha, rtdbeta, rtddelta, mathmmf,\n"
    "                mathmbf, mathperc, relref=NUMBER (any form; read back as +1.500000E+00)\n"
    "  --fault LIST  silent-after=N, garble-every=N, cut-every=N, delay-ms=N, hangup-after=N,\n"
    "                cut-query=QUERY (every reply to QUERY cut, as cut-every cuts one)\n"
    "Prints the slave's path as its first line; serves until SIGTERM or SIGINT.\n"
    "Exit codes: 0 done, 1 could not serve, 2 bad arguments.\n";

// A bad argument is one line that names it and what would do, and points to
// the usage: under a script the line stays readable among the script's own.
constexpr char kSeeHelp[] = "; see --help";

// Filled by the take functions of kOptions, one call per value given. Only link must be set, and
// that is checked after every value has been taken.
struct Options
{
    std::string link;
    int baud = 0;  // 0: no pacing
    sim::Eol eol = sim::Eol::Cr;
    std::string log;
    // Unset unless --idn is given. When set, main passes it to setIdentity before the --state list
    // is applied, so an idn= entry in that list has the last word.
    std::optional<QByteArray> idn;
    // Kept as text. main hands it to Instrument::setStates after setting timescale to 1, so a
    // timescale entry in the list replaces that default.
    QString state;
    sim::Faults faults;
};

// Each option takes a value, as "--name VALUE" or "--name=VALUE". Given
// twice, the later value counts; a bad value fails wherever it stands.
using TakeValue = bool (*)(Options &, const QString &value, QString *why);

// Stores the reason and returns false, so a take function can report and fail in a single return
// statement.
bool fail(QString *why, const QString &reason)
{
    *why = reason;
    return false;
}

bool takeLink(Options &options, const QString &value, QString *why)
{
    if (value.isEmpty())
        return fail(why, QStringLiteral("--link needs a path"));
    // Converted to the local 8-bit encoding because symlink, readlink and lstat take file-system
    // bytes.
    options.link = value.toLocal8Bit().toStdString();
    return true;
}

bool takeBaud(Options &options, const QString &value, QString *why)
{
    bool ok = false;
    // toInt clears ok for text that is no whole number. The range check refuses zero and
    // negatives, so Server never divides by zero for the period. At 4000000 baud a byte lasts 2500
    // ns.
    options.baud = value.toInt(&ok);
    if (!ok || options.baud <= 0 || options.baud > 4'000'000)
        return fail(why, QStringLiteral("--baud needs a rate from 1 to 4000000, not \"%1\"").arg(value));
    return true;
}

bool takeEol(Options &options, const QString &value, QString *why)
{
    const std::optional<sim::Eol> eol = sim::parseEol(value);
    if (!eol)
        return fail(why, QStringLiteral("--eol is cr, lf, crlf or lfcr, not \"%1\"").arg(value));
    options.eol = *eol;
    return true;
}

// An empty value is accepted and leaves logging off, because main opens the log only for a
// non-empty path.
bool takeLog(Options &options, const QString &value, QString *)
{
    options.log = value.toLocal8Bit().toStdString();
    return true;
}

bool takeIdn(Options &options, const QString &value, QString *)
{
    options.idn = value.toUtf8();
    return true;
}

// Checked against the instrument once all options are in.
bool takeState(Options &options, const QString &value, QString *)
{
    options.state = value;
    return true;
}

bool takeFaults(Options &options, const QString &value, QString *why)
{
    QString reason;
    // parseFaults fills reason when it returns nothing, and the message is prefixed with the
    // option's name.
    const std::optional<sim::Faults> faults = sim::parseFaults(value, &reason);
    if (!faults)
        return fail(why, QStringLiteral("--fault: %1").arg(reason));
    options.faults = *faults;
    return true;
}

struct OptionRow
{
    const char *name;
    const char *valueName;  // as the usage names it
    TakeValue take;
};
// Both the parser's option set and the take order come from this table. Values are taken row by
// row, not in command-line order, so a bad --link is reported before a bad --baud wherever each
// stands.
constexpr OptionRow kOptions[] = {
    // name    value   take
    {"link",   "PATH", takeLink},
    {"baud",   "N",    takeBaud},
    {"eol",    "E",    takeEol},
    {"log",    "FILE", takeLog},
    {"idn",    "TEXT", takeIdn},
    {"state",  "LIST", takeState},
    {"fault",  "LIST", takeFaults},
};

// Builds the list of options for error messages, for example "--link, --baud, --eol, --log, --idn,
// --state, --fault, --help".
QString knownOptions()
{
    QStringList names;
    for (const OptionRow &row : kOptions)
        names.append(QStringLiteral("--") + QString::fromLatin1(row.name));
    names.append(QStringLiteral("--help"));
    return names.join(QStringLiteral(", "));
}

// Options, or nothing with the reason in `why`; `help` says the usage was
// asked for (then nothing else is looked at).
std::optional<Options> parseArguments(int argc, char **argv, bool *help, QString *why)
{
    // parse is used rather than process, so errors come back here and are worded with kSeeHelp
    // instead of the parser ending the program itself.
    QCommandLineParser parser;
    for (const OptionRow &row : kOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(row.name), QString(),
                                            QString::fromLatin1(row.valueName)));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(helpOption);
    QStringList arguments;
    // argv[0] is included because QCommandLineParser::parse treats the first argument as the
    // program name.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const bool parsed = parser.parse(arguments);
    *help = parser.isSet(helpOption);
    if (*help)
        return std::nullopt;
    if (!parsed) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // A one-letter unknown name was given with a single dash, so "-x" is echoed as "-x"
            // and "--xyz" as "--xyz".
            const QString dashes = unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
            *why = QStringLiteral("unknown option \"%1%2\" (options: %3)")
                       .arg(dashes, unknown.first(), knownOptions());
        } else {
            *why = parser.errorText();  // "Missing value after '--link'."
            // The trailing period is dropped because main appends "; see --help" to the reason.
            if (why->endsWith(u'.'))
                why->chop(1);
        }
        return std::nullopt;
    }
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
        *why = QStringLiteral("unknown argument \"%1\" (every value follows its option: %2)")
                   .arg(extra.first(), knownOptions());
        return std::nullopt;
    }
    Options options;
    // values returns every occurrence in command-line order, so each later value overwrites the
    // earlier one. The first bad value ends parsing with its reason.
    for (const OptionRow &row : kOptions)
        for (const QString &value : parser.values(QString::fromLatin1(row.name)))
            if (!row.take(options, value, why))
                return std::nullopt;
    if (options.link.empty()) {
        *why = QStringLiteral("--link PATH is required");
        return std::nullopt;
    }
    return options;
}

// A self-pipe: the handler writes one byte and serve polls the read end, which turns an
// asynchronous signal into a readable descriptor. Both ends are non-blocking, so a full pipe never
// stalls the handler.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // errno is saved because write may change it while the interrupted code is about to inspect
    // it.
    const int saved = errno;
    const char byte = 1;
    // The result is ignored: if the pipe is full, a byte is already waiting to wake poll.
    [[maybe_unused]] const ssize_t n = write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

// Sets close-on-exec and adds statusFlags to the status flags already present. With 0, only
// close-on-exec changes.
bool setFlags(int fd, int statusFlags)
{
    return fcntl(fd, F_SETFD, FD_CLOEXEC) == 0
           && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | statusFlags) == 0;
}

bool watchSignals()
{
    if (pipe(g_signalPipe) != 0 || !setFlags(g_signalPipe[0], O_NONBLOCK)
        || !setFlags(g_signalPipe[1], O_NONBLOCK))
        return false;
    // sa_flags stays zero, so there is no SA_RESTART: a signal interrupts poll with EINTR, which
    // serve treats as a timeout.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        if (sigaction(signal, &action, nullptr) != 0)
            return false;
    // With SIGPIPE ignored, such a write returns an error to its caller instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

void complain(const char *what, const std::string &detail = {})
{
    // Prints "ravelo-sim: what: detail", or just "ravelo-sim: what" when detail is empty.
    std::fprintf(stderr, "ravelo-sim: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
}

struct Pty
{
    int master = -1;
    int slave = -1;  // our own, so a client's close is no hang-up
    std::string slavePath;
};

std::optional<Pty> openPty()
{
    Pty pty;
    // O_NOCTTY keeps the pty from becoming this process's controlling terminal.
    pty.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (pty.master < 0 || grantpt(pty.master) != 0 || unlockpt(pty.master) != 0)
        return std::nullopt;
    if (const char *name = ptsname(pty.master))
        pty.slavePath = name;
    else
        return std::nullopt;
    pty.slave = open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY);
    termios raw = {};
    if (pty.slave < 0 || tcgetattr(pty.slave, &raw) != 0)
        return std::nullopt;
    // Raw mode turns off echo, line editing and CR/LF translation, so replies and commands cross
    // the pty byte for byte with their terminators intact.
    cfmakeraw(&raw);
    // The master is made non-blocking for serve's read and write loops. The slave stays blocking
    // and only gains close-on-exec.
    if (tcsetattr(pty.slave, TCSANOW, &raw) != 0 || !setFlags(pty.master, O_NONBLOCK)
        || !setFlags(pty.slave, 0))
        return std::nullopt;
    return pty;
}

// Replaces a symbolic link at path, never anything else.
bool makeLink(const std::string &path, const std::string &target)
{
    struct stat st = {};
    // lstat examines the link itself rather than its target, so even a dangling old link is
    // recognised and replaced.
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            complain("refusing to replace something that is not a symbolic link", path);
            return false;
        }
        if (unlink(path.c_str()) != 0) {
            complain("cannot remove the old link", path + ": " + std::strerror(errno));
            return false;
        }
    }
    if (symlink(target.c_str(), path.c_str()) != 0) {
        complain("cannot make the link", path + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

// Removes the link only while it still points at our slave.
void removeLink(const std::string &path, const std::string &target)
{
    char buffer[4096];
    const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    // readlink does not add a terminator, so the target is compared using the returned length. A
    // link that was replaced by another process's link is left alone.
    if (n > 0 && std::string(buffer, size_t(n)) == target)
        unlink(path.c_str());
}

class Server
{
public:
    // The period is 10 bits times 1e9 ns divided by the baud rate. At 9600 baud that is 1041666
    // ns, about 1.04 ms per byte. Server gets copies of the descriptors; main keeps the originals
    // and closes them once serve returns.
    Server(const Options &options, sim::Instrument &instrument, Pty pty, std::FILE *log)
        : m_line(instrument, options.faults, options.eol), m_pty(std::move(pty)),
          m_log(log), m_start(Clock::now()),
          m_periodNs(options.baud > 0 ? 10'000'000'000LL / options.baud : 0)
    {
    }

    int serve();

private:
    using Clock = std::chrono::steady_clock;
    // Times count from the server's start; Line receives them divided down to whole milliseconds.
    qint64 nowNs() const
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - m_start).count();
    }
    bool receive(qint64 now);
    bool send(qint64 now);
    int pollTimeoutMs(qint64 now) const;
    void logCommands();

    sim::Line m_line;
    Pty m_pty;
    std::FILE *m_log;
    Clock::time_point m_start;
    qint64 m_periodNs;    // one byte at the chosen baud; 0 without pacing
    // The earliest time, on the nowNs scale, at which the next paced byte may be written.
    qint64 m_nextByteNs = 0;
    bool m_blocked = false;  // the pty took no more: wait until it does
    QByteArray m_out;     // due bytes not written yet
};

// Reads until the non-blocking master reports EAGAIN. It returns false on end of file or any other
// error, and returns true early after a scripted hang-up, leaving later input unread.
bool Server::receive(qint64 now)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(m_pty.master, buffer, sizeof buffer);
        if (n > 0) {
            m_line.receive(QByteArray(buffer, n), now / 1'000'000);
            logCommands();
            if (m_line.hungUp())
                return true;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return true;
        complain("reading the pty failed", n == 0 ? "end of file" : std::strerror(errno));
        return false;
    }
}

void Server::logCommands()
{
    // Commands are taken from the line whether or not a log is open; without a log they are simply
    // dropped.
    for (const QByteArray &command : m_line.takeCommands()) {
        if (!m_log)
            continue;
        std::fwrite(command.constData(), 1, size_t(command.size()), m_log);
        std::fputc('\n', m_log);
        std::fflush(m_log);
    }
}

bool Server::send(qint64 now)
{
    const QByteArray due = m_line.takeDue(now / 1'000'000);
    if (!due.isEmpty()) {
        // A reply arriving after idle time starts no earlier than now, so the idle time cannot be
        // spent as a burst.
        if (m_out.isEmpty())
            m_nextByteNs = std::max(m_nextByteNs, now);
        m_out += due;
    }
    if (m_out.isEmpty())
        return true;
    qint64 count = m_out.size();
    if (m_periodNs > 0) {
        // Catch up at most 2 ms of lateness (poll wakes to the ms), never
        // a burst after the pty was full.
        m_nextByteNs = std::max(m_nextByteNs, now - 2'000'000);
        // Allows every byte whose time has come. For example, at a period of 1 ms with the next
        // byte 2 ms late: 2e6 / 1e6 + 1 = 3 bytes. A next-byte time still in the future allows
        // none.
        count = m_nextByteNs > now ? 0 : std::min<qint64>(count, (now - m_nextByteNs) / m_periodNs + 1);
    }
    if (count == 0)
        return true;
    const ssize_t n = write(m_pty.master, m_out.constData(), size_t(count));
    if (n < 0) {
        // Only EAGAIN marks the pty full; an EINTR leaves the flag clear and the bytes wait for
        // the next pass.
        m_blocked = errno == EAGAIN;
        if (errno == EAGAIN || errno == EINTR)
            return true;
        complain("writing the pty failed", std::strerror(errno));
        return false;
    }
    // A short write means the pty's buffer filled up. serve then waits for POLLOUT instead of
    // waking for pacing.
    m_blocked = n < count;
    m_out.remove(0, n);
    // Advances by the bytes actually written. Without pacing the period is 0 and this has no
    // effect.
    m_nextByteNs += n * m_periodNs;
    return true;
}

// Returns -1 (wait indefinitely) when nothing is scheduled. While blocked, pacing sets no wake
// time, because POLLOUT wakes the loop instead.
int Server::pollTimeoutMs(qint64 now) const
{
    std::optional<qint64> wakeNs;
    if (const std::optional<qint64> due = m_line.nextDue())
        wakeNs = *due * 1'000'000;
    if (!m_out.isEmpty() && m_periodNs > 0 && !m_blocked)
        wakeNs = std::min(wakeNs.value_or(m_nextByteNs), m_nextByteNs);
    if (!wakeNs)
        return -1;
    // For example, a wake 1.5 ms ahead gives (1500000 + 999999) / 1000000 = 2 ms. A past wake
    // clamps to 0, and any wait is capped at 60 s.
    const qint64 ms = (*wakeNs - now + 999'999) / 1'000'000;  // rounded up: never early
    return int(std::clamp<qint64>(ms, 0, 60'000));
}

int Server::serve()
{
    for (;;) {
        // Each pass sends whatever is due first, then sleeps in poll until input, a signal,
        // writability or the next due time.
        qint64 now = nowNs();
        if (!send(now))
            return kFailed;
        pollfd fds[2] = {{m_pty.master, POLLIN, 0}, {g_signalPipe[0], POLLIN, 0}};
        // Unpaced output is written all at once, so bytes still pending after send mean the pty
        // was full or the write was interrupted.
        if (m_blocked || (!m_out.isEmpty() && m_periodNs == 0))
            fds[0].events |= POLLOUT;
        const int ready = poll(fds, 2, pollTimeoutMs(now));
        if (ready < 0 && errno != EINTR) {
            complain("poll failed", std::strerror(errno));
            return kFailed;
        }
        // A timeout or an interrupted poll loops back to send, which writes whatever became due.
        if (ready <= 0)
            continue;
        // The signal pipe is checked before the pty, and the pty is drained once so commands
        // already received reach the log.
        if (fds[1].revents) {
            // SIGTERM, SIGINT or SIGHUP: what came before it is logged first.
            receive(nowNs());
            return 0;
        }
        if (fds[0].revents & POLLOUT)
            m_blocked = false;
        if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
            now = nowNs();
            if (!receive(now))
                return kFailed;
            if (m_line.hungUp())
                return 0;  // the scripted hang-up: leave, closing both sides
        }
    }
}

} // namespace

// Arguments and state are checked before any resource is opened, then the log, signal handling,
// pty and link are set up in that order. Each failure returns kFailed, leaving what was opened to
// process exit.
int main(int argc, char **argv)
{
    QString why;
    bool help = false;
    const std::optional<Options> options = parseArguments(argc, argv, &help, &why);
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!options) {
        std::fprintf(stderr, "ravelo-sim: %s%s\n", qPrintable(why), kSeeHelp);
        return kBadArguments;
    }
    sim::Instrument instrument;
    if (options->idn)
        instrument.setIdentity(*options->idn);
    // On a line the instrument takes its time for every reading.
    instrument.setState(u"timescale", u"1");
    // Applied after the timescale default, so "--state timescale=0" still answers at once.
    if (!instrument.setStates(options->state, &why)) {
        std::fprintf(stderr, "ravelo-sim: --state: %s%s\n", qPrintable(why), kSeeHelp);
        return kBadArguments;
    }

    std::FILE *log = nullptr;
    // Opened for appending, so several runs can share one log.
    if (!options->log.empty() && !(log = std::fopen(options->log.c_str(), "a"))) {
        complain("cannot open the log", options->log + ": " + std::strerror(errno));
        return kFailed;
    }
    if (!watchSignals()) {
        complain("cannot watch signals", std::strerror(errno));
        return kFailed;
    }
    const std::optional<Pty> pty = openPty();
    if (!pty) {
        complain("cannot open a pseudo-terminal", std::strerror(errno));
        return kFailed;
    }
    if (!makeLink(options->link, pty->slavePath))
        return kFailed;
    // The slave's path is printed only after the link exists, so a script that reads this first
    // line can open either the link or the path.
    std::printf("%s\n", pty->slavePath.c_str());
    std::fflush(stdout);

    const int result = Server(*options, instrument, *pty, log).serve();

    close(pty->master);
    close(pty->slave);
    // Removes the link only if it still points at this run's slave, so a link made by a newer
    // simulator is kept.
    removeLink(options->link, pty->slavePath);
    if (log)
        std::fclose(log);
    return result;
}
