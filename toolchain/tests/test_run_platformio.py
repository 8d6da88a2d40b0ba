#!/usr/bin/env python3
"""Tests of the build script, end to end against Debian's real Arduino toolchain.

Needs gcc-avr, avr-libc, arduino-core-avr, arduino-builder, avrdude and python3.
Uploads go to a stand-in bootloader on a pseudo-terminal. TOOLCHAIN_DIR may
name a laid-out toolchain folder (python/, quellix-esp-core-lib/) to test
instead of the source tree.
"""

import contextlib
import glob
import io
import json
import os
import pwd
import re
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import termios
import threading
import time
import types
import unittest
from unittest import mock

sys.dont_write_bytecode = True  # keeps the toolchain folder as it is installed
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stk500_board import ATMEGA2560_SIGNATURE, Stk500Board  # noqa: E402

TOOLCHAIN = os.environ.get("TOOLCHAIN_DIR") or os.path.dirname(
    os.path.dirname(os.path.abspath(__file__)))
LAUNCHER = os.path.join(TOOLCHAIN, "python", "python")
SCRIPT = os.path.join("quellix-esp-core-lib", "run-platformio.py")
FIXED_ARGUMENTS = ["-i", "127.0.0.1", "-p", "3333", "-c", "8266", "-b", "UNDEF"]


def load_script():
    """The build script as a module; its file name is no module name."""
    path = os.path.join(TOOLCHAIN, SCRIPT)
    module = types.ModuleType("run_platformio")
    module.__file__ = path
    with open(path, encoding="utf-8") as file:
        exec(compile(file.read(), path, "exec"), module.__dict__)
    return module


script = load_script()

# The sketch that the program generates for a small project: 22 lines, the
# last one without a line break.
WORKED_EXAMPLE = (
    "#define {define} 1\n"
    '#include "math.h"\n'
    "#include <Servo.h> \n"
    "#include <StepperMotor.h> \n"
    "#include <DC_Motor.h> \n"
    "#include <Ultrasonic.h> \n"
    "int x;\n"
    "void setup() {{\n"
    "    x = 0;\n"
    "    while(x < 10) {{\n"
    "        Serial.println(x);\n"
    "        x = (x + 1);\n"
    "    }}\n"
    "    delay(1*1000);\n"
    "}}\n"
    "\n"
    "void blink() {{\n"
    "    digitalWrite(13, HIGH);\n"
    "}}\n"
    "\n"
    "\n"
    "void loop () {{ }}"
)

# Every call that the blocks' code templates make into our libraries.
LIBRARY_CALLS = (
    "#define {define} 1\n"
    '#include "math.h"\n'
    "#include <Servo.h> \n"
    "#include <StepperMotor.h> \n"
    "#include <DC_Motor.h> \n"
    "#include <Ultrasonic.h> \n"
    "Servo arm;\n"
    "Servo claw;\n"
    "DC_Motor wheel;\n"
    "StepperMotor left;\n"
    "StepperMotor right;\n"
    "Ultrasonic sonar;\n"
    "int distance;\n"
    "void setup() {{\n"
    "    arm.attach(9);\n"
    "    claw.attach(10);\n"
    "    wheel.initPins(5, 6);\n"
    "    left.InitPins(2, 3, 4, 7);\n"
    "    right.InitPins(8, 11, 12, 13);\n"
    "    sonar.initPins(14, 15);\n"
    "    arm.write(90);\n"
    "    claw.write(12.5);\n"
    "    wheel.setSpeed(-200);\n"
    "    left.run(100, 200);\n"
    "    StepperMotor::runPair(left, right, 100, -50, 200, 100);\n"
    "    distance = sonar.getDistance();\n"
    "}}\n"
    "\n"
    "void loop () {{ }}"
)

# The program's compiler-error patterns.
ERROR_HEADER = re.compile(r": (.*):\r\n(.*):(\d+):(\d+)")
ERROR_LINE = re.compile(r"(.*):(\d+):(\d+):(.*)error: (.*)\r\n(.*\n.*)")

AVR_BOARDS = [board for board in script.BOARDS if board.fqbn]

