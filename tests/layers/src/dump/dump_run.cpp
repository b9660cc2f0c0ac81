#include "driver/run.h"
#include "import/import_run.h"
#include "deftext/definition_writer.h"
#include "../driver/run.h"
