#include "dump/listing.h"
#include "table/register_table.h"
