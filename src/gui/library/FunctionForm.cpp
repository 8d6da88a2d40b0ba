/*
 * Builds the widgets with which the user describes a function, and turns what they hold into a
 * FunctionDraft. Parameter rows live in two parallel lists, types and names, which must grow and
 * empty together because one index serves both. The newest row stands first in them, which suits a
 * layout that runs from the bottom of the palette upwards. place() stores the position, palette
 * size and scale, and adding or removing rows lays everything out again from those stored values.
 */
#include "FunctionForm.h"

#include "VariableForm.h"
#include "base/library/FunctionDraft.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>
#include <vector>

namespace {

// The text is looked up under the context "QLabel", so the literals passed in must be marked with
// that same context to be found.
QLabel *whiteLabel(const char *text, QWidget *parent)
{
    auto *label = new QLabel(QCoreApplication::translate("QLabel", text), parent);
    label->setStyleSheet(QStringLiteral("QLabel { color : white; }"));
    return label;
}

QPushButton *button(const char *text, QWidget *parent)
{
    return new QPushButton(QCoreApplication::translate("QPushButton", text), parent);
}

} // namespace

FunctionForm::FunctionForm(QWidget *parent)
    : QWidget(parent)
    , m_nameLabel(whiteLabel(QT_TRANSLATE_NOOP("QLabel", "Имя функции:"), this))
    , m_name(new QLineEdit(this))
    , m_colour(button(QT_TRANSLATE_NOOP("QPushButton", "Цвет"), this))
    , m_returnLabel(whiteLabel(QT_TRANSLATE_NOOP("QLabel", "Возвращаемое значение:"), this))
    , m_returnType(new QComboBox(this))
    , m_addParameter(button(QT_TRANSLATE_NOOP("QPushButton", "+  Добавить параметр"), this))
    , m_create(button(QT_TRANSLATE_NOOP("QPushButton", "Создать функцию"), this))
{
    // The return words of FunctionDraft, in their order.
    for (const char *item : {QT_TRANSLATE_NOOP("QComboBox", "Ничего"),
                             QT_TRANSLATE_NOOP("QComboBox", "Целое "),
                             QT_TRANSLATE_NOOP("QComboBox", "Дробное"),
                             QT_TRANSLATE_NOOP("QComboBox", "Строка"),
                             QT_TRANSLATE_NOOP("QComboBox", "Символ"),
                             QT_TRANSLATE_NOOP("QComboBox", "Логическое")})
        m_returnType->addItem(QCoreApplication::translate("QComboBox", item));
    connect(m_colour, &QPushButton::clicked, this, &FunctionForm::colourRequested);
    connect(m_addParameter, &QPushButton::clicked, this, &FunctionForm::addParameterRow);
    connect(m_create, &QPushButton::clicked, this, &FunctionForm::createRequested);
    // Hiding the form hides its children too; those made here appear together with it once it is
    // shown.
    hide();
}

FunctionDraft FunctionForm::draft() const
{
    FunctionDraft draft;
    draft.name = m_name->text();
    draft.returnChoice = m_returnType->currentIndex();
    // Walks backwards to restore the order of adding: after "a" and then "b" the lists hold b, a,
    // and the draft gets a, b. Types go in as positions in VariableForm::typeItems().
    for (int i = parameterRowCount() - 1; i >= 0; --i)
        draft.parameters.append({m_parameterTypes[i]->currentIndex(), m_parameterNames[i]->text()});
    return draft;
}

void FunctionForm::addParameterRow()
{
    auto *type = new QComboBox(this);
    type->addItems(VariableForm::typeItems());
    auto *name = new QLineEdit(QCoreApplication::translate("QLineEdit", "имя параметра"), this);
    m_parameterTypes.prepend(type);
    m_parameterNames.prepend(name);
    layoutWidgets();
    // A child added to a form already on screen stays hidden until shown; laying out first keeps
    // it from appearing at a default position.
    type->show();
    name->show();
}

void FunctionForm::removeParameterRows()
{
    qDeleteAll(m_parameterTypes);
    qDeleteAll(m_parameterNames);
    // qDeleteAll leaves the dead pointers in the lists, so both are emptied before the layout
    // walks the rows.
    m_parameterTypes.clear();
    m_parameterNames.clear();
    layoutWidgets();
}

void FunctionForm::place(int x0, const QSize &palette, double panelScale, const QFont &font)
{
    m_x0 = x0;
    m_palette = palette;
    m_scale = panelScale;
    setFont(font);
    layoutWidgets();
}

void FunctionForm::layoutWidgets()
{
    const auto scaled = [this](int length) { return qRound(length * m_scale); };
    const int gap = int(10 * m_scale);
    std::vector<std::pair<QWidget *, QRect>> places;
    // Only notes the area: no widget can move until the bounds of them all are known.
    const auto put = [&places](QWidget *widget, const QRect &area) {
        places.emplace_back(widget, area);
        return area;
    };

    int y = m_palette.height() - scaled(50);
    const int createWidth = scaled(180);
    const QRect create = put(
            m_create, QRect(m_palette.width() - gap - createWidth, y, createWidth, scaled(30)));
    // Each step up takes the height of the item just placed plus the gap. At scale 1 and palette
    // height 600, the create button is at 550, the add button at 510 and the first row at 472.
    y -= create.height() + gap;
    const QRect add = put(m_addParameter, QRect(m_x0, y, scaled(220), scaled(28)));
    y -= add.height() + gap;
    const QSize rowSize(scaled(140), scaled(25));
    for (int i = 0; i < parameterRowCount(); ++i) {
        put(m_parameterTypes[i], QRect(QPoint(m_x0, y), rowSize));
        put(m_parameterNames[i], QRect(QPoint(m_x0 + rowSize.width() + scaled(10), y), rowSize));
        y -= rowSize.height() + gap;
    }
    const QRect returnLabel = put(m_returnLabel, QRect(m_x0, y, scaled(200), scaled(25)));
    // QRect::right() is the last column inside the rectangle, hence the + 1.
    const QRect returnType = put(
            m_returnType, QRect(returnLabel.right() + 1 + scaled(3), y, scaled(90), scaled(25)));
    y -= returnType.height() + gap;
    const QRect name = put(m_name, QRect(m_x0, y, scaled(200), scaled(25)));
    const QRect colour = put(
            m_colour, QRect(name.right() + 1 + scaled(3), y - scaled(2), scaled(90), scaled(28)));
    put(m_nameLabel, QRect(m_x0, y - gap - colour.height(), scaled(220), scaled(25)));

    // The form's own area holds all its widgets; they are placed within it.
    QRect area;
    // Uniting with the null starting rectangle gives the other one, so the first place sets the
    // bounds.
    for (const auto &[widget, place] : places)
        area |= place;
    setGeometry(area);
    // Places were computed in the coordinates of the form's parent; subtracting the form's corner
    // makes them relative to the form.
    for (const auto &[widget, place] : places)
        widget->setGeometry(place.translated(-area.topLeft()));
}
