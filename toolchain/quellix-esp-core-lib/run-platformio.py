#!/usr/bin/env python3
"""Builds a Zolvex Studio sketch for its Arduino board and uploads it.

    run-platformio.py -i ADDRESS -p PORT -c CORE -f SKETCH -b BOARD -t build|upload

Zolvex Studio starts this script with a fixed command line: -i, -p, -c and -b
are accepted and not used. The board is taken from the sketch's first line
(#define ARDUINO_UNO 1). An upload rebuilds the sketch of the last build and
sends it to the serial port named by ZOLVEX_UPLOAD_PORT (the first connected
board when the variable is absent). The port "virtual-board" is the program's
virtual board, reached through the local socket named by ZOLVEX_VIRTUAL_BOARD:
the program answers with the board's serial port, and the upload goes there as
to any board, through avrdude and the board's bootloader. When
ZOLVEX_DEBUG_BUILD is 1, an upload to the virtual board is a debug build (see
DEBUG_FLAGS), handed to the program through the socket instead.

The program follows the run by the marker texts printed here, and its error
patterns need every line to end with CR LF, so all output goes through emit().
"""

import argparse
import contextlib
import errno
import fcntl
import glob
import json
import os
import re
import shutil
import signal
import socket
import stat
import struct
import subprocess
import sys
import tempfile
import termios
import time
from collections import namedtuple

# What the program and this script agree on, from here to SUCCEEDED. The
# program's side is src/base/firmware/ToolchainContract.h, and the program's
# tests hold the two to each other: a name or text changed here must change there.
PORT_VARIABLE = "ZOLVEX_UPLOAD_PORT"
VIRTUAL_BOARD_PORT = "virtual-board"
VIRTUAL_BOARD_VARIABLE = "ZOLVEX_VIRTUAL_BOARD"
DEBUG_VARIABLE = "ZOLVEX_DEBUG_BUILD"
DEBUG_ON = "1"
# The lines of the output that the program reacts to.
REBUILDING_ALL = "rebuilding all"
SIZE_CHECK = "Checking size"
START_UPLOAD_MARKER = "start_upload_firmware"
FINISHED_MARKER = "upload_script_finished"
EXIT_STATUS = "exit status"
ERROR = "error:"
CANNOT_SIMULATE = "virtual board: cannot simulate"
# A failed upload ends with the same sentence in two languages, for whoever
# reads the log; either one tells the program, in any interface language, that
# the upload failed, and only then does it read the compiler errors of the rebuild.
UPLOAD_FAILED = "Произошла ошибка при загрузке вашей программы в плату"
UPLOAD_FAILED_IN_ENGLISH = "An error occurred when uploading your program to the board"
# avrdude's words, which this script writes too.
CANT_OPEN_INPUT = "avrdude: can't open input file"
CANT_OPEN_DEVICE = "can't open device"
NOT_RESPONDING = "programmer is not responding"
# The exit status of a run that went well; any other is a failure's.
SUCCEEDED = 0

# Debian's avr-gcc writes STABS for a plain -g, and link-time optimisation leaves
# most of the sketch's lines out of the line table; a debug build asks for DWARF
# and compiles without optimisation (even -Og folds an "if" on a variable just
# set and merges a "goto" into its condition), so that every statement has its
# own code at its own line. The linker's own -g would be STABS again.
DEBUG_FLAGS = "-gdwarf-4 -fno-lto -O0"
DEBUG_LINK_FLAGS = "-gdwarf-4"
# The microcontrollers that the virtual board simulates.
SIMULATED_MCUS = ("atmega328p", "atmega2560")
# Starting the simulator takes milliseconds; a program that has not answered by
# then is not going to.
HAND_OVER_TIMEOUT_S = 30
HARDWARE_FOLDERS = ("/usr/share/arduino/hardware", "/usr/share/arduino-builder")
BOARDS_TXT = "/usr/share/arduino/hardware/arduino/avr/boards.txt"
LIBRARIES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "libraries")
# Where a build records its sketch for the next upload: the user's cache, or,
# when that cannot be written (a read-only home), a folder of this user's own in
# the temporary folder. When another user has taken that folder's name, a
# private folder whose name begins with it is made instead; the upload finds it
# by that beginning. An upload takes the newest record.
RECORD_NAME = "last-build.json"
CACHE_FOLDER = os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"),
                            "zolvex-toolchain")
