# nsfwave and nsflog with a cartridge chip: the VRC6 version of the example
# song is rendered to a WAV file (song 1 for 15 s) and its register log,
# which holds the VRC6's register writes beside the NES chip's, is written;
# sizes and headers are shown.
song="$KIT_EXAMPLES/wavora-chips/lights_vrc6.nsf"
nsfwave -t 15 -o lights_vrc6.wav "$song"
ls -l lights_vrc6.wav
od -An -tx1 -N46 lights_vrc6.wav
nsflog -t 15 -o lights_vrc6.nsd "$song"
ls -l lights_vrc6.nsd
od -An -tx1 -N32 lights_vrc6.nsd
