#include "report/diagnostics.h"
#include "name_index.h"
  #  include "table/pools.h"
