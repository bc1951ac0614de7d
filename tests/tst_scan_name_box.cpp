// A scan with "SAVE DATA" ticked and its name box not yet answered, through
// the scanner window: Scan and Step are refused with one status line, no
// file is begun and nothing goes to the instrument; once the box has its
// OK, the scan's file has the name and is numbered from 001.

#include "core/panel.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "core/line_owner.h"
#include "runs/record_name.h"
#include "runs/run_control.h"
#include "scan/scan_context.h"
#include "scan/scan_controls.h"
#include "scan/scan_run.h"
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
    void unansweredNameBoxRefusesTheScan_data();
    void unansweredNameBoxRefusesTheScan();
    void runsNameBoxWaitsForAScanBegunBesideIt();
};

void TestScanNameBox::unansweredNameBoxRefusesTheScan_data()
{
    QTest::addColumn<bool>("step");
    QTest::newRow("Scan") << false;
    QTest::newRow("Step") << true;
}

void TestScanNameBox::unansweredNameBoxRefusesTheScan()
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

        QPushButton *start = step ? form->STEP_BUTT : form->Scan_BUTT;
        const qsizetype wire = sim.wire().size();
        click(start);
        QTest::qWait(300);

        QCOMPARE(QDir(folder.filePath(u"SCAN DATA"_s)).entryList({u"*.txt"_s}, QDir::Files), QStringList());
        QCOMPARE(sim.wire().mid(wire), QStringList());
        QVERIFY(!form->controls().run.holdsLine());
        const QString refusal = QString::fromUtf16(scan::kNameBoxWaits);
        QVERIFY2(p.status.lines().count(refusal) == 1, qPrintable(p.status.lines().join(u" | "_s)));
        QVERIFY(form->INPU_NAME_Frame->isVisible());
        QVERIFY(start->isEnabled());

        // Answered, the box gives the scan its name and the first number.
        click(form->INPU_NAME_OK);
        QVERIFY(!form->INPU_NAME_Frame->isVisible());
        click(start);
        QTRY_VERIFY_WITH_TIMEOUT(!form->controls().run.holdsLine(), 20000);
        const QStringList names = QDir(folder.filePath(u"SCAN DATA"_s)).entryList({u"*.txt"_s}, QDir::Files);
        QCOMPARE(names.size(), 1);
        QVERIFY2(QRegularExpression(u"^ScanData-\\d{8}-\\d{6}-001\\.txt$"_s).match(names[0]).hasMatch(),
                 qPrintable(names[0]));
        QCOMPARE(p.status.lines().count(refusal), 1);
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
