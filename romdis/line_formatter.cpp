/*
 * Decodes one instruction or vector per call into a text line. formatLine looks up the opcode,
 * then asks inVectorArea whether to print data instead; otherwise it prints the raw bytes, the
 * mnemonic and an operand shaped by addrModeInfo. The returned size tells the caller how far to
 * advance.
 */
#include "line_formatter.h"

#include "line_writer.h"
#include "opcode_table.h"

namespace {

// Vector names, one per word from the vector area's start up.
constexpr const char* pcEngineVectors[] = {"IRQ2(BRK)", "IRQ1", "TIMER", "NMI", "RESET"};
constexpr const char* famicomVectors[] = {"NMI(VBlank)", "Reset", "IRQ/BRK"};

int word(const uint8_t* image, int p) { return image[p] | image[p + 1] << 8; }

// A branch target: the address after the instruction plus the signed
// displacement, wrapped into the 16-bit address space.
int branchTarget(int address, int size, uint8_t displacement) {
    // The cast makes $80 to $FF negative: at $E010 with size 2, displacement $FE leads back to
    // $E010.
    return (address + size + static_cast<int8_t>(displacement)) & 0xFFFF;
}

}  // namespace

int vectorAreaStart() { return cpuMode == CpuMode::PCEngine ? 0xFFF6 : 0xFFFA; }

// With the area at $FFF6, a two-byte instruction at $FFF4 ends just before it and is printed
// normally; at $FFF5 it would cross the border.
bool inVectorArea(int address, int instructionSize) { return address + instructionSize > vectorAreaStart(); }

int formatLine(const uint8_t* image, int start, int p, char* line) {
    const OpcodeEntry& e = opcodeEntry(image[p]);
    const AddrMode m = e.addrMode();
    const AddrModeInfo& info = addrModeInfo[m];
    const int size = e.size();
    const int address = start + p;
    LineWriter out(line, lineBufferSize);

    out.print("%04X :", address);
    if (inVectorArea(address, size)) {
        const int v = vectorAreaStart();
        if (address < v) {
            // One byte at a time, so that the listing reaches the first vector exactly instead of
            // stepping over it.
            out.print(" %02X\t\tdb\t#$%02X\t\t;\n", image[p], image[p]);
            return 1;
        }
        // The driver lists addresses up to $FFFF only, so the index stays
        // within the names.
        const char* const* names = cpuMode == CpuMode::PCEngine ? pcEngineVectors : famicomVectors;
        // Two bytes per name: $FFFC is index 3 (NMI) on PCEngine, but index 1 (Reset) on Famicom.
        out.print(" %02X %02X\t\tdw\t$%04X\t\t;%s\n", image[p], image[p + 1], word(image, p), names[(address - v) / 2]);
        return 2;
    }

    for (int i = 0; i < size; ++i) out.print(" %02X", image[p + i]);
    int o = p + 1;
    if (e.isTst()) {
        out.print("\t\t%s\t#$%02X,", e.mnemonic, image[p + 1]);
        // The immediate byte of a TST comes first, so the operand of its addressing mode starts
        // one byte later.
        o = p + 2;
    } else {
        out.print("\t\t%s\t", e.mnemonic);
    }

    switch (info.length) {
    case 1:
        // A "db" entry has no operand, so the opcode byte itself is printed as the data.
        if (e.is("db")) out.print(addrModeInfo[Immediate].operandFormat, image[p]);
        else out.print(info.operandFormat);
        break;
    case 2:
        out.print(info.operandFormat, m == Relative ? branchTarget(address, 2, image[o]) : image[o]);
        break;
    case 3:
        if (m == ZeroPageRelative) out.print(info.operandFormat, image[o], branchTarget(address, 3, image[o + 1]));
        else out.print(info.operandFormat, word(image, o));
        break;
    default:
        out.print(info.operandFormat, word(image, o), word(image, o + 2), word(image, o + 4));
        break;
    }
    out.print(";\n");
    return size;
}
