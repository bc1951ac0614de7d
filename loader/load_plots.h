#pragma once
// Plotting the loaded table: "Plot Graph" plots every record, "Plot Range"
// the points from the Start Point box to the End Point box. Display 1 goes
// on the first graph and display 2 on the second, always both; the view
// choice only decides which of them the window shows.
//
// A plot of many rows returns at once and goes on beside the window (the
// loader's plotting() is true meanwhile); its graphs come in one swap when
// it is done. A plot of few rows is done before the click returns. An empty
// reading, a word and an overload are no point: a gap in its line.
//
// A graph draws the readings of one function, the first in the rows
// plotted that holds a value; its caption names that function and its axis
// that function's unit. Where a display changes function, the readings of
// the other functions are gaps (never a point on an axis of another unit)
// and the status log names them: a Plot Range over their points draws them
// in their own unit.

namespace loader {

class Loader;

// Both graphs emptied, with their first captions, X ticks and X range,
// and no Y range or format.
void RESET_LOAD_GRAPHS(Loader &ld);

// "Plot Graph": each record at its own point number; a point of value 0
// one step before the first.
void Graph_SHOW_BUTT_Click(Loader &ld);

// "Plot Range": checks the boxes against the table, then plots the range.
void SET_SHOW_BUTT_Click(Loader &ld);

} // namespace loader
