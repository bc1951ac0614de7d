#pragma once
// Long work on the window's thread (reading a large file) done a slice at a
// time. Between slices the window paints about sixty times a second and
// the panel's timers tick; clicks wait for the end of the work, except on
// the progress the window shows from the first half second on, whose
// Cancel stops the work before its next slice. No run is under way
// meanwhile: Open File is refused while a run or a scan holds the line,
// and START, a click, waits for the end of the load.

#include <QElapsedTimer>


namespace loader {

class Loader;

class SlicedWork
{
public:
    // `progress` is the loader's signal for this work's progress and
    // `cancelled` the flag its Cancel sets; the flag is cleared at the
    // start and at the end.
    SlicedWork(Loader &ld, void (Loader::*progress)(int), bool &cancelled);
    ~SlicedWork();
    SlicedWork(const SlicedWork &) = delete;
    SlicedWork &operator=(const SlicedWork &) = delete;

    // After each slice, with the share of the work done (0 to 1): reports
    // it once the work has run `progressAfter`, and lets the window paint
    // when it is due. True once Cancel was pressed.
    bool sliceDone(double done);

private:
    Loader &m_ld;
    void (Loader::*m_progress)(int);
    bool &m_cancelled;
    QElapsedTimer m_clock;
    qint64 m_painted = 0;
};

} // namespace loader
