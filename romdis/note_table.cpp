/*
 * Recognises a note-period table directly behind a return or jump by its first two words, then
 * appends its bytes as twelve data lines to text already formatted for that instruction. The byte
 * order found in the signature also decides how the remaining words are read. A result of 0 leaves
 * the text untouched.
 */
#include "note_table.h"

#include "line_formatter.h"
#include "line_writer.h"
#include "messages.h"
#include "opcode_table.h"

#include <cstring>

namespace {

// The sound chip's timer periods of the first two semitones of an octave
// that starts at about 65.4 Hz.
constexpr int firstPeriod = 0x06AE;
constexpr int secondPeriod = 0x064E;

enum class ByteOrder { None, LowFirst, HighFirst };

// Any order other than LowFirst reads high byte first, so callers rule out None beforehand. The
// bytes AE 06 give 0x06AE with LowFirst and 0xAE06 with HighFirst.
int wordIn(const uint8_t* at, ByteOrder order) {
    return order == ByteOrder::LowFirst ? at[0] | at[1] << 8 : at[1] | at[0] << 8;
}

// Both words must match in the same order: AE 06 4E 06 is LowFirst, 06 AE 06 4E is HighFirst. The
// other ten periods are not checked.
ByteOrder signatureOrder(const uint8_t* at) {
    for (ByteOrder order : {ByteOrder::LowFirst, ByteOrder::HighFirst})
        if (wordIn(at, order) == firstPeriod && wordIn(at + 2, order) == secondPeriod) return order;
    return ByteOrder::None;
}

}  // namespace

int detectNoteTable(const uint8_t* image, int start, int p, char* line) {
    const OpcodeEntry& e = opcodeEntry(image[p]);
    if (!e.is("rts") && !e.is("jmp")) return 0;
    // The table must start right behind the instruction: one byte after an rts, three after a jmp.
    const int q = p + addrModeInfo[e.addrMode()].length;
    // A table must end within the 16-bit address space.
    if (start + q + noteTableSize > 0x10000) return 0;
    const ByteOrder order = signatureOrder(image + q);
    if (order == ByteOrder::None) return 0;

    // Output starts after the newline, so the instruction's own line stays in front of the table.
    // Without a newline nothing is added.
    char* end = std::strchr(line, '\n');
    if (!end) return 0;
    ++end;
    // The writer gets only what is left of the buffer, which requires line to point at the
    // buffer's start.
    LineWriter out(end, lineBufferSize - static_cast<std::size_t>(end - line));
    out.print("%s", noteTableHeading);
    for (int j = 0; j < noteTableSize; j += 2)
        out.print("%04X : %02X %02X\t\tdw\t$%04X\t\t;\n", start + q + j, image[q + j], image[q + j + 1],
                  wordIn(image + q + j, order));
    // Counts the table's bytes only; the rts or jmp in front of it is not included.
    return noteTableSize;
}
