#include "pools.h"