AVRDUDE_SUCCESS = (
    b"\navrdude: AVR device initialized and ready to accept instructions\n"
    b"avrdude: device signature = 0x1e950f (probably m328p)\n"
    b"avrdude: writing 1832 bytes flash ...\n\n"
    b"Writing | " + b"#" * 50 + b" | 100% 0.33s\n\n"
    b"avrdude: 1832 bytes of flash written\n"
    b"avrdude: verifying flash memory against sketch.ino.hex\n\n"
    b"Reading | " + b"#" * 50 + b" | 100% 0.26s\n\n"
    b"avrdude: 1832 bytes of flash verified\n\navrdude done.  Thank you.\n\n"
)


def sketch_text(define, template=WORKED_EXAMPLE):
    return template.format(define=define)


def script_environment(home, tmp=None):
    """HOME and a temporary folder of the test's own: the last build is recorded
    in one of them."""
    tmp = tmp or os.path.join(home, "tmp")
    os.makedirs(tmp, exist_ok=True)
    env = {key: value for key, value in os.environ.items()
           if key not in ("XDG_CACHE_HOME", script.PORT_VARIABLE,
                          script.VIRTUAL_BOARD_VARIABLE)}
    env.update(HOME=home, TMPDIR=tmp)
    return env


def run_script(target, home, sketch=None, port=None, tmp=None, virtual_board=None,
               debug=False):
    env = script_environment(home, tmp)
    env.pop(script.DEBUG_VARIABLE, None)
    if virtual_board is not None:
        env[script.VIRTUAL_BOARD_VARIABLE] = virtual_board
    if debug:
        env[script.DEBUG_VARIABLE] = script.DEBUG_ON
    if port is not None:
        env[script.PORT_VARIABLE] = port
    arguments = FIXED_ARGUMENTS + (["-f", sketch] if sketch else []) + ["-t", target]
    result = subprocess.run([LAUNCHER, SCRIPT] + arguments, cwd=TOOLCHAIN, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return result.returncode, result.stdout


def transfer_symbols(output):
    transfer = output.split(b"start_upload_firmware", 1)[1].split(b"upload_script_finished")[0]
    return transfer.count(b"#") + transfer.count(b".")


def hex_bytes(path):
    """Address and value of every data byte of an Intel HEX file."""
    data = {}
    with open(path) as file:
        for line in file:
            record = bytes.fromhex(line.strip()[1:])
            count, address, kind = record[0], record[1] << 8 | record[2], record[3]
            if kind == 0:
                data.update({address + i: value for i, value in enumerate(record[4:4 + count])})
    return data


class ToolchainTestCase(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="zolvex-toolchain-test-")
        self.addCleanup(shutil.rmtree, self.home)

    def write_sketch(self, text, folder="project"):
        path = os.path.join(self.home, folder, "sketch.ino")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)
        return path

    def assertCrLfLines(self, output):
        self.assertTrue(output.endswith(b"\r\n"), output[-80:])
        for line in output.split(b"\r\n"):
            self.assertNotIn(b"\n", line)

    def assertFinished(self, output):
        self.assertCrLfLines(output)
        self.assertTrue(output.endswith(b"\r\nupload_script_finished\r\n"), output[-80:])


