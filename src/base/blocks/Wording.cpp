/*
 * Splits a label text in one pass, collecting plain characters until a slot number ends the piece,
 * and checks the slot numbers on the way. For two slots "a %2 b %1" gives the labels "a ", "", "b
 * ", "" and the slot order 1, 0.
 */
#include "Wording.h"

std::optional<Wording> Wording::parse(const QString &text, int slotCount)
{
    Wording wording;
    QVector<bool> shown(slotCount, false);
    QString label;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A "%" with no digit after it is an ordinary character of the label.
        if (c != QLatin1Char('%') || i + 1 >= text.size() || !text.at(i + 1).isDigit()) {
            label.append(c);
            continue;
        }
        // Takes all the digits, so "%12" is argument 12 and not argument 1 followed by "2".
        int argument = 0;
        while (i + 1 < text.size() && text.at(i + 1).isDigit())
            argument = argument * 10 + text.at(++i).digitValue();
        if (argument < 1 || argument > slotCount || shown[argument - 1])
            return std::nullopt;
        shown[argument - 1] = true;
        if (!label.isEmpty())
            wording.labels.append(label);
        label.clear();
        wording.labels.append(QString());
        wording.slotOrder.append(argument - 1);
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char(' '))
            ++i;
    }
    if (!label.isEmpty())
        wording.labels.append(label);
    // Repeats and numbers out of range were refused above, so an equal count means every slot is
    // shown.
    if (wording.slotOrder.size() != slotCount)
        return std::nullopt;
    bool inOrder = true;
    for (int k = 0; k < slotCount; ++k)
        inOrder = inOrder && wording.slotOrder.at(k) == k;
    // An empty order is the agreed sign for slots in their natural order.
    if (inOrder)
        wording.slotOrder.clear();
    return wording;
}
