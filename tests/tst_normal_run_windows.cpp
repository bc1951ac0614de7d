// A normal run through the real windows on the simulated instrument, with
// a run clock turned by hand, and in its middle the user tries each thing
// that would take the line from it: SHIFT then ACV on the front panel (the
// scanner window), Connect in the settings window, and the raw-command
// window's TEST and Input OK. Each is refused with one status line; the
// wire holds just what a run left alone sends, the port is never closed,
// and the run files a reading for every interval of its clock, each under
// the function it measures.

#include "core/line_owner.h"
#include "core/panel.h"
#include "core/run_clock.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "runs/run_control.h"
#include "shell/speed_check.h"
#include "support/run_fixture.h"
#include "support/sim_link.h"
#include "support/user_input.h"
#include "windows/front_panel_window.h"
#include "windows/link_test_window.h"
#include "windows/main_window.h"
#include "windows/raw_command_window.h"
#include "windows/scan_window.h"
#include "windows/status_window.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

enum class Try { Nothing, ScannerKey, Connect, RawTest, RawInput };

constexpr int kAcv = 0;  // the first of the function keys

// A person's click: the press, and the release 0.15 s later by the run's
// clock, the next click 0.05 s after that.
constexpr runs::Nanos kHeld = 150ms;
constexpr runs::Nanos kBetweenClicks = 200ms;

struct Click
{
    QWidget *control;
    QPoint at;  // in the control; its centre when null
};

QMdiSubWindow *subWindowOf(QWidget *form)
{
    QWidget *sub = form;
    while (sub && !qobject_cast<QMdiSubWindow *>(sub))
        sub = sub->parentWidget();
    return qobject_cast<QMdiSubWindow *>(sub);
}

// A click on the title bar of the window inside the main one that holds
// `form`: it comes forward, as a person brings a window forward before
// using it.
Click titleBarOf(QWidget *form)
{
    QMdiSubWindow *sub = subWindowOf(form);
    return {sub, QPoint(sub->width() / 2, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub) / 2)};
}

struct Outcome
{
    bool ready = false;
    bool tried = false;
    QStringList wire;        // every command the run's START sent, in order
    QStringList wireOfTry;   // what went out while the user tried
    QStringList status;      // the status log at the end
    QList<QByteArray> records;
    int opens = 0;           // the port's openings after the run's start
    bool scannerOpen = false;
    bool linkOpen = false;
    bool idleAtEnd = false;
    QStringList messages;
};

