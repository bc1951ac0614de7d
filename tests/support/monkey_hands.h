#pragma once
// A person at the program, at random: clicks on whatever control of the
// visible windows (the drawn keys, buttons, lists, boxes, menus, title
// bars), turns of the wheel, typed keys, drags and pauses, all through the
// window system (support/user_input.h), a press held about 0.15 s. A box
// that comes up is answered or left. After its actions it asks the
// program's end one way, and does nothing more.
//
// Every step is one line on standard output as it happens ("action 12:
// ..."); the end's ask is the line "ending asked: <way>", which the watcher
// of the session times from. The steps are chained by single-shot timers,
// so a step that opens a box or enters a wait on the instrument does not
// hold up the next one: it comes inside that nested loop, as a person's
// click does.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRandomGenerator>
#include <QString>

#include <functional>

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

private:
    // Runs `step` `ms` from now.
    void after(int ms, std::function<void()> step);
    // One random action, or the end once the actions are done.
    void next();
    // The next action after a person's pause.
    void pauseThenNext();
    void say(const QString &what);

    // A press, then its release `held` ms later; the next action is set
    // going before the release, which may open a box and stay in it.
    void click(QWidget *w, QPoint at, const QString &what, int held = 150);
    void rightClick(QWidget *w, QPoint at, const QString &what);
    void typeKeys(QWidget *w, const QList<int> &keys, const QString &what);
    void typeFrom(QPointer<QWidget> target, const QList<int> &keys, qsizetype k);

    void actOnPopup(QWidget *popup);
    void actOnBox(QWidget *box);
    void panelKey();
    void scannerKeys();
    void control();
    void titleBar(bool drag);
    void menuBar();
    void wheel();
    void typing();
    void rawCommandPhrase();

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
};
