/*
 * Drives the palette's variable and function forms with simulated clicks and keys, and checks what
 * reaches the library. Before each test, and each data row, init() builds a new host widget,
 * library and palette, so variables, functions and the chosen colour never carry over. A test
 * usually opens a category through its painted tab, fills in the form, presses the create button,
 * then reads the new block, the count of `changed` signals and the messages shown. ScriptedDialogs
 * answers the message and colour dialogs, so no test waits for a user. The layout tests compare
 * places in host coordinates and depend on the host size set in init().
 */
#include "LibraryMessages.h"
#include "base/library/BlocksLibrary.h"
#include "gui/library/FunctionForm.h"
#include "gui/library/Palette.h"
#include "gui/library/VariableForm.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

using namespace LibraryMessages;

// A widget's place in palette coordinates (the forms lie on a host whose origin is the
// palette's).
QRect placeOf(const QWidget &widget)
{
    // The host is the top-level window, so mapping to window() gives host coordinates however
    // deeply the widget is nested.
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

// The tests use only the number of entries, but the order is that of the category, with the newest
// function last.
QStringList functionSignatures(const BlocksLibrary &library)
{
    QStringList signatures;
    for (const StackPtr &block : library.category(BlocksLibrary::MyBlocks).blocks)
        signatures << block->signature;
    return signatures;
}

} // namespace

// The two short accessors return references into m_palette, valid only until cleanup() destroys
// it.
class TestForms : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void formsShowOnlyWithTheirCategory();
    void variableFormLayout();
    void functionFormLayout_data();
    void functionFormLayout();
    void formTexts();
    void variableFormCreatesTheChosenType_data();
    void variableFormCreatesTheChosenType();
    void refusedVariableKeepsTheForm();
    void clickOnThePromptSelectsItAndEnterCreates();
    void functionFormChecksInOrder_data();
    void functionFormChecksInOrder();
    void createdFunctionTakesTheRowsAndKeepsNameAndReturn();
    void colourButtonSetsTheColourOfLaterFunctions();
    void cancelledColourDialogKeepsTheColour();

private:
    void choose(int category);
    // The new row becomes the first one in the form's lists.
    void addRow(const QString &name, int typeChoice);
    VariableForm &variableForm() const { return *m_palette->variableForm(); }
    FunctionForm &functionForm() const { return *m_palette->functionForm(); }

    ScriptedDialogs *m_dialogs = nullptr;
    // Declared in the order of dependence: the painter needs the canvas, and the palette needs the
    // library, painter and host. Destroying the members in reverse, as C++ does by itself, is then
    // the same order as in cleanup().
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<QPixmap> m_canvas;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<BlocksLibrary> m_library;
    std::unique_ptr<Palette> m_palette;
};

// Runs before each test function and again for each data row.
void TestForms::init()
{
    m_dialogs = ScriptedDialogs::install();
    m_host = std::make_unique<QWidget>();
    // The layout tests rely on this height: the variable row at 555 is 600 - 45.
    m_host->resize(800, 600);
    m_canvas = std::make_unique<QPixmap>(360, 600);
    m_painter = std::make_unique<QPainter>(m_canvas.get());
    m_library = std::make_unique<BlocksLibrary>();
    m_library->init();
    m_palette = std::make_unique<Palette>(*m_library);
    m_palette->show(*m_painter, m_host.get(), QColor(57, 57, 57));
    m_palette->redraw();
    // A child widget counts as visible only when its window is shown, so without this every
    // isVisible() check for an open form would fail.
    m_host->show();
}

// Undoes init() backwards. A QPainter must be gone before the pixmap it paints on, and the palette
// goes while the library, painter and host it was given still exist.
void TestForms::cleanup()
{
    m_palette.reset();
    m_library.reset();
    m_painter.reset();
    m_canvas.reset();
    m_host.reset();
}

