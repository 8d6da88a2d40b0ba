#include "BoardPinTable.h"

#include "Boards.h"

#include <algorithm>
#include <array>

namespace {

struct Layout
{
    int count;
    int firstAnalog;
    int analogInputs;
};

// By board index, from the variants of the boards' Arduino cores: the Uno's "standard",
// the Nano's and Mini's "eightanaloginputs", "mega", "leonardo" (the Micro's includes it)
// and the NodeMCU's, whose A0 follows GPIO 16.
constexpr std::array<Layout, 10> layouts = {{
        {20, 14, 6},
        {22, 14, 8},
        {22, 14, 8},
        {18, 17, 1},
        {22, 14, 8},
        {22, 14, 8},
        {31, 18, 12},
        {70, 54, 16},
        {70, 54, 16},
        {31, 18, 12},
}};

constexpr int nodeMcu = 3;
// The NodeMCU's D0 … D10, by the GPIO each stands for.
constexpr std::array<int, 11> nodeMcuDigital = {16, 5, 4, 0, 2, 14, 12, 13, 15, 3, 1};

} // namespace

BoardPinTable BoardPinTable::of(const QString &boardName)
{
    const int index = std::max(0, int(boardNames().indexOf(boardName)));
    const Layout &layout = layouts.at(size_t(index));
    BoardPinTable table;
    table.m_boardName = boardNames().at(index);
    table.m_count = layout.count;
    table.m_firstAnalog = layout.firstAnalog;
    table.m_analogInputs = layout.analogInputs;
    if (index == nodeMcu) {
        for (size_t i = 0; i < nodeMcuDigital.size(); ++i)
            table.m_names.insert(QStringLiteral("D%1").arg(i), nodeMcuDigital.at(i));
    }
    return table;
}

int BoardPinTable::numberOf(const QString &name) const
{
    if (name.size() >= 2 && name.at(0) == QLatin1Char('A')) {
        bool isNumber = false;
        const int input = name.mid(1).toInt(&isNumber);
        // "A01" and "A+1" are no names the core defines.
        if (isNumber && name.at(1).isDigit() && QString::number(input) == name.mid(1)
            && input < m_analogInputs)
            return m_firstAnalog + input;
        return -1;
    }
    return m_names.value(name, -1);
}