TEMP_FOLDER = os.path.join(tempfile.gettempdir(), f"zolvex-toolchain-{os.geteuid()}")

# The program moves its upload bar by 100/151 per "." or "#" after
# "start_upload_firmware", and by only 0.3 of that after "rebuilding all".
PROGRESS_SYMBOLS = 151
# What avrdude says when the bootloader does not answer, in its older and newer words.
NOT_RESPONDING_IN_7_1 = "timeout communicating with programmer"
UNANSWERED = re.compile(re.escape(NOT_RESPONDING.encode()) + b"|"
                        + re.escape(NOT_RESPONDING_IN_7_1.encode()))
# What avrdude says when the board answers with something other than its protocol: it was
# reset or unplugged during the upload, or another program writes on the line. avrdude
# then goes on, command after failing command, for minutes, and no upload comes of it.
OUT_OF_SYNC = b"programmer is out of sync"
OUT_OF_SYNC_STATUS = 1
NANO_BOOTLOADER_SPEEDS = ("57600", "115200")
PROGRESS_SYMBOLS_AFTER_FULL_REBUILD = 504
# avrdude draws a writing and a verifying bar of 50 "#" each.
AVRDUDE_HASHES = 100

# The program reads the output in chunks and judges each chunk as a whole:
# text that shares a chunk with "upload_script_finished" is not looked at,
# and the dots of text sharing one with "start_upload_firmware" would count
# as progress. A short pause before these markers gives them chunks of their own.
MARKER_PAUSE_S = 0.3

Board = namedtuple("Board", "name fqbn")

# fqbn None: no board support for it is installed on this system.
BOARDS = (
    Board("Arduino Uno", "arduino:avr:uno"),
    Board("Arduino Nano 168", "arduino:avr:nano:cpu=atmega168"),
    Board("Arduino Nano 328", "arduino:avr:nano:cpu=atmega328"),
    Board("NodeMCU v3", None),
    Board("Arduino Mini 328P", "arduino:avr:mini:cpu=atmega328"),
    Board("Arduino Mini 168", "arduino:avr:mini:cpu=atmega168"),
    Board("Arduino Micro", "arduino:avr:micro"),
    Board("Arduino Mega 1280", "arduino:avr:mega:cpu=atmega1280"),
    Board("Arduino Mega 2560", "arduino:avr:mega:cpu=atmega2560"),
    Board("Arduino Leonardo", "arduino:avr:leonardo"),
)

BOARD_DEFINE_LINE = re.compile(r"#define\s+(\w+)\s+1\s*$")
BUILDER_EXIT_STATUS = re.compile(re.escape(EXIT_STATUS.encode()) + rb" \d+$")
AVRDUDE_BAR_START = re.compile(rb"(Reading|Writing) \| $")


class Failure(Exception):
    """Ends the run with these lines and "exit status <status>"."""

    def __init__(self, lines, status=1):
        super().__init__(lines)
        self.lines = lines
        self.status = status


def error_line(text):
    return f"{ERROR} {text}"


def emit(line):
    emit_lines([line])


def emit_lines(lines):
    """Writes the lines at once, so that the program reads them as one chunk."""
    write(b"".join((line.encode() if isinstance(line, str) else line) + b"\r\n"
                   for line in lines))


def emit_marker(marker):
    time.sleep(MARKER_PAUSE_S)
    emit(marker)


def write(data):
    sys.stdout.buffer.write(data)
    sys.stdout.buffer.flush()


def board_define(name):
    return name.upper().replace(" ", "_").replace("-", "_")


def named_board(sketch):
    """The board that the sketch's first line names, whether it can be built or not."""
    with open(sketch, encoding="utf-8", errors="replace") as file:
        first_line = file.readline()
    match = BOARD_DEFINE_LINE.match(first_line)
    define = match.group(1) if match else first_line.strip()
    board = next((b for b in BOARDS if board_define(b.name) == define), None)
    if board is None:
        raise Failure([error_line(f"the sketch's first line names no known board: {define}")])
    return board


def board_of(sketch):
    board = named_board(sketch)
    if board.fqbn is None:
        raise Failure([error_line(f"{board.name} cannot be built: "
                                  "no board support for it is installed on this computer")])
    return board