// The tabs are painted, not widgets, so there is nothing to send a mouse event to. The press is
// handed to the palette at the middle of the tab instead.
void TestForms::choose(int category)
{
    const QPoint centre = m_palette->tabRect(category).center();
    m_palette->pressAt(centre.x(), centre.y());
}

// Adds a parameter as a user would and fills it in. The form puts new rows at the front of its
// lists, so right after the click first() is the new row; last() would be the oldest. The click
// goes straight to the button, so this also works while the form is hidden, as in
// functionFormLayout().
void TestForms::addRow(const QString &name, int typeChoice)
{
    QTest::mouseClick(&functionForm().addParameterButton(), Qt::LeftButton);
    functionForm().parameterNames().first()->setText(name);
    functionForm().parameterTypes().first()->setCurrentIndex(typeChoice);
}

void TestForms::formsShowOnlyWithTheirCategory()
{
    // The category open at the start is neither Math nor My blocks, so both forms begin hidden.
    QVERIFY(!variableForm().isVisible());
    QVERIFY(!functionForm().isVisible());
    choose(BlocksLibrary::Math);
    QVERIFY(variableForm().isVisible());
    QVERIFY(!functionForm().isVisible());
    choose(BlocksLibrary::MyBlocks);
    QVERIFY(!variableForm().isVisible());
    QVERIFY(functionForm().isVisible());
    addRow("a", 0);
    // Qt does not show a child added to a parent that is already visible, so a new row has to be
    // shown explicitly by the form.
    QVERIFY(functionForm().parameterNames().first()->isVisible());
    choose(BlocksLibrary::Controls);
    QVERIFY(!functionForm().isVisible());
}

void TestForms::variableFormLayout()
{
    // Scale 1 on a 1920-pixel screen: x0 = 60 - 10, the row 45 above the bottom.
    QCOMPARE(placeOf(variableForm().typeSelector()), QRect(50, 555, 160, 25));
    // Neighbours are 2 pixels apart: 50 + 160 + 2 = 212, and 212 + 110 + 2 = 324 for the button.
    QCOMPARE(placeOf(variableForm().nameField()), QRect(212, 555, 110, 25));
    QCOMPARE(placeOf(variableForm().createButton()), QRect(324, 555, 25, 25));
    QCOMPARE(variableForm().font().family(), QString("Verdana"));
    QCOMPARE(variableForm().font().pointSize(), 9);
}

void TestForms::functionFormLayout_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("returnTop"); // the rows push the upper widgets up by 35 each
    QTest::newRow("no parameter") << 0 << 472;
    // 472 - 2 * 35 = 402.
    QTest::newRow("two parameters") << 2 << 402;
}

// Works from the bottom up. The create and add buttons stay in place, parameter rows stack above
// them, and the return and name widgets sit on top of the rows. The category is not opened, since
// the places do not depend on the form being visible.
void TestForms::functionFormLayout()
{
    QFETCH(int, rows);
    QFETCH(int, returnTop);
    for (int i = 0; i < rows; ++i)
        addRow("p" + QString::number(i), 0);
    const FunctionForm &form = functionForm();
    QCOMPARE(placeOf(form.createButton()), QRect(170, 550, 180, 30));
    QCOMPARE(placeOf(form.addParameterButton()), QRect(50, 510, 220, 28));
    for (int i = 0; i < rows; ++i) { // newest row just above the add button
        // With two rows, p1 was added last and has index 0 at 472, and p0 has index 1 at 437. The
        // return label then comes one step higher, at 402.
        QCOMPARE(placeOf(*form.parameterTypes()[i]), QRect(50, 472 - 35 * i, 140, 25));
        QCOMPARE(placeOf(*form.parameterNames()[i]), QRect(200, 472 - 35 * i, 140, 25));
    }
    QCOMPARE(placeOf(form.returnLabel()), QRect(50, returnTop, 200, 25));
    QCOMPARE(placeOf(form.returnSelector()), QRect(253, returnTop, 90, 25));
    QCOMPARE(placeOf(form.nameField()), QRect(50, returnTop - 35, 200, 25));
    // Three pixels taller than the name field beside it and starting two higher, so it reaches one
    // pixel past the field at the bottom.
    QCOMPARE(placeOf(form.colourButton()), QRect(253, returnTop - 37, 90, 28));
    QCOMPARE(placeOf(form.nameLabel()), QRect(50, returnTop - 35 - 38, 220, 25));
}

