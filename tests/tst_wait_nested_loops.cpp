// No window's own loop starts inside a wait on the instrument. While a
// window holds the line its waits run every event, so that its Stop and
// Quit act inside them; a menu that opened there (a title bar's system
// menu, a heard button's menu) would run a loop of its own in the middle of
// the wait, which could not end before the menu does, while every click on
// the menu and Escape are refused: the program would be stuck for good.
//
// Each kind of wait is tried - a reply's, the wait for a quiet line, the
// wait for a reply owed, the events of one slice - with the input that
// would open a menu given to the window as the window system gives it. The
// menu never shows, the wait ends as it would have, and the user reads one
// refusal line.

#include "core/panel.h"
#include "keys/key_dispatcher.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "scan/scan_controls.h"
#include "support/sim_link.h"
#include "support/user_input.h"
#include "windows/main_window.h"
#include "windows/scan_window.h"
#include "windows/status_window.h"
#include "windows/wait_input.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <chrono>
#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Notes every menu that reaches the screen, and closes any that is still up
// after a while: a menu run inside a wait would otherwise hold the test for
// good.
struct MenuWatch : QObject
{
    MenuWatch()
    {
        qApp->installEventFilter(this);
        rescue.setInterval(3000);
        QObject::connect(&rescue, &QTimer::timeout, [this] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (qobject_cast<QMenu *>(top) && top->isVisible()) {
                    ++rescued;
                    top->close();
                }
            }
        });
        rescue.start();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *menu = qobject_cast<QMenu *>(watched);
        if (event->type() != QEvent::Show || !menu || !menu->windowHandle() || watching.contains(menu->windowHandle()))
            return false;
        // On the screen: the window system maps its window.
        watching.insert(menu->windowHandle());
        QObject::connect(menu->windowHandle(), &QWindow::visibleChanged, this,
                         [this](bool visible) { onScreen += visible ? 1 : 0; });
        return false;
    }
    QSet<QWindow *> watching;
    QTimer rescue;
    int onScreen = 0;
    int rescued = 0;
};

// Input given through the window system with any button.
void click(QWidget *w, QPoint at, Qt::MouseButton button)
{
    QTest::mousePress(User::windowOf(w), button, {}, User::inWindow(w, at));
    QTest::mouseRelease(User::windowOf(w), button, {}, User::inWindow(w, at));
}

// The middle of a sub-window's title bar, in its own coordinates.
QPoint titleBar(const QMdiSubWindow *sub)
{
    return {sub->width() / 2, std::max(2, sub->contentsRect().top() / 2)};
}

enum class Wait { Reply, Quiet, Owed, Slice };
enum class Gesture { TitleBarRightClick, HeardMenuButtonPressed, HeardMenuButtonShortcut };

// A window inside a work area as the program has them: a sub-window with
// its title bar, a Stop heard inside the waits, as the scanner window hears
// its own sub-window and its Stop; and a heard button that has a menu.
struct Area
{
    Area()
    {
        main.resize(640, 480);
        main.setCentralWidget(area);
        auto *form = new QWidget;
        auto *layout = new QVBoxLayout(form);
        stop = new QPushButton(u"Stop"_s);
        withMenu = new QPushButton(u"&More"_s);
        withMenu->setMenu(new QMenu(withMenu));
        withMenu->menu()->addAction(u"Something"_s);
        layout->addWidget(stop);
        layout->addWidget(withMenu);
        sub = area->addSubWindow(form, Qt::SubWindow | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
        sub->setWindowTitle(u"Scan"_s);
        sub->setGeometry(20, 20, 300, 200);
        main.show();
        main.activateWindow();
        ready = QTest::qWaitForWindowActive(&main);
    }
    bool heard(const QObject *target) const { return target == stop || target == withMenu || target == sub; }

    QMainWindow main;
    QMdiArea *area = new QMdiArea;
    QMdiSubWindow *sub = nullptr;
    QPushButton *stop = nullptr;
    QPushButton *withMenu = nullptr;
    bool ready = false;
};

} // namespace

class TestWaitNestedLoops : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noMenuInsideAWait_data();
    void noMenuInsideAWait();
    void stopStillActsInsideAWait();
    void scannerTitleBarDuringTheReadBack();
};

void TestWaitNestedLoops::noMenuInsideAWait_data()
{
    QTest::addColumn<Wait>("wait");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("refusals");  // lines: one a press or key stroke
    const std::pair<Wait, const char *> waits[] = {
        {Wait::Reply, "a reply's wait"},
        {Wait::Quiet, "the wait for a quiet line"},
        {Wait::Owed, "the wait for a reply owed"},
        {Wait::Slice, "one slice's events"},
    };
    struct GestureRow
    {
        Gesture gesture;
        const char *name;
        int refusals;
    };
    const GestureRow gestures[] = {
        {Gesture::TitleBarRightClick, "the title bar right-clicked", 1},
        {Gesture::HeardMenuButtonPressed, "a heard button's menu pressed open", 1},
        {Gesture::HeardMenuButtonShortcut, "a heard button's menu opened by Alt+M", 2},  // Alt, then M's menu
    };
    for (const auto &[wait, waitName] : waits)
        for (const GestureRow &row : gestures)
            QTest::addRow("%s, %s", waitName, row.name) << wait << row.gesture << row.refusals;
}

