// The loader's reading texts as numbers, and its axis formats: GRID_NUM_C,
// the unit families, the prefix bounds, the scaled and first formats with
// their exact texts, and what a tick label shows in each kind of format.

#include "formats/reading_value.h"
#include "loader/axis_units.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using loader::Prefix;
using loader::UnitFamily;

namespace {
// "no format" in a table column of texts
const QString kNone = u"<none>"_s;

// Turns an absent format into kNone so that five or four results can be gathered into one
// QStringList and compared with a table column in a single QCOMPARE; an engaged optional holding
// an empty text stays empty and never reads as kNone.
QString orNone(const std::optional<QString> &format)
{
    return format.value_or(kNone);
}
} // namespace

// A QtTest data-driven class: for each pair of slots, QtTest calls the X_data slot first to add
// rows, then runs X once per row, where QFETCH reads that row's columns by the names given to
// addColumn.
class TestLoaderUnits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gridNumber_data();
    void gridNumber();
    void prefixBySize_data();
    void prefixBySize();
    void family_data();
    void family();
    void scaledFormats_data();
    void scaledFormats();
    void firstFormat_data();
    void firstFormat();
    void axisLabel_data();
    void axisLabel();
};

// The recorder's own texts, display 1 and display 2 alike, and the value
// they are plotted at, by the loader (GRID_NUM_C, which also cuts the text
// before a "%") and by the trend graph (readingValue) alike. A word or an
// empty reading has no value: NaN here.
void TestLoaderUnits::gridNumber_data()
{
    // textAfter is what the view passed to GRID_NUM_C holds after the call, since that function
    // takes the view itself and may shorten it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("textAfter");
    // NaN marks a row with no number; NaN never equals itself, so gridNumber tests it with isnan
    // instead of comparing values.
    const double none = qQNaN();

    // The letter after the number scales the value: m gives -1.5 × 0.001 = -0.0015, and with no
    // "%" the text is left as it was.
    QTest::newRow("-1.5_mV") << u"-1.5_mV"_s << -0.0015 << u"-1.5_mV"_s;
    QTest::newRow("050.0000_mV") << u"050.0000_mV"_s << 0.05 << u"050.0000_mV"_s;
    // k gives 1.5 × 1000 = 1500, and leading zeros or trailing decimals, as in 01.50000, leave the
    // value unchanged.
    QTest::newRow("1.5_kOhm") << u"1.5_kOhm"_s << 1500.0 << u"1.5_kOhm"_s;
    QTest::newRow("01.50000_kOhm") << u"01.50000_kOhm"_s << 1500.0 << u"01.50000_kOhm"_s;
    // The decade drawn in ohms, recorded in kilohms: with three decimals
    // (display 1) and two (display 2) before, with every digit drawn now.
    QTest::newRow("0001.100_kOhm, older record") << u"0001.100_kOhm"_s << 1100.0 << u"0001.100_kOhm"_s;
    // 1.100123 × 1000 gives 1100.123 only up to rounding; QCOMPARE on doubles compares fuzzily, so
    // a last-bit difference from the scaling still passes.
    QTest::newRow("1.100123_kOhm") << u"1.100123_kOhm"_s << 1100.123 << u"1.100123_kOhm"_s;
    QTest::newRow("0001.23_kOhm, older record") << u"0001.23_kOhm"_s << 1230.0 << u"0001.23_kOhm"_s;
    QTest::newRow("1.23456_kOhm") << u"1.23456_kOhm"_s << 1234.56 << u"1.23456_kOhm"_s;
    // Beside the mV row, the expected 1.5 here rules out reading the last letter as the prefix:
    // the m ending Ohm must not scale the value.
    QTest::newRow("1.5_Ohm: the m of Ohm is no prefix") << u"1.5_Ohm"_s << 1.5 << u"1.5_Ohm"_s;
    QTest::newRow("1.5_MOhm") << u"1.5_MOhm"_s << 1500000.0 << u"1.5_MOhm"_s;
    // u stands for micro: 12 × 0.000001 = 0.000012.
    QTest::newRow("12_uA") << u"12_uA"_s << 0.000012 << u"12_uA"_s;
    QTest::newRow("2_MHz") << u"2_MHz"_s << 2000000.0 << u"2_MHz"_s;
    QTest::newRow("01.50000_kHz") << u"01.50000_kHz"_s << 1500.0 << u"01.50000_kHz"_s;
    // A capital K also means kilo (12.3456 × 1000 = 12345.6), and an underscore may stand between
    // the prefix and the unit word.
    QTest::newRow("012.3456_K_Hz: a capital K, then the unit word") << u"012.3456_K_Hz"_s << 12345.6
                                                                    << u"012.3456_K_Hz"_s;
    // Case decides between the two: m_Hz is milli (0.5 × 0.001 = 0.0005), while M_Hz in the next
    // row is mega (0.25 × 1000000 = 250000).
    QTest::newRow("0.500000_m_Hz") << u"0.500000_m_Hz"_s << 0.0005 << u"0.500000_m_Hz"_s;
    QTest::newRow("0.250000_M_Hz") << u"0.250000_M_Hz"_s << 250000.0 << u"0.250000_M_Hz"_s;
    // Two underscores leave the prefix slot empty, so the value is not scaled.
    QTest::newRow("05.00000__Hz: no prefix") << u"05.00000__Hz"_s << 5.0 << u"05.00000__Hz"_s;
    QTest::newRow("period 0.500000_m_S") << u"0.500000_m_S"_s << 0.0005 << u"0.500000_m_S"_s;
    // Only these rows change the view: it is cut just before the "%", and a space before it stays
    // ("25 "), while readingValue, given the whole text, must still yield 25.
    QTest::newRow("25 %: cut before the %") << u"25 %"_s << 25.0 << u"25 "_s;
    QTest::newRow("0.5_%") << u"0.5_%"_s << 0.5 << u"0.5_"_s;
    // The prefix applies before the "%": 1.5 m% gives 1.5 × 0.001 = 0.0015, and the view keeps
    // "1.5 m".
    QTest::newRow("math REF% 1.5 m%") << u"1.5 m%"_s << 0.0015 << u"1.5 m"_s;
    QTest::newRow("math MX+B 3.00000 mV") << u"3.00000 mV"_s << 0.003 << u"3.00000 mV"_s;
    QTest::newRow("dB voltage 012.500 V") << u"012.500 V"_s << 12.5 << u"012.500 V"_s;
    // Words give no value from either parser, and the view keeps them whole.
    QTest::newRow("OL") << u"OL"_s << none << u"OL"_s;
    QTest::newRow("OPEN") << u"OPEN"_s << none << u"OPEN"_s;
    QTest::newRow("Detect") << u"Detect"_s << none << u"Detect"_s;
    QTest::newRow("HIGH") << u"HIGH"_s << none << u"HIGH"_s;
    QTest::newRow("LOW") << u"LOW"_s << none << u"LOW"_s;
    QTest::newRow("PASS") << u"PASS"_s << none << u"PASS"_s;
    // The m of dBm belongs to the unit, so the value is -10 and not -0.01.
    QTest::newRow("-10_dBm: a level, the m of dBm is no prefix") << u"-10_dBm"_s << -10.0 << u"-10_dBm"_s;
    QTest::newRow("-10.00_dBm") << u"-10.00_dBm"_s << -10.0 << u"-10.00_dBm"_s;
    QTest::newRow("-3_dB") << u"-3_dB"_s << -3.0 << u"-3_dB"_s;
    QTest::newRow("59.999_Hz") << u"59.999_Hz"_s << 59.999 << u"59.999_Hz"_s;
    QTest::newRow("2.5_ms") << u"2.5_ms"_s << 0.0025 << u"2.5_ms"_s;
    // A capital M before s is mega, just as the lowercase m in the row above is milli: 4 ×
    // 1000000.
    QTest::newRow("4_Ms") << u"4_Ms"_s << 4000000.0 << u"4_Ms"_s;
    // The sign and any leading zeros come before the digits: -0012.500 gives -12.5.
    QTest::newRow("-0012.500_C") << u"-0012.500_C"_s << -12.5 << u"-0012.500_C"_s;
    // Here the prefix letter follows the digits with no separator.
    QTest::newRow("demonstration 126.345mV") << u"126.345mV"_s << 0.126345 << u"126.345mV"_s;
    QTest::newRow("demonstration kilo 12.345K") << u"12.345K"_s << 12345.0 << u"12.345K"_s;
    QTest::newRow("demonstration mega -0.4567M") << u"-0.4567M"_s << -456700.0 << u"-0.4567M"_s;
    QTest::newRow("demonstration, no unit") << u"150.345"_s << 150.345 << u"150.345"_s;
    // The E of the exponent form is read as part of the number, not as a prefix: +1.000000E+01
    // gives 10.
    QTest::newRow("exponent form") << u"+1.000000E+01_V"_s << 10.0 << u"+1.000000E+01_V"_s;
    QTest::newRow("padded as in a field") << u"      1.23_kOhm"_s << 1230.0 << u"      1.23_kOhm"_s;
    // A text made only of fill, whether an ideographic space, plain spaces or nothing, has no
    // number.
    QTest::newRow("U+3000 fill") << u"\u3000"_s << none << u"\u3000"_s;
    QTest::newRow("spaces") << u"   "_s << none << u"   "_s;
    QTest::newRow("empty") << QString() << none << QString();
}

