/* Found in the including header's own folder.  The register macros take
   the compiler's form only where its macros say it is the one. */
#if defined(__SDCC) && defined(__SDCC_mcs51)
#define REG(name, addr) __sfr __at (addr) name
#define REGBIT(name, addr, bit) __sbit __at (addr + bit) name
#else
#define REG(name, addr) volatile unsigned char name
#define REGBIT(name, addr, bit) volatile unsigned char name
#endif
