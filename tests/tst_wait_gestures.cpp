// A gesture that meets a wait on the instrument: the whole program on the
// simulator, its real windows, the user's input given to the window as the
// window system gives it (a press reaches the window first, and the window
// hands it to the control under the pointer).
//
// - A press made before a wait and released inside it ends its gesture
//   after the wait: the click comes once, nothing stays drawn pressed, and
//   SHIFT goes out as the keys say (ACV with SHIFT opens the scanner window,
//   whose read-back waits on the line).
// - A press refused inside a wait changes nothing but the status line: no
//   window comes forward, the focus stays, and its release clicks nothing.
// - Input held by a wait reaches its control after the wait, in the order
//   it came; what the wait hears acts inside it. None of it reaches a window
//   a modal box has come up over, one that input held before it opened too,
//   and a held click reaches the control it was made on or nothing: never
//   what a held drag, or the program, put under its place meanwhile.
// - A wheel inside a wait is refused as a press is, and ends no earlier
//   gesture; a refused press whose release never comes here ends at the next
//   press of its key or button.

#include "core/link_gate.h"
#include "core/panel.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "platform/twips.h"
#include "keys/key_dispatcher.h"
#include "scan/scanner_waits.h"
#include "support/sim_link.h"
#include "support/user_input.h"
#include "windows/front_panel_window.h"
#include "windows/main_window.h"
#include "windows/scan_window.h"
#include "windows/status_window.h"
#include "windows/wait_input.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kAcv = 0;
constexpr int kDcv = 1;
constexpr int kTwoFourWire = 4;

struct Program
{
    Program()
    {
        rt::setProgramFolder(folder.path());
        sim.instrument.setStates(u"chan101=on,VOLT,10,on,chan102=on,RES,1000,off,scancount=2,scandelay=20"_s);
        window = std::make_unique<shell::MDImain>(sim.link, folder.path());
        panel().timers.Timer1.setEnabled(false);
        window->show();
        window->activateWindow();
        ready = QTest::qWaitForWindowActive(window.get()) && sim.open();
        panel().state.REMOTE_OK = true;
        panel().state.scannerReported = true;
        // The link as a tested line leaves it: the keys talk to the instrument.
        panel().controls.CHK_COM_TF.enabled = false;
    }
    ~Program()
    {
        window.reset();
        rt::setProgramFolder({});
    }

    Panel &panel() { return window->panel(); }
    shell::SHOW_Form *frontPanel() { return window->showForm(); }
    QPushButton *load() { return window->quitForm()->LOAD_BUTT; }
    QMdiArea *area() { return window->findChild<QMdiArea *>(); }
    QMdiSubWindow *topWindow() { return area()->subWindowList(QMdiArea::StackingOrder).last(); }

    // The scanner window opened on a line without delay; its runs wait
    // `delayMs` for every reply after that.
    scan::Scan_Form *openScanner(int delayMs)
    {
        form = window->openScanForm();
        sim.faults.delayMs = delayMs;
        sim.open();
        if (!form)
            return nullptr;
        form->controls().Repeat_TEXT = u"2"_s;
        // In front, but lower down: the front panel and Load are in sight.
        QWidget *area = this->area()->viewport();
        const int below = std::max(frontPanel()->mapTo(area, QPoint(0, frontPanel()->height())).y(),
                                   load()->mapTo(area, QPoint(0, load()->height())).y());
        form->parentWidget()->move(0, below + 4);
        return form;
    }
    scan::ScanControls &controls() { return form->controls(); }
    bool betweenPasses() { return controls().runActive() && !sim.link.isWaiting() && controls().Timer1_Scan.isEnabled(); }
    bool inAPassWait() { return controls().runActive() && sim.link.isWaiting() && sim.link.runsAllEventsInWaits(); }
    // Runs a scan; `user` is asked at every pass of the events, inside the
    // waits too, until the run ends.
    bool scan(const std::function<void()> &user)
    {
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, user);
        tick.start(2);
        QTest::mouseClick(form->Scan_BUTT, Qt::LeftButton);
        return QTest::qWaitFor([this] { return !controls().run.holdsLine(); }, 20000);
    }

    int lines(const char16_t *line) { return int(panel().status.lines().count(QString::fromUtf16(line))); }

    QTemporaryDir folder;
    SimLink sim;
    rt::MessageRecorder messages;
    std::unique_ptr<shell::MDImain> window;
    QPointer<scan::Scan_Form> form;
    bool ready = false;
};

// A widget that notes the input it gets.
struct Recorder : QWidget
{
    QList<QEvent::Type> got;
    bool event(QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            got.append(e->type());
            break;
        default:
            break;
        }
        return QWidget::event(e);
    }
};

