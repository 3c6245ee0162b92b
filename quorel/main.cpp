// The program: one run of the assembler.
#include "quorel.h"

int main(int argc, char** argv) { return quorelMain(argc, argv); }
