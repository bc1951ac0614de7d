// The status window and the front panel's small diagnostic procedures: the
// mode dump, forgetting the function codes, "Random Data", "Clear Error",
// Quit and the typed phrase; the window's log kept in step with the status
// log both ways; and, in the main window, the menus and Quit's one
// "SYST:LOC".

#include "windows/loader_window.h"
#include "platform/dialogs.h"
#include "windows/about_window.h"
#include "windows/raw_command_window.h"
#include "windows/link_test_window.h"
#include "shell/link_test.h"
#include "windows/main_window.h"
#include "windows/status_window.h"
#include "windows/front_panel_window.h"
#include "shell/status.h"
#include "support/run_fixture.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using display::Lamp;
using shell::RunPhase;

namespace {

// Only the actions on the menu bar itself are searched, by object name, so an action inside a
// submenu is not found; when no action matches the result is nullptr.
QAction *menuAction(QMainWindow &window, const QString &name)
{
    for (QAction *action : window.menuBar()->actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

} // namespace

class TestStatusWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void modeDump_data();
    void modeDump();
    void clearModeData_data();
    void clearModeData();
    void randomData_data();
    void randomData();
    void clearError_data();
    void clearError();
    void phrase_data();
    void phrase();

    void boxAndLogStayInStep();
    void typedPhraseOpensRawCommandWindow();
    void phraseDuringRuns_data();
    void phraseDuringRuns();
    void buttons();
    void quitButtonEndsOnce();

    void mainWindowMenusAndQuit();
};

// ---- procedures ------------------------------------------------------------------

void TestStatusWindow::modeDump_data()
{
    QTest::addColumn<QStringList>("modes");  // MODE1, MODE1_RANGE, MODE2, MODE2_RANGE
    QTest::addColumn<QString>("text");
    // Each dump has five lines in CRLF form, with an empty line between the display 1 pair and the
    // display 2 pair; when display 2 is off, its two lines still appear with nothing after the
    // "=".
    QTest::newRow("display 2 off: empty values")
        << QStringList{u"DCV"_s, u"AUTO"_s, QString(), QString()}
        << u"MODE1=DCV\r\nMODE1 RANGE=AUTO\r\n\r\nMODE2=\r\nMODE2 RANGE=\r\n"_s;
    QTest::newRow("both displays")
        << QStringList{u"4W"_s, u"10K"_s, u"ACV"_s, u"100mV"_s}
        << u"MODE1=4W\r\nMODE1 RANGE=10K\r\n\r\nMODE2=ACV\r\nMODE2 RANGE=100mV\r\n"_s;
}

void TestStatusWindow::modeDump()
{
    QFETCH(QStringList, modes);
    QFETCH(QString, text);
    PanelFixture f;
    f.state.MODE1 = modes[0];
    f.state.MODE1_RANGE = modes[1];
    f.state.MODE2 = modes[2];
    f.state.MODE2_RANGE = modes[3];
    // With "earlier" already in the log, the expected text shows that the dump is added after it
    // on lines of its own and does not replace it.
    f.status.append(u"earlier"_s);
    shell::MODE1_MODE2(f.panel);
    QCOMPARE(f.status.text(), u"earlier\r\n"_s + text);
}

void TestStatusWindow::clearModeData_data()
{
    QTest::addColumn<bool>("nd2Lit");
    QTest::addColumn<QString>("mode1");
    QTest::addColumn<QString>("mode2");
    // Both readings, DISPLAY1 and DISPLAY2, are emptied in every row; only the two function codes
    // depend on the 2ND lamp: forgotten when it is dark, kept when it is lit.
    QTest::newRow("2ND dark: codes forgotten") << false << QString() << QString();
    QTest::newRow("2ND lit: codes kept") << true << u"DCV"_s << u"ACV"_s;
}

void TestStatusWindow::clearModeData()
{
    QFETCH(bool, nd2Lit);
    QFETCH(QString, mode1);
    QFETCH(QString, mode2);
    PanelFixture f;
    f.display.setLit(Lamp::ND2_LAB, nd2Lit);
    f.state.MODE1 = u"DCV"_s;
    f.state.MODE2 = u"ACV"_s;
    f.state.DISPLAY1 = u"1.000000_V"_s;
    f.state.DISPLAY2 = u"0.50000_V"_s;
    shell::ClearMODE_DATA(f.panel);
    QCOMPARE(f.state.DISPLAY1, QString());
    QCOMPARE(f.state.DISPLAY2, QString());
    QCOMPARE(f.state.MODE1, mode1);
    QCOMPARE(f.state.MODE2, mode2);
}

void TestStatusWindow::randomData_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("remoteBefore");
    QTest::addColumn<bool>("remoteAfter");
    // Ran_CHK starts as the opposite of CHK_COM_TF, so its check after the click shows that the
    // click copied the tick across; a tick takes REMOTE_OK from true to false, and clearing it
    // takes REMOTE_OK from false to true.
    QTest::newRow("ticked: link down, demonstration") << true << true << false;
    QTest::newRow("cleared: link up without asking") << false << false << true;
}

