// The program ended by a signal (SIGTERM, SIGINT, SIGHUP) ends as its
// close ends it: a scan or read-back ends as Stop ends it, a run ends after
// its pass or block with its file closed, the start-up's identification at
// its next reply, a box that is up closes, then "SYST:LOC" goes out last
// and the program exits with 0. A second signal ends it at once.
//
// Each case is a program of its own on ravelo-sim (--log keeps what came
// over the wire): this test program started again with "--program MOMENT",
// which builds the main window and hears the signals as app/main.cpp does,
// brings the program to the moment and sends itself the signal there; or
// build/ravelo itself, sent the signal from here once it has started.

#include "core/dmm_link.h"
#include "core/panel.h"
#include "formats/setting_record.h"
#include "platform/dialogs.h"
#include "platform/end_signals.h"
#include "platform/program_folder.h"
#include "platform/twips.h"
#include "scan/scan_form.h"
#include "shell/speed_check.h"
#include "windows/dialogs_window.h"
#include "windows/front_panel_window.h"
#include "windows/link_test_window.h"
#include "windows/main_window.h"
#include "windows/scan_window.h"
#include "formats/recorded_data.h"
#include "loader/loader_state.h"
#include "windows/loader_window.h"
#include "windows/status_window.h"
#include "support/files.h"
#include "support/sim_process.h"
#include "support/user_input.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <signal.h>

using namespace Qt::StringLiterals;

