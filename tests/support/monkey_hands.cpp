/*
 * Drives the program as a random person would, one logged action at a time, each started by a
 * single-shot timer so that an action that opens a modal box or a wait still lets the chain go on
 * inside that nested loop. next() is the hub: it stops once m_ending is set, answers an open
 * popup, a modal box or the run's name box first, and otherwise rolls a weighted kind from kinds()
 * and calls its member. Most actions arrange the following next() themselves, often before their
 * own release or last key. When m_done reaches m_actions, next() runs the optional system-menu
 * item and then end(), which clears popups, boxes and grabs before asking the end by Quit, the
 * close or a signal.
 */
#include "support/monkey_hands.h"

#include "support/monkey_hands_reach.h"
#include "support/user_input.h"
#include "windows/front_panel_window.h"
#include "windows/main_window.h"
#include "windows/status_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <signal.h>
#include <utility>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace monkey;

// The way's name as it appears in the "ending asked" line; the empty string after the switch is
// only reached by a value outside the enum.
QString endWayName(EndWay way)
{
    switch (way) {
    case EndWay::Quit: return u"the status window's Quit"_s;
    case EndWay::Close: return u"the main window's close"_s;
    case EndWay::Sigterm: return u"SIGTERM"_s;
    case EndWay::Sigint: return u"SIGINT"_s;
    case EndWay::Sighup: return u"SIGHUP"_s;
    }
    return {};
}

namespace {

bool isControl(QWidget *w)
{
    // A match on any of these base classes counts, so push buttons, check boxes and tool buttons
    // all pass as QAbstractButton, and every item view as QAbstractItemView.
    return qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w)
           || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTabBar *>(w)
           || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractItemView *>(w);
}

// The controls of the visible windows that a press can reach now.
QList<QWidget *> controlsInView()
{
    QList<QWidget *> found;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        // Menus are skipped here: an open popup is met first by next() and handled by actOnPopup.
        if (!top->isVisible() || qobject_cast<QMenu *>(top))
            continue;
        for (QWidget *w : top->findChildren<QWidget *>()) {
            // Controls inside the menu bar are left to menuBar(), which aims at the bar's actions
            // by their geometry.
            if (!w->isVisible() || !w->isEnabled() || !isControl(w) || qobject_cast<QMenuBar *>(w->parentWidget()))
                continue;
            // Only a control whose centre passes inWindow is kept, so a press at its centre has
            // somewhere to land.
            if (inWindow(w, w->rect().center()))
                found.append(w);
        }
    }
    return found;
}

// The keys typing() draws from, with repeats allowed: digits, a few letters, editing and arrow
// keys, and Return, Enter and Escape, which may accept or dismiss a box.
const QList<int> kTypedKeys = {
    Qt::Key_0,      Qt::Key_1,      Qt::Key_2,     Qt::Key_5,         Qt::Key_9,     Qt::Key_Period,
    Qt::Key_Minus,  Qt::Key_A,      Qt::Key_E,     Qt::Key_Z,         Qt::Key_Space, Qt::Key_Backspace,
    Qt::Key_Delete, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape,    Qt::Key_Tab,   Qt::Key_Up,
    Qt::Key_Down,   Qt::Key_Left,   Qt::Key_Right, Qt::Key_PageDown,  Qt::Key_Home,  Qt::Key_End,
};

QString keyNames(const QList<int> &keys)
{
    QStringList names;
    // QKeySequence gives each key its usual name, so {Key_A, Key_Return} becomes "A Return" in the
    // action line.
    for (int key : keys)
        names.append(QKeySequence(key).toString());
    return names.join(u' ');
}

} // namespace

// A given seed gives the same run of numbers from m_random, so pick() and chance() draw the same
// values in the same order.
MonkeyHands::MonkeyHands(shell::MDImain &window, quint32 seed, int actions, EndWay end)
    : m_window(window), m_random(seed), m_actions(actions), m_end(end)
{
    // The status window's Quit ends the program whoever presses it: a
    // random press, or a key typed while it has the focus, asks the end too.
    connect(window.quitForm(), &shell::QUIT_Form::quitClicked, this, [this] {
        // m_quitHeard stops end() from pressing Quit again; m_ending keeps next() from starting
        // any more actions.
        m_quitHeard = true;
        m_ending = true;
        askedBy(u"the status window's Quit"_s);
    });
}

