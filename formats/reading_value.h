#pragma once
// What a recorded reading text stands for: its value in the base unit, as
// the loader's graphs and the trend graph plot it.
//
// The recorder writes a reading as a number, then the prefix and the unit
// it was shown with: "050.0000_mV", "01.50000_kOhm", "012.3456_K_Hz" (a
// prefix word, then the unit word), "05.00000__Hz", "0.500000_ms",
// "-10.0000_dBm", "05_%", a dB voltage "012.500 V", a math result
// "3.00000 mV" or "1.5 m%", and a demonstration reading without any "_":
// "126.345mV", "12.345K". The prefix is the letter that follows the number
// past its "_" and spaces: "u", "m", "k" or "K", "M". Any other letter
// begins the unit name, so the "m" of "Ohm" or of "dBm" is never a prefix.
//
// A text that does not begin with a number is a word ("OL", "OPEN",
// "Detect", "HIGH", "LOW", "PASS") or an empty reading (nothing, spaces, the
// full-width fill): it has no value, and is never plotted as 0.

#include <QStringView>

#include <optional>

namespace formats {

std::optional<double> readingValue(QStringView text);

} // namespace formats
