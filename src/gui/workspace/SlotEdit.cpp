#include "SlotEdit.h"

#include "base/blocks/TypeNames.h"
#include "base/core/Dialogs.h"
#include "base/core/Identifiers.h"
#include "base/library/BlocksLibrary.h"
#include "base/workspace/Workspace.h"
#include "gui/blocks/ArgLineEdit.h"
#include "gui/blocks/BlockMetrics.h"

#include <QCoreApplication>
#include <QShortcut>

#include <algorithm>

SlotEdit::SlotEdit(Workspace &workspace, QWidget *host)
    : m_workspace(workspace)
    , m_editor(new ArgLineEdit)
{
    const BlockMetrics &metrics = BlockMetrics::current();
    m_editor->setFont(metrics.editFont);
    m_editor->setFixedSize(metrics.defaultSlotSize);
    m_editor->setParent(host);
    m_editor->hide();
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_editor);
    escape->setContext(Qt::WidgetShortcut);
    QObject::connect(escape, &QShortcut::activated, escape, [this] { cancel(); });
}

SlotEdit::~SlotEdit()
{
    // The editor leaves the window with the edit that runs it.
    delete m_editor.data();
}

ArgLineEdit *SlotEdit::editor() const
{
    return m_editor;
}

void SlotEdit::start(Block *slot, const QPoint &onHost, double zoom)
{
    if (!m_editor)
        return;
    ArgLineEdit &editor = *m_editor;
    // Filled before the slot is taken: the slot's own text is no change to it.
    editor.setText(slot->lineEditText);
    m_slot = slot;
    m_startText = slot->lineEditText;
    place(onHost, zoom);
    editor.show();
    editor.raise();
    editor.setFocus();
}

void SlotEdit::place(const QPoint &onHost, double zoom)
{
    if (!m_slot || !m_editor)
        return;
    // Below 100 % an entry field has no room for its text: it stays readable, larger
    // than its slot.
    const double scale = std::max(1.0, zoom);
    if (m_editor->scale() != scale)
        m_editor->setScale(scale);
    m_editor->move(onHost);
    m_editor->setFixedSize(BlockMetrics::scaled(QSize(m_slot->width, m_slot->height), scale));
}

bool SlotEdit::follow(const QString &text)
{
    if (!m_slot)
        return false;
    // The program is reported with the slot's new size.
    const Workspace::Batch batch(m_workspace);
    m_workspace.typeSlotText(m_slot, text);
    // A slot emptied in the editor keeps the editor's width, narrower than a new one.
    m_slot->view.slotSize = BlockMetrics::current().slotSizeFor(text);
    m_slot->contentChanged();
    markRefused(false);
    return true;
}

bool SlotEdit::commit()
{
    if (!m_slot || !m_editor)
        return true;
    // An object made or renamed and the text typed are one step.
    m_workspace.beginStep();
    const bool accepted = commitObjectName() && validateNumeric() && validateLabel();
    if (accepted)
        m_workspace.finishTyping(m_slot, m_startText);
    m_workspace.endStep();
    if (!accepted) {
        markRefused(true);
        m_editor->selectAll();
        m_editor->setFocus();
        return false;
    }
    finish();
    return true;
}

void SlotEdit::cancel()
{
    if (!m_slot || !m_editor)
        return;
    m_editor->setText(m_startText);
    finish();
}

void SlotEdit::abandon()
{
    if (m_slot)
        finish();
}

void SlotEdit::finish()
{
    m_slot = nullptr;
    if (!m_editor)
        return;
    markRefused(false);
    m_editor->clearFocus();
    m_editor->hide();
}

void SlotEdit::markRefused(bool refused)
{
    if (refused == m_refused || !m_editor)
        return;
    m_refused = refused;
    m_editor->setStyleSheet(
            refused ? QStringLiteral("QLineEdit { background: rgb(200, 120, 120); }")
                    : QStringLiteral("QLineEdit { background: rgb(255, 255, 255); }"));
}

void SlotEdit::forget(const QSet<const Block *> &removed)
{
    if (m_slot && removed.contains(m_slot->chainBlock()))
        abandon();
}

bool SlotEdit::commitObjectName()
{
    const Block *setup = m_slot->parent;
    if (!setup || setup->objectType != Block::ObjectSetup || !isObjectType(m_slot->returnType))
        return true;
    const QString name = m_editor->text();
    if (name == m_startText)
        return true;
    // Refused, the object keeps its old name, which the blocks using it still call it by.
    return m_workspace.library().replaceVariable(
            m_startText, name, setup->returnType, QColor(85, 123, 194));
}

bool SlotEdit::validateNumeric()
{
    const int type = m_slot->returnType;
    const QString text = m_editor->text();
    if ((type != TypeNames::Int && type != TypeNames::Float && type != TypeNames::Number)
        || text.isEmpty())
        return true;
    if (isNumberText(text))
        return true;
    markRefused(true);
    Dialogs::instance().message(
            {QCoreApplication::translate("QMessageBox", "Требуется число"),
             QCoreApplication::translate("QMessageBox", "В это окошко нужно вписать число"),
             Dialogs::Icon::Information});
    return false;
}

bool SlotEdit::validateLabel()
{
    const QString text = m_editor->text();
    if (m_slot->returnType != TypeNames::Void || text.isEmpty()
        || isValidIdentifier(transliterate(text)))
        return true;
    markRefused(true);
    showMessage(QCoreApplication::translate(
            "QCoreApplication",
            "Некорректное имя идентификатора. Имя не должно: \n1) содержать символы (кроме "
            "нижнего подчеркивания: _) \n2) начинаться с цифры \n"));
    return false;
}
