// Code generation for the Z80 family.
#include "quorel.h"

// Placeholder until the instruction encoder lands: every instruction keyword
// is refused.
void machine(mne*) { err('o'); }
int genop(int, int, struct expr*, int) { return 0; }
int gixiy(int v) { return v; }
int comma() { return 1; }
void minit() { target = TARGET_Z80; }
int mchpcr(struct expr*) { return 0; }
