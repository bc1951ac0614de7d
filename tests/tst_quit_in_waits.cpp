// The status window's Quit inside waits on the instrument: the whole
// program on the simulator, its real windows, the user's input given to the
// window as the window system gives it.
//
// - A slow key's wait, every reply late: the Hz/P key's commands hold the
//   line; inside that wait the user does something more, then clicks Quit.
//   Quit acts at once, as the main window's close does: the wait is cut
//   short, the program ends with the instrument handed back last, and
//   nothing the user did before Quit inside the wait comes afterwards - no
//   drag moves a window, no START brings up the name box.
// - A normal run whose readings take long (the filter on): Quit pressed
//   and released around the wait for a reading, a panel key clicked inside
//   the wait before it or not. Quit's release asks the end at once, whether
//   the press came just before the wait or inside it, and the release
//   inside the wait or after the reading; nothing the wait held is
//   delivered while Quit is down, and it comes after the release only when
//   that was no click (released off the button).
// - A box shown beside such a run, up when the main window's close or Quit
//   comes inside the wait for a reading: the ending closes it there, so no
//   window of the program stays up to keep it from ending.

#include "core/line_owner.h"
#include "core/panel.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "runs/run_control.h"
#include "shell/front_panel.h"
#include "shell/raw_command.h"
#include "shell/speed_check.h"
#include "support/sim_link.h"
#include "support/user_input.h"
#include "windows/dialogs_window.h"
#include "windows/front_panel_window.h"
#include "windows/main_window.h"
#include "windows/status_window.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kHzP = 6;

// What the user does inside the key's wait before Quit.
enum class Before { DragThePanel, Start };

// How the user asks the end.
enum class EndWay { Close, Quit };

// A step of the user's, around the run's waits for its readings.
enum class At {
    BetweenReadings,   // the run waits for its next interval
    InTheWait,         // a reading's wait, well under way
    AfterTheReading,   // the reading of the wait of the step before has come
};
enum class Act { PressKey, ReleaseKey, PressQuit, ReleaseQuit, ReleaseOffQuit };
struct Step
{
    At at;
    Act act;
};
using Script = QList<Step>;

// The key clicked inside a wait: DCV, which the run measures already.
constexpr int kDcv = 1;

// Readings of 0.6 s (slow rate, a filter of 20), one a second.
constexpr auto kSlowReadings = u"timescale=1,rate=S,filter=1,filtcount=20";
constexpr auto kInterval = u"1000";
constexpr int kWellUnderWayMs = 150;

// The whole program on the in-process simulator, its windows shown and
// active and the line open, with no start-up identification; message boxes
// recorded. The main window goes first.
struct ProgramWindow
{
    ProgramWindow() { rt::setProgramFolder(folder.path()); }
    ~ProgramWindow()
    {
        window.reset();
        rt::setProgramFolder({});
    }
    ProgramWindow(const ProgramWindow &) = delete;
    ProgramWindow &operator=(const ProgramWindow &) = delete;

    bool show()
    {
        window = std::make_unique<shell::MDImain>(sim.link, folder.path());
        window->panel().timers.Timer1.setEnabled(false);
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get()) && sim.open();
    }

    QTemporaryDir folder;
    SimLink sim;
    rt::MessageRecorder messages;
    std::unique_ptr<shell::MDImain> window;
};

// The instrument's readings slow, and the panel as an identification of it
// leaves it (the filter and the slow rate lit), set to run continuously.
bool setUpSlowRun(Panel &p, SimLink &sim)
{
    if (!sim.instrument.setStates(QString::fromUtf16(kSlowReadings)))
        return false;
    p.display.setAllLit(false);
    for (const display::Lamp lamp : {display::Lamp::S_LAB, display::Lamp::FILT_LAB, display::Lamp::DC_LAB1,
                                     display::Lamp::AUTO_LAB1})
        p.display.setLit(lamp, true);
    p.state.REMOTE_OK = true;
    p.state.MODE1 = u"DCV"_s;
    p.state.MODE1_RANGE = u"AUTO"_s;
    p.controls.CHK_COM_TF.enabled = false;
    p.controls.Speed_TIME.text = QString::fromUtf16(kInterval);
    shell::Speed_TIME_Click(p);
    p.controls.CONT_TIME_LIST.text = u"Continuous"_s;
    shell::CONT_TIME_LIST_Click(p);
    p.controls.touch();
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(Script)
Q_DECLARE_METATYPE(EndWay)

class TestQuitInWaits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void quitInsideASlowKeysWait_data();
    void quitInsideASlowKeysWait();
    void quitAroundASlowReading_data();
    void quitAroundASlowReading();
    void endInsideAReadingsWaitClosesTheBoxBesideTheRun_data();
    void endInsideAReadingsWaitClosesTheBoxBesideTheRun();
};

