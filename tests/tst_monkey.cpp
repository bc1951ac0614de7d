// The whole program at the hands of a random person. Each session is a
// program of its own on ravelo-sim, with a line fault chosen for it: this
// test program started again with "--session SEED FOLDER ACTIONS END
// FAULT ITEM" (the plan's fields, as the test may change them), which
// builds the main window with the real boxes and hears the end signals as
// app/main.cpp does, then takes that many random actions through the
// window system (support/monkey_hands.h) and asks the end by the status
// window's Quit, the main window's close or a signal.
//
// From outside, once the session has ended and the simulator has been
// stopped (so that its log holds all it got): it ended within 10 s of the
// end being asked, with status 0; nothing on standard error (no sanitizer
// report, no warning); the simulator's log, judged whole, ends in
// "SYST:LOC" with never two of them in a row; every file in SAVE DATA/ and
// SCAN DATA/ reads back whole, and the display-1 readings recorded are the
// simulator's, which numbers them 1, 2, 3, ...: each one it sent, in order,
// none twice (support/monkey_checks.h). A demonstration run's file ("Random
// Data") holds the program's own readings: the session names it
// ("demonstration file: ..."), and its readings are not judged.
//
// A few sessions from a fixed seed run among the tests (kSeed, kSessions,
// kActions below), two at a time. More by hand:
//   RAVELO_MONKEY_SEED=first seed   RAVELO_MONKEY_SESSIONS=count
//   RAVELO_MONKEY_ACTIONS=actions a session
//   RAVELO_MONKEY_JOBS=sessions at a time (1 to keep them apart)
//   RAVELO_MONKEY_SHOW=1 prints every session's actions as they come, not
//   only a failed one's
// A failing session prints its seed, its plan, its actions and the command
// that runs it again.

#include "formats/recorded_data.h"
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
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <future>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// The sessions among the tests: few and short, so that they stay within a
// few minutes under the sanitizers; and how many run at a time.
constexpr quint32 kSeed = 5;
constexpr int kSessions = 4;
constexpr int kActions = 12;
constexpr int kJobs = 2;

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
    QString lastItem;  // a sub-window's system menu item picked before the end ("" none)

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
            .arg(endWayName(end))
            + (lastItem.isEmpty() ? QString() : u", after \"%1\" from a system menu"_s.arg(lastItem));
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
    // The simulator numbers its display-1 readings, so that the files show
    // which of them were recorded.
    plan.state = u"scanner=on,numbered=1"_s;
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

// Names, once, each file a demonstration run records into, as a line
// "demonstration file: <name>" on standard output.
void nameDemonstrationFiles(Panel &p)
{
    auto named = std::make_shared<QSet<QString>>();
    const auto look = [&p, named] {
        const shell::PanelState &s = p.state;
        if (!p.controls.Ran_CHK.checked || s.runPhase == shell::RunPhase::Idle || s.FILE_STAMP.isEmpty())
            return;
        const QString name = QFileInfo(formats::recordPath(s.LOG_NAME, s.FILE_STAMP)).fileName();
        if (named->contains(name))
            return;
        named->insert(name);
        std::printf("demonstration file: %s\n", qPrintable(name));
        std::fflush(stdout);
    };
    QObject::connect(&p.controls, &shell::PanelControls::changed, &p.controls, look);
    auto *timer = new QTimer(&p.controls);
    QObject::connect(timer, &QTimer::timeout, &p.controls, look);
    timer->start(20);
}

// The program as app/main.cpp builds it, on the folder given, with the
// hands at it.
int sessionMain(int argc, char *argv[])
{
    const quint32 seed = QByteArray(argv[2]).toUInt();
    const QString folder = QString::fromLocal8Bit(argv[3]);
    const int actions = QByteArray(argv[4]).toInt();
    Plan plan = planFor(seed, actions);
    plan.end = EndWay(QByteArray(argv[5]).toInt());
    plan.fault = QString::fromLocal8Bit(argv[6]);
    plan.lastItem = QString::fromLocal8Bit(argv[7]);
    rt::catchEndSignals();
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"RAVELO"_s);
    rt::setProgramFolder(folder);
    windows::installDialogs();
    shell::DmmLink link;
    shell::MDImain window(link, folder);
    window.show();
    nameDemonstrationFiles(window.panel());
    rt::EndSignals endSignals;
    QObject::connect(&endSignals, &rt::EndSignals::endAsked, &window, &shell::MDImain::endProgram);
    std::printf("session %s\n", qPrintable(plan.text()));
    std::fflush(stdout);
    MonkeyHands hands(window, seed, actions, plan.end);
    hands.endWithSystemMenuItem(plan.lastItem);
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
    QString kinds;    // the hands' count of each kind of action, when they gave one
    qsizetype recorded = 0, scanned = 0;  // the data files it left
};

