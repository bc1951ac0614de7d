#pragma once
// The program's one ending, whatever asks for it (a signal, the main
// window's close, the status window's Quit) and whatever the program is
// doing then (starting up, identifying the instrument, testing the link
// with its box up, running, scanning).
//
// Asked once, it tells the line's owner, stops the start-up where it
// stands and has whoever holds the line let go of it: a run ends with the
// readings in hand, a scan as Stop ends it, a read-back as Quit ends it, the
// identification at once (the owner refuses its next query), a box that is
// up closes, a load in the loader is cancelled, and the user's input that a
// wait holds is dropped, never to come. Then the wait on the
// instrument under way, if any, gives up at once, and so does every later
// one: no reply is waited for any more. From then on only the holders' own
// closing commands and the ending's go out. When the owner says the line is
// free, the instrument is handed back to its own keys ("SYST:LOC", when it
// is in remote operation), the channel is sealed, and ended() follows:
// nothing goes out after "SYST:LOC".

#include <QObject>

#include <functional>

struct Panel;

namespace shell {

class ProgramEnding : public QObject
{
    Q_OBJECT
public:
    // How each holder of the line is told to let go; an empty one is
    // skipped, and each does nothing when its holder holds nothing.
    struct LetGo
    {
        std::function<void()> run;      // the START key's run
        std::function<void()> scanner;  // the scanner window's scan or read-back
        std::function<void()> boxes;    // every box that waits for the user
        std::function<void()> input;    // the user's input a wait holds: dropped
    };

    ProgramEnding(Panel &p, LetGo letGo, QObject *parent = nullptr);

    // The first call asks the end; later ones add nothing. ended() comes
    // from the event loop, never from inside this call.
    void ask();
    bool isAsked() const { return m_asked; }
    // The last command has gone out and the channel is sealed.
    bool isOver() const { return m_over; }

Q_SIGNALS:
    void ended();

private:
    // The line is free: the instrument goes back to its own keys, the
    // channel is sealed, and ended() follows.
    void handBackOnceFree();

    Panel &m_panel;
    LetGo m_letGo;
    bool m_asked = false;
    bool m_over = false;
};

} // namespace shell
