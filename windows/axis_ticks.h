#pragma once
// The tick labels of every axis of the program: as many as the axis has
// room for, never two running into each other, in one plain form: numbers
// in full with their thousands grouped and as many places as the step from
// tick to tick needs ("500,000", "1,000,000"; "0.25", "0.50"), never a
// power of ten beside a number written out.

#include <QPointer>
#include <qcustomplot.h>

namespace windows {

// What every ticker below shares: its axis, and the length of the axis
// its ticks were last chosen for.
class LabelRoom
{
public:
    explicit LabelRoom(QCPAxis *axis) : m_axis(axis) {}
    virtual ~LabelRoom() = default;

    // The axis's length in pixels now, and as its ticks were last chosen.
    int axisLength() const;
    int chosenFor() const { return m_chosenFor; }

protected:
    // Whether `labels`, drawn at `ticks` as the graph draws them (centred
    // on the tick, in the axis's tick-label font), keep a gap between each
    // two that reads as one: two digits across, half a line up the side.
    bool labelsApart(const QVector<double> &ticks, const QVector<QString> &labels) const;

    QPointer<QCPAxis> m_axis;
    int m_chosenFor = -1;
};

// A ticker of kind `Base` whose step is the one `Base` takes for the
// range, or the next wider one that leaves its labels room enough.
template <class Base>
class RoomyTicker : public Base, public LabelRoom
{
public:
    explicit RoomyTicker(QCPAxis *axis) : LabelRoom(axis) {}

protected:
    // The step with room to spare: `Base`'s own.
    virtual double preferredStep(const QCPRange &range) { return Base::getTickStep(range); }

    double getTickStep(const QCPRange &range) override
    {
        double step = preferredStep(range);
        m_chosenFor = axisLength();
        if (!m_axis || m_chosenFor <= 0)
            return step;
        // A wider range gets the next round step up; a few tens of tries
        // reach a single tick on any axis.
        QCPRange wider = range;
        for (int tries = 0; tries < 200 && !fits(step, range); ++tries) {
            const double narrower = step;
            for (; tries < 200 && !(step > narrower); ++tries) {
                wider.upper = wider.lower + wider.size() * 1.25;
                step = preferredStep(wider);
            }
        }
        return step;
    }

private:
    bool fits(double step, const QCPRange &range)
    {
        QVector<double> ticks = this->createTickVector(step, range);
        this->trimTicks(range, ticks, false);
        const QCustomPlot *plot = m_axis->parentPlot();
        return labelsApart(ticks, this->createLabelVector(ticks, plot ? plot->locale() : QLocale::c(),
                                                          m_axis->numberFormat().at(0), m_axis->numberPrecision()));
    }
};

// Numbers in full, grouped.
class PlainTicker : public RoomyTicker<QCPAxisTicker>
{
public:
    using RoomyTicker::RoomyTicker;

protected:
    QVector<double> createTickVector(double tickStep, const QCPRange &range) override;
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision) override;

    // The step between two ticks as the axis was last laid out (or as its
    // room is being tried).
    double tickStep() const { return m_step; }

private:
    double m_step = 1;
};

// A value axis in one of the loader's formats (loader/axis_units.h):
// "200 mV" for 0.2 in `*1000" mV"`.
class FormatTicker : public PlainTicker
{
public:
    FormatTicker(QCPAxis *axis, QString format) : PlainTicker(axis), m_format(std::move(format)) {}

protected:
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision) override;

private:
    QString m_format;
};

// The graph's layout measures each axis only after its ticks are chosen,
// so a graph that has just changed size would keep ticks chosen for its
// old one: this lays such a graph out again as soon as it is laid out.
void keepTickLabelsApart(QCustomPlot *plot);

} // namespace windows
