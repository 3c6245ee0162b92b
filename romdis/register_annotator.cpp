/*
 * Decodes the instruction at a position again, takes its absolute operand address and looks that
 * up together with the kind of access in a chain of register tables. The name found replaces
 * whatever follows the first semicolon of the formatted line, so the line must be formatted first.
 * Cartridge tables come before the console table, which ends the chain.
 */
#include "register_annotator.h"

#include "line_formatter.h"
#include "line_writer.h"
#include "register_tables.h"

#include <cstring>

namespace {

// The first record of a table that covers the address for this kind of
// access, or none.
const RegisterRange* findRegister(const RegisterRange* table, int address, uint32_t access) {
    // A null name ends the table. Any shared access bit is enough, so a ReadWrite record matches
    // loads and stores, a WriteOnly one just stores. Where ranges overlap, the earlier record
    // wins.
    for (const RegisterRange* r = table; r->name; ++r)
        if (r->low <= address && address <= r->high && (r->access & access)) return r;
    return nullptr;
}

// The list must contain consoleTableIndex, the only stop besides a match. That entry is searched
// before the loop ends, so an empty mapper list, holding just 256, still finds console registers.
const char* registerName(int address, uint32_t access, const int* mappers) {
    for (const int* k = mappers;; ++k) {
        if (const RegisterRange* r = findRegister(registerTables(*k), address, access)) return r->name;
        if (*k == consoleTableIndex) return nullptr;
    }
}

}  // namespace

void annotateRegister(const uint8_t* image, int start, int p, char* line, const int* mappers) {
    const OpcodeEntry& e = opcodeEntry(image[p]);
    const AddrMode m = e.addrMode();
    // The length is that of the mode alone, so tst Absolute passes with 3 although it occupies 4
    // bytes; the vector area test gets the full size.
    if (addrModeInfo[m].length != 3 || inVectorArea(start + p, e.size())) return;
    char* comment = std::strchr(line, ';');
    if (!comment) return;
    ++comment;

    const char* name = nullptr;
    // A jsr or jmp has an absolute operand but no access flags, so its target is never taken for a
    // register.
    if ((m == Absolute || m == AbsoluteX || m == AbsoluteY) && e.access()) {
        // The base address counts; the index register plays no part.
        const int operand = p + (e.isTst() ? 2 : 1);
        // Low byte first: AD 02 20 is a load from 0x2002. For tst the address starts one byte
        // later, behind the immediate.
        name = registerName(image[operand] | image[operand + 1] << 8, e.access(), mappers);
    }
    LineWriter out(comment, lineBufferSize - static_cast<std::size_t>(comment - line));
    // Runs without a match too, which leaves the comment empty but still ends the line with a
    // newline.
    out.print("%s\n", name ? name : "");
}