// What reached the user's side of a window under the main window's rule, in
// order, each noted with whether a wait on the line was under way then.
struct InputLog
{
    explicit InputLog(const shell::DmmLink &link) : link(link) {}
    void note(const QString &what) { (link.isWaiting() ? inside : after).append(what); }
    const shell::DmmLink &link;
    QStringList inside;
    QStringList after;
};

// A widget that notes its presses, keys (but modifiers), wheel and context
// menus.
struct Noting : QWidget
{
    explicit Noting(InputLog &log) : log(log) { setFocusPolicy(Qt::StrongFocus); }
    void mousePressEvent(QMouseEvent *e) override { log.note(u"press %1"_s.arg(int(e->button()))); }
    void mouseReleaseEvent(QMouseEvent *e) override { log.note(u"release %1"_s.arg(int(e->button()))); }
    void keyPressEvent(QKeyEvent *e) override { noteKey(u"key "_s, e); }
    void keyReleaseEvent(QKeyEvent *e) override { noteKey(u"key up "_s, e); }
    void noteKey(const QString &what, const QKeyEvent *e)
    {
        if (e->key() != Qt::Key_Control)
            log.note(what + e->text());
    }
    void wheelEvent(QWheelEvent *) override { log.note(u"wheel"_s); }
    void contextMenuEvent(QContextMenuEvent *) override { log.note(u"context menu"_s); }
    InputLog &log;
};

// A top-level window that notes its close and lets it happen or not.
struct Closing : QWidget
{
    Closing(InputLog &log, const QString &name, bool closes) : log(log), name(name), closes(closes) {}
    void closeEvent(QCloseEvent *e) override
    {
        log.note(name + u" closed"_s);
        e->setAccepted(closes);
    }
    InputLog &log;
    QString name;
    bool closes;
};

} // namespace

class TestWaitGestures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buttonPressedBeforeAWaitClicksAfterIt_data();
    void buttonPressedBeforeAWaitClicksAfterIt();
    void scannerKeyReleasedInsideTheReadBack();
    void refusedPressChangesNothingOnScreen_data();
    void refusedPressChangesNothingOnScreen();
    void heldInputComesAfterTheWaitInOrder();
    void wheelInsideAWaitIsRefused_data();
    void wheelInsideAWaitIsRefused();
    void refusedPressWhoseReleaseNeverCame_data();
    void refusedPressWhoseReleaseNeverCame();
    void plainWaitHearsOnlyTheMainWindowsClose();
    void inputHeldForAWindowUnderABoxIsDropped();
    void clicksHeldInOneWaitLandWhereTheyWereMade();
    void clickHeldBehindABoxItsOwnInputOpened();
    void heldClickWhoseControlMovedReachesNothing_data();
    void heldClickWhoseControlMovedReachesNothing();
};

void TestWaitGestures::buttonPressedBeforeAWaitClicksAfterIt_data()
{
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("mouse") << false;
    QTest::newRow("Space on the focused button") << true;
}

// The status window's Load goes down between two passes of a scan and comes
// up inside the next pass's wait.
void TestWaitGestures::buttonPressedBeforeAWaitClicksAfterIt()
{
    QFETCH(bool, keyboard);
    Program program;
    QVERIFY(program.ready);
    QVERIFY(program.openScanner(150));
    QPushButton *load = program.load();
    QSignalSpy clicks(load, &QPushButton::clicked);

    enum { BeforePress, Pressed, Released } step = BeforePress;
    bool downBeforeWait = false;
    int clicksInsideWait = -1;
    const bool ran = program.scan([&] {
        if (step == BeforePress && program.betweenPasses()) {
            if (keyboard) {
                load->setFocus();
                User::keyPress(load, Qt::Key_Space);
            } else {
                User::press(load);
            }
            downBeforeWait = load->isDown();
            step = Pressed;
        } else if (step == Pressed && program.inAPassWait()) {
            if (keyboard)
                User::keyRelease(load, Qt::Key_Space);
            else
                User::release(load);
            clicksInsideWait = int(clicks.count());
            step = Released;
        }
    });
    QVERIFY(ran);
    QCOMPARE(step, Released);
    QVERIFY(downBeforeWait);
    QCOMPARE(clicksInsideWait, 0);
    QTRY_COMPARE(clicks.count(), 1);
    QVERIFY(!load->isDown());
    QVERIFY(program.window->quitForm()->loaderForm());
    QCOMPARE(program.lines(shell::kScanRefusal), 0);
    QVERIFY2(program.messages.messages().isEmpty(), qPrintable(program.messages.messages().value(0).text));
}

