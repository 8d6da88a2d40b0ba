#pragma once

#include <QStringList>
#include <QVector>

#include <optional>

// The words a block shows, in one language: its label pieces, with an empty piece where a
// slot stands, and which argument each slot shown is. A language may put the slots in
// another order than the code takes them.
struct Wording
{
    QStringList labels;
    // For the k-th slot shown, the index of its argument; empty when they are in order.
    QVector<int> slotOrder;

    // Takes a label text apart: "%" and a number stands for that argument (counted from 1),
    // and a blank right after it belongs to neither side, as in a signature. Nothing when
    // the text does not show each of the `slotCount` arguments exactly once.
    static std::optional<Wording> parse(const QString &text, int slotCount);
};
