# diskpull: takes every file out of the example disk, then only the BASIC
# program into a folder of its own, and finally declines to replace a file
# that is already there.
disk="$KIT_EXAMPLES/diskpull/example.dsk"
diskpull "$disk"
ls -l --time-style=+%Y-%m-%d\ %H:%M:%S autoexec.bas readme.txt hello.com data.bin
head -c 62 readme.txt; echo
mkdir -p basic
diskpull "$disk" -d basic '*.bas'
ls basic
echo n | diskpull "$disk" readme.txt; echo
