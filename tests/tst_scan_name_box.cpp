// A scan with "SAVE DATA" ticked and its name box not yet answered: Scan
// and Step are greyed until the box has its OK or Cancel, and a start all
// the same is refused with one status line, no file begun and nothing sent
// to the instrument; once the box has its OK, the scan's file has the name
// and is numbered from 001.

#include "core/panel.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "core/line_owner.h"
#include "runs/record_name.h"
#include "runs/run_control.h"
#include "scan/scan_context.h"
#include "scan/scan_controls.h"
#include "scan/scan_form.h"
#include "scan/scan_run.h"
#include "support/panel_fixture.h"
#include "support/run_fixture.h"
#include "support/sim_link.h"
#include "support/user_input.h"
#include "windows/main_window.h"
#include "windows/scan_window.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// What the user does to the scan data name box, one step at a time.
enum class Box { Tick, Untick, Ok, OkEmpty, Cancel };

void act(scan::ScanContext &s, Box step)
{
    scan::ScanControls &c = s.controls;
    switch (step) {
    case Box::Tick:
    case Box::Untick:
        // As the window forwards the click: the value, then its rule.
        c.Save_DATA_CHK = step == Box::Tick;
        c.touch();
        return scan::Save_DATA_CHK_Click(s);
    case Box::Ok:
        c.INPU_NAME_TEXT = u"Bench"_s;
        return scan::INPU_NAME_OK_Click(s);
    case Box::OkEmpty:
        c.INPU_NAME_TEXT.clear();
        return scan::INPU_NAME_OK_Click(s);
    case Box::Cancel:
        return scan::NAME_BUTT_CANC_Click(s);
    }
}

// A person's click: pressed, held 0.15 s, released.
void click(QWidget *w, QPoint at = {})
{
    User::press(w, at);
    QTest::qWait(150);
    User::release(w, at);
}

// Where a check box takes its click: its indicator.
QPoint indicator(QWidget *box)
{
    return QPoint(6, box->height() / 2);
}

} // namespace

class TestScanNameBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startGreyedWhileTheNameBoxWaits_data();
    void startGreyedWhileTheNameBoxWaits();
    void windowGreysTheStartUntilTheBoxIsAnswered_data();
    void windowGreysTheStartUntilTheBoxIsAnswered();
    void runsNameBoxWaitsForAScanBegunBesideIt();
};

void TestScanNameBox::startGreyedWhileTheNameBoxWaits_data()
{
    QTest::addColumn<QList<Box>>("steps");
    QTest::addColumn<bool>("start");
    QTest::newRow("nothing ticked") << QList<Box>{} << true;
    QTest::newRow("ticked, the box waits") << QList<Box>{Box::Tick} << false;
    QTest::newRow("OK") << QList<Box>{Box::Tick, Box::Ok} << true;
    QTest::newRow("Cancel") << QList<Box>{Box::Tick, Box::Cancel} << true;
    QTest::newRow("an empty name refused") << QList<Box>{Box::Tick, Box::OkEmpty} << false;
    QTest::newRow("an empty name, then OK") << QList<Box>{Box::Tick, Box::OkEmpty, Box::Ok} << true;
    // The box stays up, but no file is wanted: nothing waits for its name.
    QTest::newRow("unticked while the box waits") << QList<Box>{Box::Tick, Box::Untick} << true;
    QTest::newRow("ticked again after OK") << QList<Box>{Box::Tick, Box::Ok, Box::Tick} << false;
}

// Scan and Step are greyed exactly while a start would be refused for the
// name: the user sees that they cannot act, and why (the box is up).
void TestScanNameBox::startGreyedWhileTheNameBoxWaits()
{
    QFETCH(QList<Box>, steps);
    QFETCH(bool, start);
    QTemporaryDir folder;
    rt::setProgramFolder(folder.path());
    rt::MessageRecorder messages;
    PanelFixture f;
    f.linkUp();
    scan::ScanControls c;
    scan::ScanContext s{f.panel, c, {}};
    s.pace = [](float) {};
    scan::connectScanTimers(s);
    c.table.fillFunctionLists();
    c.selectRunMode(0);
    // A start the name does not hold back goes: 101 on DC volts, one pass.
    c.table.setOn(0, true);
    c.table.selectFunction(0, 1);  // DCV
    c.Count_TEXT = c.Repeat_TEXT = u"1"_s;
    c.Timer_TEXT = c.SYS_DEL_TEXT = u"0"_s;
    for (Box step : steps)
        act(s, step);
    QCOMPARE(scan::controlsEnabled(c).start, start);

    // The greying and the start's own refusal agree.
    scan::Scan_BUTT_Click(s);
    const bool refused = f.status.lines().contains(QString::fromUtf16(scan::kNameBoxWaits));
    QCOMPARE(refused, !start);
    QCOMPARE(c.run.holdsLine(), start);
    scan::STOP_BUTT_Click(s);
    rt::setProgramFolder({});
}

void TestScanNameBox::windowGreysTheStartUntilTheBoxIsAnswered_data()
{
    QTest::addColumn<bool>("step");
    QTest::newRow("Scan") << false;
    QTest::newRow("Step") << true;
}

