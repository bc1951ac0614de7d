// SHIFT, then ACV (the scanner window's key) while a run waits for its
// first tick, through the real windows: a run holds the line from START to
// its end, so the key is refused with the holder's one line, nothing goes
// to the instrument, no scanner window opens, and the run goes on until
// START stops it.

#include "core/line_owner.h"
#include "core/panel.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "runs/run_control.h"
#include "shell/front_panel.h"
#include "shell/speed_check.h"
#include "support/sim_link.h"
#include "support/user_input.h"
#include "windows/front_panel_window.h"
#include "windows/main_window.h"
#include "windows/scan_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kAcv = 0;

enum class RunKind { Measurement, Demonstration };

// A person's click: pressed, held 0.15 s, released.
void click(QWidget *w, QPoint at)
{
    User::press(w, at);
    QTest::qWait(150);
    User::release(w, at);
    QTest::qWait(50);
}

} // namespace

Q_DECLARE_METATYPE(RunKind)

class TestScannerKeyDuringRuns : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refusedBeforeTheFirstTick_data();
    void refusedBeforeTheFirstTick();
};

void TestScannerKeyDuringRuns::refusedBeforeTheFirstTick_data()
{
    QTest::addColumn<RunKind>("kind");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("measurement run") << RunKind::Measurement << QString::fromUtf16(shell::kNormalRunRefusal);
    QTest::newRow("demonstration run") << RunKind::Demonstration << QString::fromUtf16(shell::kDemoRunRefusal);
}

void TestScannerKeyDuringRuns::refusedBeforeTheFirstTick()
{
    QFETCH(RunKind, kind);
    QFETCH(QString, refusal);

    QTemporaryDir folder;
    rt::setProgramFolder(folder.path());
    rt::MessageRecorder messages;
    SimLink sim;
    {
        shell::MDImain window(sim.link, folder.path());
        Panel &p = window.panel();
        p.timers.Timer1.setEnabled(false);  // no start-up identification: the link is set up below
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(sim.open());
        // As an identification leaves it (the lamp test lit every lamp),
        // with the scanner reported; a demonstration run takes its readings
        // from "Random Data".
        p.display.setAllLit(false);
        for (const display::Lamp lamp : {display::Lamp::M_LAB, display::Lamp::DC_LAB1, display::Lamp::AUTO_LAB1})
            p.display.setLit(lamp, true);
        p.state.REMOTE_OK = kind == RunKind::Measurement;
        p.state.scannerReported = true;
        p.state.MODE1 = u"DCV"_s;
        p.state.MODE1_RANGE = u"AUTO"_s;
        p.controls.CHK_COM_TF.enabled = kind == RunKind::Demonstration;
        p.controls.CHK_COM_TF.checked = kind == RunKind::Demonstration;
        p.controls.Ran_CHK.checked = kind == RunKind::Demonstration;
        // Ten seconds to the first tick.
        p.controls.Speed_TIME.text = u"10000"_s;
        shell::Speed_TIME_Click(p);
        p.controls.CONT_TIME_LIST.text = u"Continuous"_s;
        shell::CONT_TIME_LIST_Click(p);
        p.controls.touch();

        shell::SHOW_Form *front = window.showForm();
        // START waits inside its press for the name box's answer: OK is
        // clicked when the box comes forward.
        QObject::connect(&window.run().events, &runs::RunEvents::nameBoxOpened, &window, [&] {
            QTimer::singleShot(0, &window, [&] { QTest::mouseClick(front->INPU_NAME_OK, Qt::LeftButton); });
        });
        click(front, twipsCentre(shell::SHOW_Form::startKeyRect()));
        QTRY_COMPARE(p.state.runPhase, shell::RunPhase::Timed);
        QVERIFY(p.timers.READ_Timer.isEnabled());

        const qsizetype wireBefore = sim.written.size();
        click(front, twipsCentre(shell::SHOW_Form::shiftKeyRect()));
        QVERIFY(p.display.isLit(display::Lamp::SHIFT_LAB));
        click(front, twipsCentre(shell::SHOW_Form::keyRect(kAcv)));

        QCOMPARE(sim.written.mid(wireBefore).join(u" | "_s), QString());
        QCOMPARE(p.state.runPhase, shell::RunPhase::Timed);
        QVERIFY(p.timers.READ_Timer.isEnabled());
        QCOMPARE(p.controls.START_TEXT, u"Logging"_s);
        QVERIFY(!window.findChild<scan::Scan_Form *>());
        QVERIFY2(p.status.lines().count(refusal) == 1, qPrintable(p.status.lines().join(u" | "_s)));
        // The refused key came up as a key does: SHIFT is out, ACV drawn
        // released.
        QVERIFY(!p.display.isLit(display::Lamp::SHIFT_LAB));
        QCOMPARE(p.controls.BUTT1_IMG[kAcv], shell::keyPicture(kAcv, false));

        // START, and only START, ends it.
        click(front, twipsCentre(shell::SHOW_Form::startKeyRect()));
        QTRY_COMPARE(p.state.runPhase, shell::RunPhase::Idle);
        QVERIFY(!p.timers.READ_Timer.isEnabled());
    }
    QVERIFY(messages.messages().isEmpty());
    rt::setProgramFolder({});
}

QTEST_MAIN(TestScannerKeyDuringRuns)
#include "tst_scanner_key_during_runs.moc"
