#include "slips/slip_rules.h"