namespace {

// Where the program is when the signal comes.
enum class Moment {
    Idle,       // started, nothing going on
    Scan,       // a saving scan, between its second and third pass
    ScanInAPass, // a saving scan, inside a wait of its third pass
    ReadBack,   // the scanner window reads the scanner back, inside a reply's wait
    NormalRun,  // a recorded run of the normal loop, three records in
    FastRun,    // a recorded run of the fast loop, a block in
    // The start-up, before the link is up:
    LampTest,   // the lamp test's first tick, the identification still to come
    AtIdentity, // the identification, inside the wait for "*IDN?"'s reply
    AtDisplay2, // the identification, inside the wait for "conf2:func?"'s reply
    // The settings window's link test, its "Success" box up (a real box)
    LinkTestBox,
    // A run at 500 ms on a line gone silent: inside the wait for the third
    // reading that does not come, which ends the run with a real box
    ThirdMissingReading,
    // A run with the instrument's filter on, the line silent: inside the
    // wait for a reading that does not come (over ten seconds long)
    FilteredSilentReading,
    // The loader reads a long file, its progress up
    LongLoad,
    // The loader's Open File dialog is up (a real one)
    FileDialog,
};

bool atStartUp(Moment moment)
{
    return moment == Moment::LampTest || moment == Moment::AtIdentity || moment == Moment::AtDisplay2;
}

// What the program does at its moment.
enum class Send {
    One,             // one signal
    TwiceAtOnce,     // SIGTERM twice, before the first is heard
    AgainWhenHeard,  // SIGTERM, then SIGINT once the first is heard
    CloseWindow,     // no signal: the main window is closed
    WindowManager,   // no signal: the window manager closes the main window
    // The window manager's close, then half a second later SIGTERM
    WindowManagerThenSignal,
};

// Real boxes, not recorded ones, at these moments.
bool realBoxes(Moment moment)
{
    return moment == Moment::LinkTestBox || moment == Moment::ThirdMissingReading || moment == Moment::FileDialog;
}

// The long file the loader reads, and its records.
constexpr int kLongFileRecords = 20000;
QString longFilePath(const QString &folder) { return folder + u"/SAVE DATA/long.txt"_s; }

bool writeLongFile(const QString &path)
{
    const QDateTime created(QDate(2013, 5, 6), QTime(12, 34, 56));
    QByteArray bytes = formats::headerBytes(created);
    for (int point = 1; point <= kLongFileRecords; ++point)
        bytes += formats::recordLine({point, formats::elapsedText(point), created.addSecs(point), u"DCV"_s,
                                      u"1.000_V"_s, {}, {}})
                     .toUtf8();
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The scanner's channels: 101 DCV auto, 102 2W on 1 k, 117 DCI_2A auto.
const QString kScannerState = u"scanner=on,chan101=on,VOLT,10,on,chan102=on,RES,1000,off,"
                              "chan117=on,CURR,10,on,scancount=3,scandelay=20"_s;
constexpr char kPassFields[] = "   01.20000 V,0.500000 kOhm,   00.10000 A,";

// ---- The program's side ------------------------------------------------------

void clickStart(shell::MDImain &window)
{
    const QRect key = shell::SHOW_Form::startKeyRect();
    QTest::mouseClick(window.showForm(), Qt::LeftButton, {},
                      rt::twipsRect(key.x(), key.y(), key.width(), key.height()).center());
}

// Sets the program on its way to the moment; `reached` says when it has come.
// `lastWritten` is the last command given to the channel.
std::function<bool()> goTowards(Moment moment, shell::MDImain &window, QObject *owner, const QString &lastWritten)
{
    Panel &panel = window.panel();
    const auto waitingFor = [&panel, &lastWritten](const QString &query) {
        return [&panel, &lastWritten, query] { return panel.link.isWaiting() && lastWritten == query; };
    };
    switch (moment) {
    case Moment::LampTest:
        return [&panel] { return panel.state.TIMER1_TICKS >= 1; };
    case Moment::AtIdentity:
        return waitingFor(u"*IDN?\\10"_s);
    case Moment::AtDisplay2:
        return waitingFor(u"conf2:func?\\10"_s);
    case Moment::LinkTestBox: {
        QTimer::singleShot(0, &window, [&window] {
            for (QAction *action : window.menuBar()->actions())
                if (action->objectName() == u"C_B"_s)
                    action->trigger();
            if (auto *settings = window.findChild<shell::Form2 *>())
                QTest::mouseClick(settings->LINL_TEST, Qt::LeftButton);
        });
        return [] {
            const auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            return box && box->windowTitle() == u"Success"_s;
        };
    }
    case Moment::Idle:
        return [&panel] { return !panel.link.isWaiting(); };
    case Moment::Scan:
    case Moment::ScanInAPass: {
        scan::Scan_Form *form = window.openScanForm();
        if (!form)
            return [] { return false; };
        scan::ScanControls &c = form->controls();
        c.Repeat_TEXT = u"20"_s;
        c.Save_DATA_CHK = true;
        panel.state.SCAN_NAME = u"Signal"_s;
        panel.state.SCAN_FILE_NO = 1;
        c.touch();
        QTest::mouseClick(form->Scan_BUTT, Qt::LeftButton);
        if (moment == Moment::ScanInAPass)
            return [&panel, &c] { return c.runActive() && c.passNumber == 3 && panel.link.isWaiting(); };
        return [&panel, &c] {
            return c.runActive() && c.passNumber == 2 && !panel.link.isWaiting() && c.Timer1_Scan.isEnabled();
        };
    }
    case Moment::ReadBack: {
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        QTimer::singleShot(0, &window, [&window] { window.openScanForm(); });
        return [&panel, &window, since] {
            auto *form = window.findChild<scan::Scan_Form *>();
            return form && form->controls().run.readingBack() && panel.link.isWaiting() && since->elapsed() > 900;
        };
    }
    case Moment::LongLoad: {
        QTimer::singleShot(0, &window, [&window] {
            QTest::mouseClick(window.quitForm()->LOAD_BUTT, Qt::LeftButton);
            loader::Form_LD *form = window.quitForm()->loaderForm();
            loader::Loader &ld = form->state();
            ld.progressAfter = std::chrono::milliseconds(0);
            ld.loadSlice = 500;
            QTest::mouseClick(form->OPEN_FILE_BUTT, Qt::LeftButton);
        });
        return [&window] {
            loader::Form_LD *form = window.quitForm()->loaderForm();
            return form && form->findChild<QProgressDialog *>() && form->findChild<QProgressDialog *>()->isVisible();
        };
    }
    case Moment::FileDialog:
        QTimer::singleShot(0, &window, [&window] {
            QTest::mouseClick(window.quitForm()->LOAD_BUTT, Qt::LeftButton);
            QTest::mouseClick(window.quitForm()->loaderForm()->OPEN_FILE_BUTT, Qt::LeftButton);
        });
        return [] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()) != nullptr; };
    case Moment::NormalRun:
    case Moment::FastRun:
    case Moment::ThirdMissingReading:
    case Moment::FilteredSilentReading: {
        const bool fast = moment == Moment::FastRun;
        panel.controls.Speed_TIME.text = fast ? u"16.667"_s : moment == Moment::NormalRun ? u"200"_s : u"500"_s;
        shell::Speed_TIME_Click(panel);
        panel.controls.CONT_TIME_LIST.text = u"Continuous"_s;
        shell::CONT_TIME_LIST_Click(panel);
        // The user names the record when the box comes forward.
        shell::SHOW_Form *show = window.showForm();
        auto *user = new QTimer(owner);
        QObject::connect(user, &QTimer::timeout, owner, [show, user] {
            if (!show->INPU_NAME_Frame->isVisible())
                return;
            user->stop();
            show->INPU_NAME_TEXT->clear();
            QTest::keyClicks(show->INPU_NAME_TEXT, u"signal"_s);
            QTest::mouseClick(show->INPU_NAME_OK, Qt::LeftButton);
        });
        user->start(20);
        QTimer::singleShot(0, &window, [&window] { clickStart(window); });
        if (moment == Moment::ThirdMissingReading || moment == Moment::FilteredSilentReading) {
            const qsizetype missing = moment == Moment::ThirdMissingReading ? 2 : 1;
            return [&panel, missing] {
                return panel.link.isWaiting() && panel.state.runPhase == shell::RunPhase::NormalLoop
                       && panel.status.lines().filter(u"No reading at"_s).size() == missing;
            };
        }
        const int records = moment == Moment::NormalRun ? 3 : 60;
        return [&panel, records] { return panel.state.RECORD_COUNT >= records; };
    }
    }
    return [] { return false; };
}