// SHIFT, then ACV: its press opens the scanner window, whose read-back waits
// on the line; ACV comes up inside that wait. Afterwards SHIFT is out, ACV is
// up, and DCV chooses DC volts.
void TestWaitGestures::scannerKeyReleasedInsideTheReadBack()
{
    Program program;
    QVERIFY(program.ready);
    program.sim.faults.delayMs = 40;
    program.sim.open();
    Panel &p = program.panel();
    shell::SHOW_Form *front = program.frontPanel();
    const QPoint shift = twipsCentre(shell::SHOW_Form::shiftKeyRect());
    const QPoint acv = twipsCentre(shell::SHOW_Form::keyRect(kAcv));
    const QPoint dcv = twipsCentre(shell::SHOW_Form::keyRect(kDcv));
    const QString acvUp = p.controls.BUTT1_IMG[kAcv];
    const QString shiftUp = p.controls.SHIFT_IMG;

    // The lamp test of the start lights every lamp; its timer is off here.
    p.display.setAllLit(false);
    User::press(front, shift);
    User::release(front, shift);
    QVERIFY(p.display.isLit(display::Lamp::SHIFT_LAB));

    bool released = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto *form = program.window->findChild<scan::Scan_Form *>();
        if (released || !form || !form->controls().run.readingBack() || !program.sim.link.isWaiting())
            return;
        User::release(front, acv);
        released = true;
    });
    user.start(2);
    User::press(front, acv);  // the read-back runs inside the press
    user.stop();
    QVERIFY(released);
    QPointer<scan::Scan_Form> form = program.window->findChild<scan::Scan_Form *>();
    QVERIFY(form && form->isVisibleTo(program.window.get()));
    QVERIFY(!form->controls().run.holdsLine());

    QTRY_VERIFY(!p.display.isLit(display::Lamp::SHIFT_LAB));
    QCOMPARE(p.controls.BUTT1_IMG[kAcv], acvUp);
    QCOMPARE(p.controls.SHIFT_IMG, shiftUp);
    QCOMPARE(program.lines(shell::kReadBackRefusal), 0);

    // The scanner's Quit, then DCV: DC volts, and no second read-back.
    QTest::mouseClick(form->Quit_BUTT, Qt::LeftButton);
    QTRY_VERIFY(!form || !form->isVisibleTo(program.window.get()));
    const qsizetype before = program.sim.wire().size();
    User::press(front, dcv);
    User::release(front, dcv);
    const QStringList after = program.sim.wire().mid(before);
    QVERIFY2(after.contains(u"conf:volt:dc"_s), qPrintable(after.join(u" | "_s)));
    QVERIFY2(!after.contains(u"rout:coun?"_s), qPrintable(after.join(u" | "_s)));
}

void TestWaitGestures::refusedPressChangesNothingOnScreen_data()
{
    QTest::addColumn<int>("target");  // 0: a front panel key, 1: Load, 2: the front panel's title
    QTest::addColumn<bool>("releaseInside");
    QTest::addColumn<bool>("betweenPasses");  // refused by the key itself, outside the waits
    for (const bool inside : {true, false}) {
        const char *when = inside ? "released inside the wait" : "released after it";
        QTest::addRow("a front panel key, %s", when) << 0 << inside << false;
        QTest::addRow("the status window's Load, %s", when) << 1 << inside << false;
    }
    QTest::newRow("the front panel's title bar") << 2 << true << false;
    QTest::newRow("a front panel key between passes") << 0 << true << true;
}

