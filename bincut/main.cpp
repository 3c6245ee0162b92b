/*
 * Passes the command line on unchanged and returns bincutMain's status.
 */
#include "bincut.h"

int main(int argc, char** argv) { return bincutMain(argc, argv); }
