#pragma once
// Putting the panel back in order after a change of mode.
//
// HOLD_2ND_DISP switches hold by the HOLD lamp (not by HOLD_ON): dark, it
// turns hold on, asks the instrument for the hold reference and shows it in
// percent on display 2 ("0.10 %"); lit, it turns hold off. The reference is
// kept as QUERY_VALUE (its digits, "010") and HOLD_REF_INT (hundredths of a
// percent, 10). With no usable reply (link down, no answer, not a number)
// display 2 keeps the blank percent sign, MODE2 becomes "HOLD", DISPLAY2
// empty, and the last reference is kept.
//
// SENSOR_RANGE_CHK redraws after SHIFT cancels a set-up menu: the range
// views of both displays, then the marks of each function that is on (hold,
// which asks the instrument again, math, dBm, dB, MAX/MIN, REL).
// FILT_RANGE_CHK does the same when the filter set-up ends, draws hold from
// the stored reference without asking, as HOLD_2ND_DISP drew it ("0.01",
// "10.0"), and restarts a run the menu paused.
// Both ask the REL key's procedure (keys::REL_NUM_CHK) for the relative
// value on display 2.

#include <QStringView>

struct Panel;

namespace display {

void HOLD_2ND_DISP(Panel &p);

// A view of display 1's function ("HOLD": the hold reference, "COMP": the
// compare result) takes display 2 over as MODE2; the function display 2
// measured of its own is kept aside (mode2Covered) for when the view ends.
void coverDisplay2(Panel &p, QStringView view);

// Hold or compare has ended (HOLD_ON or COMP_ON false) while display 2,
// which measures a function of its own, showed its view over it: display 2
// gets its function back (MODE2), and its range view is drawn with its
// lamps, for the next reading to draw over. The HOLD key does it as it
// switches hold off, a function key after it, and the reading before it
// draws display 2, whichever way the view ended. False, changing nothing,
// in every other case.
bool giveDisplay2Back(Panel &p);

// Another math function went on, or the view's own went off: a hold or
// compare view left on display 2 goes. Display 2 gets its own function back
// (giveDisplay2Back), or is cleared when it had none.
void endView2(Panel &p);
void SENSOR_RANGE_CHK(Panel &p);
void FILT_RANGE_CHK(Panel &p);

} // namespace display