// Puts each text through both parsers, so that the loader's values and the trend graph's values
// must agree row by row.
void TestLoaderUnits::gridNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QString, textAfter);
    QStringView view(text);
    const std::optional<double> loaded = loader::GRID_NUM_C(view);
    const std::optional<double> trend = formats::readingValue(text);
    // Checked before the value branch, so the view's cut is also verified for rows that have no
    // number.
    QCOMPARE(view.toString(), textAfter);
    if (std::isnan(value)) {
        QCOMPARE(loaded, std::nullopt);
        QCOMPARE(trend, std::nullopt);
        return;
    }
    // Both optionals are confirmed engaged before they are dereferenced.
    QVERIFY(loaded && trend);
    QCOMPARE(*loaded, value);
    QCOMPARE(*trend, value);
}

// Each bound belongs to the smaller prefix: exactly 1 gives Milli, 1000 gives None and 1000000
// gives Kilo, while anything above a bound moves up one prefix; 0 falls to Micro.
void TestLoaderUnits::prefixBySize_data()
{
    QTest::addColumn<float>("largest");
    QTest::addColumn<Prefix>("prefix");
    QTest::newRow("all values 0") << 0.0F << Prefix::Micro;
    QTest::newRow("0.0005") << 0.0005F << Prefix::Micro;
    QTest::newRow("0.002") << 0.002F << Prefix::Milli;
    QTest::newRow("1 is not above 1") << 1.0F << Prefix::Milli;
    QTest::newRow("1.5") << 1.5F << Prefix::None;
    QTest::newRow("1000") << 1000.0F << Prefix::None;
    QTest::newRow("1000.5") << 1000.5F << Prefix::Kilo;
    QTest::newRow("1000000") << 1000000.0F << Prefix::Kilo;
    QTest::newRow("2000000") << 2000000.0F << Prefix::Mega;
}