// During a scan the scanner window is in front; a press on another window
// inside a pass's wait is refused with one line, and that window stays
// behind, without the focus. Its release, inside the wait or after it,
// clicks nothing. Between passes the panel's keys refuse a press
// themselves: the panel stays behind too.
void TestWaitGestures::refusedPressChangesNothingOnScreen()
{
    QFETCH(int, target);
    QFETCH(bool, releaseInside);
    QFETCH(bool, betweenPasses);
    Program program;
    QVERIFY(program.ready);
    QVERIFY(program.openScanner(150));
    QMdiSubWindow *scanner = qobject_cast<QMdiSubWindow *>(program.form->parentWidget());
    QVERIFY(scanner);
    QCOMPARE(program.area()->activeSubWindow(), scanner);
    QCOMPARE(program.topWindow(), scanner);
    QWidget *pressed = nullptr;
    QPoint at;
    switch (target) {
    case 0:
        pressed = program.frontPanel();
        at = twipsCentre(shell::SHOW_Form::keyRect(kTwoFourWire));
        break;
    case 1:
        pressed = program.load();
        at = pressed->rect().center();
        break;
    default:
        pressed = program.window->window(program.frontPanel());
        at = QPoint(pressed->width() / 2, 8);
        break;
    }
    QSignalSpy loads(program.load(), &QPushButton::clicked);
    const Panel &p = program.panel();
    const QString keyUp = p.controls.BUTT1_IMG[kTwoFourWire];

    enum { BeforePress, Pressed, Released } step = BeforePress;
    int linesAtPress = -1;
    bool changedAtPress = true;
    const bool ran = program.scan([&] {
        const bool moment = betweenPasses ? program.betweenPasses() : program.inAPassWait();
        if (step == BeforePress && moment && program.controls().passNumber == 1) {
            const int before = program.lines(shell::kScanRefusal);
            QWidget *focused = QApplication::focusWidget();
            User::press(pressed, at);
            linesAtPress = program.lines(shell::kScanRefusal) - before;
            changedAtPress = QApplication::focusWidget() != focused || program.area()->activeSubWindow() != scanner
                             || program.topWindow() != scanner || program.load()->isDown()
                             || p.controls.BUTT1_IMG[kTwoFourWire] != keyUp;
            step = Pressed;
            if (releaseInside) {
                User::release(pressed, at);
                step = Released;
            }
        } else if (step == Pressed && !program.sim.link.isWaiting()) {
            User::release(pressed, at);
            step = Released;
        }
    });
    QVERIFY(ran);
    QCOMPARE(step, Released);
    QCOMPARE(linesAtPress, 1);
    QVERIFY(!changedAtPress);
    QTest::qWait(50);  // anything held comes in
    QCOMPARE(program.lines(shell::kScanRefusal), 1);
    QCOMPARE(program.area()->activeSubWindow(), scanner);
    QCOMPARE(program.topWindow(), scanner);
    QCOMPARE(loads.count(), 0);
    QVERIFY(!program.load()->isDown());
    QCOMPARE(p.controls.BUTT1_IMG[kTwoFourWire], keyUp);
    QVERIFY(!program.window->quitForm()->loaderForm());
    QVERIFY2(program.messages.messages().isEmpty(), qPrintable(program.messages.messages().value(0).text));
}

// Inside a wait under an InputDuringWaits: a widget pressed before the wait
// gets its moves and its release only after the wait, in order, once the
// program is back in its events; the heard button is clicked inside it.
void TestWaitGestures::heldInputComesAfterTheWaitInOrder()
{
    SimLink sim({.delayMs = 150});
    QVERIFY(sim.open());
    QWidget top;
    top.resize(200, 100);
    auto *recorder = new Recorder;
    recorder->setParent(&top);
    recorder->setGeometry(0, 0, 100, 100);
    recorder->setMouseTracking(true);
    auto *heard = new QPushButton(u"Stop"_s, &top);
    heard->setGeometry(110, 10, 80, 30);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    int refusals = 0;
    QSignalSpy heardClicks(heard, &QPushButton::clicked);

    User::press(recorder, {10, 10});
    recorder->got.clear();
    QList<QEvent::Type> gotInsideWait;
    int heardInsideWait = -1;
    QTimer user;
    user.setSingleShot(true);
    QObject::connect(&user, &QTimer::timeout, [&] {
        User::move(recorder, {20, 10});
        User::move(recorder, {30, 10});
        User::release(recorder, {30, 10});
        QTest::mouseClick(User::windowOf(heard), Qt::LeftButton, {}, User::inWindow(heard, heard->rect().center()));
        gotInsideWait = recorder->got;
        heardInsideWait = int(heardClicks.count());
    });
    {
        const windows::InputDuringWaits input(
            sim.link, {[heard](const QObject *target) { return target == heard; }, [&refusals] { ++refusals; }});
        QVERIFY(sim.link.Write(u"*idn?\\10"_s));
        user.start(20);
        QVERIFY(sim.link.Read().has_value());
    }
    QVERIFY(gotInsideWait.isEmpty());
    QCOMPARE(heardInsideWait, 1);
    QVERIFY(recorder->got.isEmpty());  // not before the program is back in its events
    QTRY_COMPARE(recorder->got, (QList<QEvent::Type>{QEvent::MouseMove, QEvent::MouseMove, QEvent::MouseButtonRelease}));
    QCOMPARE(refusals, 0);
    QCOMPARE(heardClicks.count(), 1);
}

enum class Turn { TwoNotches, AcrossARefusedPress, OnPastTheWait, BetweenPasses };
Q_DECLARE_METATYPE(Turn)

