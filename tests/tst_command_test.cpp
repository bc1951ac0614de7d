// The raw-command window: its lists, the lock that typed commands need,
// the link test on the program's one channel, typed commands and queries
// over the simulated instrument; and the window itself, offscreen.

#include "platform/dialogs.h"
#include "windows/raw_command_window.h"
#include "shell/raw_command.h"
#include "support/panel_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using shell::CommandTestControls;

namespace {

// Fixture for every test here: a PanelFixture whose simulated link gets a 300 ms reply bound and a
// 20 ms quiet time; faults passes straight on to PanelFixture and is empty by default.
struct RawPanel : PanelFixture
{
    explicit RawPanel(sim::Faults faults = {}) : PanelFixture(faults)
    {
        sim.link.setReplyBound(300ms);
        sim.link.setQuietTime(20ms);
    }
};

// Flattens each recorded message to "text | title", keeping order, so one comparison checks both
// parts; {"PLZ Input Command", "Fail"} becomes "PLZ Input Command | Fail".
QStringList texts(const QList<rt::Message> &messages)
{
    QStringList out;
    for (const rt::Message &m : messages)
        out.append(m.text + u" | "_s + m.title);
    return out;
}

} // namespace

// Each slot builds its own fixture and recorder, so no state carries from one test or data row to
// the next.
class TestCommandTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsAndFreshStart();
    void lockStates_data();
    void lockStates();
    void testOpensChosenPortAndShowsIdentity();
    void testFails_data();
    void testFails();
    void typedCommands_data();
    void typedCommands();
    void unansweredQueryClearsOldReply();
    void windowFollowsLock();
    void windowQuitAsksForFrontPanel();
};

void TestCommandTest::listsAndFreshStart()
{
    // The port list runs from "COM 1" to "COM 20"; a list index maps to port index + 1, as the
    // TEST tests below confirm.
    QCOMPARE(shell::commandPortItems().size(), 20);
    QCOMPARE(shell::commandPortItems().front(), u"COM 1"_s);
    QCOMPARE(shell::commandPortItems().back(), u"COM 20"_s);
    QCOMPARE(shell::commandBaudItems(), (QStringList{u"1200"_s, u"2400"_s, u"4800"_s, u"9600"_s, u"19200"_s,
                                                     u"38400"_s, u"57600"_s, u"115200"_s}));

    // Every opening starts unlocked at "COM 1", 1200, whatever was left.
    CommandTestControls w{7, u"57600"_s, true, u"*idn?"_s, u"old"_s};
    // w starts from stale values (index 7, "57600", a lock, typed and output text); Form_Load must
    // reset the port, the baud and the lock regardless.
    shell::Form_Load(w);
    QCOMPARE(w.COM_LIST, 0);
    QCOMPARE(w.BR_LIST, u"1200"_s);
    QVERIFY(!w.locked);
}

// Steps: L load, O OK, S Setting, T a TEST that succeeds, F a TEST that fails.
void TestCommandTest::lockStates_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("locked");
    // Each steps string is replayed left to right by lockStates; the locked column is the expected
    // lock after the last step.
    QTest::newRow("loaded: unlocked") << u"L"_s << false;
    QTest::newRow("OK locks without testing") << u"LO"_s << true;
    QTest::newRow("Setting unlocks") << u"LOS"_s << false;
    QTest::newRow("a successful TEST locks") << u"LT"_s << true;
    QTest::newRow("a failed TEST leaves it unlocked") << u"LF"_s << false;
    QTest::newRow("a failed TEST leaves a lock alone") << u"LOF"_s << true;
    QTest::newRow("Setting after TEST unlocks") << u"LTS"_s << false;
    // The second L drops the lock that O set, so a reload never keeps an earlier lock.
    QTest::newRow("reloading unlocks") << u"LOL"_s << false;
}