void TestForms::formTexts()
{
    const auto items = [](const QComboBox &box) {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts << box.itemText(i);
        return texts;
    };
    // The order matters beyond the texts: the position in this list is the type choice the other
    // tests pass, from 0 for an integer to 4 for a boolean.
    const QStringList types
            = {"Целое число", "Дробное число", "Строка", "Символ", "Логическое значение"};
    QCOMPARE(items(variableForm().typeSelector()), types);
    QCOMPARE(variableForm().nameField().text(), QString("введите имя"));
    QCOMPARE(variableForm().createButton().text(), QString("+"));

    const FunctionForm &form = functionForm();
    QCOMPARE(form.nameLabel().text(), QString("Имя функции:"));
    QCOMPARE(form.returnLabel().text(), QString("Возвращаемое значение:"));
    QCOMPARE(form.nameLabel().styleSheet(), QString("QLabel { color : white; }"));
    QCOMPARE(form.nameField().text(), QString());
    QCOMPARE(form.colourButton().text(), QString("Цвет"));
    // The entry for no value comes first, so choices here are one higher than in the type lists:
    // an integer is 1, not 0. The space after the second entry is part of the text.
    QCOMPARE(items(form.returnSelector()),
             QStringList({"Ничего", "Целое ", "Дробное", "Строка", "Символ", "Логическое"}));
    QCOMPARE(form.addParameterButton().text(), QString("+  Добавить параметр"));
    QCOMPARE(form.createButton().text(), QString("Создать функцию"));
    addRow("x", 0);
    QCOMPARE(items(*form.parameterTypes().first()), types);
    // addRow() overwrites the name, so the prompt of a new row can be seen only after a bare click
    // on the button.
    QTest::mouseClick(&functionForm().addParameterButton(), Qt::LeftButton);
    QCOMPARE(form.parameterNames().first()->text(), QString("имя параметра"));
}

// One row for each entry of the type selector. The choice decides both the type before the colon
// and the colour of the block.
void TestForms::variableFormCreatesTheChosenType_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("integer") << 0 << "int:скорость" << QColor(98, 178, 175);
    QTest::newRow("floating point") << 1 << "float:скорость" << QColor(130, 120, 120);
    QTest::newRow("string") << 2 << "String:скорость" << QColor(188, 141, 10);
    QTest::newRow("symbol") << 3 << "char:скорость" << QColor(150, 190, 50);
    QTest::newRow("boolean") << 4 << "bool:скорость" << QColor(22, 97, 58);
}

void TestForms::variableFormCreatesTheChosenType()
{
    QFETCH(int, choice);
    QFETCH(QString, signature);
    QFETCH(QColor, colour);
    choose(BlocksLibrary::Math);
    // Must exist before the click, as a spy counts only the signals sent after it was made.
    QSignalSpy changed(m_library.get(), &BlocksLibrary::changed);
    variableForm().typeSelector().setCurrentIndex(choice);
    // The spaces around the name must not reach the signature, yet the field keeps them, as
    // checked at the end.
    variableForm().nameField().setText("  скорость ");
    QTest::mouseClick(&variableForm().createButton(), Qt::LeftButton);

    QCOMPARE(changed.count(), 1);
    const Block &block = *m_library->category(BlocksLibrary::Math).blocks.back();
    QCOMPARE(block.signature, signature);
    QCOMPARE(block.view.mainColor, colour);
    // The sketch needs a Latin identifier, so the name is transliterated, while the signature
    // keeps it as typed.
    QCOMPARE(m_library->variables().last().identifier, QString("skorost"));
    // The form is not reset.
    QCOMPARE(variableForm().nameField().text(), QString("  скорость "));
    QCOMPARE(variableForm().typeSelector().currentIndex(), choice);
}

