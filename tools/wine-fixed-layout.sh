#!/bin/sh
# Runs Wine, as the Windows build's tests do, with the address layout of its
# processes left unrandomised. Debian's wine64 comes without Wine's preloader,
# which reserves Wine's fixed addresses before anything else is placed; without
# it the kernel puts the program break of wine64 (linked at 0x7d000000) anywhere
# in the 1 GiB above it, and about one start in two thousand its heap covers the
# shared user data page at 0x7ffe0000: the process ends at once with status 1,
# saying only "failed to map the shared user data", which WINEDEBUG=-all hides.
# The personality is inherited by the processes Wine starts for a program (a
# console's command, the shell's viewer, the prefix's services), which are
# placed the same way. Where the system refuses it, Wine runs as it is.
if setarch "$(uname -m)" --addr-no-randomize true 2>/dev/null; then
  exec setarch "$(uname -m)" --addr-no-randomize wine "$@"
fi
exec wine "$@"