void TestStatusWindow::randomData()
{
    QFETCH(bool, ticked);
    QFETCH(bool, remoteBefore);
    QFETCH(bool, remoteAfter);
    PanelFixture f;
    QVERIFY(f.sim.open());
    f.state.REMOTE_OK = remoteBefore;
    f.controls.Ran_CHK.checked = !ticked;
    f.controls.CHK_COM_TF.checked = ticked;
    shell::CHK_COM_TF_Click(f.panel);
    QCOMPARE(f.state.REMOTE_OK, remoteAfter);
    QCOMPARE(f.controls.Ran_CHK.checked, ticked);
    QCOMPARE(shell::linkControlsEnabled(f.panel), !ticked);
    // Neither direction writes anything to the link, although the port is open.
    QVERIFY(f.sim.written.isEmpty());
}

void TestStatusWindow::clearError_data()
{
    QTest::addColumn<bool>("portSet");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<int>("delayMs");  // beyond the reply bound of 50 ms: silent
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("lines");
    // The query as the sim records it in written; the line end is recorded as the text "\10", as
    // with "SYST:LOC\10" further down.
    const QStringList query{u"syst:err?\\10"_s};
    const QString notRead = u"Clear Error: the instrument's error queue was not read: "_s;
    // Only PORT_SET decides whether the query is sent: with it set, the query is written even when
    // the port is not open, and the outcome adds one line after "log". Without it nothing is
    // written and the log is left as it was, even with the link up. A delay of 400 ms is past the
    // 50 ms bound, so the missing reply is named in seconds (0.05 s).
    QTest::newRow("one entry of the queue")
        << true << true << false << 0 << query << QStringList{u"log"_s, u"-113,\"Undefined header\""_s};
    QTest::newRow("no port from the record: nothing, link up or not")
        << false << true << true << 0 << QStringList{} << QStringList{u"log"_s};
    QTest::newRow("port not open: said")
        << true << false << false << 0 << query
        << QStringList{u"log"_s, notRead + u"The serial port is not open."_s};
    QTest::newRow("silent instrument: the missing reply said")
        << true << true << true << 400 << query
        << QStringList{u"log"_s, notRead + u"No reply from the instrument within 0.05 s."_s};
}

void TestStatusWindow::clearError()
{
    QFETCH(bool, portSet);
    QFETCH(bool, open);
    QFETCH(bool, remote);
    QFETCH(int, delayMs);
    QFETCH(QStringList, written);
    QFETCH(QStringList, lines);
    // The fault delays each reply by delayMs; with the 50 ms bound set just below, any row with a
    // delay above 50 ms takes the "No reply" path.
    PanelFixture f(sim::Faults{.delayMs = delayMs});
    f.sim.link.setReplyBound(50ms);
    // The queue holds one entry before the click; the first row expects exactly that entry as the
    // one line added to the log.
    f.sim.instrument.pushError("-113,\"Undefined header\"");
    if (open)
        QVERIFY(f.sim.open());
    f.state.PORT_SET = portSet;
    f.state.REMOTE_OK = remote;
    f.status.append(u"log"_s);
    shell::Err_Clear_BUTT_Click(f.panel);
    QCOMPARE(f.sim.written, written);
    QCOMPARE(f.status.lines(), lines);
}

