#pragma once

#include "PictureWriter.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

class ProgramPicture;
class Workspace;

// Pictures of the program for worksheets and slides: the selected stacks, or the whole
// program, as a PNG, SVG or PDF file after the extension the user gives, and on paper.
class PictureExport
{
    Q_DECLARE_TR_FUNCTIONS(PictureExport)

public:
    explicit PictureExport(const Workspace &workspace);

    // Asks for a file, starting in `dialogStart`, and writes the picture there; a file that
    // cannot be written is told and left as it was.
    void exportPicture(const QString &dialogStart);
    // The picture in a print preview, from which the user prints it.
    void print();

private:
    // Tells the user when there is nothing to draw.
    bool hasBlocks(const ProgramPicture &picture, const QString &title) const;
    // The format for a file's extension; none when it is none of ours, which is told.
    static std::optional<PictureWriter::Format> formatOf(const QString &suffix,
                                                         const QString &title);
    // Whether the picture can be written in the format; what is too large for it is told.
    static bool
    fits(const ProgramPicture &picture, PictureWriter::Format format, const QString &title);
    // Asks for the background of a PNG; false when the user cancels.
    static bool askBackground(PictureWriter::Background &background);

    const Workspace &m_workspace;
};