def board_properties(fqbn):
    """The properties of boards.txt for one board, its menu choices applied."""
    _, _, board_id, *options = fqbn.split(":")
    properties = {}
    with open(BOARDS_TXT, encoding="utf-8") as file:
        for line in file:
            key, sep, value = line.strip().partition("=")
            if sep and key.startswith(board_id + "."):
                properties[key[len(board_id) + 1:]] = value
    for option in (options[0].split(",") if options else []):
        menu, choice = option.split("=")
        prefix = f"menu.{menu}.{choice}."
        properties.update({key[len(prefix):]: value for key, value in properties.items()
                           if key.startswith(prefix)})
    return properties


class BuildFolder:
    """Build products of one sketch and board, kept beside the sketch.

    arduino-builder compiles every source file found beside the sketch, so it
    gets a copy of the sketch alone in a folder of its own.
    """

    def __init__(self, sketch, board, debug=False):
        folder = os.path.dirname(os.path.abspath(sketch))
        name = os.path.splitext(os.path.basename(sketch))[0]
        # A debug build's products and core are built with other flags: they are
        # kept apart, so that neither kind of build rebuilds the other's.
        suffix = "-debug" if debug else ""
        self.debug = debug
        self.root = os.path.join(folder, "build-" + board_define(board.name).lower() + suffix)
        self.cache = os.path.join(folder, "build-cache" + suffix)
        self.staged_sketch = os.path.join(self.root, name, name + ".ino")
        self.output = os.path.join(self.root, "output")
        self.tools = os.path.join(self.root, "tools")
        self.hex = os.path.join(self.output, name + ".ino.hex")
        self.elf = os.path.join(self.output, name + ".ino.elf")
        self.lines = os.path.join(self.output, name + ".ino.lines")
        self.symbols = os.path.join(self.output, name + ".ino.symbols")

    def is_empty(self):
        return not os.path.exists(os.path.join(self.output, "build.options.json"))

    def prepare(self, sketch):
        for folder in (os.path.dirname(self.staged_sketch), self.output, self.tools, self.cache):
            os.makedirs(folder, exist_ok=True)
        shutil.copyfile(sketch, self.staged_sketch)


class BuilderOutput:
    """Relays arduino-builder's lines, naming the user's sketch instead of its copy.

    The size report is held back until the build has ended, because a
    sketch too big for the board gets a size report and then fails.
    """

    def __init__(self, staged_sketch, sketch):
        self.staged_sketch = os.fsencode(staged_sketch)
        self.sketch = os.fsencode(sketch)
        self.size_report = None

    def line(self, raw):
        text = raw.rstrip(b"\r\n").replace(self.staged_sketch, self.sketch)
        if BUILDER_EXIT_STATUS.match(text):
            return  # the run's own "exit status" line closes the output
        if self.size_report is None and text.startswith(b"Sketch uses"):
            self.size_report = []
        if self.size_report is None:
            emit(text)
        else:
            self.size_report.append(text)

    def held_lines(self):
        return self.size_report or []


BuildResult = namedtuple("BuildResult", "board hex rebuilt_all folder")


def build(sketch, debug=False):
    if not os.path.isfile(sketch):
        raise Failure([error_line(f"the sketch file {sketch} does not exist")])
    board = board_of(sketch)
    folder = BuildFolder(sketch, board, debug)
    rebuilt_all = folder.is_empty()
    if rebuilt_all:
        emit(REBUILDING_ALL)
    emit(f"Building for {board.name} ({board.fqbn})")
    folder.prepare(sketch)
    remember_last_build(sketch)
    output = BuilderOutput(folder.staged_sketch, sketch)
    status = run_relayed(builder_command(folder, board), output.line,
                         dict(os.environ, LC_ALL="C"))
    if status != 0:
        raise Failure(output.held_lines(), status)
    # The program's bar reaches 100 at this marker and grows with every later
    # chunk, so the size report comes in the marker's chunk.
    emit_lines([SIZE_CHECK] + output.held_lines())
    return BuildResult(board, folder.hex, rebuilt_all, folder)


def write_debug_tables(folder):
    """The firmware's line table and symbols as binutils prints them, for the
    program's debugger: which address each sketch line starts at, and where each
    global variable lives."""
    for path, command in ((folder.lines, ["avr-objdump", "--dwarf=decodedline", folder.elf]),
                          (folder.symbols, ["avr-nm", "-S", "--defined-only", folder.elf])):
        with open(path, "wb") as table:
            status = subprocess.run(command, stdout=table, stderr=subprocess.DEVNULL,
                                    check=False).returncode
        if status != 0:
            raise Failure([error_line(f"{command[0]} could not read the firmware {folder.elf}")])


