/*
 * Two fixed tables, one a display, give for each function name the lamps it lights and, on display
 * 1 only, its symbol. functionMarks hands out the table for a display number as a span over static
 * storage, so the span stays valid for as long as the program runs.
 */
#include "support/function_marks.h"

namespace {

using display::Lamp;
using display::Symbol;

// Voltage and current pair a unit lamp with DC or AC, resistance pairs its unit lamp with 2-wire
// or 4-wire, and DIODE and CONTINU light one unit lamp and add a symbol.
const FunctionMarks kMarks1[] = {
    {"DCV",     {Lamp::T_V_LAB1, Lamp::DC_LAB1}, std::nullopt},
    {"ACV",     {Lamp::T_V_LAB1, Lamp::AC_LAB1}, std::nullopt},
    {"DCI",     {Lamp::T_A_LAB1, Lamp::DC_LAB1}, std::nullopt},
    {"ACI",     {Lamp::T_A_LAB1, Lamp::AC_LAB1}, std::nullopt},
    {"2W",      {Lamp::T_R_LAB1, Lamp::W2_LAB1}, std::nullopt},
    {"4W",      {Lamp::T_R_LAB1, Lamp::W4_LAB1}, std::nullopt},
    {"Hz",      {Lamp::T_Hz_LAB1},               std::nullopt},
    {"P",       {Lamp::T_S_LAB1},                std::nullopt},
    {"DIODE",   {Lamp::T_V_LAB1},                Symbol::DIODE_IMG},
    {"CONTINU", {Lamp::T_R_LAB1},                Symbol::CONTINU_IMG},
};
// The same eight functions as display 1, with display 2's own lamps and no DIODE or CONTINU rows.
const FunctionMarks kMarks2[] = {
    {"DCV", {Lamp::T_V_LAB2, Lamp::DC_LAB2}, std::nullopt},
    {"ACV", {Lamp::T_V_LAB2, Lamp::AC_LAB2}, std::nullopt},
    {"DCI", {Lamp::T_A_LAB2, Lamp::DC_LAB2}, std::nullopt},
    {"ACI", {Lamp::T_A_LAB2, Lamp::AC_LAB2}, std::nullopt},
    {"2W",  {Lamp::T_R_LAB2, Lamp::W2_LAB2}, std::nullopt},
    {"4W",  {Lamp::T_R_LAB2, Lamp::W4_LAB2}, std::nullopt},
    {"Hz",  {Lamp::T_Hz_LAB2},               std::nullopt},
    {"P",   {Lamp::T_S_LAB2},                std::nullopt},
};

} // namespace

std::span<const FunctionMarks> functionMarks(int displayNo)
{
    // Any number but 2, including 0 or 3, gets display 1's table.
    return displayNo == 2 ? std::span<const FunctionMarks>(kMarks2) : std::span<const FunctionMarks>(kMarks1);
}
