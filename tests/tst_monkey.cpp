// The whole program at the hands of a random person. Each session is a
// program of its own on ravelo-sim, with a line fault chosen for it: this
// test program started again with "--session SEED FOLDER ACTIONS", which
// builds the main window with the real boxes and hears the end signals as
// app/main.cpp does, then takes that many random actions through the
// window system (support/monkey_hands.h) and asks the end by the status
// window's Quit, the main window's close or a signal.
//
// From outside, once the session has ended: it ended within 10 s of the
// end being asked, with status 0; nothing on standard error (no sanitizer
// report, no warning); the instrument got "SYST:LOC" last and nothing after
// it, and only once after the end was asked; every file in SAVE DATA/ and
// SCAN DATA/ reads back whole.
//
// A few sessions from a fixed seed run among the tests. More by hand:
//   RAVELO_MONKEY_SEED=first seed   RAVELO_MONKEY_SESSIONS=count
//   RAVELO_MONKEY_ACTIONS=actions a session
//   RAVELO_MONKEY_SHOW=1 prints every session's actions as they come, not
//   only a failed one's
// A failing session prints its seed, its plan, its actions and the command
// that runs it again.

#include "formats/setting_record.h"
#include "platform/end_signals.h"
#include "platform/program_folder.h"
#include "support/monkey_checks.h"
#include "support/monkey_hands.h"
#include "support/sim_process.h"
#include "windows/dialogs_window.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The sessions among the tests: short, so that they stay about a minute
// under the sanitizers.
constexpr quint32 kSeed = 5;
constexpr int kSessions = 4;
constexpr int kActions = 12;

// The end must come this soon after it is asked; and a session that says
// nothing for this long has stopped taking events.
constexpr int kEndBoundMs = 10000;
constexpr int kSilenceBoundMs = 30000;

// A line fault: "%1" is a number drawn from [low, high]. A sound line
// comes twice as often as any one fault.
struct FaultChoice
{
    const char16_t *form;
    int low, high;
};
constexpr FaultChoice kFaults[] = {
    {u"", 0, 0},
    {u"", 0, 0},
    {u"delay-ms=%1", 50, 1300},
    {u"silent-after=%1", 20, 400},
    {u"garble-every=%1", 5, 60},
    {u"cut-every=%1", 5, 60},
    {u"hangup-after=%1", 20, 400},
    {u"cut-query=read? buf", 0, 0},
    {u"cut-query=fetc?", 0, 0},
};

// The instrument: a scanner fitted, some of its channels ticked, its
// filter on now and then.
const QString kChannels = u"chan101=on,VOLT,10,on,chan102=on,RES,1000,off,chan117=on,CURR,10,on,"
                          "scancount=3,scandelay=20"_s;
const QStringList kIntervals = {u"200"_s, u"500"_s, u"1000"_s, u"10000"_s, u"16.667"_s};
const QStringList kTestTimes = {u"0.5"_s, u"1"_s, u"Continuous"_s};

// What a seed makes of a session, beside the actions themselves.
struct Plan
{
    quint32 seed = 0;
    QString fault;  // "" none
    QString state;
    QString interval;
    QString testTime;
    int actions = 0;
    EndWay end = EndWay::Quit;

    // The number of commands after which the instrument hangs up; 0 never.
    qsizetype hangsUpAt() const
    {
        return fault.startsWith(u"hangup-after="_s) ? fault.mid(fault.indexOf(u'=') + 1).toInt() : 0;
    }
    QStringList simArguments() const
    {
        QStringList arguments{u"--state"_s, state};
        if (!fault.isEmpty())
            arguments += {u"--fault"_s, fault};
        return arguments;
    }
    QString text() const
    {
        return u"seed %1: fault \"%2\", state \"%3\", interval %4 ms, test time %5, %6 actions, to end by %7"_s
            .arg(seed)
            .arg(fault.isEmpty() ? u"none"_s : fault, state, interval, testTime)
            .arg(actions)
            .arg(endWayName(end));
    }
};