// The prompt is real text in the field, not a placeholder. It has to be selected by the click, or
// typing would add to it instead of replacing it.
void TestForms::clickOnThePromptSelectsItAndEnterCreates()
{
    choose(BlocksLibrary::Math);
    QLineEdit &field = variableForm().nameField();
    QCOMPARE(field.text(), QString("введите имя"));
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(10, field.height() / 2));
    QCOMPARE(field.selectedText(), QString("введите имя"));
    QSignalSpy changed(m_library.get(), &BlocksLibrary::changed);
    QTest::keyClicks(&field, "speed");
    // Return alone creates the variable; the button is not pressed here.
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_library->variables().last().name, QString("speed"));

    // A name of the user's own is not selected by a click: the cursor goes where it points.
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(10, field.height() / 2));
    // The field still holds `speed`, as creating a variable does not clear it, and that text is no
    // longer the prompt.
    QVERIFY(!field.hasSelectedText());
}

void TestForms::refusedVariableKeepsTheForm()
{
    choose(BlocksLibrary::Math);
    QSignalSpy changed(m_library.get(), &BlocksLibrary::changed);
    variableForm().nameField().setText("x");
    QTest::mouseClick(&variableForm().createButton(), Qt::LeftButton);
    // The first click creates `x` and leaves the name in the field, so the second asks for the
    // same name again. Only that one is refused: one message, one signal and one variable in all.
    QTest::mouseClick(&variableForm().createButton(), Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(),
             QStringList{"Ошибка при создании переменной. Такое имя уже есть!"});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_library->variables().size(), 1);
}

// Each row is run against what the test sets up first: the functions `f` with an integer and a
// float, `ш` with an integer, and the variable `v`. Where a row breaks two rules, its message
// shows which check comes first.
void TestForms::functionFormChecksInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("returnChoice");
    QTest::addColumn<QStringList>("parameters"); // "name:choice", oldest first
    QTest::addColumn<QString>("message");        // empty: created
    // The function name is bad too, but the repeated parameter is reported first. `a` and ` a `
    // count as the same name after trimming, although their types differ.
    QTest::newRow("parameter names repeat")
            << "1g" << 0 << QStringList{"a:0", " a :1"} << duplicateParameters;
    QTest::newRow("bad function name") << "1g" << 0 << QStringList{"a:0"} << invalidFunctionName;
    QTest::newRow("third parameter bad")
            << "g" << 0 << QStringList{"a:0", "b:0", "1x:0"} << invalidParameterName;
    // Choice 1 returns an integer while the existing `f` returns nothing. The return type and the
    // parameter names do not make an overload, so this is still a duplicate.
    QTest::newRow("same name and parameter types")
            << "f" << 1 << QStringList{"p:0", "q:1"} << duplicateSignature;
    // Both letters are written `sh` in the sketch, so the two functions would clash there though
    // their signatures differ.
    QTest::newRow("same in the sketch after transliteration")
            << "щ" << 0 << QStringList{"a:0"} << duplicateSignature;
    QTest::newRow("named like a variable") << "v" << 0 << QStringList{} << functionNameTaken;
    QTest::newRow("named like the sketch's loop")
            << "loop" << 0 << QStringList{} << functionNameTaken;
    // One float parameter against an integer and a float: the name is the same, the parameter
    // types are not, so it is created.
    QTest::newRow("another overload") << "f" << 0 << QStringList{"p:1"} << "";
    QTest::newRow("a and A") << "g" << 0 << QStringList{"a:0", "A:0"} << "";
}