class BoardTableTest(ToolchainTestCase):
    def test_first_line_selects_the_board(self):
        for define, fqbn in [
            ("ARDUINO_UNO", "arduino:avr:uno"),
            ("ARDUINO_NANO_168", "arduino:avr:nano:cpu=atmega168"),
            ("ARDUINO_NANO_328", "arduino:avr:nano:cpu=atmega328"),
            ("ARDUINO_MINI_328P", "arduino:avr:mini:cpu=atmega328"),
            ("ARDUINO_MINI_168", "arduino:avr:mini:cpu=atmega168"),
            ("ARDUINO_MICRO", "arduino:avr:micro"),
            ("ARDUINO_MEGA_1280", "arduino:avr:mega:cpu=atmega1280"),
            ("ARDUINO_MEGA_2560", "arduino:avr:mega:cpu=atmega2560"),
            ("ARDUINO_LEONARDO", "arduino:avr:leonardo"),
        ]:
            with self.subTest(define):
                sketch = self.write_sketch(sketch_text(define))
                self.assertEqual(script.board_of(sketch).fqbn, fqbn)

    def test_boards_without_support_fail_with_one_error_line(self):
        for define in ["NODEMCU_V3", "ARDUINO_DUE"]:
            with self.subTest(define):
                sketch = self.write_sketch(sketch_text(define))
                with self.assertRaises(script.Failure) as raised:
                    script.board_of(sketch)
                self.assertEqual(len(raised.exception.lines), 1)
                self.assertTrue(raised.exception.lines[0].startswith("error: "))

    def test_upload_settings_come_from_the_core(self):
        for fqbn, mcu, protocol, speed, touch in [
            ("arduino:avr:uno", "atmega328p", "arduino", "115200", None),
            ("arduino:avr:nano:cpu=atmega168", "atmega168", "arduino", "19200", None),
            ("arduino:avr:nano:cpu=atmega328", "atmega328p", "arduino", "115200", None),
            ("arduino:avr:mini:cpu=atmega328", "atmega328p", "arduino", "115200", None),
            ("arduino:avr:mini:cpu=atmega168", "atmega168", "arduino", "19200", None),
            ("arduino:avr:micro", "atmega32u4", "avr109", "57600", "true"),
            ("arduino:avr:mega:cpu=atmega1280", "atmega1280", "arduino", "57600", None),
            ("arduino:avr:mega:cpu=atmega2560", "atmega2560", "wiring", "115200", None),
            ("arduino:avr:leonardo", "atmega32u4", "avr109", "57600", "true"),
        ]:
            with self.subTest(fqbn):
                properties = script.board_properties(fqbn)
                self.assertEqual(properties["build.mcu"], mcu)
                self.assertEqual(properties["upload.protocol"], protocol)
                self.assertEqual(properties["upload.speed"], speed)
                self.assertEqual(properties.get("upload.use_1200bps_touch"), touch)


class UploadPortTest(unittest.TestCase):
    """Where a Leonardo or Micro is found after its reset into the bootloader."""

    def wait(self, port, before, polls):
        with mock.patch.object(script, "serial_ports", side_effect=polls), \
                mock.patch.object(script.time, "sleep"):
            return script.wait_for_upload_port(port, before)

    def test_the_bootloader_port_is_found(self):
        existing = tempfile.NamedTemporaryFile()
        self.addCleanup(existing.close)
        for name, port, polls, expected in [
            ("comes back under its name", "/dev/ttyACM0",
             [[], ["/dev/ttyACM0"]], "/dev/ttyACM0"),
            ("comes back under a new name", "/dev/ttyACM0",
             [["/dev/ttyACM0"], ["/dev/ttyACM0", "/dev/ttyACM1"]], "/dev/ttyACM1"),
            ("never went away", existing.name, [[existing.name]] * 40, existing.name),
        ]:
            with self.subTest(name):
                self.assertEqual(self.wait(port, [port], polls), expected)

    def test_a_board_that_does_not_come_back_fails(self):
        with self.assertRaises(script.Failure) as raised:
            self.wait("/dev/ttyZOLVEXGONE", ["/dev/ttyZOLVEXGONE"], [[]] * 40)
        self.assertIn("can't open device", raised.exception.lines[0])