def builder_command(folder, board):
    command = ["arduino-builder", "-compile"]
    for hardware in HARDWARE_FOLDERS:
        command += ["-hardware", hardware]
    cpp_flags = "-DDECIMAL_DIG=__DECIMAL_DIG__"
    if folder.debug:
        cpp_flags += " " + DEBUG_FLAGS
        command += [f"-prefs=compiler.c.extra_flags={DEBUG_FLAGS}",
                    f"-prefs=compiler.c.elf.extra_flags={DEBUG_LINK_FLAGS}"]
    return command + [
        "-tools", folder.tools,
        "-libraries", LIBRARIES,
        "-fqbn", board.fqbn,
        "-build-path", folder.output,
        "-build-cache", folder.cache,
        # Debian's avr-gcc 5.4 leaves DECIMAL_DIG undefined in C++, which the core needs.
        f"-prefs=compiler.cpp.extra_flags={cpp_flags}",
        folder.staged_sketch,
    ]


# The tools this run has started, ended with it (end_children).
CHILDREN = []


def start(command, env=None):
    try:
        child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 env=env)
    except OSError as error:
        raise Failure([error_line(f"{command[0]} cannot be started: {error.strerror}")])
    CHILDREN.append(child)
    return child


def end_children(signum, frame):
    """Ends what this run started when the run itself is asked to end: a builder
    left behind would go on writing into the build folder that the next run uses."""
    signal.signal(signum, signal.SIG_IGN)
    if os.getpgrp() == os.getpid():
        os.killpg(0, signum)  # the whole group, the compilers under the builder too
    else:
        for child in CHILDREN:
            if child.poll() is None:
                child.send_signal(signum)
    # At once: the children's pipes are not read any more.
    os._exit(128 + signum)


def run_relayed(command, on_line, env=None):
    with start(command, env) as process:
        for raw in process.stdout:
            on_line(raw)
        return process.wait()


def remember_last_build(sketch):
    """Compiling needs only the sketch's folder: a record that cannot be written
    never fails the build, the output only says so."""
    record = {"sketch": os.path.abspath(sketch)}
    for number, folder_of in enumerate((cache_record_folder, temp_record_folder)):
        path = None
        try:
            path = os.path.join(folder_of(), RECORD_NAME)
            write_record(path, record)
        except OSError as error:
            emit(f"note: the build cannot be recorded in {error.filename or path}: "
                 f"{error.strerror or error}")
        else:
            if number:
                emit(f"note: the build is recorded in {path} instead")
            return


def cache_record_folder():
    os.makedirs(CACHE_FOLDER, mode=0o700, exist_ok=True)
    return CACHE_FOLDER


def temp_record_folder():
    """This user's folder in the shared temporary folder: the one of the fixed
    name unless another user took it first, else a private one of a fresh name
    (the same one again on later builds)."""
    with contextlib.suppress(FileExistsError):
        os.mkdir(TEMP_FOLDER, 0o700)
    for folder in temp_folders():
        if is_own_folder(folder):
            return folder
    return tempfile.mkdtemp(prefix=os.path.basename(TEMP_FOLDER) + "-")


def temp_folders():
    """The folder of the fixed name and the private ones made in its place."""
    return [TEMP_FOLDER] + sorted(glob.glob(glob.escape(TEMP_FOLDER) + "-*"))


def write_record(path, record):
    check_own_folder(path)
    with open_record(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, "w") as file:
        json.dump(record, file)


def read_record(path):
    """The record's time and its sketch."""
    check_own_folder(path)
    with open_record(path, os.O_RDONLY, "r") as file:
        return os.fstat(file.fileno()).st_mtime_ns, json.load(file)["sketch"]


def open_record(path, flags, mode):
    # Never through a link, and never waiting on a FIFO.
    descriptor = os.open(path, flags | os.O_NOFOLLOW | os.O_NONBLOCK, 0o600)
    if not stat.S_ISREG(os.fstat(descriptor).st_mode):
        os.close(descriptor)
        raise OSError(errno.EINVAL, "not a regular file", path)
    return os.fdopen(descriptor, mode, encoding="utf-8")


