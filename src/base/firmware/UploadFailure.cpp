/*
 * Builds the translated text that explains a failed upload; nothing is shown here, the caller gets
 * a string. The functions do not depend on one another and keep no state between calls apart from
 * a constant table of chips. A refused port is explained by searching the system's reason for
 * known phrases, a foreign chip by looking its signature up in the table. Where the chosen board
 * matters, it comes in as an index and is turned into its name through boardNames().
 */
#include "UploadFailure.h"

#include "Boards.h"
#include "ToolchainContract.h"
#include "base/core/PortAccess.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// One row of the signature table. The user is told to pick one of `boards` in the board list, so
// the names must be spelled as that list shows them.
struct Chip
{
    // Six hexadecimal digits without a prefix or spaces; otherChip() ignores their case.
    const char *signature;
    const char *name;
    QStringList boards;
};

// The chips of the boards in the list, by the signature avrdude reads from them.
const QList<Chip> &chips()
{
    // Built on the first call and kept from then on, so the string lists do not depend on the
    // order in which static objects are initialised.
    static const QList<Chip> chips = {
            {"1e950f",
             "ATmega328P",
             {QStringLiteral("Arduino Uno"),
              QStringLiteral("Arduino Nano 328"),
              QStringLiteral("Arduino Mini 328P")}},
            {"1e9406",
             "ATmega168",
             {QStringLiteral("Arduino Nano 168"), QStringLiteral("Arduino Mini 168")}},
            {"1e9703", "ATmega1280", {QStringLiteral("Arduino Mega 1280")}},
            {"1e9801", "ATmega2560", {QStringLiteral("Arduino Mega 2560")}},
            {"1e9587",
             "ATmega32U4",
             {QStringLiteral("Arduino Leonardo"), QStringLiteral("Arduino Micro")}},
    };
    return chips;
}

// «Arduino Uno», «Arduino Nano 328» или «Arduino Mini 328P»
QString listed(const QStringList &boards)
{
    // Takes the last name off and joins the rest with commas before putting "или" in front of it.
    // A single board is left as it is: the ATmega1280 gives just «Arduino Mega 1280». The list
    // must not be empty, since takeLast() needs an element; each row of the table has at least one
    // board.
    QStringList quoted;
    for (const QString &board : boards)
        quoted.append(QCoreApplication::translate("ProgramUploader", "«%1»").arg(board));
    const QString last = quoted.takeLast();
    return quoted.isEmpty() ? last
                            : QCoreApplication::translate("ProgramUploader", "%1 или %2")
                                      .arg(quoted.join(", "), last);
}

// The toolchain tries its bootloader at both speeds that it is sold with.
bool hasTwoBootloaders(const QString &board)
{
    return board == QLatin1String("Arduino Nano 328");
}

} // namespace

QString
UploadFailure::portRefused(const QString &port, const QString &device, const QString &reason)
{
    // The phrases are searched for anywhere in the reason and the first match decides. Only this
    // case needs `device`; the others name the port alone.
    if (reason.contains(QLatin1String(ToolchainContract::Relayed::noAccess)))
        return PortAccess::noAccessText(port, device);
    if (reason.contains(QLatin1String(ToolchainContract::Relayed::busy))) {
        return QCoreApplication::translate(
                       "ProgramUploader",
                       "Порт %1 занят другой программой: монитором порта или загрузкой из "
                       "другой программы.\n\nЗакройте её и загрузите программу снова.")
                .arg(port);
    }
    if (reason.contains(QLatin1String(ToolchainContract::Relayed::noSuchPort))) {
        return QCoreApplication::translate(
                       "ProgramUploader",
                       "Порт %1 не найден: плата отключена или выбран не тот порт.\n\n"
                       "Подключите плату, выберите её порт в списке и загрузите программу "
                       "снова.")
                .arg(port);
    }
    // A reason with none of the phrases above ends here, with a text that claims no cause.
    return QCoreApplication::translate("ProgramUploader", "Не удается подключиться к плате");
}

// A board without a bootloader, or one whose bootloader listens at another speed, is as
// silent as a wrong port.
QString UploadFailure::noAnswer(const QString &port, int boardIndex)
{
    // An index outside the list gives an empty name instead of failing, and the text then shows
    // empty quotes.
    const QString board = boardNames().value(boardIndex);
    QString text = QCoreApplication::translate(
                           "ProgramUploader",
                           "Плата на порту %1 не отвечает.\n\nПроверьте, что выбран порт этой "
                           "платы и что в списке плат выбрана именно она (сейчас «%2»). Если "
                           "всё верно, нажмите на плате кнопку сброса и загрузите программу "
                           "снова.")
                           .arg(port, board);
    // Added only for a board that is tried at two speeds, because the paragraph names both; for
    // another board it would be untrue.
    if (hasTwoBootloaders(board)) {
        text += QCoreApplication::translate(
                "ProgramUploader",
                "\n\nЗагрузчик не ответил ни на скорости 57 600, ни на 115 200 бод: "
                "на плате может не быть загрузчика Arduino.");
    }
    return text;
}

QString UploadFailure::brokenOff(const QString &port)
{
    // Neither board nor cause is asked for: the advice is the same for all of them. The warning
    // about the program is worded as a possibility, since the upload had already begun when it
    // broke off.
    return QCoreApplication::translate(
                   "ProgramUploader",
                   "Загрузка на плату на порту %1 прервалась на середине: плату сбросили или "
                   "отключили, или в порт пишет другая программа.\n\nПрограмма на плате могла "
                   "стереться. Закройте другие программы, которые открывают порт, и загрузите "
                   "программу снова.")
            .arg(port);
}

QString UploadFailure::otherChip(const QString &signature, int boardIndex)
{
    // Whether the chosen board really lacks this chip is not checked here, so this should be
    // called only after a mismatch was found.
    const QString board = boardNames().value(boardIndex);
    for (const Chip &chip : chips()) {
        // avrdude's digits may come in either case: "1E9406" finds the row "1e9406". With «Arduino
        // Uno» chosen, the text then names the ATmega168 and offers «Arduino Nano 168» или
        // «Arduino Mini 168».
        if (signature.compare(QLatin1String(chip.signature), Qt::CaseInsensitive) == 0) {
            // All three values go into one arg() call, which fills the placeholders at once, so a
            // percent sign inside a value is not taken for a placeholder.
            return QCoreApplication::translate(
                           "ProgramUploader",
                           "На плате микроконтроллер %1, а выбрана плата «%2».\n\nВыберите в "
                           "списке плат %3 и загрузите программу снова.")
                    .arg(QLatin1String(chip.name), board, listed(chip.boards));
        }
    }
    // The signature is not in the table, so neither chip nor suitable boards can be named; the
    // signature itself is shown instead.
    return QCoreApplication::translate(
                   "ProgramUploader",
                   "Микроконтроллер платы (подпись %1) не подходит к плате «%2».\n\nПроверьте, "
                   "какая плата подключена, и выберите её в списке плат.")
            .arg(signature, board);
}
