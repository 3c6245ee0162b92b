# romdis: lists the example Famicom program with the registers of mapper 4
# named and its note table found, and the example PC-Engine program; shows
# parts of both listings (converted from Shift_JIS for the terminal).
romdis "$KIT_EXAMPLES/romdis/famicom.bin" famicom.lst -m4 -t | iconv -f CP932 -t UTF-8
romdis "$KIT_EXAMPLES/romdis/pcengine.bin" pcengine.lst | iconv -f CP932 -t UTF-8
sed -n '1,4p;34,36p;59,76p' famicom.lst | iconv -f CP932 -t UTF-8
sed -n '8,12p;16,22p;36,50p' pcengine.lst | iconv -f CP932 -t UTF-8
tail -n 5 pcengine.lst