def is_own_folder(folder):
    # In the shared temporary folder another user may have put a folder of
    # theirs, which could hold a record or a FIFO of theirs, or a link to a
    # folder of ours that they chose; lstat sees the link itself.
    try:
        info = os.lstat(folder)
    except OSError:
        return False
    return (stat.S_ISDIR(info.st_mode) and info.st_uid == os.geteuid()
            and not info.st_mode & (stat.S_IWGRP | stat.S_IWOTH))


def check_own_folder(path):
    folder = os.path.dirname(path)
    if not is_own_folder(folder):
        raise PermissionError(errno.EACCES, "not a folder of this user's own", folder)


def last_built_sketch():
    records = []
    for folder in [CACHE_FOLDER] + temp_folders():
        try:
            records.append(read_record(os.path.join(folder, RECORD_NAME)))
        except (OSError, ValueError, KeyError, TypeError):
            pass
    sketch = max(records, key=lambda record: record[0])[1] if records else None
    if not isinstance(sketch, str) or not os.path.isfile(sketch):
        raise Failure([f"{CANT_OPEN_INPUT}: no compiled program was found"])
    return sketch


def cant_open_device(port, reason):
    return f'avrdude: ser_open(): {CANT_OPEN_DEVICE} "{port}": {reason}'


# avrdude 7.1 words some failures differently from what the program looks
# for; such a line is followed by the program's wording.
AVRDUDE_TRANSLATIONS = (
    (re.compile(r"cannot open port (.+): (.+)"), lambda m: cant_open_device(m[1], m[2])),
    # A port that is no serial device, such as /dev/null or a plain file.
    (re.compile(r"cannot set attributes for port (.+): (.+)"),
     lambda m: cant_open_device(m[1], m[2])),
    (re.compile(r"file (.+) is not readable"), lambda m: f"{CANT_OPEN_INPUT} {m[1]}"),
    (re.compile(re.escape(NOT_RESPONDING_IN_7_1)), lambda m: f"avrdude: {NOT_RESPONDING}"),
)


def translated(line):
    text = line.decode(errors="replace")
    lines = [line]
    for pattern, rule in AVRDUDE_TRANSLATIONS:
        match = pattern.search(text)
        if match:
            lines.append(rule(match))
    return lines


