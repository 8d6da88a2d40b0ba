#pragma once

#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>

class ArgLineEdit;
class Block;
class QWidget;
class Workspace;

// The editing of the text in one slot placeholder: the editor over the slot, the slot
// following each change of the text, and the checks when the edit ends (numbers in
// numeric slots, identifiers in label slots, object names that create and rename their
// objects). A refused text stays in the open editor, marked, for the student to correct;
// Escape puts the text back as it was. What an edit changed is one step of the history.
class SlotEdit
{
public:
    // The editor is made a child of `host`, which owns it while the edit lives.
    SlotEdit(Workspace &workspace, QWidget *host);
    ~SlotEdit();
    SlotEdit(const SlotEdit &) = delete;
    SlotEdit &operator=(const SlotEdit &) = delete;

    ArgLineEdit *editor() const;
    bool isEditing() const { return m_slot; }
    // The slot placeholder being edited, and its text when the edit began.
    const Block *editingSlot() const { return m_slot; }

    // Opens the editor over `slot`, whose top left corner lies at `onHost`, at the
    // workspace's zoom.
    void start(Block *slot, const QPoint &onHost, double zoom);
    // Puts the open editor over its slot again, which now lies at `onHost`.
    void place(const QPoint &onHost, double zoom);
    // The editor's text changed: the slot takes it. False when no edit is in progress.
    bool follow(const QString &text);
    // Checks the text: what passes is kept and the editor closes (true); a refused text
    // stays in the open editor, marked (false).
    bool commit();
    // The text goes back to what it was and the editor closes.
    void cancel();
    // Closes the editor without checks: the program it was editing is gone.
    void abandon();
    // Blocks that left the program: an edit of a slot among them ends.
    void forget(const QSet<const Block *> &removed);

private:
    // Each check tells the user why it refuses.
    bool commitObjectName();
    bool validateNumeric();
    bool validateLabel();
    void markRefused(bool refused);
    void finish();

    Workspace &m_workspace;
    // Owned by the host widget, which may go first.
    QPointer<ArgLineEdit> m_editor;
    Block *m_slot = nullptr;
    QString m_startText;
    bool m_refused = false;
};