void TestScanNameBox::windowGreysTheStartUntilTheBoxIsAnswered()
{
    QFETCH(bool, step);
    QTemporaryDir folder;
    rt::setProgramFolder(folder.path());
    rt::MessageRecorder messages;
    SimLink sim;
    // Channel 101 off until the user ticks it.
    sim.instrument.setStates(u"chan101=off,VOLT,10,on,scancount=1,scandelay=0"_s);
    {
        shell::MDImain window(sim.link, folder.path());
        Panel &p = window.panel();
        p.timers.Timer1.setEnabled(false);
        window.resize(1000, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(sim.open());
        p.state.REMOTE_OK = true;
        scan::Scan_Form *form = window.openScanForm();
        QVERIFY(form);
        QTRY_VERIFY(form->CHN_CHK[0]->isEnabled());

        click(form->CHN_CHK[0], indicator(form->CHN_CHK[0]));
        QVERIFY(form->CHN_CHK[0]->isChecked());
        click(form->Save_DATA_CHK, indicator(form->Save_DATA_CHK));
        QVERIFY(form->Save_DATA_CHK->isChecked());
        QVERIFY(form->INPU_NAME_Frame->isVisible());

        // Scan and Step are greyed while the box waits: a click does nothing.
        QPushButton *start = step ? form->STEP_BUTT : form->Scan_BUTT;
        QVERIFY(!form->Scan_BUTT->isEnabled());
        QVERIFY(!form->STEP_BUTT->isEnabled());
        const qsizetype wire = sim.wire().size();
        click(start);
        QTest::qWait(300);

        QCOMPARE(QDir(folder.filePath(u"SCAN DATA"_s)).entryList({u"*.txt"_s}, QDir::Files), QStringList());
        QCOMPARE(sim.wire().mid(wire), QStringList());
        QVERIFY(!form->controls().run.holdsLine());
        QVERIFY(form->INPU_NAME_Frame->isVisible());

        // Answered, the box gives the scan its name and the first number.
        click(form->INPU_NAME_OK);
        QVERIFY(!form->INPU_NAME_Frame->isVisible());
        QVERIFY(form->Scan_BUTT->isEnabled());
        QVERIFY(form->STEP_BUTT->isEnabled());
        click(start);
        QTRY_VERIFY_WITH_TIMEOUT(!form->controls().run.holdsLine(), 20000);
        const QStringList names = QDir(folder.filePath(u"SCAN DATA"_s)).entryList({u"*.txt"_s}, QDir::Files);
        QCOMPARE(names.size(), 1);
        QVERIFY2(QRegularExpression(u"^ScanData-\\d{8}-\\d{6}-001\\.txt$"_s).match(names[0]).hasMatch(),
                 qPrintable(names[0]));
        QVERIFY2(!p.status.text().contains(u"Not now"_s), qPrintable(p.status.text()));
    }
    QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.messages().value(0).text));
    rt::setProgramFolder({});
}

// START's name box holds no line: the scanner window may begin a scan
// while it waits. Its answer then is refused in the scan's line and the box
// comes back, so the run never starts beside the scan; after the scan, the
// next answer starts it.
void TestScanNameBox::runsNameBoxWaitsForAScanBegunBesideIt()
{
    RunFixture t;
    t.setTestTime(u"0.05"_s);
    scan::ScanControls c;
    scan::ScanContext s{t.f.panel, c, {}};
    c.table.fillFunctionLists();
    c.selectRunMode(0);
    c.Count_TEXT = u"1"_s;
    c.Timer_TEXT = u"0"_s;
    c.SYS_DEL_TEXT = u"0"_s;
    c.Repeat_TEXT = u"1"_s;
    c.table.setOn(0, true);
    c.table.selectFunction(0, 1);  // DCV
    s.pace = [](float) {};
    scan::connectScanTimers(s);

    const QString refusal = QString::fromUtf16(shell::kScanRefusal);
    QStringList statusAtSecondAnswer;
    t.onNameBox = [&] {
        if (t.nameBoxOpenings == 1) {
            scan::Scan_BUTT_Click(s);
            QVERIFY(c.run.holdsLine());
        } else {
            statusAtSecondAnswer = t.f.status.lines();
            scan::STOP_BUTT_Click(s);
            QVERIFY(!c.run.holdsLine());
        }
        runs::INPU_NAME_OK_Click(t.run);
    };
    t.start();

    QCOMPARE(t.nameBoxOpenings, 2);
    QCOMPARE(statusAtSecondAnswer.count(refusal), 1);
    QCOMPARE(t.f.state.runPhase, shell::RunPhase::Timed);
    // The run's first reading goes out after the scan has ended.
    t.runTicks();
    const QStringList wire = t.f.sim.wire();
    QVERIFY(wire.lastIndexOf(u"rout:func off"_s) >= 0);
    QVERIFY(wire.lastIndexOf(u"rout:func off"_s) < wire.indexOf(u"read? buf"_s));
    QCOMPARE(t.f.state.runPhase, shell::RunPhase::Idle);
    QCOMPARE(RunFixture::records(t.files().value(0)).size(), 3);
}

QTEST_MAIN(TestScanNameBox)
#include "tst_scan_name_box.moc"