void MonkeyHands::askedBy(const QString &way)
{
    // std::exchange returns the old flag, so only the first call prints; the quitClicked handler
    // and end() may both call it for the same press.
    if (std::exchange(m_asked, true))
        return;
    QStringList counts;
    for (const auto &[kind, count] : std::as_const(m_counts))
        counts.append(u"%1 %2"_s.arg(kind).arg(count));
    // The tally is in the order each kind was first done, for example "kinds: panel key 3, open
    // menu 1", or "kinds: none".
    say(u"kinds: "_s + (counts.isEmpty() ? u"none"_s : counts.join(u", "_s)));
    say(u"ending asked: %1"_s.arg(way));
}

void MonkeyHands::start()
{
    // pick(3000) gives 0 to 2999 ms.
    after(pick(3000), [this] { next(); });
}

void MonkeyHands::after(int ms, std::function<void()> step)
{
    // With this as the timer's context, a step still pending when the object is destroyed is not
    // run.
    QTimer::singleShot(ms, this, std::move(step));
}

void MonkeyHands::say(const QString &what)
{
    std::printf("%s\n", qPrintable(what));
    // Flushed after every line so a watcher reading the pipe sees each step at once, even when the
    // process then ends by a signal.
    std::fflush(stdout);
}

void MonkeyHands::pauseThenNext()
{
    // Mostly the quick pace of someone who knows the program; now and
    // then a longer look.
    const int ms = chance(85) ? 50 + pick(600) : 800 + pick(3000);
    after(ms, [this] { next(); });
}

void MonkeyHands::click(QWidget *w, QPoint at, const QString &what, int held)
{
    // m_done was already raised by next(), so the first action is numbered 1.
    say(u"action %1: press %2, held %3 ms"_s.arg(m_done).arg(what).arg(held));
    // The release is set going first: the press may enter a wait that
    // only the release (or a later click) ends.
    QPointer<QWidget> target(w);
    after(held, [this, target, at] {
        // The next action is set going before the release is sent, so a release that opens a box
        // and stays in its loop still leaves the chain running.
        pauseThenNext();
        // The QPointer turns null when the widget is deleted during the hold; a deleted or hidden
        // target gets no release.
        if (target && target->isVisible())
            User::release(target, reachable(target, at));
    });
    User::press(w, reachable(w, at));
}

void MonkeyHands::rightClick(QWidget *w, QPoint at, const QString &what)
{
    say(u"action %1: right-click %2"_s.arg(m_done).arg(what));
    QPointer<QWidget> target(w);
    // A right press is always held a fixed 150 ms.
    after(150, [this, target, at] {
        pauseThenNext();
        if (target && target->isVisible())
            QTest::mouseRelease(User::windowOf(target), Qt::RightButton, {}, User::inWindow(target, reachable(target, at)));
    });
    QTest::mousePress(User::windowOf(w), Qt::RightButton, {}, User::inWindow(w, reachable(w, at)));
}

void MonkeyHands::typeKeys(QWidget *w, const QList<int> &keys, const QString &what, Step then)
{
    say(u"action %1: type %2 into %3"_s.arg(m_done).arg(keyNames(keys), what));
    typeFrom(w, keys, 0, std::move(then));
}

