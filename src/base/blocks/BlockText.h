#pragma once

#include <QString>

class Block;

// The text a block shows, with what its slots hold written in, blanks folded: "Подать
// напряжение на пин 13". An empty slot shows as a box.
QString shownText(const Block &block);
// A sentence about the block, after the block's text in quotes: «Подождать □ секунд»: …
QString toldOf(const Block &block, const QString &sentence);