void TestWaitGestures::wheelInsideAWaitIsRefused_data()
{
    QTest::addColumn<Turn>("turn");
    QTest::newRow("two notches over the Interval box") << Turn::TwoNotches;
    QTest::newRow("the same, while a refused press on Load is down") << Turn::AcrossARefusedPress;
    QTest::newRow("a turn going on past the end of the wait") << Turn::OnPastTheWait;
    QTest::newRow("two notches between passes, the next pass armed") << Turn::BetweenPasses;
}

// The wheel turned over the front panel's Interval box inside a pass's
// wait: one refusal line a turn, the Interval stays, the front panel stays
// behind the scanner window and the focus where it was, also after the
// wait, and also for the notches of the turn that come once the wait is
// over. A wheel ends no gesture: a refused press on Load, down across the
// wheel, still clicks nothing at its release. Between passes, while the
// scan waits for the instrument to end the next one, the panel refuses a
// turn as it refuses its keys' presses.
void TestWaitGestures::wheelInsideAWaitIsRefused()
{
    QFETCH(Turn, turn);
    Program program;
    QVERIFY(program.ready);
    QVERIFY(program.openScanner(150));
    QMdiSubWindow *scanner = qobject_cast<QMdiSubWindow *>(program.form->parentWidget());
    QVERIFY(scanner);
    QComboBox *interval = program.frontPanel()->Speed_TIME;
    const QString intervalBefore = interval->currentText();
    QVERIFY(interval->currentIndex() + 2 < interval->count());  // two notches down would change it
    QPushButton *load = program.load();
    QSignalSpy loads(load, &QPushButton::clicked);
    const int refusals = turn == Turn::AcrossARefusedPress ? 2 : 1;
    QWidget *focused = nullptr;
    auto changed = [&] {
        return QApplication::focusWidget() != focused || program.area()->activeSubWindow() != scanner
               || program.topWindow() != scanner || interval->currentText() != intervalBefore;
    };

    enum { Before, Turning, AfterTheWait, Done } step = Before;
    int linesInsideWait = -1;
    bool changedInsideWait = true;
    bool changedAfterTheWait = false;
    int before = 0;
    const bool ran = program.scan([&] {
        const bool moment = turn == Turn::BetweenPasses ? program.betweenPasses() : program.inAPassWait();
        if (step == Before && moment && program.controls().passNumber == 1) {
            focused = QApplication::focusWidget();
            before = program.lines(shell::kScanRefusal);
            if (turn == Turn::AcrossARefusedPress)
                User::press(load);
            User::wheel(interval, interval->rect().center());
            User::wheel(interval, interval->rect().center());
            if (turn == Turn::AcrossARefusedPress)
                User::release(load);
            step = turn == Turn::OnPastTheWait ? Turning : Done;
        } else if (step == Turning && program.inAPassWait()) {
            User::wheel(interval, interval->rect().center());  // the wheel goes on turning
        } else if (step == Turning && program.betweenPasses()) {
            User::wheel(interval, interval->rect().center());
            changedAfterTheWait = changed();
            step = Done;
        } else {
            return;
        }
        linesInsideWait = program.lines(shell::kScanRefusal) - before;
        changedInsideWait = changed();
    });
    QVERIFY(ran);
    QCOMPARE(step, Done);
    QCOMPARE(linesInsideWait, refusals);
    QVERIFY(!changedInsideWait);
    QVERIFY(!changedAfterTheWait);
    QTest::qWait(50);  // anything held comes in
    QCOMPARE(interval->currentText(), intervalBefore);
    QCOMPARE(QApplication::focusWidget(), focused);
    QCOMPARE(program.area()->activeSubWindow(), scanner);
    QCOMPARE(program.topWindow(), scanner);
    QCOMPARE(program.lines(shell::kScanRefusal), refusals);
    QCOMPARE(loads.count(), 0);
    QVERIFY(!load->isDown());
    QVERIFY2(program.messages.messages().isEmpty(), qPrintable(program.messages.messages().value(0).text));
}

void TestWaitGestures::refusedPressWhoseReleaseNeverCame_data()
{
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("Space on the focused button") << true;
    QTest::newRow("the left button") << false;
}

