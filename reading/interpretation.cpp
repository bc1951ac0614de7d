/*
 * Turns a reading reply into the panel's reading texts and lamps. acceptReply picks the reply to
 * use, falling back on the last non-empty one, and interpretReply then splits it and sends the
 * fields to dBm, dB or display 1, then to math and compare and display 2.
 */
#include "reading/interpretation.h"

#include "core/panel.h"
#include "display/state_lamps.h"
#include "reading/db_results.h"
#include "reading/display1_reading.h"
#include "reading/display2_reading.h"
#include "reading/math_results.h"
#include "reading/reading_rows.h"
#include "reading/reply_text.h"

namespace reading {

namespace {

// Fewer characters than this are no reading ("\r" alone, ",\r", "1\r").
constexpr qsizetype kShortestReading = 3;

void showReading(Panel &p, const ReplyFields &fields, QStringView reply)
{
    shell::PanelState &s = p.state;
    if (s.dBm_ON) {
        dBm_C_ENTER(p, fields.display1);
        if (!s.MXMN_ON)
            return;
    } else if (s.dB_ON) {
        dB_C_ENTER(p, fields.display1, fields.display2);
        return;
    } else {
        showDisplay1Reading(p, fields.display1, reply);
        if (s.DISPLAY1.size() > kLongestDisplay1)
            s.DISPLAY1 = kDetect;
    }
    // DISPLAY2 is cleared before display 2's stage runs, which may fill it again.
    if (s.DIS1_OL)
        s.DISPLAY2.clear();
    // Display 2 is skipped only when math and compare report Ends.
    if (showMathAndCompare(p, fields.display1) != Interpretation::Ends)
        showDisplay2Reading(p, fields.display2);
}

} // namespace

std::optional<QString> acceptReply(Panel &p, const QString &reply)
{
    shell::PanelState &s = p.state;
    if (!reply.isEmpty())
        s.LAST_REPLY = reply;
    // For example, "1\r" has two characters and is rejected, while "1,\r" has three and is kept.
    if (s.LAST_REPLY.size() >= kShortestReading)
        return s.LAST_REPLY;
    s.READ_OK = false;
    s.DISPLAY1 = QStringLiteral("0.000000");
    if (s.MODE2_ON)
        s.DISPLAY2 = QStringLiteral("0.00000");
    return std::nullopt;
}

void interpretReply(Panel &p, QStringView reply)
{
    display::DisplayModel::Batch batch(p.display);
    // READ_OK is set true here because acceptReply may have left it false from an earlier short
    // reply.
    p.state.READ_OK = true;
    showReading(p, splitReply(reply), reply);
    // However the reading was drawn, dB and dBm too, the lamps end saying
    // what the instrument does.
    display::lightStateLamps(p);
}

} // namespace reading