class TransferOutputTest(unittest.TestCase):
    def feed(self, transcript, piece, status=None):
        """What the script prints for avrdude's output arriving in pieces."""
        stdout = io.TextIOWrapper(io.BytesIO())
        with contextlib.redirect_stdout(stdout):
            transfer = script.TransferOutput(script.PROGRESS_SYMBOLS)
            for start in range(0, len(transcript), piece):
                transfer.feed(transcript[start:start + piece])
            if status is not None:
                transfer.finish(status)
        return stdout.buffer.getvalue()

    def test_a_successful_transfer_prints_exactly_151_symbols(self):
        for piece in [1, 7, len(AVRDUDE_SUCCESS)]:
            with self.subTest(piece=piece):
                self.assertEqual(self.feed(AVRDUDE_SUCCESS, piece, status=0),
                                 b"#" * 151 + b"\r\n")

    def test_the_last_symbol_waits_for_avrdude_to_succeed(self):
        self.assertEqual(self.feed(AVRDUDE_SUCCESS, 64), b"#" * 150)

    def test_trouble_is_shown_at_once_in_the_words_the_program_knows(self):
        for transcript, expected in [
            (b"avrdude OS error: cannot open port /dev/ttyACM7: No such file or directory\n",
             b'avrdude: ser_open(): can\'t open device "/dev/ttyACM7": No such file or directory'),
            (b"avrdude OS error: cannot set attributes for port /dev/null: "
             b"Inappropriate ioctl for device\n",
             b'avrdude: ser_open(): can\'t open device "/dev/null": '
             b"Inappropriate ioctl for device"),
            (b"avrdude OS error: file /tmp/a.hex is not readable: No such file or directory\n",
             b"avrdude: can't open input file /tmp/a.hex"),
            (b"avrdude error: programmer is not responding\n",
             b"avrdude error: programmer is not responding"),
            (b"avrdude error: timeout communicating with programmer\n",
             b"avrdude: programmer is not responding"),
        ]:
            with self.subTest(expected.decode()):
                output = self.feed(transcript, 5)
                self.assertIn(expected + b"\r\n", output)
                self.assertIn(transcript.rstrip(b"\n") + b"\r\n", output)

    def test_a_failure_after_part_of_the_transfer_ends_the_symbol_line(self):
        transcript = (b"Writing | " + b"#" * 20
                      + b"\navrdude error: programmer is not responding\n")
        output = self.feed(transcript, 3, status=1)
        self.assertTrue(output.startswith(b"#" * 30 + b"\r\n"), output)
        self.assertIn(b"programmer is not responding\r\n", output)

    def test_avrdude_text_of_a_failure_without_known_words_is_shown_at_the_end(self):
        transcript = b"avrdude: verification error, first mismatch at byte 0x0000\n"
        self.assertEqual(self.feed(transcript, 8), b"")
        self.assertEqual(self.feed(transcript, 8, status=1), transcript[:-1] + b"\r\n")


class RunAvrdudeTest(unittest.TestCase):
    def test_an_avrdude_out_of_sync_is_ended_and_its_words_shown(self):
        # As avrdude 7.1 goes on after a reset in the middle of an upload: every command
        # fails, for minutes.
        endless = ("import sys\nwhile True:\n"
                   "    sys.stdout.write('avrdude error: programmer is out of sync\\n')\n"
                   "    sys.stdout.flush()\n")
        stdout = io.TextIOWrapper(io.BytesIO())
        with contextlib.redirect_stdout(stdout):
            status = script.run_avrdude([sys.executable, "-c", endless],
                                        script.TransferOutput(script.PROGRESS_SYMBOLS))
        self.assertNotEqual(status, 0)
        self.assertIn(b"programmer is out of sync\r\n", stdout.buffer.getvalue())


