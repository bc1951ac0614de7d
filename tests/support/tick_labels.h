#pragma once
// Tick labels as a graph draws them, to tell whether they can be read.

#include <QString>

class QCPAxis;

// The first two tick labels of `axis`, as last laid out, whose rectangles
// overlap or touch, or come closer than a space of the axis's font; empty
// when none do. A label's rectangle is the graph's own: its text's bounds
// in the axis's tick-label font, centred on the tick's pixel.
QString crowdedTickLabels(const QCPAxis &axis);
