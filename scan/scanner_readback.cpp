#include "scan/scanner_readback.h"

#include "scan/scan_controls.h"
#include "scan/scanner_waits.h"
#include "core/link_gate.h"
#include "core/panel.h"
#include "platform/runtime.h"

#include <array>
#include <limits>

using namespace Qt::StringLiterals;

namespace scan {
namespace {

// The instrument's function keywords on the bank channels; compared
// exactly, letter case included.
struct KeywordRow
{
    const char16_t *keyword;
    int function;  // position in the function list
};
constexpr KeywordRow kKeywords[] = {
    {u"VOLT:AC",     0},  // ACV
    {u"VOLT",        1},  // DCV
    {u"RES",         2},  // 2W
    {u"FRES",        3},  // 4W
    {u"DIOD",        4},  // DIODE
    {u"CONT",        5},  // CONTINU
    {u"FREQ",        6},  // Hz
    {u"PER",         7},  // P
    {u"TEMP:TCO:C",  8},  // TC_C
    {u"TEMP:TCO:F",  9},  // TC_F
    // The RTD sensors, two- and four-wire: a thermocouple they are not,
    // and Scan sends back what was read.
    {u"TEMP:RTD:C",  10}, // RTD_C
    {u"TEMP:FRTD:C", 11}, // FRTD_C
    {u"TEMP:RTD:F",  12}, // RTD_F
    {u"TEMP:FRTD:F", 13}, // FRTD_F
};

// Range texts as the instrument gives them, by function position. They are
// compared as text: "1E+01" is no "10".
struct RangeValueRow
{
    int function;
    const char16_t *value;
    int range;  // position in the range list
};
constexpr RangeValueRow kRangeValues[] = {
    {0, u"0.1", 0}, {0, u"1", 1}, {0, u"10", 2}, {0, u"100", 3}, {0, u"750", 4},
    {1, u"0.1", 0}, {1, u"1", 1}, {1, u"10", 2}, {1, u"100", 3}, {1, u"1000", 4},
    {2, u"100", 0}, {2, u"1000", 1}, {2, u"10000", 2}, {2, u"100000", 3},
    {2, u"1000000", 4}, {2, u"10000000", 5}, {2, u"100000000", 6},
    {3, u"100", 0}, {3, u"1000", 1}, {3, u"10000", 2}, {3, u"100000", 3},
    {3, u"1000000", 4}, {3, u"10000000", 5}, {3, u"100000000", 6},
};

constexpr int kCurrentChannels = 16;  // 117 and 118 from here

const QColor kReadBackBlue(0, 0, 255);

// A count or delay reply as the box shows it: its leading number, rounded
// halves to even; nothing when that does not fit in 16 bits (a set-up file
// keeps no more).
std::optional<qint16> wholeNumber(QStringView reply)
{
    const std::optional<qint32> whole = rt::roundToWhole(rt::leadingNumber(reply));
    if (!whole || *whole < std::numeric_limits<qint16>::min() || *whole > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(*whole);
}

// The state of one channel-state line: two characters five after the first
// "+" ("+101 ON"), or from the fifth character when there is none.
bool stateLineSaysOn(QStringView line)
{
    const qsizetype plus = line.indexOf(u'+') + 1;  // counted from 1; 0 when none
    return rt::mid(line, plus + 5, 2).value_or(QString()) == "ON"_L1;
}

// "channel 105", "channels 101 to 118", "channels 103, 105 to 107, 110".
QString channelsText(const QList<int> &indices)
{
    QStringList parts;
    for (qsizetype k = 0; k < indices.size();) {
        qsizetype last = k;
        while (last + 1 < indices.size() && indices.at(last + 1) == indices.at(last) + 1)
            ++last;
        const int first = kFirstChannel + indices.at(k);
        if (last - k >= 2)
            parts.append(u"%1 to %2"_s.arg(first).arg(kFirstChannel + indices.at(last)));
        else
            for (qsizetype j = k; j <= last; ++j)
                parts.append(QString::number(kFirstChannel + indices.at(j)));
        k = last + 1;
    }
    return (indices.size() == 1 ? u"channel "_s : u"channels "_s) + parts.join(u", "_s);
}

// The link's reason, without its full stop: it goes in brackets.
QString reason(const QString &why)
{
    if (why.isEmpty())
        return u"no reply in time"_s;
    return why.endsWith(u'.') ? why.chopped(1) : why;
}

class ReadBack
{
public:
    ReadBack(Panel &p, ScanControls &c) : m_p(p), m_c(c) {}

    void run(const OpenWaitInput &input)
    {
        // Idle again however the read-back ends, its progress hidden.
        const PhaseScope phase(m_c, ScanPhase::ReadingBack, m_p.state, [this] { m_c.hideStatus(); });
        const ScannerWaits waits(m_p, input);
        if (!readAll())
            return;  // Quit: the window closes
        leaveUnreadUnticked();
        report();
    }

private:
    // False when Quit has ended it.
    bool readAll()
    {
        // What a silent instrument leaves; each reply overwrites its part.
        m_c.EXT_TRIGGER = false;
        m_c.Count_TEXT = m_c.Timer_TEXT = m_c.SYS_DEL_TEXT = u"0"_s;
        m_c.Repeat_TEXT = u"1"_s;
        m_c.touch();

        if (!progress(u"Reading the scan settings"_s))
            return false;
        const QString sourceQuery = u"trig:sour?"_s;
        const std::optional<QString> source = ask(sourceQuery);
        if (quit(source.has_value()))
            return false;
        if (!source) {
            m_nothingRead = true;
            m_boxesUnread = {u"Count"_s, u"Scan Delay"_s, u"System Delay"_s};
            return ended(u"no reply to \"%1\""_s.arg(sourceQuery));
        }
        m_c.EXT_TRIGGER = rt::left(*source, 2).value_or(QString()) == "EX"_L1;

        struct Number
        {
            const char16_t *query;
            QString ScanControls::*box;
            const char16_t *label;
            const char16_t *what;
        };
        const Number numbers[] = {
            {u"rout:coun?", &ScanControls::Count_TEXT, u"Count", u"scan count"},
            {u"rout:del?", &ScanControls::Timer_TEXT, u"Scan Delay", u"scan delay"},
            {u"trig:del?", &ScanControls::SYS_DEL_TEXT, u"System Delay", u"system delay"},
        };
        for (std::size_t k = 0; k < std::size(numbers); ++k) {
            const Number &number = numbers[k];
            const QString query = QString::fromUtf16(number.query);
            const std::optional<QString> reply = ask(query);
            if (quit(reply.has_value()))
                return false;
            if (!reply) {
                for (std::size_t rest = k; rest < std::size(numbers); ++rest)
                    m_boxesUnread.append(QString::fromUtf16(numbers[rest].label));
                return ended(u"no reply to \"%1\""_s.arg(query));
            }
            if (const std::optional<qint16> whole = wholeNumber(*reply)) {
                m_c.*number.box = QString::number(*whole);
            } else {
                m_c.*number.box = u"0"_s;
                m_p.status.append(u"Scanner read-back: the instrument's %1 \"%2\" is no whole number from %3 "
                                  "to %4; %5 shows 0."_s
                                      .arg(QString::fromUtf16(number.what), QStringView(*reply).trimmed())
                                      .arg(std::numeric_limits<qint16>::min())
                                      .arg(std::numeric_limits<qint16>::max())
                                      .arg(QString::fromUtf16(number.label)));
            }
            m_c.touch();
        }

        // One query, one line per channel: the n-th line is the n-th channel,
        // whatever number it carries.
        if (!progress(u"Reading which channels are on"_s))
            return false;
        std::optional<QString> line = ask(u"ROUTe:MULTiple:STATe?"_s);
        for (int i = 0; i < kChannelCount; ++i) {
            if (i > 0)
                line = m_p.link.Read();
            if (quit(line.has_value(), kChannelCount - i - 1))
                return false;
            if (!line)
                return ended(u"no reply about whether %1 is on"_s.arg(channelsText({i})));
            setChannelOn(i, stateLineSaysOn(*line));
        }

        // Each channel's own query: a reply that does not come, or cannot be
        // cut into its fields, leaves that channel unread and the next one is
        // asked. Two in a row that do not come mean the instrument has stopped
        // answering: waiting out a bound for each channel left would hold the
        // window for half a minute.
        QList<int> lost;
        QString lostWhy;
        int lostInARow = 0;
        for (int i = 0; i < kChannelCount; ++i) {
            if (!progress(u"Reading channel %1 of %2"_s.arg(i + 1).arg(kChannelCount)))
                return false;
            const std::optional<QString> reply
                = ask(u"rout:chan? 1%1"_s.arg(rt::pattern(i + 1, u"00")));
            if (quit(reply.has_value()))
                return false;
            if (!reply) {
                lost.append(i);
                lostWhy = m_p.link.lastErrorText();
                const bool lineGone = m_p.link.lastError() != shell::LinkError::TimedOut;
                if (lineGone || ++lostInARow == 2) {
                    m_lost.append(u"no reply about %1"_s.arg(channelsText(lost)));
                    return ended({}, lostWhy);
                }
                continue;
            }
            lostInARow = 0;
            if (const std::optional<ChannelReply> cut = cutChannelReply(*reply)) {
                applyChannel(i, *cut);
                m_channelRead[std::size_t(i)] = true;
            } else {
                m_lost.append(u"the reply about %1 (\"%2\") lacks its four fields"_s.arg(
                    channelsText({i}), QStringView(*reply).trimmed()));
            }
        }
        if (!lost.isEmpty())
            m_lost.prepend(u"no reply about %1 (%2)"_s.arg(channelsText(lost), reason(lostWhy)));
        // One more read, its reply dropped: whatever still comes within a
        // short quiet time, never a whole read bound of silence.
        m_p.link.discardUntilQuiet();
        return true;
    }

    // The instrument stopped answering: nothing more is asked. `what` names
    // the reply that did not come (empty when m_lost already does).
    bool ended(const QString &what, const QString &why = QString())
    {
        const QString because = reason(why.isEmpty() ? m_p.link.lastErrorText() : why);
        if (!what.isEmpty())
            m_lost.append(what);
        m_lost.last() += u" (%1), so nothing more was asked"_s.arg(because);
        return true;
    }

    // Quit ended the wait: the reply it was waiting for, if it had not come,
    // and the lines after it are dropped when they come.
    bool quit(bool replyCame, int linesAfter = 0)
    {
        if (!m_c.run.quitAsked())
            return false;
        m_p.link.expectLateLines(linesAfter + (replyCame ? 0 : 1));
        return true;
    }

    // Shows how far the read-back has come; false once Quit has ended it.
    bool progress(const QString &step)
    {
        if (m_c.run.quitAsked())
            return false;
        m_c.showStatus(step, kReadBackBlue);
        return true;
    }

    std::optional<QString> ask(const QString &query)
    {
        return shell::ask(m_p, query + u"\\10"_s, shell::Asker::Scanner);
    }

    void setChannelOn(int i, bool on)
    {
        m_c.table.setOn(i, on);
        m_c.table.setFunctionEnabled(i, on);
    }

    // A channel whose set-up was not read has no function: ticked, it would
    // hold back every scan. It is left unticked, as without an instrument;
    // the status line names it.
    void leaveUnreadUnticked()
    {
        for (int i = 0; i < kChannelCount; ++i)
            if (!m_channelRead[std::size_t(i)] && m_c.table.channel(i).MODE_Comb.index < 0)
                setChannelOn(i, false);
    }

    // One status line: what did not come back, and what the window shows
    // in its place.
    void report()
    {
        if (m_lost.isEmpty())
            return;
        // A channel not read that a four-wire channel read later has locked
        // as its partner shows that lock: it is no blank channel.
        QList<int> blank;
        for (int i = 0; i < kChannelCount; ++i)
            if (!m_channelRead[std::size_t(i)] && m_c.table.channel(i).MODE_Comb.index < 0)
                blank.append(i);
        QStringList shows;
        if (!m_boxesUnread.isEmpty()) {
            QString boxes = m_boxesUnread.constLast();
            if (m_boxesUnread.size() > 1)
                boxes = m_boxesUnread.mid(0, m_boxesUnread.size() - 1).join(u", "_s) + u" and "_s + boxes;
            shows.append(boxes + u" 0"_s);
        }
        if (!blank.isEmpty())
            shows.append(channelsText(blank) + u" unticked, with no function"_s);
        QString line = u"Scanner state %1: %2."_s.arg(m_nothingRead ? u"not read back"_s : u"read back in part"_s,
                                                      m_lost.join(u"; "_s));
        if (!shows.isEmpty())
            line += u" The window shows "_s + shows.join(u" and "_s) + u'.';
        m_p.status.append(line);
    }

    void applyChannel(int i, const ChannelReply &reply)
    {
        ChannelTable &t = m_c.table;
        const bool autoRange = reply.autoState == "ON"_L1;
        t.setAuto(i, autoRange);
        t.setRangeEnabled(i, !autoRange);

        if (i >= kCurrentChannels) {
            // DC current is "CURR"; anything else counts as AC.
            t.selectFunction(i, reply.keyword == "CURR"_L1 ? 1 : 0);
            t.selectRange(i, 0);
            return;
        }
        if (const std::optional<int> function = functionOfKeyword(reply.keyword))
            t.selectFunction(i, *function);
        const int shown = t.channel(i).MODE_Comb.index;
        if (shown >= 0 && shown <= kFourWire) {
            if (const std::optional<int> range = rangeOfValue(shown, reply.range))
                t.selectRange(i, *range);
        } else {
            t.selectRange(i, 0);  // refused by a list without entries
        }
    }

    Panel &m_p;
    ScanControls &m_c;
    // What did not come back, each in a few words, for the status line.
    QStringList m_lost;
    // The setting boxes left at 0, and whether the very first query went
    // unanswered.
    QStringList m_boxesUnread;
    bool m_nothingRead = false;
    // Channels whose own set-up reply was read into the table.
    std::array<bool, kChannelCount> m_channelRead{};
};

} // namespace

std::optional<ChannelReply> cutChannelReply(QStringView reply)
{
    const qsizetype first = reply.indexOf(u',');
    const qsizetype second = first < 0 ? -1 : reply.indexOf(u',', first + 1);
    const qsizetype third = second < 0 ? -1 : reply.indexOf(u',', second + 1);
    if (third < 0)
        return std::nullopt;
    return ChannelReply{reply.sliced(first + 1, second - first - 1).toString(),
                        reply.sliced(second + 1, third - second - 1).toString(),
                        reply.sliced(third + 1).left(2).toString()};
}

std::optional<int> functionOfKeyword(QStringView keyword)
{
    for (const KeywordRow &row : kKeywords)
        if (keyword == QStringView(row.keyword))
            return row.function;
    return std::nullopt;
}

std::optional<int> rangeOfValue(int function, QStringView value)
{
    for (const RangeValueRow &row : kRangeValues)
        if (row.function == function && value == QStringView(row.value))
            return row.range;
    return std::nullopt;
}

void readScannerState(Panel &p, ScanControls &c, const OpenWaitInput &input)
{
    ReadBack(p, c).run(input);
}

} // namespace scan
