/*
 * Draws the temperature sensor menu's thermocouple type word and junction temperature on display
 * 1, each as seven glyph names passed to DIS1_SHOW_RANGE inside one DisplayModel batch.
 */
#include "display/sensor_words.h"

#include <QString>

namespace display {

void spellThermocouple(DisplayModel &model, QStringView letter)
{
    DisplayModel::Batch batch(model);
    DIS1_SHOW_RANGE(model, u"", u"T", u"Y", u"P", u"E", u"", letter);
    model.setGlyph(Positions::DIS1_IMG, 5, u" ");
}

void showJunction(DisplayModel &model, QStringView text)
{
    const bool negative = text.startsWith(u'-');
    QString digits = text.toString();
    digits.remove(u'-');
    digits.remove(u'.');
    // "-005.00" becomes "00500": positions 2 to 5 get 0, 5, 0, 0 and the minus lands on position
    // 1.
    digits = digits.rightJustified(5, u'0').right(5);  // hundreds to hundredths
    const QStringView d(digits);
    const bool hundreds = d.front() != u'0';
    std::array<QStringView, kDisplay1Positions> glyph{};
    if (hundreds)
        glyph[1] = d.mid(0, 1);
    for (int i = 2; i <= 5; ++i)
        glyph[std::size_t(i)] = d.mid(i - 1, 1);
    if (negative)
        glyph[hundreds ? 0 : 1] = u"SUB";
    DIS1_SHOW_RANGE(model, glyph[0], glyph[1], glyph[2], glyph[3], glyph[4], glyph[5], glyph[6]);
}

} // namespace display
