#include "BlockText.h"

#include "Block.h"

#include <QCoreApplication>

namespace {

const QChar emptySlot(0x25A1); // □, like the empty white field the slot is drawn as

QString slotText(const Block &argument)
{
    if (argument.objectType != Block::SlotPlaceholder)
        return shownText(argument);
    return argument.lineEditText.isEmpty() ? QString(emptySlot) : argument.lineEditText;
}

} // namespace

QString shownText(const Block &block)
{
    QString text;
    int slot = 0;
    for (const QString &label : block.labels) {
        // Slots stand in the labels as empty pieces.
        if (!label.isEmpty())
            text += label;
        else if (const Block *argument = block.shownArg(slot++))
            text += QLatin1Char(' ') + slotText(*argument) + QLatin1Char(' ');
    }
    return text.simplified();
}

QString toldOf(const Block &block, const QString &sentence)
{
    return QCoreApplication::translate("ProgramCheck", "«%1»: %2").arg(shownText(block), sentence);
}
