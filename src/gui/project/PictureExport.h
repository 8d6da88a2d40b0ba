#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>

class ProgramPicture;
class QPagedPaintDevice;
class Workspace;

// Pictures of the program for worksheets and slides: the selected stacks, or the whole
// program, as a PNG, SVG or PDF file after the extension the user gives, and on paper.
class PictureExport
{
    Q_DECLARE_TR_FUNCTIONS(PictureExport)

public:
    enum class Background { White, Transparent };
    // PNG files are made at twice the screen's resolution, sharp on a projector and on paper.
    static constexpr double pngScale = 2;

    explicit PictureExport(const Workspace &workspace);

    // Asks for a file, starting in `dialogStart`, and writes the picture there; a file that
    // cannot be written is told and left as it was.
    void exportPicture(const QString &dialogStart);
    // The picture in a print preview, from which the user prints it.
    void print();

    static QImage image(const ProgramPicture &picture, double scale, Background background);
    // Vector pictures: block shapes as paths, texts as texts.
    static QByteArray svg(const ProgramPicture &picture);
    static QByteArray pdf(const ProgramPicture &picture);
    // Lays the picture out on the pages of `device`, scaled down to the page's width when it
    // is wider, and split between blocks over as many pages as it is tall.
    static void paintPages(const ProgramPicture &picture, QPagedPaintDevice &device);

private:
    // Tells the user when there is nothing to draw.
    bool hasBlocks(const ProgramPicture &picture, const QString &title) const;
    // The file's bytes for its extension; empty when the user cancels or the extension is
    // none of ours, which is told.
    static QByteArray
    encode(const ProgramPicture &picture, const QString &suffix, const QString &title);
    // Asks for the background of a PNG; false when the user cancels.
    static bool askBackground(Background &background);
    static QByteArray png(const ProgramPicture &picture, Background background);

    const Workspace &m_workspace;
};