void TestQuitInWaits::quitInsideASlowKeysWait_data()
{
    QTest::addColumn<Before>("before");
    QTest::newRow("a drag of the front panel over the status window") << Before::DragThePanel;
    QTest::newRow("START") << Before::Start;
}

void TestQuitInWaits::quitInsideASlowKeysWait()
{
    QFETCH(Before, before);
    ProgramWindow program;
    QVERIFY(program.show());
    SimLink &sim = program.sim;
    rt::MessageRecorder &messages = program.messages;
    std::unique_ptr<shell::MDImain> &window = program.window;
    Panel &p = window->panel();
    p.state.REMOTE_OK = true;
    p.controls.CHK_COM_TF.enabled = false;
    // A slow instrument: each reply comes long after its query.
    sim.faults.delayMs = 700;
    QVERIFY(sim.open());

    shell::SHOW_Form *front = window->showForm();
    QMdiSubWindow *panelWindow = window->window(front);
    QPushButton *quit = window->quitForm()->Quit_BUTT;
    const QPoint panelAt = panelWindow->pos();
    const QPoint hz = twipsCentre(shell::SHOW_Form::keyRect(kHzP));
    const QPoint start = twipsCentre(shell::SHOW_Form::startKeyRect());
    // The panel's title bar, and as far down and right as puts the panel
    // over the status window's Quit.
    const QPoint title(panelWindow->width() / 2,
                       panelWindow->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, panelWindow) / 2);
    const QPoint down = quit->mapTo(panelWindow->parentWidget(), quit->rect().center())
                        - panelWindow->mapTo(panelWindow->parentWidget(), front->mapTo(panelWindow, hz));

    bool nameBoxSeen = false;
    QObject::connect(&p.controls, &shell::PanelControls::changed, window.get(),
                     [&] { nameBoxSeen = nameBoxSeen || p.controls.INPU_NAME_Frame_front; });
    bool clicked = false;
    bool askedInsideTheWait = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (clicked || !sim.link.isWaiting())
            return;
        User::release(front, hz);
        if (before == Before::DragThePanel) {
            User::press(panelWindow, title);
            User::move(panelWindow, title + down / 2);
            User::move(panelWindow, title + down);
            User::release(panelWindow, title + down);
        } else {
            User::press(front, start);
            User::release(front, start);
        }
        User::press(quit);
        User::release(quit);
        clicked = true;
        askedInsideTheWait = p.owner.endingAsked() && sim.link.isWaiting();
    });
    user.start(5);
    User::press(front, hz);  // the key's commands run inside the press
    user.stop();
    QVERIFY(clicked);
    QVERIFY(askedInsideTheWait);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 5000);
    const QStringList wire = sim.wire();
    QVERIFY2(!wire.isEmpty() && wire.last() == u"SYST:LOC"_s, qPrintable(wire.join(u" | "_s)));
    QCOMPARE(wire.count(u"SYST:LOC"_s), 1);
    // Nothing held comes after the end either.
    QTest::qWait(100);
    QCOMPARE(sim.wire(), wire);
    QCOMPARE(panelWindow->pos(), panelAt);
    QVERIFY(!nameBoxSeen);
    // Not even refused: a press that came after the end was asked would be.
    QVERIFY2(!p.status.lines().contains(QString::fromUtf16(shell::kEndingRefusal)),
             qPrintable(p.status.lines().mid(p.status.lines().size() - 3).join(u" | "_s)));
    QVERIFY(QDir(program.folder.path() + u"/SAVE DATA"_s).entryList(QDir::Files).isEmpty());
    QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.messages().value(0).text));
}

void TestQuitInWaits::quitAroundASlowReading_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<bool>("keyComes");  // the clicked key acts, after Quit
    const Script keyClicked = {{At::InTheWait, Act::PressKey}, {At::InTheWait, Act::ReleaseKey}};
    QTest::newRow("pressed and released inside the wait")
        << Script{{At::InTheWait, Act::PressQuit}, {At::InTheWait, Act::ReleaseQuit}} << false;
    QTest::newRow("a key clicked, then Quit pressed and released inside the wait")
        << keyClicked + Script{{At::InTheWait, Act::PressQuit}, {At::InTheWait, Act::ReleaseQuit}} << false;
    QTest::newRow("pressed just before the wait, released inside it")
        << Script{{At::BetweenReadings, Act::PressQuit}, {At::InTheWait, Act::ReleaseQuit}} << false;
    QTest::newRow("pressed before the wait, released after its reading")
        << Script{{At::BetweenReadings, Act::PressQuit}, {At::AfterTheReading, Act::ReleaseQuit}} << false;
    QTest::newRow("pressed inside the wait, released after the reading")
        << Script{{At::InTheWait, Act::PressQuit}, {At::AfterTheReading, Act::ReleaseQuit}} << false;
    QTest::newRow("a key clicked, Quit pressed inside the wait, released after the reading")
        << keyClicked + Script{{At::InTheWait, Act::PressQuit}, {At::AfterTheReading, Act::ReleaseQuit}} << false;
    QTest::newRow("a key clicked, Quit pressed inside the wait, released off it after the reading")
        << keyClicked
               + Script{{At::InTheWait, Act::PressQuit},
                        {At::AfterTheReading, Act::ReleaseOffQuit},
                        {At::BetweenReadings, Act::PressQuit},
                        {At::BetweenReadings, Act::ReleaseQuit}}
        << true;
}

