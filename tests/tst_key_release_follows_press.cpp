// A key's release follows its press, whoever holds the line by the time it
// comes: a press the line's owner took is completed (drawn released, its
// long press disarmed, SHIFT put out after the scanner's key), and a press
// it refused has no release, even once the line is free again.

#include "core/line_owner.h"
#include "core/panel.h"
#include "core/run_clock.h"
#include "keys/key_dispatcher.h"
#include "keys/shift_key.h"
#include "platform/dialogs.h"
#include "platform/panel_timer.h"
#include "platform/program_folder.h"
#include "runs/run_control.h"
#include "shell/front_panel.h"
#include "shell/speed_check.h"
#include "support/panel_fixture.h"
#include "support/sim_link.h"
#include "support/user_input.h"
#include "windows/front_panel_window.h"
#include "windows/main_window.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace std::chrono_literals;

using namespace Qt::StringLiterals;
using display::Lamp;

namespace {

enum Key { ACV = 0, HOLD = 11, MXMN = 14, ND2 = 15, SHIFT = -1 };

// Who holds the line, as the state of its holder says.
enum class Holder { Nobody, FastRun, Scan };

void hold(PanelFixture &f, Holder holder)
{
    f.state.runPhase = holder == Holder::FastRun ? shell::RunPhase::FastLoop : shell::RunPhase::Idle;
    f.state.scanRunning = holder == Holder::Scan;
}

// The panel after an identification, measuring DC volts, the scanner
// reported, every key drawn released.
struct KeyPanel : PanelFixture
{
    KeyPanel()
    {
        keys::connectKeyTimers(panel);
        linkUp();
        controls.CHK_COM_TF.enabled = false;
        display.setAllLit(false);
        display.setLit(Lamp::DC_LAB1, true);
        state.MODE1 = u"DCV"_s;
        state.MODE1_RANGE = u"10V"_s;
        state.scannerReported = true;
        for (int key = 0; key < shell::kKeyCount; ++key)
            controls.BUTT1_IMG[std::size_t(key)] = shell::keyPicture(key, false);
        controls.SHIFT_IMG = u"SHIFT_BUTT1.BMP"_s;
    }

    void press(int key)
    {
        if (key == SHIFT)
            return keys::SHIFT_IMG_MouseDown(panel);
        keys::KeyHooks hooks;
        hooks.openScanner = [this] { ++scannerOpenings; };
        keys::BUTT1_IMG_MouseDown(panel, key, hooks);
    }
    void release(int key)
    {
        if (key == SHIFT)
            return keys::SHIFT_IMG_MouseUp(panel);
        keys::BUTT1_IMG_MouseUp(panel, key);
    }
    QString picture(int key) const
    {
        return key == SHIFT ? controls.SHIFT_IMG : controls.BUTT1_IMG[std::size_t(key)];
    }
    QString released(int key) const
    {
        return key == SHIFT ? u"SHIFT_BUTT1.BMP"_s : shell::keyPicture(key, false);
    }

    int scannerOpenings = 0;
};

} // namespace

Q_DECLARE_METATYPE(Holder)

class TestKeyReleaseFollowsPress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void takenPressIsCompleted_data();
    void takenPressIsCompleted();
    void refusedPressHasNoRelease_data();
    void refusedPressHasNoRelease();
    void releasedInsideAFastRunsFirstBlock();
};

// Taken with the line free, released while a fast run streams or a scan
// runs (a run's first tick came in between): the key comes up, and a short
// press of MAX/MIN or 2ND stays short, its long press never coming.
void TestKeyReleaseFollowsPress::takenPressIsCompleted_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Holder>("atRelease");
    for (const auto &[name, holder] : {std::pair{"fast run", Holder::FastRun}, std::pair{"scan", Holder::Scan}}) {
        QTest::addRow("MAX/MIN, released during a %s", name) << int(MXMN) << holder;
        QTest::addRow("2ND, released during a %s", name) << int(ND2) << holder;
        QTest::addRow("HOLD, released during a %s", name) << int(HOLD) << holder;
        QTest::addRow("SHIFT, released during a %s", name) << int(SHIFT) << holder;
    }
}

void TestKeyReleaseFollowsPress::takenPressIsCompleted()
{
    QFETCH(int, key);
    QFETCH(Holder, atRelease);
    KeyPanel f;
    f.press(key);
    QCOMPARE(f.picture(key), key == SHIFT ? u"SHIFT_BUTT2.BMP"_s : shell::keyPicture(key, true));
    const bool mxmnOn = f.state.MXMN_ON;
    const bool nd2Lit = f.display.isLit(Lamp::ND2_LAB);

    hold(f, atRelease);
    f.release(key);
    hold(f, Holder::Nobody);

    QCOMPARE(f.picture(key), f.released(key));
    for (const rt::PanelTimer *timer : {&f.timers.MXMN_Timer, &f.timers.ND2_Timer, &f.timers.HOLD_Timer})
        QVERIFY(!timer->isEnabled());
    QVERIFY(!f.timers.MXMN_Press.down);
    QVERIFY(!f.timers.ND2_Press.down);
    // A second later the short press is still what it was.
    const qsizetype wire = f.sim.written.size();
    f.timers.MXMN_Timer.tick();
    f.timers.ND2_Timer.tick();
    QCOMPARE(f.sim.written.mid(wire), QStringList());
    QCOMPARE(f.state.MXMN_ON, mxmnOn);
    QCOMPARE(f.display.isLit(Lamp::ND2_LAB), nd2Lit);
    QCOMPARE(f.status.lines(), QStringList());
}

