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

#include "platform/runtime.h"

#include <QStringView>

#include <optional>

namespace formats {

// Inline: a plot reads millions of them.
inline std::optional<double> readingValue(QStringView text)
{
    const rt::LeadingNumber number = rt::scanLeadingNumber(text);
    if (!number.found)
        return std::nullopt;
    qsizetype at = number.end;
    while (at < text.size() && (text[at] == u'_' || text[at] == u' '))
        ++at;
    if (at == text.size())
        return number.value;
    switch (text[at].unicode()) {
    case u'u': return number.value / 1000000;
    case u'm': return number.value / 1000;
    case u'k':
    case u'K': return number.value * 1000;
    case u'M': return number.value * 1000000;
    default: return number.value;
    }
}

} // namespace formats