// The program on the simulator, the link up as an identification leaves
// it: DC volts, a scanner reported. A 6 s run at 500 ms, recorded; the
// user tries `what` 2.6 s into it (by the run's clock), between the
// readings of 2.5 s and 3 s, clicking through the window system.
Outcome runAndTry(Try what)
{
    QTemporaryDir folder;
    rt::setProgramFolder(folder.path());
    rt::MessageRecorder messages;
    SimLink sim;
    runs::ManualRunClock clock;
    Outcome out;
    {
        shell::MDImain window(sim.link, folder.path(), clock);
        Panel &p = window.panel();
        p.timers.Timer1.setEnabled(false);  // no start-up identification: the link is set up below
        window.show();
        out.ready = QTest::qWaitForWindowExposed(&window) && sim.open();
        // The lamps as the identification leaves them (the lamp test lit
        // them all).
        p.display.setAllLit(false);
        for (const display::Lamp lamp : {display::Lamp::M_LAB, display::Lamp::DC_LAB1, display::Lamp::AUTO_LAB1})
            p.display.setLit(lamp, true);
        p.state.REMOTE_OK = true;
        p.state.scannerReported = true;
        p.state.MODE1 = u"DCV"_s;
        p.state.MODE1_RANGE = u"AUTO"_s;
        p.state.SETTING.REC_EVERY = u"1"_s;
        p.controls.CHK_COM_TF.enabled = false;
        p.controls.Speed_TIME.text = u"500"_s;
        shell::Speed_TIME_Click(p);
        p.controls.CONT_TIME_LIST.text = u"0.1"_s;
        shell::CONT_TIME_LIST_Click(p);
        p.controls.touch();

        // The raw-command window, opened as a user opens it (the phrase in
        // an empty status box), the command typed and the settings locked.
        shell::QUIT_Form *statusWindow = window.quitForm();
        QTest::mouseClick(statusWindow->Clear_BUTT, Qt::LeftButton);
        QTest::keyClicks(statusWindow->Text1, u"fetch sample"_s);
        shell::Command_TEST *raw = statusWindow->commandTest();
        if (!raw)
            return out;
        QTest::keyClicks(raw->IN_COMM, u"CONF:CURR:DC"_s);
        QTest::mouseClick(raw->OK_BUTT, Qt::LeftButton);
        // The settings window, COM 2 chosen (no such port on this machine).
        for (QAction *action : window.menuBar()->actions())
            if (action->objectName() == u"C_B"_s)
                action->trigger();
        auto *settings = window.findChild<shell::Form2 *>();
        if (!settings)
            return out;
        settings->COM_PORT_LIST->setCurrentIndex(1);

        shell::SHOW_Form *front = window.showForm();
        // The windows tried lie below the front panel, their title bars in
        // sight when START has brought the panel forward.
        for (QWidget *form : {static_cast<QWidget *>(settings), static_cast<QWidget *>(raw)}) {
            QMdiSubWindow *sub = subWindowOf(form);
            if (!sub)
                return out;
            sub->move(0, subWindowOf(front)->geometry().bottom() + 4);
        }
        QList<Click> clicks;
        switch (what) {
        case Try::Nothing:
            break;
        case Try::ScannerKey:
            clicks = {{front, twipsCentre(shell::SHOW_Form::shiftKeyRect())},
                      {front, twipsCentre(shell::SHOW_Form::keyRect(kAcv))}};
            break;
        case Try::Connect:
            clicks = {titleBarOf(settings), {settings->LINL_TEST, {}}};
            break;
        case Try::RawTest:
            clicks = {titleBarOf(raw), {raw->TEST_BUTT, {}}};
            break;
        case Try::RawInput:
            clicks = {titleBarOf(raw), {raw->INPUT_BUTT, {}}};
            break;
        }
        // The user tries it inside the run, between two of its readings:
        // what goes out from the first press to the last release is the
        // try's.
        qsizetype wireBeforeTry = 0;
        const auto tryFrom = [&](runs::Nanos start) {
            clock.at(start, [&] { wireBeforeTry = sim.written.size(); });
            for (const Click &click : std::as_const(clicks)) {
                clock.at(start, [&, click] { User::press(click.control, click.at); });
                clock.at(start + kHeld, [&, click] { User::release(click.control, click.at); });
                start += kBetweenClicks;
            }
            clock.at(start, [&] {
                out.tried = true;
                out.wireOfTry = sim.written.mid(wireBeforeTry);
            });
        };
        // The record's name is given when its box comes forward; the run's
        // clock starts after it.
        QObject::connect(&window.run().events, &runs::RunEvents::nameBoxOpened, &window, [&] {
            QTimer::singleShot(0, &window, [&] {
                front->INPU_NAME_TEXT->clear();
                QTest::keyClicks(front->INPU_NAME_TEXT, u"signal"_s);
                QTest::mouseClick(front->INPU_NAME_OK, Qt::LeftButton);
                tryFrom(clock.monotonic() + 2600ms);
            });
        });
        const int opensBefore = sim.opens;
        const qsizetype fromStart = sim.written.size();
        QTest::mouseClick(front, Qt::LeftButton, {}, twipsCentre(shell::SHOW_Form::startKeyRect()));
        const bool over = QTest::qWaitFor([&] { return out.tried && p.state.runPhase == shell::RunPhase::Idle; }, 20000);

        out.wire = sim.written.mid(fromStart);
        out.status = p.status.lines();
        out.opens = sim.opens - opensBefore;
        out.linkOpen = p.link.isOpen();
        out.idleAtEnd = over;
        const auto *scanner = window.findChild<scan::Scan_Form *>();
        out.scannerOpen = scanner && scanner->isVisible();
        const QStringList files = QDir(folder.filePath(u"SAVE DATA"_s)).entryList(QDir::Files);
        if (files.size() == 1)
            out.records = RunFixture::records(QDir(folder.filePath(u"SAVE DATA"_s)).filePath(files[0]));
    }
    for (const rt::Message &message : messages.messages())
        out.messages.append(message.text);
    rt::setProgramFolder({});
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Try)

class TestNormalRunWindows : public QObject
{
    Q_OBJECT

private slots:
    void refusedWithoutTouchingTheRun_data();
    void refusedWithoutTouchingTheRun();
};

void TestNormalRunWindows::refusedWithoutTouchingTheRun_data()
{
    QTest::addColumn<Try>("what");
    QTest::newRow("SHIFT, then ACV (the scanner window)") << Try::ScannerKey;
    QTest::newRow("Setting > Connect on COM 2") << Try::Connect;
    QTest::newRow("raw-command window's TEST") << Try::RawTest;
    QTest::newRow("raw-command window's Input OK with CONF:CURR:DC") << Try::RawInput;
}

void TestNormalRunWindows::refusedWithoutTouchingTheRun()
{
    QFETCH(Try, what);
    const Outcome alone = runAndTry(Try::Nothing);
    const Outcome tried = runAndTry(what);
    QVERIFY(alone.ready && tried.ready);
    QVERIFY(tried.tried);
    QVERIFY(tried.idleAtEnd);

    const QString refusal = QString::fromUtf16(shell::kNormalRunRefusal);
    QCOMPARE(alone.status.count(refusal), 0);
    QVERIFY2(tried.status.count(refusal) == 1, qPrintable(tried.status.join(u" | "_s)));
    // Nothing of the try went out, and the run's wire is that of a run left
    // alone; the port was never opened again, nor the status log cleared.
    QCOMPARE(tried.wireOfTry, QStringList());
    QCOMPARE(tried.wire, alone.wire);
    QCOMPARE(alone.wire.filter(u"SYST:LOC"_s).size(), 1);
    QCOMPARE(tried.opens, 0);
    QVERIFY(tried.linkOpen);
    QVERIFY(tried.status.contains(u"TEST Speed: 500 milliseconds"_s));
    QVERIFY(!tried.scannerOpen);
    QCOMPARE(tried.messages, QStringList());

    // A reading for every interval of the run's clock, each filed as the
    // function the run measures.
    QCOMPARE(alone.records.size(), 12);
    QCOMPARE(tried.records.size(), alone.records.size());
    for (const QByteArray &record : tried.records)
        QVERIFY2(record.contains("DCV"), record.constData());
}

QTEST_MAIN(TestNormalRunWindows)
#include "tst_normal_run_windows.moc"
