/*
 * Hands the command line to diskpullMain and returns its exit status.
 */
#include "diskpull.h"

int main(int argc, char** argv) { return diskpullMain(argc, argv); }