// A press on Load refused inside a wait whose release went to another
// program's window: the program never sees it. After the run a whole press
// and release on Load clicks it once, and it is drawn up again.
void TestWaitGestures::refusedPressWhoseReleaseNeverCame()
{
    QFETCH(bool, keyboard);
    Program program;
    QVERIFY(program.ready);
    QVERIFY(program.openScanner(150));
    QPushButton *load = program.load();
    QSignalSpy clicks(load, &QPushButton::clicked);

    int linesAtPress = -1;
    const bool ran = program.scan([&] {
        if (linesAtPress >= 0 || !program.inAPassWait() || program.controls().passNumber != 1)
            return;
        const int before = program.lines(shell::kScanRefusal);
        if (keyboard) {
            load->setFocus();
            User::keyPress(load, Qt::Key_Space);
        } else {
            User::press(load);
        }
        linesAtPress = program.lines(shell::kScanRefusal) - before;
    });
    QVERIFY(ran);
    QCOMPARE(linesAtPress, 1);
    QTest::qWait(50);  // anything held comes in
    QCOMPARE(clicks.count(), 0);
    QVERIFY(!load->isDown());

    if (keyboard) {
        QCOMPARE(QApplication::focusWidget(), load);
        User::keyPress(load, Qt::Key_Space);
        QVERIFY(load->isDown());
        User::keyRelease(load, Qt::Key_Space);
    } else {
        User::press(load);
        QVERIFY(load->isDown());
        User::release(load);
    }
    QTRY_COMPARE(clicks.count(), 1);
    QVERIFY(!load->isDown());
    QCOMPARE(program.lines(shell::kScanRefusal), 1);
    QVERIFY2(program.messages.messages().isEmpty(), qPrintable(program.messages.messages().value(0).text));
}

// A wait no window judges, under the main window's rule: every kind of the
// user's input, given through the window system inside it, reaches nothing
// there - no press, key, wheel, shortcut or context menu, nor another
// window's close - and all of it comes after the wait, in the order given,
// each press and release where it was made.
// The main window's close alone is heard inside the wait.
void TestWaitGestures::plainWaitHearsOnlyTheMainWindowsClose()
{
    SimLink sim({.delayMs = 300});
    QVERIFY(sim.open());
    InputLog log(sim.link);
    Closing main(log, u"main"_s, false);
    main.resize(200, 100);
    auto *noting = new Noting(log);
    noting->setParent(&main);
    noting->setGeometry(0, 0, 100, 100);
    auto *shortcut = new QAction(&main);
    shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    main.addAction(shortcut);
    QObject::connect(shortcut, &QAction::triggered, [&log] { log.note(u"shortcut"_s); });
    Closing other(log, u"other"_s, true);
    other.resize(100, 100);
    main.show();
    other.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // The first greyed, as Load is during a run.
    auto *first = new QPushButton(u"First"_s, &main);
    first->setEnabled(false);
    first->setGeometry(110, 10, 80, 30);
    auto *second = new QPushButton(u"Second"_s, &main);
    second->setGeometry(110, 50, 80, 30);
    for (QPushButton *button : {first, second}) {
        button->show();
        QObject::connect(button, &QPushButton::clicked, [&log, button] { log.note(button->text()); });
    }
    noting->setFocus();
    const windows::CloseHeardInWaits rule(sim.link, main);

    QTimer user;
    user.setSingleShot(true);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWindow *window = User::windowOf(noting);
        User::press(noting, {10, 10});
        User::release(noting, {10, 10});
        User::keyPress(noting, Qt::Key_A);
        User::keyRelease(noting, Qt::Key_A);
        User::wheel(noting, {10, 10});
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        QTest::mouseClick(window, Qt::RightButton, {}, {20, 20});
        // Two clicks on two buttons, the last input of the mouse: each
        // release comes where it was made.
        for (QPushButton *button : {first, second}) {
            User::press(button);
            User::release(button);
        }
        User::closeWindow(&other);
        User::closeWindow(&main);
    });
    QVERIFY(sim.link.Write(u"*idn?\\10"_s));
    user.start(50);
    QVERIFY2(sim.link.Read().has_value(), qPrintable(sim.link.lastErrorText()));
    QVERIFY(!user.isActive());

    QCOMPARE(log.inside, QStringList{u"main closed"_s});
    QVERIFY(log.after.isEmpty());  // not before the program is back in its events
    const QStringList inOrder = {u"press 1"_s, u"release 1"_s, u"key a"_s, u"key up a"_s, u"wheel"_s, u"shortcut"_s,
                                 u"key up k"_s, u"press 2"_s, u"context menu"_s, u"release 2"_s, u"Second"_s, u"other closed"_s};
    QTRY_VERIFY2(log.after.size() >= inOrder.size(), qPrintable(log.after.join(u", "_s)));
    QVERIFY2(log.after == inOrder, qPrintable(log.after.join(u", "_s)));
    QVERIFY(!other.isVisible());
    QVERIFY(main.isVisible());
}

