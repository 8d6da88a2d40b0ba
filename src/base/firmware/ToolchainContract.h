#pragma once

#include <QtGlobal>

// What the program and its build toolchain agree on: the build script
// toolchain/quellix-esp-core-lib/run-platformio.py and the tools it runs. The program sets
// the variables in the script's environment and follows a run by the texts below, each
// found anywhere in a chunk of the output. The script defines every name and text of
// Variable, Marker, Avrdude and Exit as a constant of its own, and
// tests/firmware/tst_toolchain_contract.cpp holds the two sides to each other.
namespace ToolchainContract {

// The script's environment.
namespace Variable {
// The port to upload to, as the user chose it ("ttyACM0", or a path).
constexpr char uploadPort[] = "ZOLVEX_UPLOAD_PORT";
// The local socket through which the virtual board takes a firmware.
constexpr char virtualBoard[] = "ZOLVEX_VIRTUAL_BOARD";
// An upload to the virtual board is a debug build when this variable is debugBuildOn.
constexpr char debugBuild[] = "ZOLVEX_DEBUG_BUILD";
constexpr char debugBuildOn[] = "1";
// The upload port that is the program's virtual board, not a serial port.
constexpr char virtualBoardPort[] = "virtual-board";
} // namespace Variable

// The script's own lines.
namespace Marker {
// A build from nothing: the transfer that follows prints more progress symbols.
constexpr char fullRebuild[] = "rebuilding all";
// The sketch compiled and linked; the size report comes in the same chunk.
constexpr char sizeCheck[] = "Checking size";
// The transfer begins: from here on every "." and "#" is progress. Alone in its chunk.
constexpr char transferStart[] = "start_upload_firmware";
// The run's last line, alone in its chunk: the run has nothing more to say.
constexpr char runEnd[] = "upload_script_finished";
// "exit status <status>" closes the output of a failed run, in the chunk that holds the
// compiler's errors, if any.
constexpr char exitStatus[] = "exit status";
// Begins each line, the compiler's or the script's, that tells why a build failed.
constexpr char error[] = "error:";
// The board that an upload to the virtual board names is one that it does not simulate.
constexpr char cannotSimulate[] = "virtual board: cannot simulate";
// A failed upload ends with these two lines before its exit status: one sentence in Russian
// and in English, for whoever reads the log. Either one tells the program that the upload
// failed, whatever the language of its interface.
constexpr char uploadFailed[] = QT_TRANSLATE_NOOP(
        "ProgramUploader", "Произошла ошибка при загрузке вашей программы в плату");
constexpr char uploadFailedInEnglish[]
        = "An error occurred when uploading your program to the board";
} // namespace Marker

// avrdude's words, which the script writes too: when an upload fails before avrdude runs,
// and after the lines of avrdude 7.1 that word these failures differently.
namespace Avrdude {
// No firmware to upload.
constexpr char cannotOpenInput[] = "avrdude: can't open input file";
// The port cannot be opened: `can't open device "<port>": <the system's reason>`.
constexpr char cannotOpenDevice[] = "can't open device";
// The board's bootloader does not answer.
constexpr char notResponding[] = "programmer is not responding";
} // namespace Avrdude

// The script's exit status. Any other status than this one is a failure.
namespace Exit {
constexpr int succeeded = 0;
} // namespace Exit

// What the tools under the script print and the script passes on as it is, never writing
// it itself: the script cannot be held to these.
namespace Relayed {
// avrdude names the chip that answered, then the one it expected: "avrdude: device
// signature = 0x1e9801 (probably m2560)", "avrdude error: expected signature for ATmega328P
// is 1E 95 0F"; older versions begin both with a capital.
constexpr char deviceSignature[] = "device signature = 0x";
constexpr char expectedSignature[] = "expected signature for";
// avrdude got something other than its protocol in the middle of an upload (the board was
// reset or unplugged, or another program writes on the port); the script ends it there.
constexpr char outOfSync[] = "programmer is out of sync";
// arduino-builder's size report, which the script holds back until the build has ended and
// sends in the size check's chunk: "Sketch uses 2446 bytes (7%) of program storage space.
// Maximum is 32256 bytes."
constexpr char programSize[] = "Sketch uses";
constexpr char programMaximum[] = "Maximum is";
// The system's reasons for a port that cannot be opened, as avrdude and the script quote
// them (neither translates them).
constexpr char noAccess[] = "Permission denied";
constexpr char busy[] = "Device or resource busy";
constexpr char noSuchPort[] = "No such file or directory";
// The uploaders of the Wi-Fi boards, which come with the toolchain of the platform those
// boards come from. This toolchain builds none of them, so nothing here prints these.
constexpr char espUploadFailed[] = "espcomm_upload_mem failed";
// Followed by -1 or -2: the ground station is not running.
constexpr char groundStation[] = "mavespota error:";
// Followed by the number: 6 is no Wi-Fi connection, 5 a board gone during the upload.
constexpr char errorCode[] = "error code:";
} // namespace Relayed

} // namespace ToolchainContract