// Each call sends key k and, unless it is the last, schedules key k+1 80 ms later; for three keys
// the presses come at 0, 80 and 160 ms.
void MonkeyHands::typeFrom(QPointer<QWidget> target, const QList<int> &keys, qsizetype k, Step then)
{
    // One key a step, 80 ms apart; the next action is set going before
    // the last key, which may open a box.
    const bool last = k + 1 >= keys.size();
    // On the last key, or once the target has gone, the follow-up is set first: `then` through
    // later(), or the next random action when `then` is empty.
    if (last || !target || !target->isVisible()) {
        if (then)
            later(200 + pick(300), then);
        else
            pauseThenNext();
    }
    if (!target || !target->isVisible())
        return;
    if (!last)
        after(80, [this, target, keys, k, then] { typeFrom(target, keys, k + 1, then); });
    User::keyPress(target, Qt::Key(keys[k]));
    // The key press may delete the target (Escape or Return closing a box), so its release is sent
    // only when it survives.
    if (target)
        User::keyRelease(target, Qt::Key(keys[k]));
}

std::span<const MonkeyHands::Kind> MonkeyHands::kinds()
{
    // Weights out of 100. The chaotic hands come most; the errands come
    // often enough that a few short sessions record, stop, scan, plot and
    // connect (an errand refused or greyed out just moves on).
    static constexpr Kind table[] = {
        {u"panel key", 18, &MonkeyHands::panelKey},
        {u"any control", 17, &MonkeyHands::control},
        {u"title bar", 4, &MonkeyHands::titleBar},
        {u"menu bar", 3, &MonkeyHands::menuBar},
        {u"wheel", 4, &MonkeyHands::wheel},
        {u"typing", 5, &MonkeyHands::typing},
        {u"right click", 2, &MonkeyHands::rightClickControl},
        {u"raw-command phrase", 1, &MonkeyHands::rawCommandPhrase},
        {u"pause", 3, &MonkeyHands::pause},
        {u"record a run", 8, &MonkeyHands::recordRun},
        {u"quick START", 7, &MonkeyHands::quickStart},
        {u"scanner window", 2, &MonkeyHands::scannerWindow},
        {u"scanner channels", 3, &MonkeyHands::scannerChannels},
        {u"scanner SAVE DATA", 3, &MonkeyHands::scannerSaveData},
        {u"scan", 8, &MonkeyHands::scan},
        {u"loader plot", 6, &MonkeyHands::loaderPlot},
        {u"Setting > Connect", 3, &MonkeyHands::settingConnect},
        {u"raw-command window", 3, &MonkeyHands::rawCommandWindow},
    };
    // The table is static, so the span stays valid after the call.
    return table;
}

void MonkeyHands::counted(const QString &kind)
{
    // A linear search keeps the first-seen order; `return void(++count)` raises the count and
    // leaves.
    for (auto &[name, count] : m_counts)
        if (name == kind)
            return void(++count);
    m_counts.append({kind, 1});
}

void MonkeyHands::next()
{
    // Timers still pending when the end began land here and do nothing.
    if (m_ending)
        return;
    if (m_done >= m_actions) {
        m_ending = true;
        // The item is taken once by std::exchange; the end comes only after the system-menu
        // errand, since that may leave a window holding the mouse, which end() then clears.
        if (!m_lastItem.isEmpty())
            return systemMenuItem(std::exchange(m_lastItem, {}), [this] { end(0); });
        end(0);
        return;
    }
    ++m_done;
    // An open popup takes the input, so it is answered before anything else.
    if (QWidget *popup = QApplication::activePopupWidget()) {
        counted(u"open menu"_s);
        return actOnPopup(popup);
    }
    // A modal box is answered 75% of the time; otherwise a random kind runs with the box still up.
    if (QWidget *box = QApplication::activeModalWidget(); box && chance(75)) {
        counted(u"box answered"_s);
        return actOnBox(box);
    }

    // The name box of a run asks for an answer: a person gives it soon.
    shell::SHOW_Form *show = m_window.showForm();
    if (show->INPU_NAME_Frame->isVisible() && chance(40)) {
        counted(u"name box answered"_s);
        QWidget *answer = chance(80) ? show->INPU_NAME_OK : show->NAME_BUTT_CANC;
        // A null point is the centre to User::press, so the button is pressed at its middle.
        return click(answer, {}, describe(answer, answer->rect().center()));
    }

    int total = 0;
    for (const Kind &kind : kinds())
        total += kind.weight;
    // For example a roll of 40: panel key leaves 22, any control leaves 5, title bar leaves 1, and
    // 1 is under menu bar's 3, so menu bar runs.
    int roll = pick(total);
    for (const Kind &kind : kinds()) {
        if (roll < kind.weight) {
            counted(QString::fromUtf16(kind.name));
            return (this->*kind.act)();
        }
        roll -= kind.weight;
    }
}