void TestCommandTest::lockStates()
{
    QFETCH(QString, steps);
    QFETCH(bool, locked);
    RawPanel f;
    rt::MessageRecorder messages;
    CommandTestControls w;
    // The switch has no default, so any letter other than L, O, S, T or F is skipped.
    for (QChar step : steps) {
        switch (step.unicode()) {
        case u'L': shell::Form_Load(w); break;
        case u'O': shell::OK_BUTT_Click(w); break;
        case u'S': shell::Setting_BUTT_Click(w); break;
        case u'T':
            // A non-blank identity makes TEST succeed; the blank one used for F makes it fail, as
            // testFails also shows.
            f.sim.instrument.setIdentity("A,B,C,1.0");
            QVERIFY(shell::TEST_BUTT_Click(f.panel, w));
            break;
        case u'F':
            f.sim.instrument.setIdentity("  ");
            QVERIFY(!shell::TEST_BUTT_Click(f.panel, w));
            break;
        }
    }
    QCOMPARE(w.locked, locked);
    // Typed commands go out exactly while locked.
    w.IN_COMM = u"*cls"_s;
    // Clearing here drops what TEST wrote ("*sre?", "*IDN?") and any box it raised, so the checks
    // below see only the Input click.
    f.sim.written.clear();
    messages.clear();
    shell::INPUT_BUTT_Click(f.panel, w);
    // Written entries carry the literal four-character suffix "\10" (backslash, 1, 0), not a
    // newline character.
    QCOMPARE(f.sim.written.contains(u"*cls\\10"_s), locked);
    QCOMPARE(texts(messages.messages()),
             locked ? QStringList{} : QStringList{u"PLZ Click TEST Button | Fail"_s});
}

void TestCommandTest::testOpensChosenPortAndShowsIdentity()
{
    // Port 15: more than the settings window offers.
    RawPanel f;
    f.sim.instrument.setIdentity("MAKER,DMM,7,2.10");
    rt::MessageRecorder messages;
    CommandTestControls w;
    // Index 14 selects port 15: the window's list index plus one becomes the link's port.
    w.COM_LIST = 14;
    w.BR_LIST = u"19200"_s;
    QVERIFY(shell::TEST_BUTT_Click(f.panel, w));
    QCOMPARE(f.sim.link.port(), 15);
    QCOMPARE(f.sim.link.baudRate(), 19200);
    // The two writes end differently: "*sre?" with a carriage return, "*IDN?" with the literal
    // "\10"; wire() shows them without either ending.
    QCOMPARE(f.sim.written, (QStringList{u"*sre?\r"_s, u"*IDN?\\10"_s}));
    QCOMPARE(f.sim.wire(), (QStringList{u"*sre?"_s, u"*IDN?"_s}));
    // A successful TEST shows exactly one box: the identity as text, with an empty title and no
    // icon.
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages()[0].text, u"MAKER,DMM,7,2.10"_s);
    QCOMPARE(messages.messages()[0].title, QString());
    QCOMPARE(messages.messages()[0].icon, rt::MessageIcon::None);
    // The raw window does not decide the panel's link state.
    QVERIFY(!f.state.REMOTE_OK);
}

void TestCommandTest::testFails_data()
{
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QByteArray>("identity");
    QTest::addColumn<int>("silentAfter");
    // silentAfter 1 lets the first query be answered and leaves *IDN?, the second, without a
    // reply; the other rows use 0.
    QTest::newRow("no answer to *IDN?") << u"1200"_s << QByteArray("A,B,C,1.0") << 1;
    QTest::newRow("empty identification") << u"1200"_s << QByteArray() << 0;
    QTest::newRow("blank identification") << u"1200"_s << QByteArray(" \t ") << 0;
    // An empty baud text fails TEST even though the instrument would answer.
    QTest::newRow("no baud rate") << QString() << QByteArray("A,B,C,1.0") << 0;
}

void TestCommandTest::testFails()
{
    QFETCH(QString, baud);
    QFETCH(QByteArray, identity);
    QFETCH(int, silentAfter);
    sim::Faults faults;
    faults.silentAfter = silentAfter;
    RawPanel f(faults);
    f.sim.instrument.setIdentity(identity);
    rt::MessageRecorder messages;
    CommandTestControls w;
    w.BR_LIST = baud;
    // Every failure mode gives the same single critical "TEST ERROR!!" box and leaves the lock
    // off.
    QVERIFY(!shell::TEST_BUTT_Click(f.panel, w));
    QCOMPARE(texts(messages.messages()), QStringList{u"TEST ERROR!! | Fail"_s});
    QCOMPARE(messages.messages()[0].icon, rt::MessageIcon::Critical);
    QVERIFY(!w.locked);
}