// The program as app/main.cpp builds it, on the program folder given, with
// message boxes written to stdout instead of shown.
int programMain(int argc, char *argv[])
{
    const auto moment = Moment(QByteArray(argv[2]).toInt());
    const auto send = Send(QByteArray(argv[3]).toInt());
    const QString folder = QString::fromLocal8Bit(argv[4]);
    rt::catchEndSignals();
    QApplication app(argc, argv);
    rt::setProgramFolder(folder);
    // Message boxes are recorded, except where a real one is the moment.
    std::optional<rt::MessageRecorder> messages;
    if (realBoxes(moment))
        windows::installDialogs();
    else
        messages.emplace();
    if (moment == Moment::LongLoad) {
        if (!writeLongFile(longFilePath(folder)))
            return 3;
        rt::setOpenFileHandler([folder](const QString &, const QString &, const QString &) {
            return longFilePath(folder);
        });
    }
    shell::DmmLink link;
    QString lastWritten;
    link.setWriteTap([&lastWritten](const QString &command) { lastWritten = command; });
    shell::MDImain window(link, folder);
    window.show();
    rt::EndSignals endSignals;
    QObject::connect(&endSignals, &rt::EndSignals::endAsked, &window, &shell::MDImain::endProgram);
    // The second signal comes as the first is heard, while the ending has
    // yet to send anything: it goes on from the event loop.
    if (send == Send::AgainWhenHeard)
        QObject::connect(&endSignals, &rt::EndSignals::endAsked, &app, [] { std::raise(SIGINT); });

    // The watch fires inside the waits as well: it sets out once.
    bool setOut = false;
    std::function<bool()> reached;
    QElapsedTimer endAsked;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        if (!setOut) {
            if (!atStartUp(moment) && (!window.panel().state.REMOTE_OK || link.isWaiting()))
                return;
            setOut = true;
            reached = goTowards(moment, window, &app, lastWritten);
            return;
        }
        if (!reached || !reached())
            return;

        watch.stop();
        endAsked.start();
        if (send == Send::CloseWindow) {
            window.close();
            return;
        }
        if (send == Send::WindowManager || send == Send::WindowManagerThenSignal) {
            User::closeWindow(&window);
            if (send == Send::WindowManagerThenSignal)
                QTimer::singleShot(500, &app, [&window] {
                    std::printf("up after the close: %s\n", window.isVisible() ? "yes" : "no");
                    std::raise(SIGTERM);
                });
            return;
        }
        std::raise(SIGTERM);
        if (send == Send::TwiceAtOnce)
            std::raise(SIGTERM);
    });
    watch.start(5);
    const int code = app.exec();
    std::printf("ended after: %lld ms\n", endAsked.isValid() ? endAsked.elapsed() : -1LL);
    if (messages) {
        for (const rt::Message &message : messages->messages())
            std::printf("message: %s\n", qPrintable(message.text));
    }
    if (loader::Form_LD *form = window.quitForm()->loaderForm())
        std::printf("loaded: %d records\n", form->state().LOAD_Grid.records());
    return code;
}

