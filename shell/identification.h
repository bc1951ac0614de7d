#pragma once
// Identification of the instrument and the query of its whole state.

#include <QString>
#include <QStringView>
#include <optional>

struct Panel;

namespace shell {

// Asks the instrument who it is and what it measures, and draws that: the
// version label, the filter, remote, trigger and scanner indications, the
// function, range, lamps and point of both displays, the range word on
// display 2 while it is off; then the interval list and the rate lamps.
// Runs at start-up and after the REL keys change the instrument's state.
//
// A reply that does not come, that is empty where text is needed or not a
// number where one is needed ends the dialogue: the status log says where,
// the link is reset and display 1 reads 000000.0. What was set before stays
// set. True when the instrument answered all of it.
bool RDX_INF_TEST(Panel &p);

// The identification of an instrument the panel has not shown yet (the one
// a link test has just reached): the panel first forgets what it showed of
// the last one - its functions, ranges, rate, views and lamps - as a fresh
// start-up knows nothing of them, then runs RDX_INF_TEST. True when the
// instrument answered all of it.
bool identifyAnew(Panel &p);

// The range that a reply to "conf:rang?" names in the current function
// `mode` ("ACI" or "DCI"), with or without its CR: the full scale of one of
// the function's ranges in any number form ("1" and "1.000000E+00" name 1A,
// "0.01" and "1.000000E-02" 10mA; "0.0001", 100uA, only in DC), or the
// range codes 2 (100mA) and 3 (1A). Nothing for any other reply.
std::optional<QString> currentRangeLabel(QStringView mode, QStringView reply);

// The range that display 1's range reply, without its terminator, names in
// function `mode`, read as the identification reads it: current by
// currentRangeLabel, voltage and resistance by their exact
// texts ("10", "10E5"). Nothing for a text that names none of the
// function's ranges.
std::optional<QString> display1RangeLabel(QStringView mode, QStringView text);

// The range that display 2's range reply ("conf2:rang?"), without its
// terminator, names in display 2's function `mode`, read as the
// identification reads it: exact texts, DC current two decades lower than
// display 1's and resistance by its step "1" to "7". Nothing for a text
// that names none of the function's ranges, nor for frequency and period,
// which have none on display 2.
std::optional<QString> display2RangeLabel(QStringView mode, QStringView text);

// The status line of a key whose range reply to `query` named no range of
// `mode`: the panel then names no range the instrument is on.
void reportUnnamedRange(Panel &p, QStringView key, QStringView reply, QStringView mode,
                        QStringView query = u"conf:rang?");

} // namespace shell