Plan planFor(quint32 seed, int actions)
{
    // A stream of its own, so the hands' choices stay what they were when
    // a choice is added here.
    QRandomGenerator random(seed ^ 0x9e3779b9u);
    const auto pick = [&random](qsizetype n) { return int(random.bounded(quint32(n))); };
    Plan plan;
    plan.seed = seed;
    const FaultChoice &fault = kFaults[pick(std::size(kFaults))];
    plan.fault = QString::fromUtf16(fault.form);
    if (fault.high > 0)
        plan.fault = plan.fault.arg(fault.low + pick(fault.high - fault.low + 1));
    plan.state = u"scanner=on"_s;
    if (pick(2) == 0)
        plan.state += u',' + kChannels;
    if (pick(4) == 0)
        plan.state += u",filter=1"_s;
    plan.interval = kIntervals[pick(kIntervals.size())];
    plan.testTime = kTestTimes[pick(kTestTimes.size())];
    plan.actions = actions;
    // Consecutive seeds take the ways in turn.
    plan.end = EndWay(seed % 5);
    return plan;
}

bool showActions()
{
    return qEnvironmentVariableIntValue("RAVELO_MONKEY_SHOW") != 0;
}

int environmentNumber(const char *name, int otherwise)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : otherwise;
}

// ---- The session's side --------------------------------------------------------

// The program as app/main.cpp builds it, on the folder given, with the
// hands at it.
int sessionMain(int argc, char *argv[])
{
    const quint32 seed = QByteArray(argv[2]).toUInt();
    const QString folder = QString::fromLocal8Bit(argv[3]);
    const int actions = QByteArray(argv[4]).toInt();
    rt::catchEndSignals();
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"RAVELO"_s);
    rt::setProgramFolder(folder);
    windows::installDialogs();
    shell::DmmLink link;
    shell::MDImain window(link, folder);
    window.show();
    rt::EndSignals endSignals;
    QObject::connect(&endSignals, &rt::EndSignals::endAsked, &window, &shell::MDImain::endProgram);
    const Plan plan = planFor(seed, actions);
    std::printf("session %s\n", qPrintable(plan.text()));
    std::fflush(stdout);
    MonkeyHands hands(window, seed, actions, plan.end);
    hands.start();
    return app.exec();
}

// ---- The test's side -----------------------------------------------------------

struct Ended
{
    QStringList faults;
    QString output;  // the session's standard output: its actions
    int actionsDone = 0;
    QString endedBy;  // the way the end was asked, as it came
};

QStringList logLines(const QString &path)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