class BuildTest(ToolchainTestCase):
    def test_sketches_build_for_every_avr_board(self):
        for board, template in [(board, template) for board in AVR_BOARDS
                                for template in (WORKED_EXAMPLE, LIBRARY_CALLS)]:
            with self.subTest(board.name, library_calls=template is LIBRARY_CALLS):
                sketch = self.write_sketch(sketch_text(script.board_define(board.name), template))
                status, output = run_script("build", self.home, sketch)
                self.assertEqual(status, 0, output.decode(errors="replace"))
                self.assertFinished(output)
                self.assertIn(b"\r\nChecking size\r\nSketch uses ", output)
                self.assertNotIn(b"error:", output)

    def test_only_a_build_from_nothing_announces_rebuilding_all(self):
        sketch = self.write_sketch(sketch_text("ARDUINO_UNO"))
        for expected in [True, False]:
            with self.subTest(first_build=expected):
                status, output = run_script("build", self.home, sketch)
                self.assertEqual(status, 0)
                self.assertEqual(output.startswith(b"rebuilding all\r\n"), expected)

    def test_compiler_errors_name_the_sketch_and_its_lines(self):
        for original, broken, context, line, column, message in [
            ("x = 0;", "y = 0;", "In function 'void setup()'", 9, 5,
             "'y' was not declared in this scope"),
            ("digitalWrite(13, HIGH);", "digitalWrite(z, HIGH);", "In function 'void blink()'",
             18, 18, "'z' was not declared in this scope"),
        ]:
            with self.subTest(message):
                sketch = self.write_sketch(sketch_text("ARDUINO_UNO").replace(original, broken),
                                           folder="folder with blanks")
                status, output = run_script("build", self.home, sketch)
                self.assertEqual(status, 1)
                self.assertFinished(output)
                self.assertIn(b"\r\nexit status 1\r\n", output)
                self.assertNotIn(b"Checking size", output)
                text = output.decode()
                self.assertEqual(ERROR_HEADER.search(text).group(1), context)
                error = ERROR_LINE.search(text)
                self.assertEqual(error.group(1), sketch)
                self.assertEqual((int(error.group(2)), int(error.group(3))), (line, column))
                self.assertEqual(error.group(5), message)

    def test_nodemcu_fails_with_one_clear_line(self):
        sketch = self.write_sketch(sketch_text("NODEMCU_V3"))
        status, output = run_script("build", self.home, sketch)
        self.assertEqual(status, 1)
        self.assertFinished(output)
        lines = output.split(b"\r\n")
        self.assertEqual(len(lines), 4, output)
        self.assertTrue(lines[0].startswith(b"error: NodeMCU v3 "), output)
        self.assertEqual(lines[1], b"exit status 1")


