#include "reading/widest_texts.h"

#include "core/panel_state.h"
#include "formats/recorded_data.h"
#include "reading/reading_rows.h"

#include <span>
#include <string_view>

namespace reading {

namespace {

// What follows the number in a reading text.
constexpr std::u16string_view kUnitWords[] = {
    // The interpretation of both displays, and the dB and dBm results.
    u"_mV", u"_V", u"_uA", u"_mA", u"_A", u"_Ohm", u"_kOhm", u"_MOhm",
    u"_uHz", u"_mHz", u"_Hz", u"_kHz", u"_MHz",
    u"_us", u"_ms", u"_s", u"_ks", u"_Ms",
    u"_C", u"_F", u"_dB", u"_dBm", u"_%", u" V", u" %",
    // A value shown with its unit (maximum, minimum, REL): the prefix word,
    // then the unit word.
    u"_u_Hz", u"_m_Hz", u"__Hz", u"_K_Hz", u"_M_Hz",
    u"_u_S", u"_m_S", u"__S", u"_K_S", u"_M_S",
    // The count shows no unit.
    u"",
};

// A math result on display 2: the scaled value, its prefix after a space,
// and display 1's base unit or "%".
constexpr std::u16string_view kMathPrefixes[] = {u"", u" u", u" m", u" k", u" M"};
constexpr std::u16string_view kMathUnits[] = {u"V", u"A", u"Ohm", u"Hz", u"S", u"%"};

// Words in place of a number.
constexpr std::u16string_view kWords[] = {
    u"Detect", u"OPEN", u"OL", u"HIGH", u"LOW", u"PASS",
};

QString view(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// The longest number before `unit`: digits and a point, and the same with
// a sign (a sign is narrower than a digit in most fonts, not in all).
void addNumbersBefore(QStringList &texts, const QString &unit)
{
    const qsizetype room = kLongestDisplay1 - unit.size();
    if (room < 3)
        return;
    const QString digits(room - 2, u'0');
    texts << digits + QStringLiteral(".0") + unit;
    texts << QStringLiteral("-") + digits.mid(1) + QStringLiteral(".0") + unit;
}

QStringList codes(std::span<const std::u16string_view> table)
{
    QStringList texts;
    for (const std::u16string_view code : table)
        texts << view(code);
    return texts;
}

} // namespace

QStringList widestReadingTexts()
{
    QStringList texts;
    for (const std::u16string_view unit : kUnitWords)
        addNumbersBefore(texts, view(unit));
    for (const std::u16string_view prefix : kMathPrefixes)
        for (const std::u16string_view unit : kMathUnits)
            addNumbersBefore(texts, view(prefix) + view(unit));
    for (const std::u16string_view word : kWords)
        texts << view(word);
    // An empty resistance or temperature reading of a record.
    texts << QString(QChar(formats::kFullWidthSpace));
    return texts;
}

QStringList functionCodeTexts1()
{
    return codes(shell::kFunctionCodes1);
}

QStringList functionCodeTexts2()
{
    return codes(shell::kMeasureCodes2) + codes(shell::kViewCodes2);
}

} // namespace reading