void MonkeyHands::pause()
{
    say(u"action %1: a pause"_s.arg(m_done));
    // It waits 500 to 2499 ms and calls next() directly, skipping pauseThenNext's own pause.
    after(500 + pick(2000), [this] { next(); });
}

void MonkeyHands::rightClickControl()
{
    const QList<QWidget *> controls = controlsInView();
    if (controls.isEmpty())
        return pauseThenNext();
    QWidget *w = controls[pick(int(controls.size()))];
    rightClick(w, w->rect().center(), describe(w, w->rect().center()));
}

void MonkeyHands::actOnPopup(QWidget *popup)
{
    // 15% of the time the popup is simply dismissed with Escape.
    if (chance(15)) {
        typeKeys(popup, {Qt::Key_Escape}, u"the open menu"_s);
        return;
    }
    if (auto *menu = qobject_cast<QMenu *>(popup)) {
        QList<QAction *> items;
        // Disabled items are kept: a press on one does nothing and the chain moves on.
        for (QAction *action : menu->actions())
            if (action->isVisible() && !action->isSeparator() && !menu->actionGeometry(action).isEmpty())
                items.append(action);
        if (!items.isEmpty()) {
            QAction *item = items[pick(int(items.size()))];
            const QPoint at = menu->actionGeometry(item).center();
            click(menu, at, u"menu item \"%1\""_s.arg(item->text().remove(u'&')));
            return;
        }
    } else if (auto *view = popup->findChild<QAbstractItemView *>()) {
        QWidget *port = view->viewport();
        const QPoint at(port->width() / 2, pick(qMax(1, port->height())));
        const QModelIndex item = view->indexAt(at);
        click(port, at, u"list item \"%1\""_s.arg(item.data().toString()));
        return;
    }
    // A menu with no item to press, or a popup with no item view, is closed with Escape.
    typeKeys(popup, {Qt::Key_Escape}, u"the open popup"_s);
}

void MonkeyHands::actOnBox(QWidget *box)
{
    const QString title = box->windowTitle();
    // Half the time a file dialog gets a typed name; this only works when its line edit named
    // fileNameEdit is found and visible, otherwise it falls through to the buttons.
    if (auto *files = qobject_cast<QFileDialog *>(box); files && chance(50)) {
        // A file of the folder shown, typed into the name box, and Return.
        const QStringList names = files->directory().entryList(QDir::Files);
        auto *edit = files->findChild<QLineEdit *>(u"fileNameEdit"_s);
        if (!names.isEmpty() && edit && edit->isVisible()) {
            const QString name = names[pick(int(names.size()))];
            say(u"action %1: in the box \"%2\", type the file name \"%3\" and Return"_s.arg(m_done).arg(title, name));
            edit->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(edit, name);
            QPointer<QWidget> target(edit);
            // The next action is set before Return, which may accept the dialog and start whatever
            // the program does with the file.
            pauseThenNext();
            // Return may close and delete the dialog, so each key event checks the pointer first.
            if (target)
                User::keyPress(target, Qt::Key_Return);
            if (target)
                User::keyRelease(target, Qt::Key_Return);
            return;
        }
    }
    // 70% of the time a random visible, enabled button of the box that passes inWindow; otherwise,
    // or with no such button, Escape or Return, half and half.
    if (chance(70)) {
        QList<QAbstractButton *> buttons;
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
            if (button->isVisible() && button->isEnabled() && inWindow(button, button->rect().center()))
                buttons.append(button);
        if (!buttons.isEmpty()) {
            QAbstractButton *button = buttons[pick(int(buttons.size()))];
            click(button, {}, describe(button, button->rect().center()));
            return;
        }
    }
    typeKeys(box, {chance(50) ? Qt::Key_Escape : Qt::Key_Return}, u"the box \"%1\""_s.arg(title));
}

