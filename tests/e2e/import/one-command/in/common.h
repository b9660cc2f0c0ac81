/* What the portable macros stand for; directives, so never read. */
#ifndef COMMON_H
#define COMMON_H
#define SFR(reg, at)           __sfr __at (at) reg
#define SBIT(reg, at, n)       __sbit __at ((at) + (n)) reg
#endif
