/*
 * Hands the command line to statekssMain and returns its status.
 */
#include "statekss.h"

int main(int argc, char** argv) { return statekssMain(argc, argv); }
