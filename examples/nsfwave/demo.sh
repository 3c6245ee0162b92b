# nsfwave and nsflog: the example song is rendered to WAV files (song 1 for
# 15 s, the short song 2 for 3 s) and its register log is written; sizes and
# headers are shown.
song="$KIT_EXAMPLES/nsfwave/song.nsf"
nsfwave -t 15 -o lights.wav "$song"
nsfwave -n 2 -t 3 -f 22050 -o fanfare.wav "$song"
ls -l lights.wav fanfare.wav
od -An -tx1 -N46 lights.wav
nsflog -t 15 -o lights.nsd "$song"
ls -l lights.nsd
od -An -tx1 -N32 lights.nsd