void TestWaitNestedLoops::noMenuInsideAWait()
{
    QFETCH(Wait, wait);
    QFETCH(Gesture, gesture);
    QFETCH(int, refusals);
    Area window;
    QVERIFY(window.ready);
    SimLink sim({.delayMs = 300});
    QVERIFY(sim.open());
    sim.link.setQuietTime(300ms);
    MenuWatch menus;
    const auto give = [&window, gesture] {
        switch (gesture) {
        case Gesture::TitleBarRightClick:
            click(window.sub, titleBar(window.sub), Qt::RightButton);
            break;
        case Gesture::HeardMenuButtonPressed:
            click(window.withMenu, window.withMenu->rect().center(), Qt::LeftButton);
            break;
        case Gesture::HeardMenuButtonShortcut:
            QTest::keyClick(User::windowOf(window.withMenu), Qt::Key_M, Qt::AltModifier);
            break;
        }
    };
    int refused = 0;
    bool givenInsideAWait = false;
    QTimer user;
    user.setSingleShot(true);
    QObject::connect(&user, &QTimer::timeout, [&] {
        givenInsideAWait = sim.link.isWaiting();
        give();
    });

    {
        const windows::InputDuringWaits input(
            sim.link, {[&window](const QObject *target) { return window.heard(target); }, [&refused] { ++refused; }});
        switch (wait) {
        case Wait::Reply:
            QVERIFY(sim.link.Write(u"*idn?\\10"_s));
            user.start(50);
            QVERIFY(sim.link.Read().has_value());
            break;
        case Wait::Quiet:
            QVERIFY(sim.link.Write(u"*idn?\\10"_s));
            user.start(50);
            QVERIFY(sim.link.discardUntilQuiet());
            break;
        case Wait::Owed:
            // The reply comes late: it is owed, and settle waits for it.
            sim.link.setReplyBound(100ms);
            QVERIFY(sim.link.Write(u"*idn?\\10"_s));
            QVERIFY(!sim.link.Read().has_value());
            sim.link.setReplyBound(2000ms);
            user.start(20);
            QVERIFY(sim.link.settle());
            QCOMPARE(sim.link.lateRepliesDropped(), quint64(1));
            break;
        case Wait::Slice:
            user.start(0);  // due in the slice's events
            sim.link.runSliceEvents();
            break;
        }
    }
    QVERIFY(givenInsideAWait);
    QCOMPARE(menus.rescued, 0);
    QTest::qWait(200);  // anything held comes in; a shortcut's click (0.1 s) ends
    QCOMPARE(menus.onScreen, 0);
    QCOMPARE(refused, refusals);
    QVERIFY(!QApplication::activePopupWidget());

    // Outside the waits the same gesture opens its menu as usual.
    QTimer::singleShot(200, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    give();
    QTRY_COMPARE(menus.onScreen, 1);
    QCOMPARE(menus.rescued, 0);
}

// Stop, heard inside every kind of wait, still acts there.
void TestWaitNestedLoops::stopStillActsInsideAWait()
{
    Area window;
    QVERIFY(window.ready);
    SimLink sim({.delayMs = 300});
    QVERIFY(sim.open());
    QSignalSpy stops(window.stop, &QPushButton::clicked);
    int refusals = 0;
    QTimer user;
    user.setSingleShot(true);
    QObject::connect(&user, &QTimer::timeout, [&] {
        click(window.stop, window.stop->rect().center(), Qt::LeftButton);
        if (stops.count() == 1)
            sim.link.interruptWait();
    });
    const windows::InputDuringWaits input(
        sim.link, {[&window](const QObject *target) { return window.heard(target); }, [&refusals] { ++refusals; }});
    QVERIFY(sim.link.Write(u"*idn?\\10"_s));
    user.start(50);
    QVERIFY(!sim.link.Read().has_value());
    QCOMPARE(sim.link.lastError(), shell::LinkError::Interrupted);
    QCOMPARE(stops.count(), 1);
    QCOMPARE(refusals, 0);
}

// The whole program: SHIFT, then ACV, on a line that garbles every 40th
// reply, the scanner window's title bar right-clicked a few times while it
// reads the scanner back. The read-back ends, no menu shows, and each click
// is one refusal line; the scanner window's Quit then closes it.
void TestWaitNestedLoops::scannerTitleBarDuringTheReadBack()
{
    QTemporaryDir folder;
    rt::setProgramFolder(folder.path());
    rt::MessageRecorder messages;
    SimLink sim({.garbleEvery = 40, .delayMs = 20});
    sim.instrument.setStates(u"scanner=1"_s);
    auto window = std::make_unique<shell::MDImain>(sim.link, folder.path());
    Panel &p = window->panel();
    p.timers.Timer1.setEnabled(false);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QVERIFY(sim.open());
    p.state.REMOTE_OK = true;
    p.state.scannerReported = true;
    p.controls.CHK_COM_TF.enabled = false;
    MenuWatch menus;

    int clicks = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto *form = window->findChild<scan::Scan_Form *>();
        if (clicks >= 6 || !form || !form->controls().run.readingBack() || !sim.link.isWaiting())
            return;
        auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
        if (!sub || !sub->isVisible())
            return;
        click(sub, titleBar(sub), Qt::RightButton);
        ++clicks;
    });
    user.start(15);
    QPointer<scan::Scan_Form> form = window->openScanForm();
    user.stop();
    QVERIFY(form);
    QVERIFY(clicks > 0);
    QVERIFY(!form->controls().run.holdsLine());
    QCOMPARE(menus.rescued, 0);
    QCOMPARE(menus.onScreen, 0);
    QTest::qWait(50);
    const auto lines = p.status.lines().count(QString::fromUtf16(shell::kReadBackRefusal));
    QCOMPARE(lines, clicks);

    QTest::mouseClick(form->Quit_BUTT, Qt::LeftButton);
    QTRY_VERIFY(!form || !form->isVisibleTo(window.get()));
    window.reset();
    rt::setProgramFolder({});
}

QTEST_MAIN(TestWaitNestedLoops)
#include "tst_wait_nested_loops.moc"