// ---- The test's side ---------------------------------------------------------

struct Ended
{
    bool finished = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    QString output;
    QStringList wire;  // what the simulator received, in order
};

QStringList logLines(const QString &path)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

struct Bench
{
    explicit Bench(const QStringList &simArguments)
        : sim(QStringList{u"--baud"_s, u"115200"_s, u"--log"_s, logPath()} + simArguments)
    {
        shell::SETTING setting;
        setting.PORT = 1;
        setting.BAUD = 115200;
        setting.REC_EVERY = u"1"_s;
        setting.TEST_TIME_TEXT = u"Continuous"_s;
        setting.SPEED = u"500"_s;
        recordWritten = shell::writeSetting(shell::settingPath(folder.path()), setting);
        environment.insert(u"RAVELO_COM1"_s, sim.linkPath());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    }
    QString logPath() const { return logFolder.filePath(u"sim.log"_s); }
    bool ready() const { return sim.started() && recordWritten; }

    // Runs `program` with `arguments` to its end; `started` (if any) is
    // called once the simulator has received more than `startedAfter`
    // commands and then none for a second.
    Ended run(const QString &program, const QStringList &arguments, const std::function<void(qint64 pid)> &started = {},
              int startedAfter = 0)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        Ended ended;
        if (!process.waitForStarted(10000))
            return ended;
        if (started) {
            // Started: the simulator has heard the identification, and
            // nothing more for a second.
            QElapsedTimer since;
            since.start();
            qsizetype heard = 0;
            QElapsedTimer quiet;
            quiet.start();
            while (since.elapsed() < 30000 && (heard <= startedAfter || quiet.elapsed() < 1000)) {
                QTest::qWait(50);
                const qsizetype now = logLines(logPath()).size();
                if (now != heard)
                    quiet.restart();
                heard = now;
            }
            started(process.processId());
        }
        ended.finished = process.waitForFinished(60000);
        if (!ended.finished) {
            process.kill();
            process.waitForFinished();
        }
        ended.status = process.exitStatus();
        ended.code = process.exitCode();
        ended.output = QString::fromLocal8Bit(process.readAllStandardOutput());
        ended.wire = logLines(logPath());
        return ended;
    }

    Ended runProgram(Moment moment, Send send = Send::One)
    {
        return run(QCoreApplication::applicationFilePath(),
                   {u"--program"_s, QString::number(int(moment)), QString::number(int(send)), folder.path()});
    }

    QTemporaryDir logFolder;
    QTemporaryDir folder;
    SimProcess sim;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    bool recordWritten = false;
};

// The one data file of a folder under the program's folder.
QList<QByteArray> onlyFile(const QTemporaryDir &folder, const QString &subfolder)
{
    const QDir data(folder.filePath(subfolder));
    const QStringList names = data.entryList(QDir::Files);
    if (names.size() != 1)
        return {"not one file: " + names.join(u' ').toUtf8()};
    return fileLines(data.filePath(names[0]));
}

} // namespace

Q_DECLARE_METATYPE(Moment)

