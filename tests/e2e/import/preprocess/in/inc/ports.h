/* Found through -I. */
#define PORT1 0x90
