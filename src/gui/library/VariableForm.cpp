/*
 * Builds the row that asks for a new variable and translates its selection into a type and a
 * colour. The button and Enter both raise createRequested(), after which
 * Palette::applyVariableForm() reads choice() and name(). One table, `items`, feeds the selector's
 * texts and choice(), so an item's position in it is the link between them.
 */
#include "VariableForm.h"

#include "base/blocks/TypeNames.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace {

struct Item
{
    // The untranslated text; typeItems() looks it up under the same "QComboBox" context with which
    // the table marks it.
    const char *text;
    int type;
    QRgb colour;
};

// The selector's items, in their order. Function parameters offer the same types.
constexpr std::array<Item, 5> items = {{
        {QT_TRANSLATE_NOOP("QComboBox", "Целое число"), TypeNames::Int, qRgb(98, 178, 175)},
        {QT_TRANSLATE_NOOP("QComboBox", "Дробное число"), TypeNames::Float, qRgb(130, 120, 120)},
        {QT_TRANSLATE_NOOP("QComboBox", "Строка"), TypeNames::String, qRgb(188, 141, 10)},
        {QT_TRANSLATE_NOOP("QComboBox", "Символ"), TypeNames::Char, qRgb(150, 190, 50)},
        {QT_TRANSLATE_NOOP("QComboBox", "Логическое значение"), TypeNames::Bool, qRgb(22, 97, 58)},
}};

} // namespace

VariableForm::VariableForm(QWidget *parent)
    : QWidget(parent)
    , m_type(new QComboBox(this))
    , m_name(new QLineEdit(prompt(), this))
    , m_create(new QPushButton(QStringLiteral("+"), this))
{
    m_type->addItems(typeItems());
    connect(m_create, &QPushButton::clicked, this, &VariableForm::createRequested);
    connect(m_name, &QLineEdit::returnPressed, this, &VariableForm::createRequested);
    m_name->installEventFilter(this);
    hide();
}

// The prompt is the field's real text, not a placeholder, so eventFilter() recognises it by
// comparing.
QString VariableForm::prompt()
{
    return QCoreApplication::translate("QLineEdit", "введите имя");
}

// A selection made by dragging is left alone, and the event still goes on to the field.
bool VariableForm::eventFilter(QObject *watched, QEvent *event)
{
    // After the field has placed its cursor for the click.
    if (watched == m_name && event->type() == QEvent::MouseButtonRelease
        && m_name->text() == prompt() && !m_name->hasSelectedText())
        m_name->selectAll();
    return QWidget::eventFilter(watched, event);
}

QStringList VariableForm::typeItems()
{
    QStringList texts;
    for (const Item &item : items)
        texts.append(QCoreApplication::translate("QComboBox", item.text));
    return texts;
}

QString VariableForm::name() const
{
    return m_name->text().trimmed();
}

std::optional<VariableForm::Choice> VariableForm::choice() const
{
    const int index = m_type->currentIndex();
    // The selector's index is -1 when nothing is selected.
    if (index < 0 || index >= int(items.size()))
        return std::nullopt;
    const Item &item = items[size_t(index)];
    return Choice{item.type, QColor(item.colour)};
}

// Each widget starts one space after the last pixel of the one before. At a scale of 1 they start
// at 0, 162 and 274, and the row is 299 wide.
void VariableForm::place(const QPoint &topLeft, double panelScale, const QFont &font)
{
    const auto scaled = [panelScale](int length) { return qRound(length * panelScale); };
    const int height = scaled(25);
    const int space = scaled(2);
    setFont(font);
    m_type->setGeometry(0, 0, scaled(160), height);
    m_name->setGeometry(m_type->geometry().right() + 1 + space, 0, scaled(110), height);
    m_create->setGeometry(m_name->geometry().right() + 1 + space, 0, scaled(25), height);
    setGeometry(QRect(topLeft, QSize(m_create->geometry().right() + 1, height)));
}
