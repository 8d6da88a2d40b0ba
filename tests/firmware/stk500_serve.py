#!/usr/bin/env python3
"""Serves the stand-in Arduino bootloader to the program's upload tests.

    stk500_serve.py TOOLCHAIN_TESTS_FOLDER FLASH_FILE

Prints the name of the bootloader's pseudo-terminal on a line of its own,
serves until its standard input closes, then writes the flash memory it
was sent to FLASH_FILE.
"""

import sys

sys.dont_write_bytecode = True  # keeps the source tree as it is


def main():
    sys.path.insert(0, sys.argv[1])
    from stk500_board import Stk500Board

    board = Stk500Board()
    print(board.port, flush=True)
    sys.stdin.read()
    with open(sys.argv[2], "wb") as file:
        file.write(board.flash)
    board.close()


if __name__ == "__main__":
    main()
