// Cross-check against an independent disassembler.