void MonkeyHands::panelKey()
{
    shell::SHOW_Form *show = m_window.showForm();
    // 0 to 15 are the sixteen numbered keys, 16 is SHIFT and 17 is START; each rectangle is turned
    // into a point on the panel by twipsCentre.
    const int key = pick(18);
    const QRect twips = key < 16 ? shell::SHOW_Form::keyRect(key)
                        : key == 16 ? shell::SHOW_Form::shiftKeyRect()
                                    : shell::SHOW_Form::startKeyRect();
    const QString name = key < 16 ? u"panel key %1"_s.arg(key) : key == 16 ? u"SHIFT"_s : u"START"_s;
    const QPoint at = twipsCentre(twips);
    if (!inWindow(show, at))
        return pauseThenNext();
    // Mostly a short press; now and then one held long.
    click(show, at, u"%1 on the front panel%2"_s.arg(name, covered(show, at) ? u" (under another window)"_s : QString()),
          chance(90) ? 150 : 1200);
}

void MonkeyHands::control()
{
    const QList<QWidget *> controls = controlsInView();
    if (controls.isEmpty())
        return pauseThenNext();
    QWidget *w = controls[pick(int(controls.size()))];
    // The status window's Quit ends the session: taken as seldom as any
    // one other control would be, it would end most sessions early.
    if (w == m_window.quitForm()->Quit_BUTT && !chance(10))
        return pauseThenNext();
    QWidget *target = w;
    QPoint at = w->rect().center();
    // An item view is pressed on its viewport at a random point, as its rows are drawn there;
    // other controls 30% of the time get a random point inside them, otherwise their centre.
    if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
        target = view->viewport();
        at = QPoint(pick(qMax(1, target->width())), pick(qMax(1, target->height())));
    } else if (chance(30)) {
        at = QPoint(pick(qMax(1, w->width())), pick(qMax(1, w->height())));
    }
    if (!inWindow(target, at))
        return pauseThenNext();
    // describe gets the control itself, not the viewport, so the line names the view.
    const QString what = describe(w, at);
    click(target, at, what);
}

void MonkeyHands::titleBar()
{
    const bool drag = chance(40);
    QList<QMdiSubWindow *> subs;
    for (QMdiSubWindow *sub : m_window.findChildren<QMdiSubWindow *>())
        if (sub->isVisible())
            subs.append(sub);
    if (subs.isEmpty())
        return pauseThenNext();
    QMdiSubWindow *sub = subs[pick(int(subs.size()))];
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    // x anywhere along the sub-window's width, y half the title bar's height, so the point falls
    // in the title bar.
    const QPoint at(pick(qMax(1, sub->width())), height / 2);
    if (!inWindow(sub, at))
        return pauseThenNext();
    const QString what = u"the title bar of \"%1\" at x %2"_s.arg(sub->windowTitle()).arg(at.x());
    if (!drag)
        return click(sub, at, what);
    // Dragged no further than the main window's edge.
    QWidget *top = sub->window();
    const QRect room = top->rect().adjusted(0, 0, -1, -1);
    // The offset is -100 to 100 across and -60 to 60 down; for a sub-window at (740,20) in an 800
    // by 600 window, at (50,10) plus (100,-60) wants (890,-30), which is clamped to (799,0), so
    // the drag is by (9,-30).
    const QPoint wanted = sub->mapTo(top, at + QPoint(pick(201) - 100, pick(121) - 60));
    const QPoint to = sub->mapFrom(top, QPoint(std::clamp(wanted.x(), room.left(), room.right()),
                                               std::clamp(wanted.y(), room.top(), room.bottom())));
    say(u"action %1: drag %2 by (%3,%4)"_s.arg(m_done).arg(what).arg(to.x() - at.x()).arg(to.y() - at.y()));
    QPointer<QMdiSubWindow> target(sub);
    // Press now, move to the midpoint after 100 ms, then to the end point and release 100 ms
    // later; the next action is set before that release.
    after(100, [this, target, at, to] {
        after(100, [this, target, to] {
            pauseThenNext();
            if (target && target->isVisible()) {
                User::move(target, reachable(target, to));
                User::release(target, reachable(target, to));
            }
        });
        if (target && target->isVisible())
            User::move(target, reachable(target, (at + to) / 2));
    });
    User::press(sub, reachable(sub, at));
}

