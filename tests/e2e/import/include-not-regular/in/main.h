/*
 * Includes /dev/zero, which never ends, before declaring P0 at 0x80.
 */
#include "sub.h"
#include "/dev/zero"
#include "fifo.h"
SFR(P0, 0x80);
