#pragma once
// The AUTO key when no set-up menu claims it: auto range on or off, and
// with SHIFT the instrument's reading rate.
//
// Auto range works on display 1, or on display 2 while 2ND is lit, and goes
// the way that display's AUTO lamp says: lit goes to a fixed range (the
// range in force, named by AUTO_OFF), dark back to auto range by running
// the function's key again (the 2W/4W lamps flip first, so the resistance
// key keeps 2-wire or 4-wire) or by the frequency or period command. Only
// the 10 A input, as the range label names it, stays: the lamp goes out
// again and the label reads "10A", as the instrument keeps that input.
// Selecting the function again ends the math function on the instrument
// and on the panel; compare, when on, is sent again afterwards, on either
// display. Functions without ranges (temperature, diode, continuity, none)
// refuse the key: the lamp stays dark and nothing is sent.
//
// With SHIFT the rate steps S, M, F and back to S, starting from SPEED_CODE
// (none known counts as F): the sample-interval list gets the preset for
// the new rate and display 1's function, SPEED_CODE takes the new rate (the
// relight after the key moves the rate lamp), and the rate command for
// display 1's function (gate time, AC band or reading rate) goes out. SHIFT
// goes out.
//
// Commands go out only while the link is up; the panel changes all the
// same. False when an exchange failed and ended the key there; a display
// on its way to a fixed range is redrawn all the same, with the empty
// label: no point and no prefix, as for a range reply that names none.

#include <QStringView>

struct Panel;

namespace keys {

bool AUTO_IMG_ENTER(Panel &p);

// The range label of the display that has just left auto range (display 2
// while 2ND is lit). With the link up the instrument is asked which range it
// is on ("conf:rang?" for display 1, "conf2:rang?" for display 2), the reply
// read as the identification reads it; one that names none leaves the label
// and a status line. Frequency and period on display 1 take the input range
// ("0.1" is "100mV" .. "750" is "750V", any other text as it came); display
// 2 has none to ask. With the link down the drawn reading names the range by
// the layouts that drew it in auto range (the first lit point, the prefix
// and DC lamps), where it names exactly one; display 1's zeros of a function
// key name none. A label that nothing names stays as it is; the caller
// empties it first and redraws afterwards. False when the query failed.
bool AUTO_OFF(Panel &p);

// AUTO while hold is on: display 1's auto range on or off by "conf:auto 1"
// or "conf:auto 0", which keep hold on the instrument, and the range label
// with it ("AUTO", or the range named as AUTO_OFF names it); the held
// reading stays drawn. Functions without ranges and the 10 A input change
// nothing, as outside hold. False when an exchange failed.
bool autoRangeInHold(Panel &p);

// Asks the instrument which range display 1 is on ("conf:rang?") and makes
// it MODE1_RANGE, the reply read as the identification reads it (*named).
// A reply that names no range of MODE1 leaves the label and a status line
// naming `key`. False when the query failed.
bool askRange1(Panel &p, QStringView key, bool *named);

// Display 1 is on a fixed range the panel lost with a reply (MODE1_RANGE
// empty): the instrument is asked again, quietly, when nothing else holds
// the line, and the label it names is taken (the input range of frequency
// and period). Nothing changes without a usable reply.
void askLostRange1(Panel &p);

// The same for display 2 while it measures a function with ranges
// ("conf2:rang?", MODE2_RANGE).
void askLostRange2(Panel &p);

} // namespace keys
