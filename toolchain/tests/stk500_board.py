"""A stand-in for an Arduino bootloader on a pseudo-terminal.

It speaks the part of the STK500 version 1 protocol that `avrdude -c arduino`
uses to write and verify flash, and keeps what it was sent, so an upload can
be checked without a board.
"""

import os
import termios
import threading
import tty

INSYNC, OK, END_OF_COMMAND = 0x14, 0x10, 0x20
ATMEGA328P_SIGNATURE = b"\x1e\x95\x0f"
ATMEGA2560_SIGNATURE = b"\x1e\x98\x01"


class Stk500Board:
    def __init__(self, signature=ATMEGA328P_SIGNATURE, speed=None):
        """`speed`: the only line speed (a termios B constant) the bootloader
        answers at, as a real one, deaf at any other; None answers at all."""
        self.master, self.slave = os.openpty()
        tty.setraw(self.master)
        # The slave end stays open here too, so the terminal survives
        # avrdude opening and closing it.
        self.port = os.ttyname(self.slave)
        self.signature = signature
        self.speed = speed
        self.flash = bytearray(b"\xff" * 0x10000)
        self.address = 0
        self.pending = b""
        threading.Thread(target=self.serve, daemon=True).start()

    def close(self):
        os.close(self.slave)
        os.close(self.master)

    def take(self, count):
        while len(self.pending) < count:
            try:
                data = os.read(self.master, 4096)
            except OSError:
                data = b""
            if not data:
                raise EOFError
            self.pending += data
        taken, self.pending = self.pending[:count], self.pending[count:]
        return taken

    def serve(self):
        try:
            while True:
                code = self.take(1)[0]
                if self.hears():
                    self.command(code)
        except EOFError:
            pass

    def hears(self):
        # The two ends of a pseudo-terminal share their settings.
        return self.speed is None or termios.tcgetattr(self.master)[4] == self.speed

    def reply(self, payload=b""):
        if self.take(1)[0] == END_OF_COMMAND:
            os.write(self.master, bytes([INSYNC]) + payload + bytes([OK]))

    def command(self, code):
        if code in (0x30, 0x50, 0x51):  # get sync, enter and leave programming mode
            self.reply()
        elif code == 0x41:  # get parameter: version numbers and the like
            self.take(1)
            self.reply(b"\x04")
        elif code == 0x42:  # set device
            self.take(20)
            self.reply()
        elif code == 0x45:  # set extended device parameters, led by their count
            self.take(self.take(1)[0] - 1)
            self.reply()
        elif code == 0x75:  # read signature
            self.reply(self.signature)
        elif code == 0x56:  # universal SPI command
            self.take(4)
            self.reply(b"\x00")
        elif code == 0x55:  # load word address
            low, high = self.take(2)
            self.address = (high << 8 | low) * 2
            self.reply()
        elif code == 0x64:  # program page
            self.program_page()
        elif code == 0x74:  # read page
            high, low, _ = self.take(3)
            self.reply(bytes(self.flash[self.address:self.address + (high << 8 | low)]))
        # Anything else is dropped, as a bootloader does while out of sync.

    def program_page(self):
        high, low, _ = self.take(3)
        data = self.take(high << 8 | low)
        self.flash[self.address:self.address + len(data)] = data
        self.reply()
