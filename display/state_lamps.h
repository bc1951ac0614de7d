#pragma once
// The lamps that say what the instrument is doing, lit from the panel's
// model of it and from nothing else: every key and every reading ends here,
// so a redraw that blanked a lamp on its way, or a key path that lit one of
// its own, can never leave the panel saying what the instrument does not do.
//
//  - AUTO of display 1: lit while display 1's function has ranges (DC and AC
//    volts and current, 2W, 4W, frequency and period) and MODE1_RANGE is
//    "AUTO"; dark for the functions without ranges (diode, continuity,
//    temperature). dB and dBm keep what their own views draw.
//  - AUTO of display 2: lit while display 2 shows a measurement of its own
//    with ranges and MODE2_RANGE is "AUTO"; dark while display 2 is off. A
//    view over display 2 keeps what it drew.
//  - HOLD, REL, COMP, MAX and MIN: the one math function that is on
//    (HOLD_ON, REL_ON, COMP_ON, MXMN_ON with MIN_SEL), the 2ND key's view of
//    a stored value (ND2_VIEW) included: the function it shows stays on.
//  - MATH: MATH_ON.
//  - EXT: externalTrigger. FILT: filterOn.
//  - S, M and F: the one SPEED_CODE names; none for an empty or unknown
//    code.
//
// A set-up menu (filter, sensor, compare limits, math, REL entry) draws its
// own words and lamps while it is open: nothing is changed then. The filter
// set-up opens only while the filter is off, so FILT stays dark under it, as
// the model has it.

struct Panel;

namespace display {

void lightStateLamps(Panel &p);

// EXT, FILT, S, M and F alone, as lightStateLamps lights them: for the paths
// that change the trigger source or the filter where no relight follows (the
// identification, a run's start).
void lightSettingLamps(Panel &p);

// S, M and F alone: for the rate check, which also runs where no relight
// follows (the front panel's load, the end of a run, the scanner window's
// Quit). No set-up menu draws these lamps, so an open one does not hold
// them back.
void lightRateLamps(Panel &p);

} // namespace display