void TestStatusWindow::phrase_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("opens");
    // The window opens only when the whole log is exactly "fetch sample": earlier text, a capital
    // letter, a trailing empty line or a trailing space each refuse it.
    QTest::newRow("the phrase alone") << QStringList{u"fetch sample"_s} << true;
    QTest::newRow("after other text") << QStringList{u"TEST Speed: 500"_s, u"fetch sample"_s} << false;
    QTest::newRow("other letter case") << QStringList{u"Fetch sample"_s} << false;
    QTest::newRow("with a line end after it") << QStringList{u"fetch sample"_s, QString()} << false;
    QTest::newRow("with a space after it") << QStringList{u"fetch sample "_s} << false;
}

void TestStatusWindow::phrase()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, opens);
    PanelFixture f;
    for (const QString &line : lines)
        f.status.append(line);
    QCOMPARE(shell::Text1_Change(f.panel), opens);
    // Text1_Change never alters the log, whether the window opens or not.
    QCOMPARE(f.status.lines(), lines);
}

// ---- the window ------------------------------------------------------------------

void TestStatusWindow::boxAndLogStayInStep()
{
    PanelFixture f;
    // The box joins the log's lines with "\n", so a first empty line shows as a leading "\n" and
    // the log's CRLF never appears in the box.
    f.status.append(QString());  // a log that starts with an empty line
    f.status.append(u"first"_s);
    shell::QUIT_Form window(f.panel);
    QCOMPARE(window.windowTitle(), u"Form3"_s);
    QCOMPARE(window.Text1->toPlainText(), u"\nfirst"_s);

    // The program writes: the box follows.
    f.status.append(u"second\r\nthird"_s);
    // One append that holds a CRLF becomes two lines in both the box and the log.
    QCOMPARE(window.Text1->toPlainText(), u"\nfirst\nsecond\nthird"_s);

    // The user types and deletes: the log follows.
    window.Text1->moveCursor(QTextCursor::End);
    QTest::keyClicks(window.Text1, u"!"_s);
    QTest::keyClick(window.Text1, Qt::Key_Return);
    QTest::keyClicks(window.Text1, u"typed"_s);
    // With the cursor at the end, "!" lands on the last line, "third". Return starts a new log
    // line, so the log gains one line, "typed", and not two.
    QCOMPARE(f.status.lines(), (QStringList{QString(), u"first"_s, u"second"_s, u"third!"_s, u"typed"_s}));
    QTest::keyClick(window.Text1, Qt::Key_Backspace);
    // Backspace shortens only the last log line, from "typed" to "type", and adds or removes no
    // lines.
    QCOMPARE(f.status.lines().back(), u"type"_s);

    // And the program writes after the user's text, on a line of its own.
    f.status.append(u"after"_s);
    // The appended line follows "type" on its own line; the user's text is not merged into it.
    QCOMPARE(window.Text1->toPlainText(), u"\nfirst\nsecond\nthird!\ntype\nafter"_s);

    // A writer that replaces the text.
    shell::showRunSettings(f.panel, u"500"_s, u"0.5"_s);
    // The replacing writer leaves only its own text. The log's text ends in one more CRLF than the
    // box shows as "\n": two at the end against one.
    QCOMPARE(window.Text1->toPlainText(), u"TEST Speed: 500 milliseconds\n\nTest time : 0.5 minutes\n"_s);
    QCOMPARE(f.status.text(), u"TEST Speed: 500 milliseconds\r\n\r\nTest time : 0.5 minutes\r\n\r\n"_s);

    // Clear Text empties the box and the log together; an empty log is what lets the phrase test
    // below succeed.
    QTest::mouseClick(window.Clear_BUTT, Qt::LeftButton);
    QCOMPARE(window.Text1->toPlainText(), QString());
    QVERIFY(f.status.lines().isEmpty());
}