// Input held in a wait whose end brings up a modal box does not reach the
// window under the box, as the window system gives none to it: the box's
// answer is not followed by a click given before it opened.
void TestWaitGestures::inputHeldForAWindowUnderABoxIsDropped()
{
    SimLink sim({.delayMs = 200});
    QVERIFY(sim.open());
    InputLog log(sim.link);
    Closing main(log, u"main"_s, false);
    main.resize(200, 100);
    auto *noting = new Noting(log);
    noting->setParent(&main);
    noting->setGeometry(0, 0, 200, 100);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const windows::CloseHeardInWaits rule(sim.link, main);

    QTimer user;
    user.setSingleShot(true);
    QObject::connect(&user, &QTimer::timeout, [noting] {
        User::press(noting, {10, 10});
        User::release(noting, {10, 10});
    });
    QVERIFY(sim.link.Write(u"*idn?\\10"_s));
    user.start(50);
    QVERIFY2(sim.link.Read().has_value(), qPrintable(sim.link.lastErrorText()));
    QVERIFY(!user.isActive());
    QDialog box(&main);
    QTimer::singleShot(100, &box, &QDialog::accept);
    box.exec();
    QTest::qWait(50);
    QVERIFY2(log.after.isEmpty() && log.inside.isEmpty(), qPrintable(log.after.join(u", "_s)));
}

// A click on a greyed button (Load during a run), then one on a button
// beside it, both inside one plain wait: after the wait the second one
// clicks its button, its release coming where it was made.
void TestWaitGestures::clicksHeldInOneWaitLandWhereTheyWereMade()
{
    SimLink sim({.delayMs = 200});
    QVERIFY(sim.open());
    QWidget main;
    auto *layout = new QVBoxLayout(&main);
    auto *greyed = new QPushButton(u"Load"_s);
    greyed->setEnabled(false);
    auto *beside = new QPushButton(u"Clear Text"_s);
    layout->addWidget(beside);
    layout->addWidget(greyed);
    main.resize(300, 200);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QSignalSpy clicks(beside, &QPushButton::clicked);
    const windows::CloseHeardInWaits rule(sim.link, main);

    QTimer user;
    user.setSingleShot(true);
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QPushButton *button : {greyed, beside}) {
            User::press(button);
            User::release(button);
        }
    });
    QVERIFY(sim.link.Write(u"*idn?\\10"_s));
    user.start(50);
    QVERIFY2(sim.link.Read().has_value(), qPrintable(sim.link.lastErrorText()));
    QVERIFY(!user.isActive());
    QCOMPARE(clicks.count(), 0);
    QTRY_COMPARE(clicks.count(), 1);
    QVERIFY(!beside->isDown());
}

// Inside a plain wait the user clicks START, which refuses the run with its
// "Data Input Error" box, then Clear Text beside it. After the wait START's
// press brings up the box; once it is answered, the click on Clear Text -
// made before the box was there, for a window the box kept from input - has
// done nothing, as the window system gives a window under a box nothing.
void TestWaitGestures::clickHeldBehindABoxItsOwnInputOpened()
{
    Program p;
    QVERIFY(p.ready);
    // No link and no demonstration: START refuses with a box.
    p.panel().controls.CHK_COM_TF.enabled = true;
    p.panel().controls.CHK_COM_TF.checked = false;
    p.panel().controls.touch();
    // A box as the program shows one: modal, waiting for its OK.
    rt::setMessageHandler([&p](const rt::Message &message) {
        p.messages.record(message);
        QMessageBox box(QMessageBox::Critical, message.title, message.text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    });
    QPushButton *clear = p.window->quitForm()->Clear_BUTT;
    QSignalSpy clears(clear, &QPushButton::clicked);
    p.sim.faults.delayMs = 300;
    QVERIFY(p.sim.open());

    QTimer user;
    user.setSingleShot(true);
    QObject::connect(&user, &QTimer::timeout, [&] {
        const QPoint start = twipsCentre(shell::SHOW_Form::startKeyRect());
        User::press(p.frontPanel(), start);
        User::release(p.frontPanel(), start);
        User::press(clear);
        User::release(clear);
    });
    // The user reads the box a while, then clicks its OK.
    bool answered = false;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        reader.stop();
        QTimer::singleShot(200, box, [box, &answered] {
            QAbstractButton *ok = box->button(QMessageBox::Ok);
            User::press(ok);
            User::release(ok);
            answered = true;
        });
    });
    reader.start(10);
    QVERIFY(p.sim.link.Write(u"*idn?\\10"_s));
    user.start(50);
    QVERIFY2(p.sim.link.Read().has_value(), qPrintable(p.sim.link.lastErrorText()));
    QVERIFY(!user.isActive());
    QCOMPARE(clears.count(), 0);

    QTRY_VERIFY(answered);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(p.messages.messages().size(), 1);
    QCOMPARE(p.messages.messages().constFirst().title, u"Data Input Error"_s);
    QTest::qWait(200);
    QCOMPARE(clears.count(), 0);
    QCOMPARE(p.panel().controls.START_IMG, u"START_BUTT1.BMP"_s);
}

