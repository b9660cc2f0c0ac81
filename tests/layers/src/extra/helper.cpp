#include "report/diagnostics.h"