void MonkeyHands::menuBar()
{
    QMenuBar *bar = m_window.menuBar();
    QList<QAction *> items;
    for (QAction *action : bar->actions())
        if (action->isVisible() && !bar->actionGeometry(action).isEmpty())
            items.append(action);
    if (items.isEmpty())
        return pauseThenNext();
    QAction *item = items[pick(int(items.size()))];
    // Pressing a top item opens its menu, which next() then meets as the active popup.
    click(bar, bar->actionGeometry(item).center(), u"the menu bar's \"%1\""_s.arg(item->text().remove(u'&')));
}

void MonkeyHands::wheel()
{
    const QList<QWidget *> controls = controlsInView();
    if (controls.isEmpty())
        return pauseThenNext();
    QWidget *w = controls[pick(int(controls.size()))];
    if (auto *view = qobject_cast<QAbstractItemView *>(w))
        w = view->viewport();
    const QPoint at = w->rect().center();
    if (!inWindow(w, at))
        return pauseThenNext();
    // 1 to 3 notches, 60 ms apart from 0: for three, at 0, 60 and 120 ms, and the next action's
    // pause begins at 180 ms.
    const int notches = 1 + pick(3);
    say(u"action %1: %2 notch(es) of the wheel over %3"_s.arg(m_done).arg(notches).arg(describe(w, at)));
    for (int k = 0; k < notches; ++k)
        after(60 * k, [target = QPointer<QWidget>(w), at] {
            if (target && target->isVisible())
                User::wheel(target, at);
        });
    after(60 * notches, [this] { pauseThenNext(); });
}

void MonkeyHands::typing()
{
    QWidget *focus = QApplication::focusWidget();
    // The keys go to the focus widget, else the active window, else the main window.
    QWidget *w = focus ? focus : QApplication::activeWindow();
    if (!w)
        w = &m_window;
    if (!w->isVisible())
        return pauseThenNext();
    QList<int> keys;
    // 1 to 5 keys, each drawn from kTypedKeys.
    const int count = 1 + pick(5);
    for (int k = 0; k < count; ++k)
        keys.append(kTypedKeys[pick(int(kTypedKeys.size()))]);
    typeKeys(w, keys, describe(w, {}));
}

void MonkeyHands::rawCommandPhrase()
{
    typeRawCommandPhrase({});
}

void MonkeyHands::typeRawCommandPhrase(Step then)
{
    // Clear Text in the status window, then the phrase typed into its
    // emptied log: the raw-command window.
    shell::QUIT_Form *status = m_window.quitForm();
    QWidget *log = status->Text1->viewport();
    say(u"action %1: Clear Text, then \"fetch sample\" typed into the status log"_s.arg(m_done));
    // Clear is paced 200 ms and the log press 150 ms before the next step; each step waits on the
    // one before through press()'s `then`.
    press(status->Clear_BUTT, u"Clear Text in the status window"_s, [this, status, log, then] {
        press(log, u"the status log"_s, [this, status, then] {
            QList<int> keys;
            for (const QChar c : u"fetch sample"_s)
                keys.append(c == u' ' ? Qt::Key_Space : Qt::Key_A + (c.unicode() - u'a'));
            typeKeys(status->Text1, keys, u"the status log"_s, then);
        }, {}, 150);
    }, {}, 200);
}

