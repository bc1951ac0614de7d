#pragma once
// What the panel shows of a display's function, by the function the
// simulated instrument measures ("DCV", "2W", "DIODE", ...): the unit and
// mode lamps lit, and display 1's diode or continuity symbol. Shared by the
// tests that hold the panel against the instrument.

#include "core/display_model.h"

#include <QList>
#include <optional>
#include <span>

struct FunctionMarks
{
    const char *function;
    QList<display::Lamp> lamps;  // lit; the display's other function lamps dark
    std::optional<display::Symbol> symbol;
};

// Display 1's functions, then display 2's (which has no symbols).
std::span<const FunctionMarks> functionMarks(int displayNo);
