#pragma once

#include "PictureWriter.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class ProgramPicture;
class QWidget;
class Workspace;

// Pictures of the program for worksheets and slides: the selected stacks, or the whole
// program, as a PNG, SVG or PDF file after the extension the user gives, and on paper.
// A file is written on a worker thread, from a copy of the program taken when it is
// asked for, with a box that shows how far it has come and can cancel it; the window
// goes on meanwhile.
class PictureExport : public QObject
{
    Q_OBJECT

public:
    explicit PictureExport(const Workspace &workspace);
    // Cancels a picture under way and waits for its worker, which stops at its next step.
    ~PictureExport() override;

    // Asks for a file, starting in `dialogStart`, and writes the picture there, its box
    // over `window`. What cannot be written is told before anything is drawn; a picture
    // that fails or is cancelled leaves the file as it was.
    void exportPicture(const QString &dialogStart, QWidget *window);
    // The picture in a print preview, from which the user prints it.
    void print();

signals:
    // A picture was written, failed (which was told) or cancelled.
    void finished();

private:
    struct Writing;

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
    void start(std::unique_ptr<Writing> writing, QWidget *window);
    // Makes the stamps of the picture's slots a slice at a time, then hands the picture to
    // the worker.
    void makeStamps();
    void finish();

    const Workspace &m_workspace;
    // The picture being written, and its worker.
    std::unique_ptr<Writing> m_writing;
    QFutureWatcher<bool> m_worker;
};