class TestEndSignals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theProgramItselfEndsOnASignal_data();
    void theProgramItselfEndsOnASignal();
    void endsAsItsCloseDoes_data();
    void endsAsItsCloseDoes();
    void aSecondSignalEndsAtOnce_data();
    void aSecondSignalEndsAtOnce();
    void endsFromAnyMomentOfTheStartUp_data();
    void endsFromAnyMomentOfTheStartUp();
    void endsAtTheLinkTestsBox_data();
    void endsAtTheLinkTestsBox();
    void aCloseMeetsARunEndingItself();
    void cutsTheReadingWaitShort_data();
    void cutsTheReadingWaitShort();
    void cancelsALongLoad();
    void endsWithTheFileDialogUp_data();
    void endsWithTheFileDialogUp();
};

void TestEndSignals::theProgramItselfEndsOnASignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// build/ravelo, idle on the simulator, sent a signal from outside.
void TestEndSignals::theProgramItselfEndsOnASignal()
{
    QFETCH(int, signalNumber);
    Bench bench({});
    QVERIFY2(bench.ready(), qPrintable(bench.sim.errors()));
    // Its own copy, so that its folder (the settings record) is the bench's.
    const QString program = bench.folder.filePath(u"ravelo"_s);
    QVERIFY(QFile::copy(QStringLiteral(RAVELO_PROGRAM), program));
    QVERIFY(QFile::link(QFileInfo(QStringLiteral(RAVELO_PROGRAM)).dir().filePath(u"DISPLAY_BMP"_s),
                        bench.folder.filePath(u"DISPLAY_BMP"_s)));
    const Ended ended = bench.run(
        program, {}, [signalNumber](qint64 pid) { ::kill(pid_t(pid), signalNumber); }, 4);

    QVERIFY(ended.finished);
    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.code, 0);
    QVERIFY2(ended.wire.contains(u"*IDN?"_s), qPrintable(ended.wire.join(u' ')));
    QCOMPARE(ended.wire.last(), u"SYST:LOC"_s);
    QCOMPARE(ended.wire.count(u"SYST:LOC"_s), 1);
}

void TestEndSignals::endsAsItsCloseDoes_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<QStringList>("simArguments");
    QTest::newRow("idle") << Moment::Idle << QStringList{};
    QTest::newRow("scan") << Moment::Scan << QStringList{u"--state"_s, kScannerState};
    // Every reply 300 ms late, so the third pass is cut inside a wait.
    QTest::newRow("scan, inside a pass")
        << Moment::ScanInAPass << QStringList{u"--state"_s, kScannerState, u"--fault"_s, u"delay-ms=300"_s};
    // Every reply 300 ms late, so the read-back is long enough to cut.
    QTest::newRow("read-back") << Moment::ReadBack
                               << QStringList{u"--state"_s, kScannerState, u"--fault"_s, u"delay-ms=300"_s};
    QTest::newRow("normal run") << Moment::NormalRun << QStringList{};
    QTest::newRow("fast run") << Moment::FastRun << QStringList{};
}