void TestLoaderUnits::prefixBySize()
{
    QFETCH(float, largest);
    QFETCH(Prefix, prefix);
    QCOMPARE(loader::prefixBySize(largest), prefix);
}

void TestLoaderUnits::family_data()
{
    // lastMode1 is display 1's function, which the expected families use only for display 2's math
    // functions.
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("lastMode1");
    QTest::addColumn<UnitFamily>("family");

    QTest::newRow("DCV on display 1") << 1 << u"DCV"_s << QString() << UnitFamily::V;
    QTest::newRow("Diode on display 2") << 2 << u"Diode"_s << QString() << UnitFamily::V;
    QTest::newRow("ACDCI") << 1 << u"ACDCI"_s << QString() << UnitFamily::A;
    QTest::newRow("CONTINU") << 2 << u"CONTINU"_s << QString() << UnitFamily::Ohm;
    QTest::newRow("P") << 1 << u"P"_s << QString() << UnitFamily::s;
    QTest::newRow("C") << 2 << u"C"_s << QString() << UnitFamily::C;
    // dB has a family only on display 1, but dBm keeps its family on both displays.
    QTest::newRow("dB on display 1") << 1 << u"dB"_s << QString() << UnitFamily::dB;
    QTest::newRow("dB on display 2") << 2 << u"dB"_s << QString() << UnitFamily::None;
    QTest::newRow("dBm on display 1") << 1 << u"dBm"_s << QString() << UnitFamily::dBm;
    QTest::newRow("dBm on display 2") << 2 << u"dBm"_s << QString() << UnitFamily::dBm;
    // HOLD is the reverse case: no family on display 1, Percent on display 2.
    QTest::newRow("HOLD on display 1") << 1 << u"HOLD"_s << QString() << UnitFamily::None;
    QTest::newRow("HOLD on display 2") << 2 << u"HOLD"_s << QString() << UnitFamily::Percent;
    // On display 1 a math function ignores lastMode1 and has no family.
    QTest::newRow("REL on display 1") << 1 << u"REL"_s << u"DCV"_s << UnitFamily::None;
    // On display 2, REL, MX+B and COMP take their family from display 1's function (DCV to V, P to
    // s, 4W to Ohm), yet Diode and dBm give None here even though Diode alone is V.
    QTest::newRow("REL with Mode 1 DCV") << 2 << u"REL"_s << u"DCV"_s << UnitFamily::V;
    QTest::newRow("REL with Mode 1 Diode") << 2 << u"REL"_s << u"Diode"_s << UnitFamily::None;
    QTest::newRow("MX+B with Mode 1 P") << 2 << u"MX+B"_s << u"P"_s << UnitFamily::s;
    QTest::newRow("COMP with Mode 1 4W") << 2 << u"COMP"_s << u"4W"_s << UnitFamily::Ohm;
    QTest::newRow("MAX with Mode 1 dBm") << 2 << u"MAX"_s << u"dBm"_s << UnitFamily::None;
    // Names are matched exactly: DIODE and dcv give None, as do an unknown function and an empty
    // one.
    QTest::newRow("DIODE") << 1 << u"DIODE"_s << QString() << UnitFamily::None;
    QTest::newRow("dcv") << 2 << u"dcv"_s << QString() << UnitFamily::None;
    QTest::newRow("COUNT") << 2 << u"COUNT"_s << u"DCV"_s << UnitFamily::None;
    QTest::newRow("empty") << 2 << QString() << u"DCV"_s << UnitFamily::None;
}