void TestQuitInWaits::quitAroundASlowReading()
{
    QFETCH(Script, script);
    QFETCH(bool, keyComes);
    ProgramWindow program;
    QVERIFY(program.show());
    SimLink &sim = program.sim;
    rt::MessageRecorder &messages = program.messages;
    std::unique_ptr<shell::MDImain> &window = program.window;
    Panel &p = window->panel();
    QVERIFY(setUpSlowRun(p, sim));

    shell::SHOW_Form *front = window->showForm();
    shell::QUIT_Form *statusWindow = window->quitForm();
    QPushButton *quit = statusWindow->Quit_BUTT;
    const QPoint dcv = twipsCentre(shell::SHOW_Form::keyRect(kDcv));
    const QPoint start = twipsCentre(shell::SHOW_Form::startKeyRect());

    // When the key is drawn down, and whether Quit was down then.
    bool quitDown = false;
    bool keyDrawnDown = false;
    int keyDowns = 0;
    int keyDownsWhileQuitDown = 0;
    QObject::connect(&p.controls, &shell::PanelControls::changed, window.get(), [&] {
        const bool down = p.controls.BUTT1_IMG[kDcv] == shell::keyPicture(kDcv, true);
        if (down && !keyDrawnDown) {
            ++keyDowns;
            keyDownsWhileQuitDown += quitDown ? 1 : 0;
        }
        keyDrawnDown = down;
    });
    QObject::connect(&window->run().events, &runs::RunEvents::nameBoxOpened, window.get(), [&] {
        QTimer::singleShot(0, window.get(), [&] { QTest::mouseClick(front->INPU_NAME_OK, Qt::LeftButton); });
    });

    // The user's script, a step as soon as its moment has come; asked every
    // 5 ms, inside the waits too.
    qsizetype next = 0;
    int readingsAtLastStep = 0;
    QElapsedTimer waiting;
    QStringList askedAtRelease;  // per release of Quit: whether it asked the end at once
    bool acting = false;
    const auto momentCame = [&](At at) {
        const bool readingsWait = p.state.runPhase == shell::RunPhase::NormalLoop && sim.link.isWaiting();
        if (!readingsWait)
            waiting.invalidate();
        else if (!waiting.isValid())
            waiting.start();
        if (p.state.runPhase != shell::RunPhase::NormalLoop || p.state.RECORD_COUNT < 1)
            return false;
        switch (at) {
        case At::BetweenReadings:
            return !sim.link.isWaiting();
        case At::InTheWait:
            return readingsWait && waiting.elapsed() >= kWellUnderWayMs;
        case At::AfterTheReading:
            return !sim.link.isWaiting() && p.state.RECORD_COUNT > readingsAtLastStep;
        }
        return false;
    };
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (acting)
            return;
        acting = true;
        while (next < script.size() && momentCame(script[next].at)) {
            switch (script[next].act) {
            case Act::PressKey:
                User::press(front, dcv);
                break;
            case Act::ReleaseKey:
                User::release(front, dcv);
                break;
            case Act::PressQuit:
                User::press(quit);
                quitDown = true;
                break;
            case Act::ReleaseQuit:
            case Act::ReleaseOffQuit:
                quitDown = false;
                if (script[next].act == Act::ReleaseQuit)
                    User::release(quit);
                else
                    User::release(statusWindow->Text1);
                askedAtRelease << (p.owner.endingAsked() ? u"asked"_s : u"not asked"_s);
                break;
            }
            readingsAtLastStep = p.state.RECORD_COUNT;
            ++next;
        }
        acting = false;
    });
    user.start(5);
    // A run that Quit did not end goes on inside the events: the main
    // window's close ends it, for the checks below to say what went wrong.
    QTimer::singleShot(15000, window.get(), [&] { window->close(); });
    User::press(front, start);
    User::release(front, start);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
    user.stop();
    QCOMPARE(next, script.size());

    QStringList expected;
    for (const Step &step : std::as_const(script))
        if (step.act == Act::ReleaseQuit || step.act == Act::ReleaseOffQuit)
            expected << (step.act == Act::ReleaseQuit ? u"asked"_s : u"not asked"_s);
    QCOMPARE(askedAtRelease, expected);
    QCOMPARE(keyDownsWhileQuitDown, 0);
    QCOMPARE(keyDowns, keyComes ? 1 : 0);
    const QStringList wire = sim.wire();
    QVERIFY2(!wire.isEmpty() && wire.last() == u"SYST:LOC"_s, qPrintable(wire.join(u" | "_s)));
    QCOMPARE(wire.count(u"SYST:LOC"_s), 1);
    QVERIFY2(!p.status.lines().contains(QString::fromUtf16(shell::kEndingRefusal)),
             qPrintable(p.status.lines().mid(p.status.lines().size() - 3).join(u" | "_s)));
    QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.messages().value(0).text));
}

