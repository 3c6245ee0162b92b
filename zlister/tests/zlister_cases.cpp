// zlister run as a real program on real files.
