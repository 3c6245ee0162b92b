/*
 * Holds the one processor mode setting that the other files share.
 */
#include "cpu_mode.h"

CpuMode cpuMode = CpuMode::PCEngine;
