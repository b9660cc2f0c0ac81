#include "rules/register_rules.h"  // up
#include <cstdio>