void TestLoaderUnits::family()
{
    QFETCH(int, display);
    QFETCH(QString, function);
    QFETCH(QString, lastMode1);
    QFETCH(UnitFamily, family);
    QCOMPARE(loader::displayFamily(display, function, lastMode1), family);
}

void TestLoaderUnits::scaledFormats_data()
{
    QTest::addColumn<UnitFamily>("family");
    // Each format is "*" and a factor, then the prefixed unit in quotes; the factor is one over
    // the prefix's size, so mega gives 0.000001 and micro gives 1000000.
    QTest::addColumn<QStringList>("formats");  // M, k, none, m, u

    QTest::newRow("V") << UnitFamily::V << QStringList{
        uR"(*0.000001" MV")"_s, uR"(*0.001" kV")"_s, uR"(*1" V")"_s, uR"(*1000" mV")"_s, uR"(*1000000" uV")"_s};
    QTest::newRow("A") << UnitFamily::A << QStringList{
        uR"(*0.000001" MA")"_s, uR"(*0.001" kA")"_s, uR"(*1" A")"_s, uR"(*1000" mA")"_s, uR"(*1000000" uA")"_s};
    QTest::newRow("Ohm") << UnitFamily::Ohm << QStringList{
        uR"(*0.000001" MOhm")"_s, uR"(*0.001" kOhm")"_s, uR"(*1" Ohm")"_s, uR"(*1000" mOhm")"_s,
        uR"(*1000000" uOhm")"_s};
    QTest::newRow("Hz") << UnitFamily::Hz << QStringList{
        uR"(*0.000001" MHz")"_s, uR"(*0.001" kHz")"_s, uR"(*1" Hz")"_s, uR"(*1000" mHz")"_s,
        uR"(*1000000" uHz")"_s};
    QTest::newRow("s") << UnitFamily::s << QStringList{
        uR"(*0.000001" Ms")"_s, uR"(*0.001" ks")"_s, uR"(*1" s")"_s, uR"(*1000" ms")"_s, uR"(*1000000" us")"_s};
    QTest::newRow("F") << UnitFamily::F << QStringList{
        uR"(*0.000001" MF")"_s, uR"(*0.001" kF")"_s, uR"(*1" F")"_s, uR"(*1000" mF")"_s, uR"(*1000000" uF")"_s};
    QTest::newRow("C") << UnitFamily::C << QStringList{
        uR"(*0.000001" MC")"_s, uR"(*0.001" kC")"_s, uR"(*1" C")"_s, uR"(*1000" mC")"_s, uR"(*1000000" uC")"_s};
    QTest::newRow("dB") << UnitFamily::dB << QStringList{
        uR"(*0.000001" MdB")"_s, uR"(*0.001" kdB")"_s, uR"(*1" dB")"_s, uR"(*1000" mdB")"_s,
        uR"(*1000000" udB")"_s};
    QTest::newRow("%") << UnitFamily::Percent << QStringList{
        uR"(*0.000001" M%")"_s, uR"(*0.001" k%")"_s, uR"(*1" %")"_s, uR"(*1000" m%")"_s, uR"(*1000000" u%")"_s};
    // For dBm, all five prefixes give the same text: a factor of 1 and no prefix.
    QTest::newRow("dBm: never a prefix") << UnitFamily::dBm << QStringList(5, uR"(*1" dBm")"_s);
    // A family of None has no format at all for any prefix.
    QTest::newRow("none") << UnitFamily::None << QStringList{kNone, kNone, kNone, kNone, kNone};
}

