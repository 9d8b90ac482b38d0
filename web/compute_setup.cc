/*
 * Applies two process-wide settings: for row failures and for freed memory.
 */
#include "web/compute_setup.h"

#include "calc/row_fault.h"
#include "http/os.h"

namespace roof::web {

void set_up_computing() {
  catch_failures_per_row();
  http::return_large_blocks();
}

}  // namespace roof::web