void MonkeyHands::systemMenuItem(const QString &item, Step then)
{
    // The About box: a window with a system menu, opened from the menu bar
    // (the four windows of the start-up have none).
    QMenuBar *bar = m_window.menuBar();
    QAction *about = m_window.findChild<QAction *>(u"A_H"_s);
    // Without the About action, or later without a window showing its system-menu button, `then`
    // runs at once, so the end still comes.
    if (!about) {
        say(u"the menu bar has no About"_s);
        return then();
    }
    say(u"action %1: About on the menu bar, then \"%2\" from its window's system menu"_s.arg(m_done).arg(item));
    const QPoint onBar = bar->actionGeometry(about).center();
    // The bar is pressed now and released 150 ms later; 300 ms after that the sub-windows are
    // searched.
    after(150, [this, bar = QPointer<QMenuBar>(bar), onBar, item, then] {
        if (bar)
            User::release(bar, onBar);
        after(300, [this, item, then] {
            QMdiSubWindow *sub = nullptr;
            QPoint button;
            for (QMdiSubWindow *candidate : m_window.findChildren<QMdiSubWindow *>()) {
                // The button is looked for 8 pixels in from the left, at the height of the title
                // bar's middle; the first visible sub-window with a system menu whose point there
                // is in view and uncovered is taken.
                button = QPoint(8, titleBarMiddle(candidate).y());
                if (candidate->isVisible() && candidate->windowFlags().testFlag(Qt::WindowSystemMenuHint)
                    && inWindow(candidate, button) && !covered(candidate, button)) {
                    sub = candidate;
                    break;
                }
            }
            if (!sub) {
                say(u"no window shows its system menu button"_s);
                return then();
            }
            QPointer<QMdiSubWindow> target(sub);
            after(150, [this, target, button, item, then] {
                if (target)
                    User::release(target, button);
                after(300, [this, item, then] { pickFromOpenMenu(item, then); });
            });
            User::move(sub, button);
            User::press(sub, button);
        });
    });
    User::press(bar, onBar);
}

void MonkeyHands::pickFromOpenMenu(const QString &item, Step then)
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QAction *chosen = nullptr;
    // With no QMenu as the active popup the list is empty; items are matched without their '&',
    // and the last match wins.
    for (QAction *action : menu ? menu->actions() : QList<QAction *>())
        if (action->text().remove(u'&') == item)
            chosen = action;
    if (!chosen) {
        say(u"no open menu has \"%1\""_s.arg(item));
        return then();
    }
    const QPoint at = menu->actionGeometry(chosen).center();
    after(150, [this, target = QPointer<QMenu>(menu), at, then] {
        if (target)
            User::release(target, at);
        after(300, [this, then] {
            QWidget *held = QWidget::mouseGrabber();
            // Reports whether a window now holds the mouse, as Size or Move from the system menu
            // leave it, before `then` runs.
            say(held ? u"the mouse is held by \"%1\""_s.arg(held->windowTitle()) : u"nothing holds the mouse"_s);
            then();
        });
    });
    User::press(menu, at);
}