Ended runSession(const Plan &plan)
{
    Ended ended;
    QTemporaryDir folder;
    QTemporaryDir runtime;  // a private runtime folder, as ./scripts/run gives one
    SimProcess sim(QStringList{u"--baud"_s, u"115200"_s} + plan.simArguments());
    const QString logPath = sim.logPath();
    if (!sim.started()) {
        ended.faults.append(u"ravelo-sim did not start: "_s + sim.errors());
        return ended;
    }
    shell::SETTING setting;
    setting.PORT = 1;
    setting.BAUD = 115200;
    setting.REC_EVERY = u"1"_s;
    setting.TEST_TIME_TEXT = plan.testTime;
    setting.SPEED = plan.interval;
    if (!shell::writeSetting(shell::settingPath(folder.path()), setting)
        || !QFile::link(QStringLiteral(RAVELO_PICTURES_FOLDER), folder.filePath(u"DISPLAY_BMP"_s))) {
        ended.faults.append(u"the program's folder could not be set up"_s);
        return ended;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"RAVELO_COM1"_s, sim.linkPath());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    if (!environment.contains(u"XDG_RUNTIME_DIR"_s)) {
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(),
                  {u"--session"_s, QString::number(plan.seed), folder.path(), QString::number(plan.actions)});
    if (!process.waitForStarted(10000)) {
        ended.faults.append(u"the session did not start"_s);
        return ended;
    }

    QByteArray output;
    QByteArray errorOutput;  // read as it comes, so a full pipe never stops the session
    QElapsedTimer sinceLine;
    sinceLine.start();
    QElapsedTimer sinceAsked;
    bool asked = false;
    qsizetype wireBeforeTheEnd = 0;  // the commands received when the end was asked
    bool finished = false;
    while (!finished) {
        finished = process.waitForFinished(50);
        errorOutput += process.readAllStandardError();
        const QByteArray more = process.readAllStandardOutput();
        if (!more.isEmpty()) {
            output += more;
            sinceLine.restart();
            if (showActions()) {
                std::fwrite(more.constData(), 1, size_t(more.size()), stdout);
                std::fflush(stdout);
            }
        }
        if (!asked && output.contains("\nending asked: ")) {
            asked = true;
            sinceAsked.start();
            wireBeforeTheEnd = logLines(logPath).size();
        }
        if (finished)
            break;
        if (asked && sinceAsked.elapsed() > kEndBoundMs) {
            ended.faults.append(u"the program did not end within %1 s of the end being asked"_s.arg(kEndBoundMs / 1000));
            break;
        }
        if (!asked && sinceLine.elapsed() > kSilenceBoundMs) {
            ended.faults.append(u"nothing happened for %1 s before the end was asked: the program takes no events"_s.arg(
                kSilenceBoundMs / 1000));
            break;
        }
    }
    if (!finished) {
        process.kill();
        process.waitForFinished();
        output += process.readAllStandardOutput();
    } else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ended.faults.append(process.exitStatus() == QProcess::NormalExit
                                ? u"the program ended with status %1"_s.arg(process.exitCode())
                                : u"the program crashed"_s);
    }
    ended.output = QString::fromLocal8Bit(output);
    // An action of several steps prints a line for each, under its number.
    QRegularExpressionMatchIterator actionLines = QRegularExpression(u"^action (\\d+):"_s,
        QRegularExpression::MultilineOption).globalMatch(ended.output);
    while (actionLines.hasNext())
        ended.actionsDone = actionLines.next().captured(1).toInt();
    const QRegularExpressionMatch askedLine = QRegularExpression(u"\nending asked: ([^\n]*)"_s).match(ended.output);
    ended.endedBy = askedLine.hasMatch() ? askedLine.captured(1) : u"no end asked"_s;
    if (finished && !asked)
        ended.faults.append(u"the program ended before its end was asked"_s);
    // The offscreen platform's own words on what it cannot do for a window
    // (raise it, grab the keyboard for a menu, take a box's size limits):
    // the platform the test runs on says them, not the program.
    QString errors = QString::fromLocal8Bit(errorOutput + process.readAllStandardError());
    errors.remove(QRegularExpression(u"^This plugin does not support [^\n]*\n"_s,
                                     QRegularExpression::MultilineOption));
    if (!errors.isEmpty())
        ended.faults.append(u"standard error:\n"_s + errors.trimmed());
    if (finished) {
        ended.faults += wireFaults(logLines(logPath), wireBeforeTheEnd, plan.hangsUpAt());
        ended.faults += fileFaults(folder.path());
    }
    return ended;
}

} // namespace

class TestMonkey : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void session_data();
    void session();
};

void TestMonkey::session_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("actions");
    const auto first = quint32(environmentNumber("RAVELO_MONKEY_SEED", int(kSeed)));
    const int sessions = environmentNumber("RAVELO_MONKEY_SESSIONS", kSessions);
    const int actions = environmentNumber("RAVELO_MONKEY_ACTIONS", kActions);
    for (int k = 0; k < sessions; ++k)
        QTest::addRow("seed %u", first + quint32(k)) << first + quint32(k) << actions;
}

// One session: the program at a person's random hands, ended one way.
void TestMonkey::session()
{
    QFETCH(quint32, seed);
    QFETCH(int, actions);
    const Plan plan = planFor(seed, actions);
    const Ended ended = runSession(plan);
    qInfo("%s: %d actions, ended by %s, %s", qPrintable(plan.text()), ended.actionsDone, qPrintable(ended.endedBy),
          ended.faults.isEmpty() ? "clean" : "FAILED");
    if (ended.faults.isEmpty())
        return;
    const QString replay = u"RAVELO_MONKEY_SEED=%1 RAVELO_MONKEY_SESSIONS=1 RAVELO_MONKEY_ACTIONS=%2 "
                           "QT_QPA_PLATFORM=offscreen %3"_s.arg(seed)
                               .arg(actions)
                               .arg(QCoreApplication::applicationFilePath());
    QFAIL(qPrintable(u"%1\n%2\n-- what the session did:\n%3-- again: %4"_s.arg(
        plan.text(), ended.faults.join(u'\n'), ended.output, replay)));
}

int main(int argc, char *argv[])
{
    if (argc == 5 && qstrcmp(argv[1], "--session") == 0)
        return sessionMain(argc, argv);
    // Each session is bounded here (its end, its silence); Qt Test's own
    // five minutes for a test function would cut a long run by hand.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "2000000000");
    QApplication app(argc, argv);
    TestMonkey test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_monkey.moc"
