#ifndef COMMON_H
#define COMMON_H
#define SFR(name, addr)        __sfr __at(addr) name
#define SBIT(name, addr, bit)  __sbit __at(addr+bit) name
#endif
