// The instruction templates of the five Z80 opcode pages. A template is the
// text of an instruction in which a few characters stand for what follows the
// opcode; the decoder fills them in:
//   *  8-bit immediate        "#0x%02X"
//   _  8-bit port number      "0x%02X"
//   @  relative branch        ".+0x%02X ; L%04X" (offset from the opcode, target)
//   #  16-bit immediate       "#0x%04X"
//   ~  16-bit memory address  "0x%04X"
//   $  16-bit jump target     "0x%04X"
//   ^  signed index displacement, always just before "(I%)"
//   %  the index register's letter, X or Y
#pragma once

#include <array>

struct Template {
    char text[16];  // empty when the page has no instruction for the opcode
    constexpr bool present() const { return text[0] != '\0'; }
};

using TemplateTable = std::array<Template, 256>;

extern const TemplateTable Mnemonics;     // unprefixed opcodes
extern const TemplateTable MnemonicsCB;   // the byte after CB
extern const TemplateTable MnemonicsED;   // the byte after ED
extern const TemplateTable MnemonicsXX;   // the byte after DD or FD (not CB); has gaps
extern const TemplateTable MnemonicsXCB;  // the fourth byte of DD CB d op / FD CB d op