void TestLoaderUnits::scaledFormats()
{
    QFETCH(UnitFamily, family);
    QFETCH(QStringList, formats);
    // The order matches the formats column (M, k, none, m, u), since the lists are compared whole.
    const Prefix prefixes[] = {Prefix::Mega, Prefix::Kilo, Prefix::None, Prefix::Milli, Prefix::Micro};
    QStringList got;
    for (Prefix prefix : prefixes)
        got.append(orNone(loader::scaledFormat(family, prefix)));
    QCOMPARE(got, formats);
}

void TestLoaderUnits::firstFormat_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("captionMode1");
    // display 1 whole file, display 1 range, display 2 whole file, display 2 range
    QTest::addColumn<QStringList>("formats");

    const QString mV = uR"("mV")"_s;
    const QString mA = uR"("mA")"_s;
    const QString us = uR"("us")"_s;
    // The Ohm text keeps its leading space inside the quotes; the labels in axisLabel show such a
    // space as it is.
    const QString ohm = uR"(" Ohm")"_s;
    QTest::newRow("ACV") << u"ACV"_s << QString() << QStringList{mV, mV, mV, mV};
    QTest::newRow("Diode") << u"Diode"_s << QString() << QStringList{mV, mV, mV, mV};
    QTest::newRow("dBm") << u"dBm"_s << QString() << QStringList(4, uR"(*1" dBm")"_s);
    QTest::newRow("DCI") << u"DCI"_s << QString() << QStringList{mA, mA, mA, mA};
    QTest::newRow("C: the text itself") << u"C"_s << QString() << QStringList{u"C"_s, u"C"_s, u"C"_s, u"C"_s};
    QTest::newRow("F") << u"F"_s << QString() << QStringList{u"F"_s, u"F"_s, u"F"_s, u"F"_s};
    // Only display 2 over the whole file gives "s" for P; every other case gives "us".
    QTest::newRow("P") << u"P"_s << QString() << QStringList{us, us, uR"("s")"_s, us};
    // Hz carries a space on display 1 and none on display 2.
    QTest::newRow("Hz") << u"Hz"_s << QString()
                        << QStringList{uR"(" Hz")"_s, uR"(" Hz")"_s, uR"("Hz")"_s, uR"("Hz")"_s};
    QTest::newRow("2W") << u"2W"_s << QString() << QStringList{ohm, ohm, ohm, ohm};
    // CONTINU and dB give a format only on display 1; dB over a range gives the bare text dB,
    // without quotes.
    QTest::newRow("CONTINU") << u"CONTINU"_s << QString() << QStringList{ohm, kNone, kNone, kNone};
    QTest::newRow("dB") << u"dB"_s << QString() << QStringList{uR"(" dB")"_s, u"dB"_s, kNone, kNone};
    // HOLD gives a format only on display 2.
    QTest::newRow("HOLD") << u"HOLD"_s << QString()
                          << QStringList{kNone, kNone, uR"(" %")"_s, uR"(" %")"_s};
    // A math function on display 1 gives none; on display 2 it follows captionMode1, so DCV, Diode
    // and dBm all give "mV", and dB gives nothing.
    QTest::newRow("REL with Mode 1 DCV") << u"REL"_s << u"DCV"_s << QStringList{kNone, kNone, mV, mV};
    QTest::newRow("REL with Mode 1 Diode") << u"REL"_s << u"Diode"_s << QStringList{kNone, kNone, mV, mV};
    QTest::newRow("1/X with Mode 1 dBm") << u"1/X"_s << u"dBm"_s << QStringList{kNone, kNone, mV, mV};
    // An empty text, which is distinct from kNone: the optional is engaged but holds nothing.
    QTest::newRow("MAX with Mode 1 C: empty text") << u"MAX"_s << u"C"_s
                                                 << QStringList{kNone, kNone, QString(), QString()};
    QTest::newRow("MIN with Mode 1 P") << u"MIN"_s << u"P"_s << QStringList{kNone, kNone, us, us};
    QTest::newRow("REF% with Mode 1 Hz") << u"REF%"_s << u"Hz"_s
                                         << QStringList{kNone, kNone, uR"(" Hz")"_s, uR"(" Hz")"_s};
    QTest::newRow("COMP with Mode 1 CONTINU") << u"COMP"_s << u"CONTINU"_s << QStringList{kNone, kNone, ohm, ohm};
    QTest::newRow("MX+B with Mode 1 dB") << u"MX+B"_s << u"dB"_s << QStringList{kNone, kNone, kNone, kNone};
    QTest::newRow("DIODE") << u"DIODE"_s << QString() << QStringList{kNone, kNone, kNone, kNone};
    QTest::newRow("dcv") << u"dcv"_s << QString() << QStringList{kNone, kNone, kNone, kNone};
    QTest::newRow("empty") << QString() << u"DCV"_s << QStringList{kNone, kNone, kNone, kNone};
}

