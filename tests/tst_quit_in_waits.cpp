// The status window's Quit inside a slow key's wait: the whole program on
// the simulator, its real windows, every reply late, the user's input given
// to the window as the window system gives it. The Hz/P key's commands hold
// the line; inside that wait the user does something more, then clicks
// Quit. Quit acts at once, as the main window's close does: the wait is cut
// short, the program ends with the instrument handed back last, and nothing
// the user did before Quit inside the wait comes afterwards - no drag moves
// a window, no START brings up the name box.

#include "core/line_owner.h"
#include "core/panel.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "support/sim_link.h"
#include "support/user_input.h"
#include "windows/front_panel_window.h"
#include "windows/main_window.h"
#include "windows/status_window.h"

#include <QDir>
#include <QMdiSubWindow>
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

} // namespace

Q_DECLARE_METATYPE(Before)

class TestQuitInWaits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void quitInsideASlowKeysWait_data();
    void quitInsideASlowKeysWait();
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
    QTemporaryDir folder;
    rt::setProgramFolder(folder.path());
    SimLink sim;
    rt::MessageRecorder messages;
    auto window = std::make_unique<shell::MDImain>(sim.link, folder.path());
    Panel &p = window->panel();
    p.timers.Timer1.setEnabled(false);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QVERIFY(sim.open());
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
    QVERIFY(QDir(folder.path() + u"/SAVE DATA"_s).entryList(QDir::Files).isEmpty());
    QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.messages().value(0).text));
    window.reset();
    rt::setProgramFolder({});
}

QTEST_MAIN(TestQuitInWaits)
#include "tst_quit_in_waits.moc"