class TransferOutput:
    """Turns avrdude's output into a fixed number of progress symbols.

    After "start_upload_firmware" the program counts every "." and "#" it
    reads, so avrdude's own text, full of dots, is held back while the
    transfer goes well and shown from the first sign of trouble on.
    """

    def __init__(self, symbols):
        self.symbols = symbols
        self.hashes = 0
        self.emitted = 0
        self.line = b""
        self.held = []
        self.live = False

    def feed(self, data):
        for byte in data:
            if byte == ord("\n"):
                self.end_line()
            elif byte == ord("#") and AVRDUDE_BAR_START.match(self.line):
                self.hashes += 1
                self.emit_symbols(min(self.symbols - 1,
                                      self.hashes * self.symbols // AVRDUDE_HASHES))
            else:
                self.line += bytes([byte])

    def end_line(self):
        line, self.line = self.line.rstrip(b"\r"), b""
        lines = translated(line)
        self.held.extend(lines)
        if self.live or len(lines) > 1 or NOT_RESPONDING.encode() in line:
            self.show_held()

    def emit_symbols(self, count):
        if count > self.emitted and not self.live:
            write(b"#" * (count - self.emitted))
            self.emitted = count

    def show_held(self):
        if self.emitted and not self.live:
            write(b"\r\n")
        self.live = True
        for line in self.held:
            emit(line)
        self.held = []

    def finish(self, status):
        if self.line:
            self.end_line()
        if status == 0:
            self.emit_symbols(self.symbols)
            write(b"\r\n")
        else:
            self.show_held()


def serial_ports():
    return sorted(glob.glob("/dev/ttyACM*") + glob.glob("/dev/ttyUSB*"))


def chosen_port():
    value = os.environ.get(PORT_VARIABLE, "").strip()
    if value:
        return value if "/" in value else "/dev/" + value
    ports = serial_ports()
    if not ports:
        raise Failure([f"{CANT_OPEN_DEVICE}: no board is connected to a serial port"])
    return ports[0]


def reset_into_bootloader(port):
    """The 1200-baud touch that restarts a Leonardo or Micro in its bootloader,
    which may come back under another port name."""
    before = serial_ports()
    try:
        fd = os.open(port, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
    except OSError as error:
        raise Failure([cant_open_device(port, error.strerror)])
    try:
        attributes = termios.tcgetattr(fd)
        attributes[4] = attributes[5] = termios.B1200
        termios.tcsetattr(fd, termios.TCSANOW, attributes)
        fcntl.ioctl(fd, termios.TIOCMBIC, struct.pack("I", termios.TIOCM_DTR))
    except OSError:
        pass  # a port without modem lines still sees the speed change
    finally:
        os.close(fd)
    return wait_for_upload_port(port, before)


def wait_for_upload_port(port, before, poll_s=0.25, same_port_after_s=5.0, give_up_s=10.0):
    waited = 0.0
    while waited < give_up_s:
        now = serial_ports()
        appeared = [p for p in now if p not in before]
        if appeared:
            return appeared[0]
        before = now  # a port that vanished and comes back counts as new
        time.sleep(poll_s)
        waited += poll_s
        if waited >= same_port_after_s and os.path.exists(port):
            return port
    raise Failure([cant_open_device(port, "the board did not come back in its bootloader")])


def upload():
    sketch = last_built_sketch()
    if os.environ.get(PORT_VARIABLE, "").strip() == VIRTUAL_BOARD_PORT:
        upload_to_virtual_board(sketch)
        return
    result = build(sketch)
    properties = board_properties(result.board.fqbn)
    port = chosen_port()
    if properties.get("upload.use_1200bps_touch") == "true":
        port = reset_into_bootloader(port)
    send_through_bootloader(result, properties, port)


def send_through_bootloader(result, properties, port):
    """Sends the build to the bootloader of the board on `port` with avrdude."""
    emit_marker(START_UPLOAD_MARKER)
    symbols = PROGRESS_SYMBOLS_AFTER_FULL_REBUILD if result.rebuilt_all else PROGRESS_SYMBOLS
    speeds = upload_speeds(result.board, properties)
    for attempt, speed in enumerate(speeds):
        last = attempt == len(speeds) - 1
        status = run_avrdude(avrdude_command(properties, port, result.hex, speed),
                             TransferOutput(symbols), give_up_unanswered=not last)
        if status is not None:
            break
        emit(f"avrdude: no answer at {speed} baud, trying {speeds[attempt + 1]} baud")
    if status != 0:
        raise Failure([], status)


def upload_speeds(board, properties):
    """The speeds to try the bootloader at, in order. Nanos with an ATmega328 are
    sold with the old bootloader (57 600 baud) and the new one (115 200 baud), and
    nothing on the board tells which: the other speed is tried when the first one
    gets no answer."""
    speed = properties["upload.speed"]
    if board.fqbn.startswith("arduino:avr:nano:") and speed in NANO_BOOTLOADER_SPEEDS:
        return [speed] + [other for other in NANO_BOOTLOADER_SPEEDS if other != speed]
    return [speed]


def simulated_mcu(board):
    """The microcontroller of a board that the virtual board simulates, else None."""
    if board.fqbn is None:
        return None
    mcu = board_properties(board.fqbn).get("build.mcu")
    return mcu if mcu in SIMULATED_MCUS else None


def upload_to_virtual_board(sketch):
    # The board is checked before the build, which would fail for a board that
    # cannot even be built here.
    board = named_board(sketch)
    mcu = simulated_mcu(board)
    if mcu is None:
        simulated = ", ".join(b.name for b in BOARDS if simulated_mcu(b))
        raise Failure([f"{CANNOT_SIMULATE} {board.name}; "
                       f"it simulates {simulated}"])
    debug = os.environ.get(DEBUG_VARIABLE, "").strip() == DEBUG_ON
    result = build(sketch, debug)
    request = {"mcu": mcu, "board": board.name, "sketch": os.path.abspath(sketch)}
    if not debug:
        reply = ask_virtual_board(request, expected="port")
        send_through_bootloader(result, board_properties(board.fqbn), reply["port"])
        return
    write_debug_tables(result.folder)
    request.update(firmware=os.path.abspath(result.hex), lines=result.folder.lines,
                   symbols=result.folder.symbols)
    emit_marker(START_UPLOAD_MARKER)
    symbols = (PROGRESS_SYMBOLS_AFTER_FULL_REBUILD if result.rebuilt_all
               else PROGRESS_SYMBOLS)
    write(b"#" * (symbols // 2))
    bar = []

    def finish_bar():
        write(b"#" * (symbols - symbols // 2) + b"\r\n")
        bar.append("finished")

    try:
        ask_virtual_board(request, expected="ok", sent=finish_bar)
    except Failure:
        if not bar:
            write(b"\r\n")  # the failure's lines begin lines of their own
        raise


def ask_virtual_board(request, expected, sent=lambda: None):
    """Sends one request to the program's virtual board and answers its reply,
    which holds `expected`. A request with a firmware hands a debug build over:
    the board starts it and the reply is {"ok": true}. One without asks for the
    board's serial port with the bootloader listening (the board is switched on
    for it, with the wiring of the sketch): {"port": "/dev/pts/4"}. `sent` runs
    once the request is on its way: a hand-over's progress bar goes on while the
    board starts, so that the program has read it well before the closing
    marker (a failure takes the bar back to nothing)."""
    address = os.environ.get(VIRTUAL_BOARD_VARIABLE)
    if not address:
        raise Failure([cant_open_device(VIRTUAL_BOARD_PORT,
                                        "the program offers no virtual board here")])
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
            connection.settimeout(HAND_OVER_TIMEOUT_S)
            connection.connect(address)
            connection.sendall(json.dumps(request).encode() + b"\n")
            sent()
            answer = connection.makefile("rb").readline()
    except OSError as error:
        raise Failure([cant_open_device(VIRTUAL_BOARD_PORT, error.strerror or str(error))])
    try:
        reply = json.loads(answer)
    except ValueError:
        reply = None
    if not isinstance(reply, dict):
        reply = {"error": "the program gave no answer"}
    if reply.get(expected) in (None, False, ""):
        raise Failure([f"virtual board: {reply.get('error', 'refused the firmware')}"])
    return reply


def avrdude_command(properties, port, hex_file, speed):
    return ["avrdude", "-p" + properties["build.mcu"], "-c" + properties["upload.protocol"],
            "-P" + port, "-b" + speed, "-D",
            f"-Uflash:w:{hex_file}:i"]


def run_avrdude(command, transfer, give_up_unanswered=False):
    """avrdude's status; None when it was ended at the board's first silence
    because `give_up_unanswered` asked for it (avrdude would try nine times more)."""
    # avrdude draws its bars with single "#" characters only when its
    # output is not a terminal, so a pipe is read in raw chunks.
    with start(command) as process:
        seen = b""
        while data := os.read(process.stdout.fileno(), 4096):
            seen = seen[-200:] + data  # a phrase may be split between two reads
            if give_up_unanswered and UNANSWERED.search(seen):
                process.kill()
                process.wait()
                return None
            transfer.feed(data)
            if OUT_OF_SYNC in seen:
                process.kill()
                process.wait()
                transfer.finish(OUT_OF_SYNC_STATUS)
                return OUT_OF_SYNC_STATUS
        status = process.wait()
    transfer.finish(status)
    return status


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for unused in ("-i", "-p", "-c", "-b"):
        parser.add_argument(unused)
    parser.add_argument("-f", dest="sketch")
    parser.add_argument("-t", dest="target", choices=("build", "upload"), required=True)
    return parser.parse_args()


def run(arguments):
    try:
        if arguments.target == "upload":
            upload()
        elif arguments.sketch:
            build(arguments.sketch)
        else:
            raise Failure([error_line("no sketch file given (-f)")])
    except OSError as error:  # such as a build folder that cannot be written
        raise Failure([error_line(str(error))])


def main():
    signal.signal(signal.SIGTERM, end_children)
    arguments = parse_arguments()
    status = SUCCEEDED
    try:
        run(arguments)
    except Failure as failure:
        # One chunk: the program shows the failure's message and reads the
        # compiler errors when it meets "exit status" in the same chunk.
        upload_failed = [UPLOAD_FAILED, UPLOAD_FAILED_IN_ENGLISH]
        lines = failure.lines + (upload_failed if arguments.target == "upload" else [])
        emit_lines(lines + [f"{EXIT_STATUS} {failure.status}"])
        status = failure.status
    emit_marker(FINISHED_MARKER)
    return status


if __name__ == "__main__":
    sys.exit(main())