void MonkeyHands::end(int tries)
{
    const bool signal = m_end != EndWay::Quit && m_end != EndWay::Close;
    // With a signal as the end, at most once per session and 40% of the time, a box is brought up
    // first so the signal comes while it is up.
    if (signal && !std::exchange(m_boxTried, true) && chance(40))
        return leaveBoxUp();
    if (!signal) {
        // A press cannot reach the status window past an open menu or a
        // box (the platform keeps them from it): a person closes them first.
        QWidget *inTheWay = QApplication::activePopupWidget();
        if (!inTheWay)
            inTheWay = QApplication::activeModalWidget();
        // A window in the middle of a gesture (a sub-window's Size or Move
        // from its system menu) holds the mouse: a press on Quit would only
        // end that gesture. One that holds the keyboard takes Escape, as a
        // box does.
        QWidget *mouseHeld = inTheWay ? nullptr : QWidget::mouseGrabber();
        // The order is popup, modal box, mouse grabber, then keyboard grabber; each one cleared
        // calls end(tries + 1) 300 ms later to look again.
        if (!inTheWay && !mouseHeld)
            inTheWay = QWidget::keyboardGrabber();
        // After 20 rounds with something still in the way the end switches to SIGTERM and drops
        // through to ask(), since m_end is no longer Quit.
        if ((inTheWay || mouseHeld) && tries >= 20) {
            say(u"a box stays up or a window holds the input: the end is asked by SIGTERM instead"_s);
            m_end = EndWay::Sigterm;
        } else if (mouseHeld) {
            // A click where the pointer is ends the gesture, and moves
            // nothing.
            QPoint at = mouseHeld->mapFromGlobal(QCursor::pos());
            if (at.isNull())
                at = QPoint(1, 1);  // a null point is the centre to User::press
            say(u"before the end: a click on \"%1\", which holds the mouse"_s.arg(mouseHeld->windowTitle()));
            after(150, [this, held = QPointer<QWidget>(mouseHeld), at, tries] {
                after(300, [this, tries] { end(tries + 1); });
                if (held)
                    User::release(held, at);
            });
            User::press(mouseHeld, at);
            return;
        } else if (inTheWay) {
            say(u"before the end: Escape to \"%1\""_s.arg(inTheWay->windowTitle()));
            after(300, [this, tries] { end(tries + 1); });
            const QPointer<QWidget> box(inTheWay);
            User::keyPress(inTheWay, Qt::Key_Escape);
            if (box && box->isVisible())
                User::keyRelease(box, Qt::Key_Escape);
            return;
        }
    }
    if (m_end == EndWay::Quit) {
        QPushButton *quit = m_window.quitForm()->Quit_BUTT;
        QMdiSubWindow *sub = subWindowOf(quit);
        const QPoint title = sub ? QPoint(sub->width() / 2,
                                          sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub) / 2)
                                 : QPoint();
        const bool inView = inWindow(quit, quit->rect().center());
        // Quit's centre failing inWindow, or Quit covered when six rounds have passed or its title
        // bar is out of view, switches the end to the close, which goes through the same clearing
        // again.
        if (!inView || (sub && covered(quit, quit->rect().center()) && (tries >= 6 || !inWindow(sub, title)))) {
            // Out of the main window, or kept under another one (a scan
            // going on keeps the windows where they are).
            say(u"the status window's Quit is out of reach: the end is asked by the close instead"_s);
            m_end = EndWay::Close;
            return end(tries);
        }
        // A covered Quit: its window's title bar is pressed to bring it forward, then end looks
        // again.
        if (sub && covered(quit, quit->rect().center())) {
            say(u"before the end: the status window's title bar, to bring it forward"_s);
            after(150, [this, bar = QPointer<QMdiSubWindow>(sub), title, tries] {
                after(300, [this, tries] { end(tries + 1); });
                if (bar)
                    User::release(bar, reachable(bar, title));
            });
            User::press(sub, reachable(sub, title));
            return;
        }
        after(150, [this, quit, tries] {
            // The ending line is printed before the release, since the click on release may end
            // the program; the handler's own askedBy then prints nothing.
            askedBy(endWayName(m_end));
            // A press that something else took (a gesture that began
            // meanwhile) did not reach Quit: a person presses again.
            after(1000, [this, tries] {
                if (m_quitHeard)
                    return;
                say(u"the status window's Quit did not take the press: again"_s);
                end(tries + 1);
            });
            User::release(quit, reachable(quit, quit->rect().center()));
        });
        User::press(quit, reachable(quit, quit->rect().center()));
        return;
    }
    ask();
}

void MonkeyHands::ask()
{
    askedBy(endWayName(m_end));
    switch (m_end) {
    case EndWay::Quit:
        // Quit was already pressed by end(), so nothing more is done here.
        break;
    case EndWay::Close:
        // The window manager's close: through the window system, which
        // keeps it from a window that a box blocks.
        m_window.windowHandle()->close();
        break;
    // The signals are sent to this same process with kill on its own pid.
    case EndWay::Sigterm: ::kill(::getpid(), SIGTERM); break;
    case EndWay::Sigint: ::kill(::getpid(), SIGINT); break;
    case EndWay::Sighup: ::kill(::getpid(), SIGHUP); break;
    }
}