// What happens inside the wait, between the click on Target and its
// delivery.
enum class Meanwhile { Nothing, DragOver, DragAside, MovedAway, Hidden };
Q_DECLARE_METATYPE(Meanwhile)

void TestWaitGestures::heldClickWhoseControlMovedReachesNothing_data()
{
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<bool>("targetClicks");
    QTest::newRow("nothing: it clicks") << Meanwhile::Nothing << true;
    QTest::newRow("a held drag moves a window aside of it: it clicks") << Meanwhile::DragAside << true;
    QTest::newRow("a held drag moves a window over it") << Meanwhile::DragOver << false;
    QTest::newRow("its control moved away") << Meanwhile::MovedAway << false;
    QTest::newRow("its control hidden") << Meanwhile::Hidden << false;
}

// Two windows in a work area: one holding Panel, one holding Target over a
// button Beneath. Inside a plain wait the user clicks Target - after dragging
// the other window by its title bar, or while the program moves or hides
// Target. Delivered after the wait, the click reaches Target if it is still
// where it was clicked, and nothing at all otherwise: never the button that
// lies there now.
void TestWaitGestures::heldClickWhoseControlMovedReachesNothing()
{
    QFETCH(Meanwhile, meanwhile);
    QFETCH(bool, targetClicks);
    SimLink sim({.delayMs = 200});
    QVERIFY(sim.open());
    QWidget main;
    main.resize(400, 400);
    auto *area = new QMdiArea(&main);
    area->setGeometry(main.rect());
    auto *panel = new QPushButton(u"Panel"_s);
    QMdiSubWindow *panelWindow = area->addSubWindow(panel);
    panelWindow->setGeometry(0, 0, 240, 160);
    auto *holder = new QWidget;
    auto *beneath = new QPushButton(u"Beneath"_s, holder);
    auto *target = new QPushButton(u"Target"_s, holder);
    beneath->setGeometry(10, 10, 100, 40);
    target->setGeometry(10, 10, 100, 40);
    QMdiSubWindow *targetWindow = area->addSubWindow(holder);
    targetWindow->setGeometry(0, 200, 240, 160);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QSignalSpy targets(target, &QPushButton::clicked);
    QSignalSpy others(panel, &QPushButton::clicked);
    QSignalSpy beneaths(beneath, &QPushButton::clicked);
    const windows::CloseHeardInWaits rule(sim.link, main);

    // The title bar's middle; the drag takes the window so far down that
    // Panel lies over Target, or 250 right, clear of it.
    const QPoint title(panelWindow->width() / 2,
                       panelWindow->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, panelWindow) / 2);
    QWidget *viewport = area->viewport();
    const QPoint clicked = target->mapTo(viewport, target->rect().center());
    const QPoint by = meanwhile == Meanwhile::DragOver ? clicked - panel->mapTo(viewport, panel->rect().center())
                                                       : QPoint(250, 0);
    QTimer user;
    user.setSingleShot(true);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (meanwhile == Meanwhile::DragOver || meanwhile == Meanwhile::DragAside) {
            User::press(panelWindow, title);
            User::move(panelWindow, title + by / 2);
            User::move(panelWindow, title + by);
            User::release(panelWindow, title + by);
        }
        User::press(target);
        User::release(target);
        if (meanwhile == Meanwhile::MovedAway)
            target->move(130, 10);
        if (meanwhile == Meanwhile::Hidden)
            target->hide();
    });
    QVERIFY(sim.link.Write(u"*idn?\\10"_s));
    user.start(50);
    QVERIFY2(sim.link.Read().has_value(), qPrintable(sim.link.lastErrorText()));
    QVERIFY(!user.isActive());
    QCOMPARE(targets.count(), 0);

    // The drag itself comes, its press on a title bar nothing moved.
    if (meanwhile == Meanwhile::DragOver || meanwhile == Meanwhile::DragAside)
        QTRY_VERIFY(panelWindow->pos() != QPoint(0, 0));
    QCOMPARE(panel->rect().contains(panel->mapFrom(viewport, clicked)), meanwhile == Meanwhile::DragOver);
    QTest::qWait(50);
    QCOMPARE(targets.count(), targetClicks ? 1 : 0);
    QCOMPARE(others.count(), 0);
    QCOMPARE(beneaths.count(), 0);
    for (QPushButton *button : {target, panel, beneath})
        QVERIFY(!button->isDown());
}

QTEST_MAIN(TestWaitGestures)
#include "tst_wait_gestures.moc"