class UploadTest(ToolchainTestCase):
    def setUp(self):
        super().setUp()
        self.board = Stk500Board()
        self.addCleanup(self.board.close)

    def build(self):
        sketch = self.write_sketch(sketch_text("ARDUINO_UNO"))
        status, _ = run_script("build", self.home, sketch)
        self.assertEqual(status, 0)
        return os.path.join(os.path.dirname(sketch), "build-arduino_uno")

    def test_the_last_build_reaches_the_board(self):
        for rebuild_from_nothing, symbols in [(False, 151), (True, 504)]:
            with self.subTest(rebuild_from_nothing=rebuild_from_nothing):
                build_folder = self.build()
                if rebuild_from_nothing:
                    shutil.rmtree(build_folder)
                status, output = run_script("upload", self.home, port=self.board.port)
                self.assertEqual(status, 0, output.decode(errors="replace"))
                self.assertFinished(output)
                self.assertEqual(b"rebuilding all" in output, rebuild_from_nothing)
                self.assertEqual(transfer_symbols(output), symbols)
                firmware = hex_bytes(os.path.join(build_folder, "output", "sketch.ino.hex"))
                self.assertEqual({a: self.board.flash[a] for a in firmware}, firmware)

    def test_a_home_that_cannot_be_written_fails_neither_build_nor_upload(self):
        # A file where the home folder should be: not even root can write below it.
        home = os.path.join(self.home, "home")
        with open(home, "w"):
            pass
        tmp = os.path.join(self.home, "tmp")
        sketch = self.write_sketch(sketch_text("ARDUINO_UNO"))
        status, output = run_script("build", home, sketch, tmp=tmp)
        self.assertEqual(status, 0, output.decode(errors="replace"))
        self.assertFinished(output)
        self.assertNotIn(b"error:", output)
        record = os.path.join(tmp, f"zolvex-toolchain-{os.geteuid()}", "last-build.json")
        self.assertIn(f"note: the build is recorded in {record} instead\r\n".encode(), output)

        status, output = run_script("upload", home, port=self.board.port, tmp=tmp)
        self.assertEqual(status, 0, output.decode(errors="replace"))
        self.assertEqual(transfer_symbols(output), 151)

    def test_a_temporary_folder_taken_by_another_user_fails_neither_build_nor_upload(self):
        # Their folder of the name this user's would have, or their link of that
        # name to a folder of this user's that they chose: the record goes to a
        # private folder of a fresh name, the same one for every build.
        if os.geteuid() != 0:
            self.skipTest("only root can give a file to another user")
        nobody = pwd.getpwnam("nobody")
        for taken_by in ("folder", "link"):
            with self.subTest(taken_by=taken_by):
                tmp = os.path.join(self.home, taken_by, "tmp")
                os.makedirs(tmp)
                home = os.path.join(self.home, taken_by, "home")
                with open(home, "w"):
                    pass
                chosen = os.path.join(self.home, taken_by, "chosen")
                os.mkdir(chosen)
                taken = os.path.join(tmp, f"zolvex-toolchain-{os.geteuid()}")
                if taken_by == "folder":
                    os.mkdir(taken, 0o777)
                    os.chown(taken, nobody.pw_uid, nobody.pw_gid)
                else:
                    os.symlink(chosen, taken)
                    os.lchown(taken, nobody.pw_uid, nobody.pw_gid)
                sketch = self.write_sketch(sketch_text("ARDUINO_UNO"), taken_by)
                for _ in range(2):
                    status, output = run_script("build", home, sketch, tmp=tmp)
                    self.assertEqual(status, 0, output.decode(errors="replace"))
                    private = glob.glob(taken + "-*")
                    self.assertEqual(len(private), 1)
                    record = os.path.join(private[0], "last-build.json")
                    self.assertIn(f"note: the build is recorded in {record} instead\r\n".encode(),
                                  output)
                info = os.lstat(private[0])
                self.assertEqual((info.st_uid, stat.S_IMODE(info.st_mode)), (os.geteuid(), 0o700))
                self.assertEqual(os.listdir(os.path.realpath(taken)), [])

                status, output = run_script("upload", home, port=self.board.port, tmp=tmp)
                self.assertEqual(status, 0, output.decode(errors="replace"))
                self.assertEqual(transfer_symbols(output), 151)

    def test_a_nano_is_tried_at_the_other_bootloader_speed(self):
        # A Nano with the old bootloader, listening at 57 600 baud only.
        board = Stk500Board(speed=termios.B57600)
        self.addCleanup(board.close)
        sketch = self.write_sketch(sketch_text("ARDUINO_NANO_328"))
        status, _ = run_script("build", self.home, sketch)
        self.assertEqual(status, 0)
        status, output = run_script("upload", self.home, port=board.port)
        self.assertEqual(status, 0, output.decode(errors="replace"))
        self.assertIn(b"avrdude: no answer at 115200 baud, trying 57600 baud\r\n", output)
        self.assertNotIn(b"not responding", output)
        self.assertEqual(transfer_symbols(output), 151)

    def test_another_chip_is_named_by_its_signature(self):
        board = Stk500Board(signature=ATMEGA2560_SIGNATURE)
        self.addCleanup(board.close)
        self.build()
        status, output = run_script("upload", self.home, port=board.port)
        self.assertEqual(status, 1)
        text = output.decode(errors="replace").lower()
        self.assertIn("device signature = 0x1e9801", text)
        self.assertIn("expected signature for atmega328p", text)

    def test_failures_use_the_words_the_program_knows(self):
        for has_build, port, expected in [
            (True, "/dev/ttyZOLVEXMISSING", b"can't open device"),
            (True, "ttyZOLVEXMISSING", b'can\'t open device "/dev/ttyZOLVEXMISSING"'),
            (True, "/dev/null", b'can\'t open device "/dev/null"'),
            (False, None, b"avrdude: can't open input file"),
        ]:
            with self.subTest(expected.decode()):
                if has_build:
                    self.build()
                else:
                    shutil.rmtree(os.path.join(self.home, ".cache"), ignore_errors=True)
                status, output = run_script("upload", self.home, port=port)
                self.assertEqual(status, 1)
                self.assertFinished(output)
                self.assertIn(expected, output)
                for line in (script.UPLOAD_FAILED, script.UPLOAD_FAILED_IN_ENGLISH):
                    self.assertIn(line.encode() + b"\r\n", output)
                self.assertIn(b"\r\nexit status 1\r\n", output)


