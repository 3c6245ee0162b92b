// The program-wide processor mode: it selects the opcode table, the vector
// names and the console register table for the whole run.
#pragma once

enum class CpuMode { PCEngine, Famicom };

// PCEngine unless an "-m" option chose Famicom.
extern CpuMode cpuMode;