// Refused while a fast run streams or a scan runs, released once the line
// is free: the release changes nothing either, so SHIFT stays lit after a
// refused scanner key, and no stale press of MAX/MIN is settled.
void TestKeyReleaseFollowsPress::refusedPressHasNoRelease_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Holder>("atPress");
    QTest::addColumn<QString>("refusal");
    const QString streaming = QString::fromUtf16(shell::kStreamingRefusal);
    const QString scanning = QString::fromUtf16(shell::kScanRefusal);
    QTest::newRow("SHIFT and ACV (the scanner key), during a scan") << int(ACV) << Holder::Scan << scanning;
    QTest::newRow("SHIFT and ACV, during a fast run") << int(ACV) << Holder::FastRun << streaming;
    QTest::newRow("MAX/MIN, during a fast run") << int(MXMN) << Holder::FastRun << streaming;
    QTest::newRow("HOLD, during a scan") << int(HOLD) << Holder::Scan << scanning;
}

void TestKeyReleaseFollowsPress::refusedPressHasNoRelease()
{
    QFETCH(int, key);
    QFETCH(Holder, atPress);
    QFETCH(QString, refusal);
    KeyPanel f;
    // SHIFT lit before the line was taken.
    f.press(SHIFT);
    f.release(SHIFT);
    QVERIFY(f.display.isLit(Lamp::SHIFT_LAB));
    // A key drawn pressed by an earlier press still shows so.
    f.controls.BUTT1_IMG[std::size_t(key)] = shell::keyPicture(key, true);
    const quint64 mxmnPresses = f.timers.MXMN_Press.count;
    const qsizetype wire = f.sim.written.size();

    hold(f, atPress);
    f.press(key);
    hold(f, Holder::Nobody);
    f.release(key);

    QCOMPARE(f.status.lines(), QStringList{refusal});
    QCOMPARE(f.sim.written.mid(wire), QStringList());
    QVERIFY(f.display.isLit(Lamp::SHIFT_LAB));
    QCOMPARE(f.picture(key), shell::keyPicture(key, true));
    QCOMPARE(f.timers.MXMN_Press.count, mxmnPresses);
    QCOMPARE(f.scannerOpenings, 0);
}

// Through the windows: MAX/MIN pressed while a fast run waits for its first
// tick (the keys are the user's then), and released 0.15 s later by the
// run's clock, inside its first block, when the instrument streams and the
// keys are refused: the key comes up, and the short press stays short.
void TestKeyReleaseFollowsPress::releasedInsideAFastRunsFirstBlock()
{
    QTemporaryDir folder;
    rt::setProgramFolder(folder.path());
    rt::MessageRecorder messages;
    SimLink sim;
    runs::ManualRunClock clock;
    // The panel's timers tick only when the test says: READ_Timer, enabled
    // by the start, would otherwise start the first block by itself on a
    // slow machine, before the test holds it back.
    rt::ManualTimerClock timers;
    {
        shell::MDImain window(sim.link, folder.path(), clock);
        Panel &p = window.panel();
        p.timers.Timer1.setEnabled(false);  // no start-up identification: the link is set up below
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(sim.open());
        p.display.setAllLit(false);
        for (const Lamp lamp : {Lamp::M_LAB, Lamp::DC_LAB1, Lamp::AUTO_LAB1})
            p.display.setLit(lamp, true);
        p.state.REMOTE_OK = true;
        p.state.MODE1 = u"DCV"_s;
        p.state.MODE1_RANGE = u"AUTO"_s;
        p.controls.CHK_COM_TF.enabled = false;
        p.controls.Speed_TIME.text = u"16.667"_s;
        shell::Speed_TIME_Click(p);
        p.controls.CONT_TIME_LIST.text = u"0.0333333"_s;
        shell::CONT_TIME_LIST_Click(p);
        p.controls.touch();

        shell::SHOW_Form *front = window.showForm();
        QObject::connect(&window.run().events, &runs::RunEvents::nameBoxOpened, &window, [&] {
            QTimer::singleShot(0, &window, [&] { QTest::mouseClick(front->INPU_NAME_OK, Qt::LeftButton); });
        });
        const QPoint start = twipsCentre(shell::SHOW_Form::startKeyRect());
        User::press(front, start);
        QCOMPARE(p.state.runPhase, shell::RunPhase::Timed);
        // The first tick comes when the test says.
        p.timers.READ_Timer.setEnabled(false);
        User::release(front, start);

        const QPoint mxmn = twipsCentre(shell::SHOW_Form::keyRect(MXMN));
        User::press(front, mxmn);
        QVERIFY(p.state.MXMN_ON);
        QCOMPARE(p.controls.BUTT1_IMG[MXMN], shell::keyPicture(MXMN, true));
        bool releasedStreaming = false;
        clock.at(clock.monotonic() + 150ms, [&] {
            releasedStreaming = p.owner.holder() == shell::Holder::FastRun;
            User::release(front, mxmn);
        });
        p.timers.READ_Timer.setEnabled(true);
        p.timers.READ_Timer.tick();
        QCOMPARE(p.state.runPhase, shell::RunPhase::Idle);
        QVERIFY(releasedStreaming);

        QCOMPARE(p.controls.BUTT1_IMG[MXMN], shell::keyPicture(MXMN, false));
        QVERIFY(!p.timers.MXMN_Timer.isEnabled());
        QVERIFY(!p.timers.MXMN_Press.down);
        // A second later maximum/minimum is still on: the press was short.
        QTest::qWait(1200);
        QVERIFY(p.state.MXMN_ON);
        QVERIFY(!sim.wire().contains(u"CALC:FUNC OFF,MAX"_s));
    }
    rt::setProgramFolder({});
}

QTEST_MAIN(TestKeyReleaseFollowsPress)
#include "tst_key_release_follows_press.moc"