void TestStatusWindow::typedPhraseOpensRawCommandWindow()
{
    PanelFixture f;
    f.status.append(u"TEST Speed: 500 milliseconds"_s);
    shell::QUIT_Form window(f.panel);
    window.show();

    // Into a log that holds text: nothing.
    window.Text1->moveCursor(QTextCursor::End);
    QTest::keyClicks(window.Text1, u"fetch sample"_s);
    // The phrase typed after existing text does not open the window, as in the phrase row "after
    // other text".
    QVERIFY(!window.commandTest());

    // After "Clear Text" the phrase opens the raw-command window, once.
    QTest::mouseClick(window.Clear_BUTT, Qt::LeftButton);
    // A capital F and a missing last letter must both fail before the exact phrase is typed into
    // an emptied box.
    QTest::keyClicks(window.Text1, u"Fetch sampl"_s);
    QVERIFY(!window.commandTest());
    window.Text1->clear();
    QTest::keyClicks(window.Text1, u"fetch sample"_s);
    QVERIFY(window.commandTest());
    QVERIFY(window.commandTest()->isVisible());
    QPointer<shell::Command_TEST> first(window.commandTest());
    // Deleting the last letter and typing it again re-forms the phrase; the pointer stays the
    // same, so a second match opens no second window.
    QTest::keyClick(window.Text1, Qt::Key_Backspace);
    QTest::keyClicks(window.Text1, u"e"_s);
    QCOMPARE(window.commandTest(), first.data());

    // Its Quit asks for the front panel, and the window goes.
    QSignalSpy frontPanel(&window, &shell::QUIT_Form::frontPanelWanted);
    QTest::mouseClick(first->Quit_BUTT, Qt::LeftButton);
    QCOMPARE(frontPanel.count(), 1);
    // The window is deleted after the event loop runs, not during the click, so the check waits
    // for the guarded pointer to become null.
    QTRY_VERIFY(first.isNull());
    QVERIFY(!window.commandTest());
}

// The phrase typed during a run: a measurement run lets the window open
// from its START on (its TEST and Input OK wait for the run's end); a
// demonstration run keeps it shut, with its one line.
void TestStatusWindow::phraseDuringRuns_data()
{
    QTest::addColumn<bool>("demonstration");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("lines");
    // A measurement run lets the window open and leaves the log holding only the phrase; a
    // demonstration run adds the refusal line kShellDemoRunRefusal after it.
    QTest::newRow("measurement run before its first reading") << false << true << QStringList{u"fetch sample"_s};
    QTest::newRow("demonstration run")
        << true << false << QStringList{u"fetch sample"_s, QString::fromUtf16(shell::kDemoRunRefusal)};
}

void TestStatusWindow::phraseDuringRuns()
{
    QFETCH(bool, demonstration);
    QFETCH(bool, opens);
    QFETCH(QStringList, lines);
    RunFixture t;
    // With an interval of 10000, the test ends before a reading is taken, so "before its first
    // reading" holds for every check below.
    t.setInterval(u"10000"_s);
    if (demonstration)
        t.demonstration();
    t.start();
    QVERIFY(t.f.timers.READ_Timer.isEnabled());
    shell::QUIT_Form window(t.f.panel);
    QTest::mouseClick(window.Clear_BUTT, Qt::LeftButton);
    QTest::keyClicks(window.Text1, u"fetch sample"_s);
    QCOMPARE(bool(window.commandTest()), opens);
    QCOMPARE(t.f.status.lines(), lines);
    // In both rows the run stays Timed; typing the phrase neither ends nor pauses it.
    QCOMPARE(t.f.state.runPhase, RunPhase::Timed);
}

void TestStatusWindow::buttons()
{
    PanelFixture f;
    QVERIFY(f.sim.open());
    f.state.PORT_SET = true;
    f.state.MODE1 = u"ACV"_s;
    f.state.MODE1_RANGE = u"AUTO"_s;
    f.sim.instrument.pushError("-222,\"Data out of range\"");
    shell::QUIT_Form window(f.panel);

    QTest::mouseClick(window.MODE1_MODE2, Qt::LeftButton);
    QTest::mouseClick(window.Err_Clear_BUTT, Qt::LeftButton);
    // Six lines appear: the five dump lines, with MODE2 empty because only MODE1 is set, and then
    // the one queued error, which Clear Error read.
    QCOMPARE(window.Text1->toPlainText(),
             u"MODE1=ACV\nMODE1 RANGE=AUTO\n\nMODE2=\nMODE2 RANGE=\n-222,\"Data out of range\""_s);
    QCOMPARE(f.status.lines().size(), 6);

    // "Load" opens the loader without blocking; a second click shows the
    // same window.
    QTest::mouseClick(window.LOAD_BUTT, Qt::LeftButton);
    QPointer<loader::Form_LD> loaderWindow(window.loaderForm());
    QVERIFY(loaderWindow);
    QVERIFY(loaderWindow->isVisible());
    QTest::mouseClick(window.LOAD_BUTT, Qt::LeftButton);
    // The second Load shows the same window, and no second loader is created.
    QCOMPARE(window.loaderForm(), loaderWindow.data());
    loaderWindow->close();
    QTRY_VERIFY(loaderWindow.isNull());
}