class StandInVirtualBoard:
    """The program's end of the hand-over: keeps the one request it is sent and
    answers it with `reply`."""

    def __init__(self, folder, reply):
        self.address = os.path.join(folder, "board.socket")
        self.request = None
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(self.address)
        self.listener.listen(1)
        self.thread = threading.Thread(target=self.serve, args=(reply,), daemon=True)
        self.thread.start()

    def serve(self, reply):
        connection, _ = self.listener.accept()
        with connection:
            self.request = json.loads(connection.makefile("rb").readline())
            connection.sendall(json.dumps(reply).encode() + b"\n")

    def close(self):
        self.listener.close()
        self.thread.join(5)
        os.remove(self.address)


class VirtualBoardUploadTest(ToolchainTestCase):
    """An upload to the port "virtual-board" asks the program for the board's
    serial port and goes through its bootloader there; a debug build is handed
    to the program instead."""

    def build(self, define="ARDUINO_UNO"):
        sketch = self.write_sketch(sketch_text(define))
        status, output = run_script("build", self.home, sketch)
        self.assertEqual(status, 0, output.decode(errors="replace"))
        return sketch

    def test_the_upload_goes_through_the_port_the_program_names(self):
        sketch = self.build()
        board = Stk500Board()
        self.addCleanup(board.close)
        stand_in = StandInVirtualBoard(self.home, {"port": board.port})
        status, output = run_script("upload", self.home, port="virtual-board",
                                    virtual_board=stand_in.address)
        stand_in.close()
        self.assertEqual(status, 0, output.decode(errors="replace"))
        self.assertFinished(output)
        self.assertEqual(transfer_symbols(output), 151)
        self.assertEqual(stand_in.request, {"mcu": "atmega328p", "board": "Arduino Uno",
                                            "sketch": sketch})
        build = os.path.join(os.path.dirname(sketch), "build-arduino_uno")
        firmware = hex_bytes(os.path.join(build, "output", "sketch.ino.hex"))
        self.assertEqual({a: board.flash[a] for a in firmware}, firmware)

    def test_a_debug_build_is_handed_over_with_the_progress_of_a_transfer(self):
        for define, board, mcu in [("ARDUINO_UNO", "Arduino Uno", "atmega328p"),
                                   ("ARDUINO_MEGA_2560", "Arduino Mega 2560", "atmega2560")]:
            with self.subTest(board):
                sketch = self.build(define)
                stand_in = StandInVirtualBoard(self.home, {"ok": True})
                status, output = run_script("upload", self.home, port="virtual-board",
                                            virtual_board=stand_in.address, debug=True)
                stand_in.close()
                self.assertEqual(status, 0, output.decode(errors="replace"))
                self.assertFinished(output)
                # A debug build has a build folder of its own, built from nothing at first.
                self.assertEqual(transfer_symbols(output),
                                 504 if b"rebuilding all" in output else 151)
                self.assertNotIn(b"avrdude", output)
                build = os.path.join(os.path.dirname(sketch), "build-" + define.lower() + "-debug")
                request = stand_in.request
                output_folder = os.path.join(build, "output")
                self.assertEqual({key: request.pop(key) for key in ("lines", "symbols")},
                                 {"lines": os.path.join(output_folder, "sketch.ino.lines"),
                                  "symbols": os.path.join(output_folder, "sketch.ino.symbols")})
                self.assertEqual(request, {
                    "firmware": os.path.join(build, "output", "sketch.ino.hex"),
                    "mcu": mcu, "board": board, "sketch": sketch})

    def test_boards_the_simulator_does_not_model_fail_with_one_line(self):
        for define, name in [("ARDUINO_LEONARDO", "Arduino Leonardo"),
                             ("ARDUINO_MICRO", "Arduino Micro"),
                             ("ARDUINO_NANO_168", "Arduino Nano 168"),
                             ("ARDUINO_MINI_168", "Arduino Mini 168"),
                             ("ARDUINO_MEGA_1280", "Arduino Mega 1280"),
                             ("NODEMCU_V3", "NodeMCU v3")]:
            with self.subTest(name):
                sketch = self.write_sketch(sketch_text(define))
                with self.assertRaises(script.Failure) as raised:
                    script.upload_to_virtual_board(sketch)
                self.assertEqual(raised.exception.lines, [
                    f"virtual board: cannot simulate {name}; it simulates Arduino Uno, "
                    "Arduino Nano 328, Arduino Mini 328P, Arduino Mega 2560"])

    def test_a_program_that_refuses_or_is_absent_fails_the_upload(self):
        self.build()
        for reply, expected in [
            ({"error": "the simulator ended"}, b"virtual board: the simulator ended\r\n"),
            ({"ok": True}, b"virtual board: refused the firmware\r\n"),
            ({"port": ""}, b"virtual board: refused the firmware\r\n"),
            (None, b'can\'t open device "virtual-board"'),
        ]:
            with self.subTest(expected.decode()):
                address = os.path.join(self.home, "absent.socket")
                stand_in = None
                if reply is not None:
                    stand_in = StandInVirtualBoard(self.home, reply)
                    address = stand_in.address
                status, output = run_script("upload", self.home, port="virtual-board",
                                            virtual_board=address)
                if stand_in:
                    stand_in.close()
                self.assertEqual(status, 1)
                self.assertFinished(output)
                self.assertIn(expected, output)
                self.assertIn(b"\r\nexit status 1\r\n", output)


