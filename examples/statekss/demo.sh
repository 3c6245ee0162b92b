# statekss: the example state becomes a KSS file; its header and the play
# routine at 0x0038 are shown.
statekss "$KIT_EXAMPLES/statekss/example.sta" example.kss
ls -l example.kss
od -An -tx1 -N16 example.kss
od -An -tx1 -j$((16 + 0x38)) -N33 example.kss
