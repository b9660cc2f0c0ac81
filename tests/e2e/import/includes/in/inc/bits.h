/*
 * Includes main.h again, closing a cycle, before declaring SCON at 0x98.
 */
#include "../main.h"
__sfr __at 0x98 SCON;
