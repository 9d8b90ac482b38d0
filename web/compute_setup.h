// What a process that serves the computations sets up once, before its server's threads start.
#pragma once

namespace roof::web {

// A failure report of the frame in a row's computation ends that row instead of the process, and
// every large block (a body, an answer) goes back to the system when freed, so that large requests
// leave no heap behind them.
void set_up_computing();

}  // namespace roof::web