// One Input OK: the commands sent, as the simulated instrument received
// them, the reply shown, the boxes and the status log. A refused text sends
// nothing, and the next query still gets its own reply.
void TestCommandTest::typedCommands_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("status");
    const QString old = u"old reply"_s;
    // a255 is exactly the accepted maximum of 255 characters; one more 'a' is refused in a later
    // row.
    const QString a255(255, u'a');
    QTest::newRow("query, spaces trimmed: reply replaces output")
        << true << u"  *idn? "_s << QStringList{u"*idn?"_s} << u"SIMULATED,SIM-DMM,000001,1.02"_s
        << QStringList{} << QString();
    QTest::newRow("'?' anywhere makes a query")
        << true << u"syst:err?"_s << QStringList{u"syst:err?"_s} << u"+0,\"No error\""_s << QStringList{}
        << QString();
    QTest::newRow("command: nothing read, output kept")
        << true << u"conf:volt:dc"_s << QStringList{u"conf:volt:dc"_s} << old << QStringList{} << QString();
    // Trimming leaves an empty command, which still goes out as "\10" alone; the instrument drops
    // it, so wire() stays empty.
    QTest::newRow("blanks only: sent as a line end alone")
        << true << u"   "_s << QStringList{QString()} << old << QStringList{} << QString();
    QTest::newRow("Latin-1 beyond ASCII goes out as typed")
        << true << u"conf:volt:dc \u00b5"_s << QStringList{u"conf:volt:dc \u00b5"_s} << old << QStringList{}
        << QString();
    QTest::newRow("the longest command goes out") << true << a255 << QStringList{a255} << old << QStringList{}
                                                  << QString();
    // With nothing typed, the missing input is reported before the lock, as the unlocked-and-empty
    // row also shows.
    QTest::newRow("nothing typed") << true << QString() << QStringList{} << old
                                   << QStringList{u"PLZ Input Command | Fail"_s} << QString();
    QTest::newRow("unlocked") << false << u"*idn?"_s << QStringList{} << old
                              << QStringList{u"PLZ Click TEST Button | Fail"_s} << QString();
    QTest::newRow("unlocked and nothing typed") << false << QString() << QStringList{} << old
                                                << QStringList{u"PLZ Input Command | Fail"_s} << QString();
    // Refused: nothing reaches the instrument, one line says why.
    QTest::newRow("two queries on two lines")
        << true << u"conf:func?\n*IDN?"_s << QStringList{} << old << QStringList{}
        << u"Input OK: not sent, the command holds a line break (character 11): one command goes out at a "
           "time."_s;
    // "conf:res" is 8 characters, so the "\r" of the CR LF pair is character 9; only the first
    // break is reported.
    QTest::newRow("a command and a query, CR LF between")
        << true << u"conf:res\r\nconf:func?"_s << QStringList{} << old << QStringList{}
        << u"Input OK: not sent, the command holds a line break (character 9): one command goes out at a "
           "time."_s;
    QTest::newRow("a pasted line with its line break")
        << true << u"*idn?\n"_s << QStringList{} << old << QStringList{}
        << u"Input OK: not sent, the command holds a line break (character 6): one command goes out at a "
           "time."_s;
    // "conf:volt:dc" is 12 characters, so the tab is character 13.
    QTest::newRow("a tab") << true << u"conf:volt:dc\t10"_s << QStringList{} << old << QStringList{}
                           << u"Input OK: not sent, the command holds the control character U+0009 (character "
                              "13)."_s;
    QTest::newRow("a character beyond Latin-1 (it would go out as '?')")
        << true << u"conf:volt:dc \u03a9"_s << QStringList{} << old << QStringList{}
        << u"Input OK: not sent, the line cannot carry \"\u03a9\" (U+03A9) (character 14): it carries "
           "Latin-1 characters only."_s;
    // "*idn? " is 6 characters, so the emoji is character 7: one character, although it takes two
    // UTF-16 units.
    QTest::newRow("a character beyond 16 bits")
        << true << u"*idn? \U0001F600"_s << QStringList{} << old << QStringList{}
        << u"Input OK: not sent, the line cannot carry \"\U0001F600\" (U+1F600) (character 7): it carries "
           "Latin-1 characters only."_s;
    QTest::newRow("one character too many") << true << a255 + u'a' << QStringList{} << old << QStringList{}
                                            << u"Input OK: not sent, the command is 256 characters long: the "
                                               "instrument takes at most 255."_s;
    // A 40,000-character paste, as the field keeps it (cut to 32,767).
    QTest::newRow("a paste the field cut short")
        << true << QString(32766, u'a') + u'?' << QStringList{} << old << QStringList{}
        << u"Input OK: not sent, the command is 32767 characters long: the instrument takes at most 255."_s;
}