QStringList logLines(const QString &path)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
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
                  {u"--session"_s, QString::number(plan.seed), folder.path(), QString::number(plan.actions),
                   QString::number(int(plan.end)), plan.fault, plan.lastItem});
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
    const QRegularExpressionMatch kindsLine = QRegularExpression(u"^kinds: ([^\n]*)"_s,
        QRegularExpression::MultilineOption).match(ended.output);
    if (kindsLine.hasMatch())
        ended.kinds = kindsLine.captured(1);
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
        if (!sim.stop())
            ended.faults.append(u"ravelo-sim did not end on SIGTERM"_s);
        const QStringList wire = logLines(logPath);
        ended.faults += wireFaults(wire, plan.hangsUpAt());
        QSet<QString> demonstrations;
        QRegularExpressionMatchIterator named = QRegularExpression(u"^demonstration file: ([^\n]*)"_s,
            QRegularExpression::MultilineOption).globalMatch(ended.output);
        while (named.hasNext())
            demonstrations.insert(named.next().captured(1));
        ended.faults += fileFaults(folder.path(), readingsSent(wire), demonstrations, extremesAsked(wire));
        const QStringList data{u"*.txt"_s};
        ended.recorded = QDir(folder.filePath(u"SAVE DATA"_s)).entryList(data, QDir::Files).size();
        ended.scanned = QDir(folder.filePath(u"SCAN DATA"_s)).entryList(data, QDir::Files).size();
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
    void endPastAWindowHoldingTheMouse_data();
    void endPastAWindowHoldingTheMouse();

private:
    // The seeds of the rows, in order; each session runs on a thread of its
    // own, started up to `m_jobs - 1` rows ahead of the row that reports it.
    QList<quint32> m_seeds;
    int m_jobs = kJobs;
    std::map<quint32, std::future<Ended>> m_running;
};

void TestMonkey::session_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("actions");
    const auto first = quint32(environmentNumber("RAVELO_MONKEY_SEED", int(kSeed)));
    const int sessions = environmentNumber("RAVELO_MONKEY_SESSIONS", kSessions);
    const int actions = environmentNumber("RAVELO_MONKEY_ACTIONS", kActions);
    m_jobs = environmentNumber("RAVELO_MONKEY_JOBS", kJobs);
    m_seeds.clear();
    for (int k = 0; k < sessions; ++k) {
        m_seeds.append(first + quint32(k));
        QTest::addRow("seed %u", first + quint32(k)) << first + quint32(k) << actions;
    }
}

// One session: the program at a person's random hands, ended one way.
void TestMonkey::session()
{
    QFETCH(quint32, seed);
    QFETCH(int, actions);
    const qsizetype at = m_seeds.indexOf(seed);
    for (const quint32 due : at < 0 ? QList<quint32>{seed} : m_seeds.mid(at, m_jobs)) {
        if (!m_running.contains(due))
            m_running.emplace(due, std::async(std::launch::async, runSession, planFor(due, actions)));
    }
    std::future<Ended> running = std::move(m_running.at(seed));
    m_running.erase(seed);
    const Plan plan = planFor(seed, actions);
    const Ended ended = running.get();
    qInfo("%s: %d actions, ended by %s, %lld recorded and %lld scan files, %s%s", qPrintable(plan.text()),
          ended.actionsDone, qPrintable(ended.endedBy), qlonglong(ended.recorded), qlonglong(ended.scanned),
          ended.faults.isEmpty() ? "clean" : "FAILED",
          qPrintable(ended.kinds.isEmpty() ? QString() : u"\n  kinds: "_s + ended.kinds));
    if (ended.faults.isEmpty())
        return;
    const QString replay = u"RAVELO_MONKEY_SEED=%1 RAVELO_MONKEY_SESSIONS=1 RAVELO_MONKEY_ACTIONS=%2 "
                           "QT_QPA_PLATFORM=offscreen %3"_s.arg(seed)
                               .arg(actions)
                               .arg(QCoreApplication::applicationFilePath());
    QFAIL(qPrintable(u"%1\n%2\n-- what the session did:\n%3-- again: %4"_s.arg(
        plan.text(), ended.faults.join(u'\n'), ended.output, replay)));
}

void TestMonkey::endPastAWindowHoldingTheMouse_data()
{
    QTest::addColumn<EndWay>("end");
    QTest::addColumn<QString>("item");
    QTest::newRow("Size, then Quit")      << EndWay::Quit << u"Size"_s;
    QTest::newRow("Move, then Quit")      << EndWay::Quit << u"Move"_s;
    QTest::newRow("Size, then the close") << EndWay::Close << u"Size"_s;
}

// A sub-window left in its Size or Move mode holds the mouse when the end
// comes: a press on Quit only ends that mode. The hands end it first, as a
// person does, and the program ends within the bound.
void TestMonkey::endPastAWindowHoldingTheMouse()
{
    QFETCH(EndWay, end);
    QFETCH(QString, item);
    Plan plan = planFor(kSeed, 0);
    plan.fault.clear();
    plan.end = end;
    plan.lastItem = item;
    const Ended ended = runSession(plan);
    QVERIFY2(ended.output.contains(u"the mouse is held by"_s),
             qPrintable(u"no window held the mouse at the end:\n"_s + ended.output));
    QVERIFY2(ended.faults.isEmpty(),
             qPrintable(u"%1\n-- what the session did:\n%2"_s.arg(ended.faults.join(u'\n'), ended.output)));
}

int main(int argc, char *argv[])
{
    if (argc == 8 && qstrcmp(argv[1], "--session") == 0)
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
