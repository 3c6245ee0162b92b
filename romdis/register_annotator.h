// Names, in a line's comment, the console or cartridge register that an
// absolute load or store touches.
#pragma once

#include <cstdint>

// mappers: up to 8 mapper numbers, ended by consoleTableIndex (256). The
// tables are searched in that order; the line written by formatLine for
// position p gets the first matching name after its ";".
void annotateRegister(const uint8_t* image, int start, int p, char* line, const int* mappers);
