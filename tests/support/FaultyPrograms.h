#pragma once

#include "base/blocks/Problem.h"

#include <QList>
#include <QString>

#include <functional>

class Workspace;

// Programs with the mistakes students make, built from the palette's blocks, each with the
// problems that the checks before a compile must find in it, in both interface languages.
namespace FaultyPrograms {

struct Expected
{
    Problem::Kind kind;
    // The block's text, as it shows it.
    QString block;
    QString russian;
    QString english;
    // The block's text in English, when its words are the catalogue's.
    QString englishBlock = QString();

    QString blockIn(bool inEnglish) const
    {
        return inEnglish && !englishBlock.isEmpty() ? englishBlock : block;
    }
};

struct Program
{
    QString name;
    std::function<void(Workspace &)> build;
    QList<Expected> problems;
};

QList<Program> programs();
// Programs in which the checks find nothing, though some slots are empty.
QList<Program> soundPrograms();

} // namespace FaultyPrograms