void TestEndSignals::endsAsItsCloseDoes()
{
    QFETCH(Moment, moment);
    QFETCH(QStringList, simArguments);
    Bench bench(simArguments);
    QVERIFY2(bench.ready(), qPrintable(bench.sim.errors()));
    const Ended ended = bench.runProgram(moment);

    QVERIFY(ended.finished);
    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.code, 0);
    QVERIFY2(!ended.output.contains(u"message:"_s), qPrintable(ended.output));
    const QStringList &wire = ended.wire;
    QVERIFY(!wire.isEmpty());
    QCOMPARE(wire.last(), u"SYST:LOC"_s);

    switch (moment) {
    case Moment::Idle:
        QCOMPARE(wire.count(u"SYST:LOC"_s), 1);
        break;
    case Moment::Scan: {
        // Stopped as Stop stops it, no pass armed after it, then released;
        // each pass read is filed whole.
        QCOMPARE(wire.mid(wire.size() - 2), (QStringList{u"rout:func off"_s, u"SYST:LOC"_s}));
        const QList<QByteArray> fields = scanDataFields(onlyFile(bench.folder, u"SCAN DATA"_s));
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields, QList<QByteArray>(wire.count(u"fetc?"_s), kPassFields));
        QCOMPARE(wire.count(u"rout:func scan"_s), 3);
        break;
    }
    case Moment::ScanInAPass: {
        // The pass cut short is not filed; the two before it are, whole.
        QCOMPARE(wire.mid(wire.size() - 2), (QStringList{u"rout:func off"_s, u"SYST:LOC"_s}));
        const QList<QByteArray> fields = scanDataFields(onlyFile(bench.folder, u"SCAN DATA"_s));
        QCOMPARE(fields, QList<QByteArray>(2, kPassFields));
        break;
    }
    case Moment::ReadBack:
        // Ended where it was: the last channels were never asked, and no
        // scan began.
        QVERIFY(wire.contains(u"rout:coun?"_s));
        QVERIFY(!wire.contains(u"rout:chan? 117"_s));
        QVERIFY(!wire.contains(u"rout:func scan"_s));
        break;
    case Moment::NormalRun:
    case Moment::FastRun: {
        // Every reading taken is in the file, and the file is whole.
        const QList<QByteArray> lines = onlyFile(bench.folder, u"SAVE DATA"_s);
        QVERIFY2(lines.size() > 3, lines.value(0).constData());
        const qsizetype records = lines.size() - 3;
        if (moment == Moment::NormalRun) {
            QCOMPARE(records, wire.count(u"read? buf"_s));
        } else {
            // The blocks before the last are whole; the last ends at the
            // sample in hand (the instrument's rest of it is not waited for).
            const qsizetype blocks = wire.count(u"val1?"_s);
            QVERIFY2(records >= 60 * (blocks - 1) && records <= 60 * blocks,
                     qPrintable(u"%1 records of %2 blocks"_s.arg(records).arg(blocks)));
            // The instrument's display and single readings come back before
            // it is released.
            QCOMPARE(wire.mid(wire.size() - 3),
                     (QStringList{u"SYST:DISP ON"_s, u"sample:count 1"_s, u"SYST:LOC"_s}));
        }
        for (qsizetype k = 3; k < lines.size(); ++k) {
            QVERIFY2(lines[k].startsWith(QByteArray::number(k - 2).rightJustified(5, '0') + ','),
                     lines[k].constData());
            QVERIFY2(lines[k].endsWith(",\r"), lines[k].constData());
        }
        QCOMPARE(wire.count(u"SYST:LOC"_s), 1);
        break;
    }
    case Moment::LampTest:
    case Moment::AtIdentity:
    case Moment::AtDisplay2:
    case Moment::LinkTestBox:
    case Moment::ThirdMissingReading:
    case Moment::FilteredSilentReading:
    case Moment::LongLoad:
    case Moment::FileDialog:
        QFAIL("a moment of another test");
    }
}

void TestEndSignals::aSecondSignalEndsAtOnce_data()
{
    QTest::addColumn<int>("send");
    QTest::newRow("SIGTERM twice, before the first is heard") << int(Send::TwiceAtOnce);
    QTest::newRow("SIGINT after a SIGTERM heard") << int(Send::AgainWhenHeard);
}

// A normal run, three records in: the second signal ends the program where
// it stands, so the instrument is never released.
void TestEndSignals::aSecondSignalEndsAtOnce()
{
    QFETCH(int, send);
    Bench bench({});
    QVERIFY2(bench.ready(), qPrintable(bench.sim.errors()));
    const Ended ended = bench.runProgram(Moment::NormalRun, Send(send));

    QVERIFY(ended.finished);
    QCOMPARE(ended.status, QProcess::CrashExit);
    QVERIFY2(ended.wire.contains(u"read? buf"_s), qPrintable(ended.wire.join(u' ')));
    QVERIFY(!ended.wire.contains(u"SYST:LOC"_s));
}

void TestEndSignals::endsFromAnyMomentOfTheStartUp_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<int>("send");
    QTest::addColumn<QString>("cutAt");  // the last query before the end; "" none
    const struct
    {
        const char *name;
        Send send;
    } ways[] = {{"signal", Send::One}, {"close", Send::CloseWindow}};
    for (const auto &way : ways) {
        QTest::addRow("%s in the lamp test", way.name) << Moment::LampTest << int(way.send) << QString();
        QTest::addRow("%s at *IDN?", way.name) << Moment::AtIdentity << int(way.send) << u"*IDN?"_s;
        QTest::addRow("%s at conf2:func?", way.name) << Moment::AtDisplay2 << int(way.send) << u"conf2:func?"_s;
    }
}

