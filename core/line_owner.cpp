#include "core/line_owner.h"

#include "core/dmm_link.h"
#include "core/panel.h"
#include "core/panel_controls.h"
#include "core/panel_state.h"

#include <QTimer>

#include <array>

namespace shell {

namespace {

// One row a holder: its refusal line, then each asker's cell, in the
// order of Asker. Y lets the asker go ahead, n refuses it with the row's
// line.
//
// - A normal run and a demonstration run take the panel's keys between
//   readings, as the instrument's own keys would be (and the state read
//   back after a key's view ends); whatever runs a long
//   exchange, reopens the port or changes the function behind the run's
//   back (the scanner window, the link tests, raw commands) waits for the
//   run's end.
// - Nothing that stops the event thread for the user (a file dialog, the
//   record-name box) opens while a run holds the line: the run would take
//   no reading until it was answered.
// - The raw-command window only opens (its TEST and Input OK ask for
//   themselves): a demonstration run, whose readings the user watches,
//   keeps it shut.
// - The identification asks its queries one after the other: nobody else's
//   exchange comes between them.
// - While the program ends only the holders letting go (a run finishing
//   its pass, a scan its Stop) and the ending itself talk.
struct Row
{
    Holder holder;
    const char16_t *refusal;
    std::array<char, kAskerCount> cells;
};

constexpr char Y = 'Y';
constexpr char n = 'n';

//                                                       Key ScWin Link Raw RawW Name Menu Stat Start Run Scan End
constexpr Row kRules[] = {
    {Holder::Idle,           u"",                  {{Y,  Y,    Y,   Y,  Y,   Y,   Y,   Y,   Y,    Y,  Y,   Y}}},
    {Holder::Exchange,       kBusyRefusal,         {{n,  n,    n,   n,  Y,   n,   n,   n,   n,    n,  n,   n}}},
    {Holder::NormalRun,      kNormalRunRefusal,    {{Y,  n,    n,   n,  Y,   n,   n,   Y,   Y,    Y,  n,   n}}},
    {Holder::FastRun,        kStreamingRefusal,    {{n,  n,    n,   n,  Y,   n,   n,   n,   n,    Y,  n,   n}}},
    {Holder::DemoRun,        kDemoRunRefusal,      {{Y,  n,    n,   n,  n,   n,   n,   Y,   Y,    Y,  n,   n}}},
    {Holder::Scan,           kScanRefusal,         {{n,  Y,    n,   n,  Y,   n,   n,   n,   n,    n,  Y,   n}}},
    {Holder::ReadBack,       kReadBackRefusal,     {{n,  Y,    n,   n,  Y,   n,   n,   n,   n,    n,  Y,   n}}},
    {Holder::LinkTest,       kLinkTestRefusal,     {{n,  n,    Y,   n,  Y,   n,   n,   n,   n,    n,  n,   n}}},
    {Holder::Identification, kIdentifyingRefusal,  {{n,  n,    n,   n,  Y,   n,   n,   n,   Y,    n,  n,   n}}},
    {Holder::Ending,         kEndingRefusal,       {{n,  n,    n,   n,  n,   n,   n,   n,   n,    Y,  Y,   Y}}},
};

static_assert(std::size(kRules) == kHolderCount, "one row a holder");

constexpr bool rowsInOrder()
{
    for (int i = 0; i < kHolderCount; ++i) {
        if (int(kRules[i].holder) != i)
            return false;
    }
    return true;
}
static_assert(rowsInOrder(), "rows in the order of Holder");

} // namespace

Verdict verdict(Holder holder, Asker asker)
{
    const Row &row = kRules[int(holder)];
    if (row.cells[std::size_t(asker)] == Y)
        return {};
    return {false, std::u16string_view(row.refusal)};
}

Holder holderOf(const PanelState &state, bool waiting, bool demonstration)
{
    if (state.linkTesting)
        return Holder::LinkTest;
    if (state.scanRunning)
        return state.scanReadingBack ? Holder::ReadBack : Holder::Scan;
    if (state.identifying)
        return Holder::Identification;
    switch (state.runPhase) {
    case RunPhase::Idle:
    case RunPhase::Naming:  // the name box waits for the user, not the line
        break;
    case RunPhase::Timed:
        return demonstration ? Holder::DemoRun : Holder::NormalRun;
    case RunPhase::NormalLoop:
    case RunPhase::Ending:  // the run's end talks as the run
        return Holder::NormalRun;
    case RunPhase::FastLoop:
        return Holder::FastRun;
    }
    return waiting ? Holder::Exchange : Holder::Idle;
}

LineOwner::LineOwner(const PanelState &state, const PanelControls &controls, DmmLink &link)
    : m_state(state), m_controls(controls), m_link(link)
{
}

Holder LineOwner::holderBesideEnding() const
{
    return holderOf(m_state, m_link.isWaiting(), m_controls.Ran_CHK.checked);
}

Holder LineOwner::holder() const
{
    return m_ending ? Holder::Ending : holderBesideEnding();
}

namespace {

bool answer(Holder holder, Asker asker, QString *line)
{
    const Verdict v = verdict(holder, asker);
    if (!v.allowed && line)
        *line = QString::fromUtf16(v.refusal.data(), qsizetype(v.refusal.size()));
    return v.allowed;
}

} // namespace

bool LineOwner::allows(Asker asker, QString *line) const
{
    return answer(holder(), asker, line);
}

bool LineOwner::allowsExchange(Asker asker, QString *line) const
{
    return answer(m_link.isWaiting() ? Holder::Exchange : holder(), asker, line);
}

void LineOwner::askEnding()
{
    if (m_ending)
        return;
    m_ending = true;
    lineChanged();
}

void LineOwner::lineChanged()
{
    if (!m_ending || m_freeSignalled)
        return;
    // From the event loop: the procedure that let go finishes first.
    QTimer::singleShot(0, this, [this] {
        if (m_freeSignalled || !lineFree())
            return;
        m_freeSignalled = true;
        emit lineFreed();
    });
}

bool mayAsk(Panel &p, Asker asker)
{
    QString line;
    if (p.owner.allows(asker, &line))
        return true;
    p.status.append(line);
    return false;
}

void setRunPhase(Panel &p, RunPhase phase)
{
    p.state.runPhase = phase;
    p.owner.lineChanged();
}

HoldScope::HoldScope(Panel &p, bool PanelState::*flag) : m_p(p), m_flag(flag), m_outer(!(p.state.*flag))
{
    p.state.*flag = true;
}

HoldScope::~HoldScope()
{
    if (!m_outer)
        return;
    m_p.state.*m_flag = false;
    m_p.owner.lineChanged();
}

LinkTestScope::LinkTestScope(Panel &p) : HoldScope(p, &PanelState::linkTesting) {}

IdentificationScope::IdentificationScope(Panel &p) : HoldScope(p, &PanelState::identifying) {}

} // namespace shell