void TestQuitInWaits::endInsideAReadingsWaitClosesTheBoxBesideTheRun_data()
{
    QTest::addColumn<EndWay>("way");
    QTest::newRow("the main window's close") << EndWay::Close;
    QTest::newRow("the status window's Quit") << EndWay::Quit;
}

// A box that came up beside a run (the raw-command window's Input OK before
// its TEST) is up when the end is asked inside the wait for a reading: the
// ending closes it there and then, and the program's windows all go, so
// nothing keeps the program from ending.
void TestQuitInWaits::endInsideAReadingsWaitClosesTheBoxBesideTheRun()
{
    QFETCH(EndWay, way);
    ProgramWindow program;
    // The real boxes, not the recorder: the box's own window is what stays.
    rt::setMessageHandler({});
    windows::installDialogs();
    QVERIFY(program.show());
    SimLink &sim = program.sim;
    std::unique_ptr<shell::MDImain> &window = program.window;
    Panel &p = window->panel();
    QVERIFY(setUpSlowRun(p, sim));
    shell::SHOW_Form *front = window->showForm();
    QObject::connect(&window->run().events, &runs::RunEvents::nameBoxOpened, window.get(), [&] {
        QTimer::singleShot(0, window.get(), [&] { QTest::mouseClick(front->INPU_NAME_OK, Qt::LeftButton); });
    });
    const auto boxesUp = [] {
        QStringList up;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && qobject_cast<QDialog *>(top))
                up << top->windowTitle() + u": "_s + top->property("text").toString();
        return up;
    };

    shell::CommandTestControls raw;
    raw.IN_COMM = u"*IDN?"_s;
    bool boxShown = false;
    bool askedInsideTheWait = false;
    QElapsedTimer waiting;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (askedInsideTheWait || p.state.runPhase != shell::RunPhase::NormalLoop || p.state.RECORD_COUNT < 1)
            return;
        if (!boxShown) {
            shell::INPUT_BUTT_Click(p, raw);
            boxShown = true;
            QVERIFY2(boxesUp().size() == 1, qPrintable(boxesUp().join(u" | "_s)));
            return;
        }
        if (!sim.link.isWaiting()) {
            waiting.invalidate();
            return;
        }
        if (!waiting.isValid())
            waiting.start();
        if (waiting.elapsed() < kWellUnderWayMs)
            return;
        if (way == EndWay::Close) {
            User::closeWindow(window.get());
            QCoreApplication::processEvents();
        } else {
            User::press(window->quitForm()->Quit_BUTT);
            User::release(window->quitForm()->Quit_BUTT);
        }
        askedInsideTheWait = p.owner.endingAsked() && sim.link.isWaiting();
    });
    user.start(5);
    // A run that the end did not reach goes on inside the events: the
    // window's own close ends it, for the checks below to say what went wrong.
    QTimer::singleShot(15000, window.get(), [&] { window->close(); });
    User::press(front, twipsCentre(shell::SHOW_Form::startKeyRect()));
    User::release(front, twipsCentre(shell::SHOW_Form::startKeyRect()));
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
    user.stop();
    QVERIFY(boxShown);
    QVERIFY(askedInsideTheWait);
    QTRY_VERIFY2_WITH_TIMEOUT(boxesUp().isEmpty(), qPrintable(boxesUp().join(u" | "_s)), 2000);
    const QStringList wire = sim.wire();
    QVERIFY2(!wire.isEmpty() && wire.last() == u"SYST:LOC"_s, qPrintable(wire.join(u" | "_s)));
    QCOMPARE(wire.count(u"SYST:LOC"_s), 1);
}

QTEST_MAIN(TestQuitInWaits)
#include "tst_quit_in_waits.moc"