void TestCommandTest::typedCommands()
{
    QFETCH(bool, locked);
    QFETCH(QString, typed);
    QFETCH(QStringList, sent);
    QFETCH(QString, output);
    QFETCH(QStringList, messages);
    QFETCH(QString, status);
    RawPanel f;
    // Opening the link first lets commands reach the simulated instrument; setting trigger=ext
    // gives the follow-up query its known reply "EXT".
    QVERIFY(f.sim.open());
    QVERIFY(f.sim.instrument.setStates(u"trigger=ext"_s));
    rt::MessageRecorder recorder;
    CommandTestControls w;
    w.locked = locked;
    w.IN_COMM = typed;
    w.OUTPUT_READ = u"old reply"_s;
    shell::INPUT_BUTT_Click(f.panel, w);
    // Each text went out with "\10"; the instrument drops an empty line.
    QStringList written;
    for (const QString &command : sent)
        written.append(command + u"\\10"_s);
    QCOMPARE(f.sim.written, written);
    // The wire omits empty commands, so the expected wire list is sent without its empty entries.
    sent.removeAll(QString());
    QCOMPARE(f.sim.wire(), sent);
    QCOMPARE(w.OUTPUT_READ, output);
    QCOMPARE(texts(recorder.messages()), messages);
    // Every box this window raises in these rows is critical.
    for (const rt::Message &m : recorder.messages())
        QCOMPARE(m.icon, rt::MessageIcon::Critical);
    // A refusal writes exactly one status line; an accepted command or a locking error writes
    // none.
    QCOMPARE(f.status.lines(), status.isEmpty() ? QStringList{} : QStringList{status});

    // The next query shows its own reply, never one left over.
    if (!locked)
        return;
    // After a command, a refused text or a query, this query must return "EXT", so no reply from
    // an earlier exchange is shown in its place.
    w.IN_COMM = u"trig:sour?"_s;
    shell::INPUT_BUTT_Click(f.panel, w);
    QCOMPARE(f.sim.wire(), sent + QStringList{u"trig:sour?"_s});
    QCOMPARE(w.OUTPUT_READ, u"EXT"_s);
}

void TestCommandTest::unansweredQueryClearsOldReply()
{
    // An unknown query gets no reply: the old one must not pass for it.
    RawPanel f;
    QVERIFY(f.sim.open());
    rt::MessageRecorder recorder;
    CommandTestControls w;
    w.locked = true;
    w.IN_COMM = u"nonsense?"_s;
    w.OUTPUT_READ = u"old reply"_s;
    shell::INPUT_BUTT_Click(f.panel, w);
    // An unanswered query empties the output box instead of keeping "old reply", and raises no
    // box; only one status line names the query.
    QCOMPARE(w.OUTPUT_READ, QString());
    QVERIFY(recorder.messages().isEmpty());
    QCOMPARE(f.status.lines().size(), 1);
    QVERIFY(f.status.lines().front().contains(u"nonsense?"_s));

    // A port that is not open: nothing goes out, and the log says so.
    f.sim.link.Port(0);
    // Reopening on port 0 gives a link that is not open; the refused *rst adds a second status
    // line that names it.
    f.sim.link.Open();
    w.IN_COMM = u"*rst"_s;
    shell::INPUT_BUTT_Click(f.panel, w);
    QCOMPARE(f.status.lines().size(), 2);
    QVERIFY(f.status.lines().back().contains(u"*rst"_s));
}

