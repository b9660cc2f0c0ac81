#include "table/register_table.h"  // back up the folder: a cycle
