#pragma once
// Work beside the window (a plot of millions of points) must not take the
// processor from the window's thread, whose events carry a run's ticks: on
// a busy machine the system shares the cores out evenly between threads,
// and a plot on every core leaves the window's thread one share in many.

namespace rt {

// Lowers the calling thread's priority below the window's thread: the
// system runs it when the window's thread has nothing to do, or beside it
// on another core. Threads it starts afterwards inherit the priority. Only
// advice: where the system has no such rule, nothing happens.
void lowerThreadPriority();

} // namespace rt
