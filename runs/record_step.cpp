#include "runs/record_step.h"

#include "core/panel.h"
#include "formats/reading_value.h"
#include "runs/readings_table.h"

#include <algorithm>
#include <limits>

namespace runs {

std::optional<RunEnd> recordStep(RunContext &r, const QString &elapsed, StepRows rows)
{
    const RunSettings &settings = r.settings;
    r.recorder.nextRecord();
    QString why;
    if (r.recorder.isDue(settings.every)) {
        if (rows != StepRows::None)
            r.table.addReading(readingRow(r.panel.state, r.recorder.now()), settings.every,
                               rows == StepRows::Graph ? RowRule::Graph : RowRule::Loop);
        if (!r.recorder.writeRecord(elapsed, settings.saving, &why))
            return recordingFailed(r, why);
    }
    if (!r.recorder.rollOverIfDue(settings.saving, &why))
        return recordingFailed(r, why);
    return std::nullopt;
}

bool SHOW_Graph(RunContext &r, GraphClock clock)
{
    shell::PanelState &s = r.panel.state;
    // A trigger press outside a run records with what the panel shows now.
    if (s.runPhase == shell::RunPhase::Idle)
        r.settings = runSettings(r.panel);
    // A run's tick lies on the run clock, to the fraction (readings in one
    // second keep apart), and its record carries that time rounded; a
    // trigger press lies at the seconds its record carries.
    double at = s.ELAPSED_SECS;
    RunContext::GraphLine line{clock, s.extTriggerOrigin};
    if (clock == GraphClock::Run) {
        at = updateElapsed(r);
        line.origin = double(r.startedAt.count());
    }
    auto known = std::find(r.graphLines.begin(), r.graphLines.end(), line);
    if (known == r.graphLines.end())
        known = r.graphLines.insert(known, line);
    const QString elapsed = formats::elapsedText(s.ELAPSED_SECS);
    const double value = formats::readingValue(s.DISPLAY1).value_or(std::numeric_limits<double>::quiet_NaN());
    emit r.events.pointTaken(at, value, elapsed, s.MODE1, int(known - r.graphLines.begin()));
    return !recordStep(r, elapsed, StepRows::Graph);
}

void Graph_Command1_Click(RunContext &r)
{
    r.panel.state.RECORD_COUNT = 0;
}

} // namespace runs