void TestForms::functionFormChecksInOrder()
{
    QFETCH(QString, name);
    QFETCH(int, returnChoice);
    QFETCH(QStringList, parameters);
    QFETCH(QString, message);
    // Restoring puts functions into the library without using the form, so its fields and rows are
    // still untouched when the row is typed in.
    QVERIFY(m_library->restoreFunction("void:f %int %float", "f(%d, %f)", Qt::red, {"x", "y"}));
    QVERIFY(m_library->restoreFunction("void:ш %int", "sh(%d)", Qt::red, {"x"}));
    QVERIFY(m_library->createVariable("v", 1, Qt::red));
    choose(BlocksLibrary::MyBlocks);
    functionForm().nameField().setText(name);
    functionForm().returnSelector().setCurrentIndex(returnChoice);
    for (const QString &parameter : parameters)
        addRow(parameter.section(':', 0, 0), parameter.section(':', 1).toInt());

    QTest::mouseClick(&functionForm().createButton(), Qt::LeftButton);
    // At most one message is expected, so checking has to stop at the first rule that is broken.
    QCOMPARE(m_dialogs->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The two restored functions, plus the new one if it was accepted.
    QCOMPARE(functionSignatures(*m_library).size(), message.isEmpty() ? 3 : 2);
    // A refused function leaves every row as it was typed.
    QCOMPARE(functionForm().parameterRowCount(), message.isEmpty() ? 0 : parameters.size());
}

// Success clears the parameter rows only. Name, return type and, as the next test shows, colour
// stay for the next function.
void TestForms::createdFunctionTakesTheRowsAndKeepsNameAndReturn()
{
    choose(BlocksLibrary::MyBlocks);
    QSignalSpy changed(m_library.get(), &BlocksLibrary::changed);
    functionForm().nameField().setText(" ехать ");
    functionForm().returnSelector().setCurrentIndex(1);
    addRow("шаги", 0);
    addRow("скорость", 1);
    QTest::mouseClick(&functionForm().createButton(), Qt::LeftButton);

    QCOMPARE(changed.count(), 1);
    const Block &block = *m_library->category(BlocksLibrary::MyBlocks).blocks.back();
    // Parameters go in the order they were added, although the form lists its newest row first.
    QCOMPARE(block.signature, QString("int:ехать %int %float"));
    QCOMPARE(block.codeCall, QString("ehat(%d, %f)"));
    QCOMPARE(block.paramNames, QStringList({"шаги", "скорость"}));
    // The colour of new functions when none has been chosen.
    QCOMPARE(block.view.mainColor, QColor(255, 100, 50));
    QCOMPARE(functionForm().parameterRowCount(), 0);
    QCOMPARE(functionForm().nameField().text(), QString(" ехать "));
    QCOMPARE(functionForm().returnSelector().currentIndex(), 1);
    // With the rows gone, the upper widgets drop back to where they are in an empty form.
    QCOMPARE(placeOf(functionForm().returnLabel()).top(), 472);
}

void TestForms::colourButtonSetsTheColourOfLaterFunctions()
{
    // The next colour dialog is answered with this colour.
    m_dialogs->colours = {QColor(10, 200, 30)};
    choose(BlocksLibrary::MyBlocks);
    QTest::mouseClick(&functionForm().colourButton(), Qt::LeftButton);
    // The colour is kept in the library, not the form, and is read from there when a function is
    // created.
    QCOMPARE(m_library->functionColour, QColor(10, 200, 30));
    functionForm().nameField().setText("f");
    QTest::mouseClick(&functionForm().createButton(), Qt::LeftButton);
    QCOMPARE(m_library->category(BlocksLibrary::MyBlocks).blocks.back()->view.mainColor,
             QColor(10, 200, 30));
}

// A cancelled Qt colour dialog returns an invalid QColor. Storing that would leave later functions
// without a proper colour, so the default has to survive.
void TestForms::cancelledColourDialogKeepsTheColour()
{
    choose(BlocksLibrary::MyBlocks);
    QTest::mouseClick(&functionForm().colourButton(), Qt::LeftButton); // no colour scripted
    QCOMPARE(m_library->functionColour, QColor(255, 100, 50));
    QVERIFY(m_library->functionColour.isValid());
}

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