void TestStatusWindow::quitButtonEndsOnce()
{
    PanelFixture f;
    f.linkUp();
    shell::QUIT_Form window(f.panel);
    // The main window ends the program (mainWindowMenusAndQuit): the click
    // asks it once and sends nothing itself.
    QSignalSpy ending(&window, &shell::QUIT_Form::quitClicked);
    QTest::mouseClick(window.Quit_BUTT, Qt::LeftButton);
    QCOMPARE(ending.count(), 1);
    // The click only emits quitClicked; nothing goes out on the wire from the status window
    // itself.
    QCOMPARE(f.sim.wire(), QStringList());
}

// ---- in the main window --------------------------------------------------------------

void TestStatusWindow::mainWindowMenusAndQuit()
{
    QTemporaryDir folder;
    SimLink sim;
    sim.link.setReplyBound(300ms);
    sim.link.setQuietTime(20ms);
    rt::MessageRecorder messages;
    shell::MDImain window(sim.link, folder.path());
    // Timer1 is kept off for the whole test.
    window.panel().timers.Timer1.setEnabled(false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // "Setting(&O)" opens the settings window inside the main window, at
    // its top-left corner; a second click brings the same one forward.
    QAction *settings = menuAction(window, u"C_B"_s);
    QVERIFY(settings);
    settings->trigger();
    QList<shell::Form2 *> forms = window.findChildren<shell::Form2 *>();
    QCOMPARE(forms.size(), 1);
    // window.window() gives the MDI sub-window that holds the form; the position (0, 0) is the
    // top-left of the work area.
    QMdiSubWindow *sub = window.window(forms.front());
    QVERIFY(sub);
    QCOMPARE(sub->pos(), QPoint(0, 0));
    settings->trigger();
    QCOMPARE(window.findChildren<shell::Form2 *>().size(), 1);

    // "Random Data" on the front panel greys out the settings window's link
    // controls, and back.
    window.showForm()->CHK_COM_TF->click();
    QVERIFY(!window.panel().state.REMOTE_OK);
    QVERIFY(window.panel().controls.Ran_CHK.checked);
    QVERIFY(!forms.front()->LINL_TEST->isEnabled());
    window.showForm()->CHK_COM_TF->click();
    QVERIFY(window.panel().state.REMOTE_OK);
    QVERIFY(forms.front()->LINL_TEST->isEnabled());

    // "About(&A)" shows the box without blocking.
    menuAction(window, u"A_H"_s)->trigger();
    QList<shell::AboutBox *> abouts = window.findChildren<shell::AboutBox *>();
    QCOMPARE(abouts.size(), 1);
    QCOMPARE(abouts.front()->objectName(), u"About_VX_Info"_s);
    QVERIFY(abouts.front()->isVisible());
    QPointer<shell::AboutBox> about(abouts.front());
    QTest::mouseClick(about->Close_BUTT, Qt::LeftButton);
    QTRY_VERIFY(about.isNull());
    // Showing and closing the About box records no message.
    QVERIFY(messages.messages().isEmpty());

    // Quit returns the instrument to local operation once; the main
    // window's own closing sends nothing more.
    QVERIFY(sim.open());
    window.panel().state.REMOTE_OK = true;
    sim.written.clear();
    QTest::mouseClick(window.quitForm()->Quit_BUTT, Qt::LeftButton);
    // The send may happen after the click returns, so the check retries until the one "SYST:LOC"
    // arrives.
    QTRY_COMPARE(sim.written, QStringList{u"SYST:LOC\\10"_s});
    window.close();
    // The 50 ms wait lets the close's events run; written must still hold exactly one line
    // afterwards.
    QTest::qWait(50);
    QCOMPARE(sim.written, QStringList{u"SYST:LOC\\10"_s});
}

QTEST_MAIN(TestStatusWindow)
#include "tst_status_window.moc"