// On a line that answers 1.3 s late the identification takes over ten
// seconds. The start-up commands have put the instrument in remote by the
// time anything can end the program: it gets "SYST:LOC" whenever the end
// comes, last, and the identification asks nothing after the reply it
// waits for.
void TestEndSignals::endsFromAnyMomentOfTheStartUp()
{
    QFETCH(Moment, moment);
    QFETCH(int, send);
    QFETCH(QString, cutAt);
    Bench bench({u"--fault"_s, u"delay-ms=1300"_s});
    QVERIFY2(bench.ready(), qPrintable(bench.sim.errors()));
    const Ended ended = bench.runProgram(moment, Send(send));

    QVERIFY(ended.finished);
    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.code, 0);
    const QStringList &wire = ended.wire;
    const QStringList startUp = {u"SYST:OUTP:EOF 2"_s, u"SYST:PAR:SAVE 5"_s, u"SYST:PAR:LOAD 5"_s,
                                 u"SENS:CURR:DET OFF"_s};
    QCOMPARE(wire.mid(0, 4), startUp);
    if (cutAt.isEmpty()) {
        QVERIFY2(wire == startUp + QStringList{u"SYST:LOC"_s}, qPrintable(wire.join(u" | "_s)));
        return;
    }
    const qsizetype at = wire.indexOf(cutAt);
    QVERIFY2(at > 0, qPrintable(wire.join(u" | "_s)));
    QVERIFY2(wire.mid(at + 1) == QStringList{u"SYST:LOC"_s}, qPrintable(wire.join(u" | "_s)));
}

void TestEndSignals::endsAtTheLinkTestsBox_data()
{
    QTest::addColumn<int>("send");
    QTest::newRow("signal") << int(Send::One);
    QTest::newRow("close") << int(Send::CloseWindow);
}

// The link test's "Success" box is up: it closes, and nothing more goes to
// the instrument but its hand-back. The state was read back before the box,
// with the same queries as at start-up.
void TestEndSignals::endsAtTheLinkTestsBox()
{
    QFETCH(int, send);
    Bench bench({});
    QVERIFY2(bench.ready(), qPrintable(bench.sim.errors()));
    const Ended ended = bench.runProgram(Moment::LinkTestBox, Send(send));

    QVERIFY(ended.finished);
    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.code, 0);
    const QStringList &wire = ended.wire;
    // The link test's own identity query is the first after its "*SRE?".
    const qsizetype sre = wire.indexOf(u"*SRE?"_s);
    const qsizetype at = wire.indexOf(u"*IDN?"_s, sre);
    QVERIFY2(sre > 0 && at > sre, qPrintable(wire.join(u" | "_s)));
    const qsizetype startUpFrom = wire.indexOf(u"TRIG:SOUR INT"_s);
    const qsizetype startUpTo = wire.indexOf(u"sens:det:rate?"_s);
    QVERIFY2(startUpFrom >= 0 && startUpTo > startUpFrom && startUpTo < sre, qPrintable(wire.join(u" | "_s)));
    const QStringList readBack = wire.mid(startUpFrom, startUpTo - startUpFrom + 1);
    QVERIFY2(wire.mid(at + 1) == readBack + QStringList{u"SYST:LOC"_s}, qPrintable(wire.join(u" | "_s)));
}

// The window manager's close comes while a run waits for its third
// missing reading: the window system holds it until the wait is over, and
// the run ends itself then, with a box. The close still ends the program,
// and the instrument, handed back by the run's end, gets nothing more.
void TestEndSignals::aCloseMeetsARunEndingItself()
{
    Bench bench({u"--fault"_s, u"silent-after=40"_s});
    QVERIFY2(bench.ready(), qPrintable(bench.sim.errors()));
    const Ended ended = bench.runProgram(Moment::ThirdMissingReading, Send::WindowManager);

    QVERIFY(ended.finished);
    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.code, 0);
    const QStringList &wire = ended.wire;
    QVERIFY2(wire.count(u"read? buf"_s) > 3, qPrintable(wire.join(u" | "_s)));
    QCOMPARE(wire.last(), u"SYST:LOC"_s);
    QCOMPARE(wire.count(u"SYST:LOC"_s), 1);
}

