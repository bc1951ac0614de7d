/*
 * Turns a recorded reading's text into its base-unit value: the leading number, scaled by the
 * first letter after any "_" or spaces, or nothing when no number leads.
 */
#include "formats/reading_value.h"

#include "platform/runtime.h"

namespace formats {

std::optional<double> readingValue(QStringView text)
{
    const rt::LeadingNumber number = rt::scanLeadingNumber(text);
    if (!number.found)
        return std::nullopt;
    qsizetype at = number.end;
    while (at < text.size() && (text[at] == u'_' || text[at] == u' '))
        ++at;
    if (at == text.size())
        return number.value;
    // "01.50000_kOhm" gives 1.5 times 1000, so 1500.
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