def running(pid):
    """Whether the process runs; a zombie nobody has reaped yet has ended."""
    try:
        with open(f"/proc/{pid}/stat") as file:
            return file.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def wait_until(condition, timeout_s=20.0):
    deadline = time.monotonic() + timeout_s
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


# A builder that starts a compiler and waits, writing both pids to the file
# named by its environment.
STAND_IN_BUILDER = """#!/usr/bin/env python3
import os, subprocess, time
compiler = subprocess.Popen(["sleep", "120"])
with open(os.environ["ZOLVEX_TEST_PIDS"] + ".part", "w") as file:
    file.write(f"{os.getpid()} {compiler.pid}")
os.rename(os.environ["ZOLVEX_TEST_PIDS"] + ".part", os.environ["ZOLVEX_TEST_PIDS"])
time.sleep(120)
"""


class TerminationTest(ToolchainTestCase):
    """The script ended alone, as with SIGTERM to its process, ends what it started."""

    def start_build(self, own_group):
        tools = os.path.join(self.home, "bin")
        os.makedirs(tools, exist_ok=True)
        builder = os.path.join(tools, "arduino-builder")
        with open(builder, "w") as file:
            file.write(STAND_IN_BUILDER)
        os.chmod(builder, 0o755)
        pids = os.path.join(self.home, "pids")
        env = script_environment(self.home)
        env.update(PATH=tools + os.pathsep + env["PATH"], ZOLVEX_TEST_PIDS=pids)
        sketch = self.write_sketch(sketch_text("ARDUINO_UNO"))
        # The program starts the script as the leader of a process group of its own.
        process = subprocess.Popen(
            [LAUNCHER, SCRIPT] + FIXED_ARGUMENTS + ["-f", sketch, "-t", "build"],
            cwd=TOOLCHAIN, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=own_group)
        self.addCleanup(process.kill)
        self.assertTrue(wait_until(lambda: os.path.exists(pids)), "the builder never started")
        with open(pids) as file:
            builder_pid, compiler_pid = (int(pid) for pid in file.read().split())
        for pid in (builder_pid, compiler_pid):
            self.addCleanup(kill_if_running, pid)
        return process, builder_pid, compiler_pid

    def test_the_builder_and_its_compilers_end_with_the_script(self):
        process, builder, compiler = self.start_build(own_group=True)
        process.terminate()
        self.assertEqual(process.wait(timeout=20), 128 + signal.SIGTERM)
        self.assertTrue(wait_until(lambda: not running(builder)), "the builder still runs")
        self.assertTrue(wait_until(lambda: not running(compiler)), "the compiler still runs")

    def test_outside_a_group_of_its_own_the_builder_ends(self):
        process, builder, _ = self.start_build(own_group=False)
        process.terminate()
        self.assertEqual(process.wait(timeout=20), 128 + signal.SIGTERM)
        self.assertTrue(wait_until(lambda: not running(builder)), "the builder still runs")


def kill_if_running(pid):
    with contextlib.suppress(ProcessLookupError):
        os.kill(pid, signal.SIGKILL)


if __name__ == "__main__":
    unittest.main()