void TestEndSignals::cutsTheReadingWaitShort_data()
{
    QTest::addColumn<int>("send");
    QTest::newRow("signal") << int(Send::One);
    QTest::newRow("close") << int(Send::CloseWindow);
    QTest::newRow("the window manager's close") << int(Send::WindowManager);
}

// With the instrument's filter on a reading's wait is over ten seconds long;
// on a silent line nothing will come. The end cuts the wait short: a
// reading nobody will use is not waited for.
void TestEndSignals::cutsTheReadingWaitShort()
{
    QFETCH(int, send);
    Bench bench({u"--state"_s, u"filter=1"_s, u"--fault"_s, u"silent-after=40"_s});
    QVERIFY2(bench.ready(), qPrintable(bench.sim.errors()));
    const Ended ended = bench.runProgram(Moment::FilteredSilentReading, Send(send));

    QVERIFY(ended.finished);
    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.code, 0);
    const QRegularExpressionMatch after = QRegularExpression(u"ended after: (\\d+) ms"_s).match(ended.output);
    QVERIFY2(after.hasMatch(), qPrintable(ended.output));
    QVERIFY2(after.captured(1).toInt() < 10000, qPrintable(ended.output));
    QVERIFY2(!ended.output.contains(u"message:"_s), qPrintable(ended.output));
    QCOMPARE(ended.wire.last(), u"SYST:LOC"_s);
    QCOMPARE(ended.wire.count(u"SYST:LOC"_s), 1);
}

// A signal while the loader reads a long file, its progress up: the load
// is cancelled, not left going on after the end.
void TestEndSignals::cancelsALongLoad()
{
    Bench bench({});
    QVERIFY2(bench.ready(), qPrintable(bench.sim.errors()));
    const Ended ended = bench.runProgram(Moment::LongLoad);

    QVERIFY(ended.finished);
    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.code, 0);
    const QRegularExpressionMatch loaded = QRegularExpression(u"loaded: (\\d+) records"_s).match(ended.output);
    QVERIFY2(loaded.hasMatch(), qPrintable(ended.output));
    QVERIFY2(loaded.captured(1).toInt() < kLongFileRecords, qPrintable(ended.output));
    QVERIFY2(!ended.output.contains(u"message:"_s), qPrintable(ended.output));
    QCOMPARE(ended.wire.last(), u"SYST:LOC"_s);
    QCOMPARE(ended.wire.count(u"SYST:LOC"_s), 1);
}

// The Open File dialog waits for the user: the window manager's close of
// the main window under it does nothing, as for any window under a modal
// dialog; a signal ends the program at once all the same, the dialog
// answered Cancel.
void TestEndSignals::endsWithTheFileDialogUp_data()
{
    QTest::addColumn<int>("send");
    QTest::newRow("signal") << int(Send::One);
    QTest::newRow("the window manager's close, then a signal") << int(Send::WindowManagerThenSignal);
}

void TestEndSignals::endsWithTheFileDialogUp()
{
    QFETCH(int, send);
    Bench bench({});
    QVERIFY2(bench.ready(), qPrintable(bench.sim.errors()));
    const Ended ended = bench.runProgram(Moment::FileDialog, Send(send));

    QVERIFY(ended.finished);
    if (Send(send) == Send::WindowManagerThenSignal)
        QVERIFY2(ended.output.contains(u"up after the close: yes"_s), qPrintable(ended.output));
    QCOMPARE(ended.status, QProcess::NormalExit);
    QCOMPARE(ended.code, 0);
    QCOMPARE(ended.wire.last(), u"SYST:LOC"_s);
    QCOMPARE(ended.wire.count(u"SYST:LOC"_s), 1);
}

int main(int argc, char *argv[])
{
    if (argc == 5 && qstrcmp(argv[1], "--program") == 0)
        return programMain(argc, argv);
    QApplication app(argc, argv);
    TestEndSignals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_end_signals.moc"
