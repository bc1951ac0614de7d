#pragma once
// The one owner of the instrument's line. Whoever wants to talk, to open a
// window that talks, or to stop the event thread for the user asks here,
// and the answer comes from one table: who holds the line now (the rows)
// against who asks (the columns). A refusal is one status line, the same
// for every asker refused by the same holder.
//
// The holder is read off the state each procedure keeps of itself (the run
// phase, the scanner window's phase, the link test, the identification,
// the channel's waits, the program's ending), so it is never out of step
// with them. Procedures that change who holds the line tell the owner
// (lineChanged), which is how the ending learns that the line is free.

#include <QObject>

#include <string_view>

struct Panel;

namespace shell {

class DmmLink;  // core/dmm_link.h: the channel to the instrument
class PanelControls;
struct PanelState;
enum class RunPhase;

// Who holds the line.
enum class Holder {
    Idle,            // nobody: every asker may go ahead
    Exchange,        // one exchange waits for its reply (a key's, the rate check, ...);
                     // whoever would talk inside any wait for a reply meets this row
    NormalRun,       // a START run that polls the instrument, from its name to its end
    FastRun,         // a fast run: the instrument streams samples
    DemoRun,         // a run of demonstration readings
    Scan,            // the scanner window runs a scan
    ReadBack,        // the scanner window reads the scanner's state back
    LinkTest,        // Setting > Connect, or the raw-command window's TEST
    Identification,  // the instrument is being identified (at start-up, after REL)
    Ending,          // the program is ending
};
inline constexpr int kHolderCount = int(Holder::Ending) + 1;

// Who asks. The first ones are the user's, through a window; the last
// ones are the holders' own procedures talking while they hold the line.
enum class Asker {
    PanelKey,       // a key of the drawn panel (and its menus)
    ScannerWindow,  // opening the scanner window, which reads the scanner back
    LinkTest,       // Setting > Connect, the raw-command window's TEST
    RawCommand,     // the raw-command window's Input OK
    RawWindow,      // opening the raw-command window ("fetch sample")
    RecordName,     // START's record-name box
    Menus,          // the menus' commands, and every box or file dialog that
                    // stops the event thread to wait for the user
                    // (platform/dialogs.h asks with this one)
    StatusWindow,   // the status window's error-queue query
    StartUp,        // the start-up commands and the identification
    Run,            // a START run's own loop and end
    Scanner,        // the scanner window's own exchanges
    Ending,         // the ending's own commands
};
inline constexpr int kAskerCount = int(Asker::Ending) + 1;

// The answer of the table.
struct Verdict
{
    bool allowed = true;
    std::u16string_view refusal;  // the status line of a refusal
};

// The table: what `holder` lets `asker` do.
Verdict verdict(Holder holder, Asker asker);

// The refusal lines, one per holder that refuses.
inline constexpr char16_t kBusyRefusal[] = u"Not now: the instrument is answering another query.";
inline constexpr char16_t kNormalRunRefusal[] =
    u"Not now: a measurement run holds the instrument; stop it first (START).";
inline constexpr char16_t kStreamingRefusal[] =
    u"Not now: the instrument is streaming the samples of a fast run.";
inline constexpr char16_t kDemoRunRefusal[] =
    u"Not now: a demonstration run is in progress; stop it first (START).";
inline constexpr char16_t kScanRefusal[] = u"Not now: the scanner window is running a scan; stop it first.";
inline constexpr char16_t kReadBackRefusal[] =
    u"Not now: the scanner window is reading the scanner's state back; Quit ends it.";
inline constexpr char16_t kLinkTestRefusal[] = u"Not now: the link to the instrument is being tested.";
inline constexpr char16_t kIdentifyingRefusal[] = u"Not now: the instrument is being identified.";
inline constexpr char16_t kEndingRefusal[] = u"Not now: the program is ending.";

// Who holds the line in this state. `waiting` is whether the channel waits
// for a reply; `demonstration` whether demonstration readings are chosen
// (Ran_CHK, which "Random Data" sets).
Holder holderOf(const PanelState &state, bool waiting, bool demonstration);

class LineOwner : public QObject
{
    Q_OBJECT
public:
    LineOwner(const PanelState &state, const PanelControls &controls, DmmLink &link);

    Holder holder() const;
    // Whoever holds the line apart from the ending: the line is free for
    // the ending once this is Idle.
    Holder holderBesideEnding() const;

    // Whether `asker` may go ahead now; the refusal's line is in `*line`.
    bool allows(Asker asker, QString *line = nullptr) const;
    // Whether `asker` may start an exchange now: as allows(), but while
    // the channel waits for a reply the Exchange row answers, whoever
    // holds the line, since nobody's exchange starts inside another's wait
    // (its reply would answer the wrong query).
    bool allowsExchange(Asker asker, QString *line = nullptr) const;

    // The program's end was asked: from now on only the holders letting go
    // of the line and the ending itself talk.
    void askEnding();
    bool endingAsked() const { return m_ending; }
    bool lineFree() const { return holderBesideEnding() == Holder::Idle; }

    // A procedure let go of the line, or took it, or a wait on the line
    // ended (the channel's waitsOver): `lineFreed` follows (from the event
    // loop) when the ending waits for a free line and finds it free. A look
    // that finds the line held (inside another wait, say) waits for the
    // next change.
    void lineChanged();

Q_SIGNALS:
    // With the ending asked, the line is free: nobody but the ending holds
    // it. Emitted from the event loop, never inside the procedure that let
    // go.
    void lineFreed();

private:
    const PanelState &m_state;
    const PanelControls &m_controls;
    DmmLink &m_link;
    bool m_ending = false;
    bool m_freeSignalled = false;
};

// Whether `asker` may go ahead now; a refusal writes its line to the status
// log.
bool mayAsk(Panel &p, Asker asker);

// The START run's phase changes here, so that the owner hears of a run
// that lets go of the line.
void setRunPhase(Panel &p, RunPhase phase);

// A procedure that holds the line while this lives, by one flag of the
// panel's state; the outermost scope lets go and tells the owner.
class HoldScope
{
public:
    HoldScope(Panel &p, bool PanelState::*flag);
    ~HoldScope();
    HoldScope(const HoldScope &) = delete;
    HoldScope &operator=(const HoldScope &) = delete;

private:
    Panel &m_p;
    bool PanelState::*m_flag;
    bool m_outer;
};

// A link test holds the line while this lives.
class LinkTestScope : public HoldScope
{
public:
    explicit LinkTestScope(Panel &p);
};

// The identification holds the line while this lives.
class IdentificationScope : public HoldScope
{
public:
    explicit IdentificationScope(Panel &p);
};

} // namespace shell