void TestLoaderUnits::firstFormat()
{
    QFETCH(QString, function);
    QFETCH(QString, captionMode1);
    QFETCH(QStringList, formats);
    using loader::PlotKind;
    // The calls follow the column's order: display 1, then display 2, each over the whole file and
    // then a range.
    const QStringList got{
        orNone(loader::firstFormat(1, PlotKind::WholeFile, function, captionMode1)),
        orNone(loader::firstFormat(1, PlotKind::Range, function, captionMode1)),
        orNone(loader::firstFormat(2, PlotKind::WholeFile, function, captionMode1)),
        orNone(loader::firstFormat(2, PlotKind::Range, function, captionMode1)),
    };
    QCOMPARE(got, formats);
}

void TestLoaderUnits::axisLabel_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    // The step sets the decimal places after scaling: a step of 0.1 under a factor of 1000 becomes
    // 100, so no places are shown and 0.2 reads "200 mV".
    QTest::addColumn<double>("step");  // between the axis's ticks
    QTest::addColumn<QString>("label");
    QTest::newRow("milli") << uR"(*1000" mV")"_s << 0.2 << 0.1 << u"200 mV"_s;
    QTest::newRow("kilo, places of the step") << uR"(*0.001" kOhm")"_s << 1500.0 << 500.0 << u"1.5 kOhm"_s;
    // A step of 0.5 × 0.001 = 0.0005 needs four places, so even a whole tick reads 10.0000.
    QTest::newRow("kilo, a whole tick keeps the places") << uR"(*0.001" kOhm")"_s << 10000.0 << 0.5
                                                          << u"10.0000 kOhm"_s;
    QTest::newRow("plain unit, negative") << uR"(*1" V")"_s << -5.0 << 1.0 << u"-5 V"_s;
    // A step of 0.25 needs two places, so 2.5 reads "2.50 V".
    QTest::newRow("quarter steps") << uR"(*1" V")"_s << 2.5 << 0.25 << u"2.50 V"_s;
    // A residue of -1e-17, rounded to the step's one place, reads "0.0 V" with no minus sign.
    QTest::newRow("zero from the step's arithmetic") << uR"(*1" V")"_s << -1e-17 << 0.1 << u"0.0 V"_s;
    // 0.0000012 × 1000000 = 1.2, and the step becomes 0.1, which gives one place.
    QTest::newRow("micro") << uR"(*1000000" uV")"_s << 0.0000012 << 0.0000001 << u"1.2 uV"_s;
    QTest::newRow("mega") << uR"(*0.000001" MHz")"_s << 2500000.0 << 500000.0 << u"2.5 MHz"_s;
    // Large numbers are written out in full with commas between the thousands, never with an
    // exponent.
    QTest::newRow("thousands grouped, never a power of ten") << uR"(*1" Hz")"_s << 1500000.0 << 500000.0
                                                              << u"1,500,000 Hz"_s;
    // A step of 0.000005 needs six places, so 0.000015 is written out in full.
    QTest::newRow("small values in full") << uR"(*1" A")"_s << 0.000015 << 0.000005 << u"0.000015 A"_s;
    QTest::newRow("percent") << uR"(*1" %")"_s << 25.0 << 5.0 << u"25 %"_s;
    QTest::newRow("dBm") << uR"(*1" dBm")"_s << -12.5 << 2.5 << u"-12.5 dBm"_s;
    // A first format shows its own text whatever the value or step: the quotes are dropped, a
    // leading space is kept, a bare text is shown as it stands, and an empty text stays empty.
    QTest::newRow("first format shows its text") << uR"("mV")"_s << 3.0 << 1.0 << u"mV"_s;
    QTest::newRow("first format with a space") << uR"(" Ohm")"_s << 3.0 << 1.0 << u" Ohm"_s;
    QTest::newRow("text without quotes") << u"C"_s << 3.0 << 1.0 << u"C"_s;
    QTest::newRow("empty text") << QString() << 3.0 << 1.0 << QString();
}

void TestLoaderUnits::axisLabel()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(double, step);
    QFETCH(QString, label);
    QCOMPARE(loader::axisLabel(format, value, step), label);
}

// The tests create no widgets, so the GUI-less main is enough; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestLoaderUnits)
#include "tst_loader_units.moc"