void TestCommandTest::windowFollowsLock()
{
    RawPanel f;
    rt::MessageRecorder messages;
    shell::Command_TEST window(f.panel);
    // The window is built and checked offscreen; its lists start at "COM 1" and 1200 with RS_OPT
    // checked, matching Form_Load.
    QCOMPARE(window.windowTitle(), u"Form1"_s);
    QCOMPARE(window.COM_LIST->currentText(), u"COM 1"_s);
    QCOMPARE(window.BR_LIST->currentText(), u"1200"_s);
    QVERIFY(window.RS_OPT->isChecked());
    auto unlocked = [&] {
        return window.Setting_Frame->isEnabled() && window.COM_BR_Frame->isEnabled() && window.OK_BUTT->isEnabled();
    };
    // Not simply the negation of unlocked: a mixed enabled state fails both checks.
    auto lockedShown = [&] {
        return !window.Setting_Frame->isEnabled() && !window.COM_BR_Frame->isEnabled()
               && !window.OK_BUTT->isEnabled();
    };
    QVERIFY(unlocked());

    // OK locks the window without a TEST; Setting then unlocks it again.
    QTest::mouseClick(window.OK_BUTT, Qt::LeftButton);
    QVERIFY(lockedShown());
    QTest::mouseClick(window.Setting_BUTT, Qt::LeftButton);
    QVERIFY(unlocked());

    // TEST on the chosen list entries, then a typed query shows its reply.
    window.COM_LIST->setCurrentIndex(2);
    // Index 2 selects COM 3 and index 3 selects 9600 (1200, 2400, 4800, 9600), as the link checks
    // below confirm.
    window.BR_LIST->setCurrentIndex(3);
    QTest::mouseClick(window.TEST_BUTT, Qt::LeftButton);
    QVERIFY(lockedShown());
    QCOMPARE(f.sim.link.port(), 3);
    QCOMPARE(f.sim.link.baudRate(), 9600);
    window.IN_COMM->setText(u"*idn?"_s);
    QTest::mouseClick(window.INPUT_BUTT, Qt::LeftButton);
    QCOMPARE(window.OUTPUT_READ->toPlainText(), u"SIMULATED,SIM-DMM,000001,1.02"_s);
    // Command1 empties the reply box.
    QTest::mouseClick(window.Command1, Qt::LeftButton);
    QCOMPARE(window.OUTPUT_READ->toPlainText(), QString());

    // Pasted into the field: two lines, and 40,000 characters (the field
    // keeps 32,767 of them). Neither goes out; the log says why.
    const qsizetype received = f.sim.wire().size();
    // Clearing the log first means only the two refusals below are counted.
    f.status.clear();
    window.IN_COMM->clear();
    // insert adds the text at the cursor, as a paste would, rather than replacing the field with
    // setText.
    window.IN_COMM->insert(u"conf:func?\n*IDN?"_s);
    QTest::mouseClick(window.INPUT_BUTT, Qt::LeftButton);
    window.IN_COMM->clear();
    // 39999 'a' plus '?' makes 40000 characters; the field keeps only the first 32767 of them.
    window.IN_COMM->insert(QString(39999, u'a') + u'?');
    QTest::mouseClick(window.INPUT_BUTT, Qt::LeftButton);
    // The wire size taken before both clicks must not change: neither text reached the instrument.
    QCOMPARE(f.sim.wire().size(), received);
    QCOMPARE(f.status.lines().size(), 2);
    QVERIFY2(f.status.lines()[0].contains(u"line break"_s), qPrintable(f.status.text()));
    QVERIFY2(f.status.lines()[1].contains(u"characters long"_s), qPrintable(f.status.text()));
    // Refused texts leave the output box as Command1 left it, empty.
    QCOMPARE(window.OUTPUT_READ->toPlainText(), QString());
}

void TestCommandTest::windowQuitAsksForFrontPanel()
{
    RawPanel f;
    // Created on the heap because WA_DeleteOnClose deletes the window once it closes; the QPointer
    // becomes null when that happens.
    auto *window = new shell::Command_TEST(f.panel);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QPointer<shell::Command_TEST> alive(window);
    bool asked = false;
    // The lambda captures asked by reference; it stays valid because the window is gone before
    // this function returns.
    connect(window, &shell::Command_TEST::frontPanelWanted, this, [&] { asked = true; });
    QTest::mouseClick(window->Quit_BUTT, Qt::LeftButton);
    QVERIFY(asked);
    // Deletion on close is deferred, so QTRY_VERIFY keeps processing events until the pointer is
    // null.
    QTRY_VERIFY(alive.isNull());
}

// QTEST_MAIN supplies main and runs the slots in their declared order; the moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestCommandTest)
#include "tst_command_test.moc"
