#pragma once
// A person at the program, at random: clicks on whatever control of the
// visible windows (the drawn keys, buttons, lists, boxes, menus, title
// bars), turns of the wheel, typed keys, drags and pauses, all through the
// window system (support/user_input.h), a press held about 0.15 s. A box
// that comes up is answered or left. Beside these, errands of a person who
// knows the program, each a few steps (support/monkey_hands_errands.cpp):
// a run recorded, a run stopped at once, a scan filed, a file plotted in
// the loader, Setting > Connect, the raw-command window. After its actions
// it asks the program's end one way (with a signal, now and then while a
// box is up), and does nothing more.
//
// Every step is one line on standard output as it happens ("action 12:
// ..."); the end's ask is the line "ending asked: <way>", which the watcher
// of the session times from, and the line before it, "kinds: ...", counts
// the actions of each kind. The steps are chained by single-shot timers,
// so a step that opens a box or enters a wait on the instrument does not
// hold up the next one: it comes inside that nested loop, as a person's
// click does.

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRandomGenerator>
#include <QString>

#include <functional>
#include <span>
#include <utility>

class QWidget;

namespace shell {
class MDImain;
}

// How a session asks the program's end.
enum class EndWay { Quit, Close, Sigterm, Sigint, Sighup };
QString endWayName(EndWay way);

class MonkeyHands : public QObject
{
    Q_OBJECT
public:
    MonkeyHands(shell::MDImain &window, quint32 seed, int actions, EndWay end);

    // The first action comes after a pause of up to 3 s (the start-up's
    // lamp test and identification may be going on).
    void start();

    // The last action, after the random ones: `item` ("Size", "Move")
    // picked from a sub-window's system menu, which leaves that window
    // holding the mouse until a click or a key ends its mode.
    void endWithSystemMenuItem(const QString &item) { m_lastItem = item; }

private:
    using Step = std::function<void()>;

    // A kind of action: its name in the "kinds: " line, how often it comes
    // against the others, and what it does.
    struct Kind
    {
        const char16_t *name;
        int weight;
        void (MonkeyHands::*act)();
    };
    static std::span<const Kind> kinds();

    // Runs `step` `ms` from now.
    void after(int ms, std::function<void()> step);
    // Runs a later step of an errand `ms` from now, unless the end has
    // been asked meanwhile.
    void later(int ms, Step step);
    // Runs `ready` once `isReady` holds, looking every 100 ms, or
    // `otherwise` when it does not within `boundMs`.
    void waitFor(std::function<bool()> isReady, int boundMs, Step ready, Step otherwise);
    void counted(const QString &kind);
    // One random action, or the end once the actions are done.
    void next();
    // The next action after a person's pause.
    void pauseThenNext();
    void say(const QString &what);

    // A press, then its release `held` ms later; the next action is set
    // going before the release, which may open a box and stay in it.
    void click(QWidget *w, QPoint at, const QString &what, int held = 150);
    // A step of an errand: a click on `w` (its centre when `at` is null),
    // its window brought forward first when another one lies over it; then
    // `then`, `pace` ms after the release (a quick person's pace when
    // negative). A control that is not there (its window closed, the
    // control greyed or out of reach) is not pressed: the errand moves on.
    void press(QWidget *w, const QString &what, Step then, QPoint at = {}, int pace = -1);
    // Its two later parts: past windows over it, then the press itself.
    void reachAndPress(QPointer<QWidget> w, const QString &what, Step then, QPoint at, int pace);
    void pressNow(QPointer<QWidget> w, const QString &what, Step then, QPoint at, int pace);
    // Characters typed to the focus of `w`'s window, then `then`; `what`
    // names the box for the action's line.
    void typeText(QWidget *w, const QString &text, const QString &what, Step then);
    void typeChars(QPointer<QWidget> target, const QString &text, Step then);
    void rightClick(QWidget *w, QPoint at, const QString &what);
    // Keys typed into `w`; then `then`, or the next action when it is
    // empty.
    void typeKeys(QWidget *w, const QList<int> &keys, const QString &what, Step then = {});
    void typeFrom(QPointer<QWidget> target, const QList<int> &keys, qsizetype k, Step then);

    void actOnPopup(QWidget *popup);
    void actOnBox(QWidget *box);
    void panelKey();
    void control();
    void titleBar();
    void menuBar();
    void wheel();
    void typing();
    void rightClickControl();
    void rawCommandPhrase();
    void pause();
    // Clear Text and the phrase, then `then` (the next action when none).
    void typeRawCommandPhrase(Step then);

    // The errands.
    void recordRun();
    void quickStart();
    void scannerWindow();
    void scannerChannels();
    void scannerSaveData();
    void scan();
    void loaderPlot();
    void settingConnect();
    void rawCommandWindow();

    // Their steps.
    void pressStart(Step then);
    void startAfresh(Step then);
    // OK (`okPercent` of the time) or Cancel in the run's name box once it
    // is up; then `then`, `pace` ms later.
    void answerNameBox(int okPercent, Step then, int pace = -1);
    void openScanner(Step then);
    void withScanner(Step then);
    void tickChannels(int count, Step then);
    void tickSaveData(Step then);
    void openLoader(Step then);
    void openFileInLoader(Step then);
    void openRawCommandWindow(Step then);
    QString stepName(const QString &what) const;

    // With a signal as the end: a box brought up, then the end asked
    // while it is up (or at once, when none comes).
    void leaveBoxUp();

    // The About box opened, then `item` picked from its window's system
    // menu; then `then`.
    void systemMenuItem(const QString &item, Step then);
    void pickFromOpenMenu(const QString &item, Step then);

    // The end: boxes and menus out of the way for a click or a close (as
    // a person has to), then the ask itself.
    void end(int tries);
    void ask();
    // The line the watcher times the end from, once.
    void askedBy(const QString &way);

    int pick(int n) { return int(m_random.bounded(quint32(n))); }
    bool chance(int percent) { return pick(100) < percent; }

    shell::MDImain &m_window;
    QRandomGenerator m_random;
    int m_actions;
    int m_done = 0;
    EndWay m_end;
    bool m_ending = false;  // no more actions
    bool m_asked = false;
    bool m_quitHeard = false;  // the status window's Quit took a press
    bool m_boxTried = false;  // the end has tried to leave a box up
    QString m_lastItem;       // the system menu's item picked last, if any
    QList<std::pair<QString, int>> m_counts;  // actions of each kind, in the order first done
};
