/*
 * Checks blocks from construction to measuring: how a signature becomes labels and slots, which
 * bars and notches a type brings, what a copy keeps, and how clicks find a block. The tests build
 * their blocks with makeBlock() and read the fields directly; those about sizes call measure()
 * first, which works from the shared BlockMetrics::current(). A test that changes those metrics
 * must put them back for the ones after it. Expected debug lines are announced with
 * ignoreMessage() before the call that writes them, since QtTest fails a test whose announced
 * message never comes.
 */
#include "base/blocks/Block.h"
#include "base/blocks/TypeNames.h"
#include "gui/blocks/BlockLayout.h"
#include "gui/blocks/BlockMetrics.h"

#include <QtTest>

namespace {

// The position (10, 20) and the colour (1, 2, 3) are arbitrary but distinct, so that tests can
// tell them from defaults. The returned pointer owns the block: keep it alive while raw pointers
// into the block or its chain are in use.
StackPtr makeBlock(int objectType, const QString &signature, const QString &codeCall = QString())
{
    return StackPtr(new Block(objectType, 10, 20, signature, codeCall, QColor(1, 2, 3)));
}

// Starts with the head itself and follows next downward; a null head gives an empty list.
QList<int> chainTypes(Block *head)
{
    QList<int> types;
    for (Block *b = head; b; b = b->next)
        types.append(b->objectType);
    return types;
}

// Sets the geometry by hand instead of through measure(), so that hit tests have round numbers
// that do not depend on the font.
void place(Block *block, int x, int y, int width, int height)
{
    block->x = x;
    block->y = y;
    block->width = width;
    block->height = height;
}

} // namespace

// QtTest runs the private slots in the order of their declaration. A slot ending in _data is not a
// test: it fills the table for the test of the same name, which then runs once per row and reads
// the row with QFETCH.
class TestBlock : public QObject
{
    Q_OBJECT

private slots:
    void initialState();
    void compoundBlocksGrowTheirBars_data();
    void compoundBlocksGrowTheirBars();
    void barsAreLinkedAndOwned();
    void functionHeaderBarHasNoBottomTab();
    void notchesFollowObjectType_data();
    void notchesFollowObjectType();
    void argumentFlagHidesAndRestoresNotches();
    void copyHasFreshEmptySlots();
    void copyAsFunctionHeaderBuildsParameters();
    void parameterBlocksTakeSlotTypes();
    void paramNamesOnOtherBlocksAreOnlyStored();
    void argumentIndexOutOfRangeWritesDebugLine();
    void pluggingAndUnpluggingKeepsThePlaceholder();
    void hitTest_data();
    void hitTest();
    void objectNameIsTheFirstObjectSlotText();
    void nameComesFromTheFirstLabel();
    void errorIsAnOwnedCopy();
    void problemIsAnOwnedCopyThatCopiesLeaveBehind();
    void metricsFollowTheTextHeight();
    void scaleChangesFontSizes();
    void labelsAreMeasuredInTheLabelFont();
};

void TestBlock::initialState()
{
    // A signature is a type, a colon, then the label text with a % word for each slot. This one
    // has a single slot, %n, which is argument 0.
    StackPtr block = makeBlock(Block::Call, "void:Подождать %n секунд", "delay(%n*1000)");
    const BlockMetrics &metrics = BlockMetrics::current();
    // This text stands in until setNameFromLabel() gives the block a real name.
    QCOMPARE(block->name, QString("not created"));
    QCOMPARE(block->codeLine, 0);
    QCOMPARE(block->error(), nullptr);
    QCOMPARE(QPoint(block->x, block->y), QPoint(10, 20));
    QCOMPARE(block->view.mainColor, QColor(1, 2, 3));
    QCOMPARE(block->codeCall, QString("delay(%n*1000)"));
    // The size of a new empty slot follows its (empty) text: the default one.
    const Block *slot = block->getArg(0);
    QVERIFY(!slot->view.slotSize.isValid());
    // Measuring the block sizes its slots as well. The slot pointer taken before stays good,
    // because measuring changes the slot in place.
    measure(block.get());
    QCOMPARE(QSize(slot->width, slot->height), metrics.defaultSlotSize);
    QVERIFY(!block->selected);
    QVERIFY(!block->inSlot);
    QCOMPARE(block->next, nullptr);
}

// The chain column lists the objectType values met from the head downward. An if-else is three
// blocks: the head 2, the else bar 14 and the end bar 13; a plain call is just itself.
void TestBlock::compoundBlocksGrowTheirBars_data()
{
    QTest::addColumn<int>("objectType");
    QTest::addColumn<QList<int>>("chain");
    QTest::newRow("if-else") << 2 << QList<int>{2, 14, 13};
    QTest::newRow("if") << 1 << QList<int>{1, 13};
    QTest::newRow("while") << 0 << QList<int>{0, 13};
    QTest::newRow("function header") << 16 << QList<int>{16, 13};
    QTest::newRow("call") << 8 << QList<int>{8};
    QTest::newRow("start head") << 4 << QList<int>{4};
    QTest::newRow("return") << 17 << QList<int>{17};
}

void TestBlock::compoundBlocksGrowTheirBars()
{
    QFETCH(int, objectType);
    QFETCH(QList<int>, chain);
    // A function header writes this line while its end bar is set up. It is announced for that
    // type alone, as the other rows would fail waiting for it.
    if (objectType == Block::FunctionHeader)
        QTest::ignoreMessage(QtDebugMsg, "end bottomSlotVisible false");
    StackPtr block = makeBlock(objectType, "void:Если %bool то:", "if(%b) {");
    QCOMPARE(chainTypes(block.get()), chain);
    // Compound means having at least one bar, so a chain of one block must answer false.
    QCOMPARE(block->isCompound(), chain.size() > 1);
}

void TestBlock::barsAreLinkedAndOwned()
{
    StackPtr block = makeBlock(Block::IfElse, "void:Если %bool то:", "if(%b) {");
    // The constructor has already linked the bars, so they can be reached through next at once:
    // head, else bar, end bar.
    Block *otherwise = block->next;
    Block *end = otherwise->next;
    QCOMPARE(otherwise->prev, block.get());
    QCOMPARE(end->prev, otherwise);
    QCOMPARE(block->lastInChain(), end);
    for (Block *bar : {otherwise, end}) {
        // Both bars name the head as owner, not the bar above them, so that any part of the
        // compound leads straight to its head.
        QCOMPARE(bar->owner, block.get());
        QCOMPARE(bar->view.mainColor, block->view.mainColor);
        // Bars take the head's colour but not its place: the head is at (10, 20) and they start at
        // (0, 0).
        QCOMPARE(QPoint(bar->x, bar->y), QPoint(0, 0));
        QVERIFY(bar->topSlotVisible);
        QVERIFY(bar->bottomSlotVisible);
    }
    // The first colon alone separates type from label, so the second one stays in the text and the
    // label is "иначе:".
    QCOMPARE(otherwise->signature, QString("void:иначе:"));
    QCOMPARE(otherwise->codeCall, QString("} else {"));
    QCOMPARE(otherwise->labels, QStringList{"иначе:"});
    QCOMPARE(end->signature, QString("void:"));
    QCOMPARE(end->codeCall, QString("}"));
    // Nothing after the colon gives no label at all, not a list with one empty label.
    QCOMPARE(end->labels, QStringList());
}

void TestBlock::functionHeaderBarHasNoBottomTab()
{
    QTest::ignoreMessage(QtDebugMsg, "end bottomSlotVisible false");
    StackPtr header = makeBlock(Block::FunctionHeader, "void:blink");
    // The bar under an if-else shows both notches; under a function header it loses the lower one
    // and keeps the upper.
    QVERIFY(!header->next->bottomSlotVisible);
    QVERIFY(header->next->topSlotVisible);

    // Owning a bar later has the same effect.
    StackPtr bar = makeBlock(Block::EndBar, "void:", "}");
    // This bar is built alone and so begins with both notches. Setting the owner is what hides the
    // lower one, which shows that the rule sits in setOwner() and not just in building a header.
    bar->setOwner(header.get());
    QCOMPARE(bar->owner, header.get());
    QVERIFY(!bar->bottomSlotVisible);
    bar->setOwner(nullptr);
    QCOMPARE(bar->owner, nullptr);
}

// The two extra columns are distances from notchX. Blocks that open a body have their lower notch
// moved right by one indent, and the end bar has its upper notch moved by as much, so that the
// body's notches line up with both.
void TestBlock::notchesFollowObjectType_data()
{
    QTest::addColumn<int>("objectType");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<int>("extraTopX");
    QTest::addColumn<int>("extraBottomX");
    const int indent = BlockMetrics::current().indent;
    QTest::newRow("while") << 0 << true << true << 0 << indent;
    QTest::newRow("if-else") << 2 << true << true << 0 << indent;
    QTest::newRow("variable") << 3 << false << false << 0 << 0;
    QTest::newRow("start head") << 4 << false << true << 0 << 0;
    QTest::newRow("assignment") << 5 << true << true << 0 << 0;
    QTest::newRow("object variable") << 6 << false << false << 0 << 0;
    QTest::newRow("call") << 8 << true << true << 0 << 0;
    QTest::newRow("comparison") << 9 << false << false << 0 << 0;
    QTest::newRow("connective") << 10 << false << false << 0 << 0;
    QTest::newRow("value kind") << 11 << false << false << 0 << 0;
    QTest::newRow("arithmetic") << 12 << false << false << 0 << 0;
    QTest::newRow("end bar") << 13 << true << true << indent << 0;
    QTest::newRow("else bar") << 14 << true << true << 0 << 0;
    QTest::newRow("function header") << 16 << false << true << 0 << indent;
    QTest::newRow("return") << 17 << true << false << 0 << 0;
}

void TestBlock::notchesFollowObjectType()
{
    QFETCH(int, objectType);
    QFETCH(bool, top);
    QFETCH(bool, bottom);
    QFETCH(int, extraTopX);
    QFETCH(int, extraBottomX);
    if (objectType == Block::FunctionHeader)
        QTest::ignoreMessage(QtDebugMsg, "end bottomSlotVisible false");
    StackPtr block = makeBlock(objectType, "void:x");
    QCOMPARE(block->topSlotVisible, top);
    QCOMPARE(block->bottomSlotVisible, bottom);
    // Read again here rather than passed in the table; both readings agree because no test changes
    // the metrics between the table and its rows.
    const int notchX = BlockMetrics::current().notchX;
    // topX and bottomX are results of measuring, so this has to come before they are compared. For
    // "while" they become notchX and notchX + indent.
    measure(block.get());
    QCOMPARE(block->view.topX, notchX + extraTopX);
    QCOMPARE(block->view.bottomX, notchX + extraBottomX);
    // Value kinds are the types with neither notch. A start head or a return has one of them and
    // is not a value.
    QCOMPARE(block->isValueKind(), !top && !bottom);
}

void TestBlock::argumentFlagHidesAndRestoresNotches()
{
    // A start head has a lower notch but no upper one. That tells a return to the type's own
    // notches from simply switching both on.
    StackPtr block = makeBlock(Block::StartHead, "void: Старт      ");
    block->setInSlot(true);
    QVERIFY(block->inSlot);
    QVERIFY(!block->topSlotVisible);
    QVERIFY(!block->bottomSlotVisible);
    block->setInSlot(false);
    QVERIFY(!block->inSlot);
    QVERIFY(!block->topSlotVisible);
    QVERIFY(block->bottomSlotVisible);
}

void TestBlock::copyHasFreshEmptySlots()
{
    StackPtr source = makeBlock(Block::Call, "void:Серво %Servo на угол %n", "%s.write(%d)");
    // Gives the source a name other than the initial one, so that the comparison below proves that
    // the name was copied.
    source->setNameFromLabel();
    source->getArg(1)->setLineEditText("90");
    // Both slots are now in use, one by text and one by a plugged block, and neither may reach the
    // copy.
    source->setArg(
            StackPtr(new Block(Block::ObjectVariable, 0, 0, "Servo:servo1", QString(), Qt::blue)),
            0);
    source->selected = true;
    source->codeLine = 12;
    source->setError(SourceCodeError{"sketch.ino", 12, 3, "ctx", "msg"});

    // The copy constructor keeps what describes the block: type, signature, code, colour, position
    // and name. State from use, such as selection, code line, error, links and slot contents,
    // starts afresh.
    StackPtr copy(new Block(*source));
    QCOMPARE(copy->objectType, source->objectType);
    QCOMPARE(copy->signature, source->signature);
    QCOMPARE(copy->codeCall, source->codeCall);
    QCOMPARE(copy->view.mainColor, source->view.mainColor);
    QCOMPARE(QPoint(copy->x, copy->y), QPoint(source->x, source->y));
    QCOMPARE(copy->name, source->name);
    QCOMPARE(copy->argCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(copy->getArg(i)->objectType, int(Block::SlotPlaceholder));
        QCOMPARE(copy->getArg(i)->lineEditText, QString());
        // The copy's slots must point to the copy; a parent left on the source would tie the two
        // blocks together.
        QCOMPARE(copy->getArg(i)->parent, copy.get());
    }
    QVERIFY(!copy->selected);
    QCOMPARE(copy->codeLine, 0);
    QCOMPARE(copy->error(), nullptr);
    QCOMPARE(copy->prev, nullptr);
}

void TestBlock::copyAsFunctionHeaderBuildsParameters()
{
    StackPtr entry = makeBlock(Block::Call, "void:move %int %float", "move(%d, %f)");
    // A call merely stores the names, so its slots stay empty until a function header is made from
    // it.
    entry->setParamNames({"шаги", "speed"});
    QCOMPARE(entry->getArg(0)->objectType, int(Block::SlotPlaceholder));

    QTest::ignoreMessage(QtDebugMsg, "end bottomSlotVisible false");
    // This constructor copies a block under another type. As the new type is a function header, it
    // gets an end bar and turns the stored names into parameter blocks.
    StackPtr header(new Block(*entry, Block::FunctionHeader));
    QCOMPARE(header->objectType, int(Block::FunctionHeader));
    QCOMPARE(header->paramNames, QStringList({"шаги", "speed"}));
    QCOMPARE(chainTypes(header.get()), QList<int>({16, 13}));
    // The slot's type and the parameter's name make the signature: %int and "шаги" give
    // "int:шаги". The block's name is the same word in Latin letters, "shagi".
    QCOMPARE(header->getArg(0)->signature, QString("int:шаги"));
    QCOMPARE(header->getArg(0)->name, QString("shagi"));
    QCOMPARE(header->getArg(1)->signature, QString("float:speed"));
}

void TestBlock::parameterBlocksTakeSlotTypes()
{
    QTest::ignoreMessage(QtDebugMsg, "end bottomSlotVisible false");
    StackPtr header = makeBlock(Block::FunctionHeader, "int:f %String %bool");
    // Here the names arrive after the header exists, and the parameters are built at once, without
    // a copy.
    header->setParamNames({"text", "flag"});
    const QList<QColor> colours = {typeColour(TypeNames::String), typeColour(TypeNames::Bool)};
    for (int i = 0; i < 2; ++i) {
        Block *parameter = header->getArg(i);
        QCOMPARE(parameter->objectType, int(Block::VariableBlock));
        // slot(i) gives the placeholder even while a parameter covers it, whereas getArg(i) gives
        // the parameter. The type is taken over from the placeholder.
        QCOMPARE(parameter->returnType, header->slot(i)->returnType);
        QCOMPARE(parameter->view.mainColor, colours[i]);
        QCOMPARE(parameter->codeCall, QString());
        QCOMPARE(parameter->parent, header.get());
        QCOMPARE(parameter->argIndex, i);
        QVERIFY(parameter->inSlot);
        // Variables have no notches of their own, and being in a slot does not bring any.
        QVERIFY(!parameter->topSlotVisible && !parameter->bottomSlotVisible);
        // The placeholder stays behind the parameter.
        QCOMPARE(header->slot(i)->objectType, int(Block::SlotPlaceholder));
    }
    QCOMPARE(header->getArg(0)->name, QString("text"));
}

void TestBlock::paramNamesOnOtherBlocksAreOnlyStored()
{
    StackPtr call = makeBlock(Block::Call, "void:f %int");
    call->setParamNames({"a"});
    QCOMPARE(call->paramNames, QStringList{"a"});
    // getArg() falls back to the placeholder when nothing is plugged in, so equal pointers mean
    // that no parameter was built.
    QCOMPARE(call->getArg(0), call->slot(0));

    // An empty list changes nothing: the names given before stay.
    call->setParamNames({});
    QCOMPARE(call->paramNames, QStringList{"a"});

    // More names than slots, as a damaged file could give: only the slots get blocks.
    QTest::ignoreMessage(QtDebugMsg, "end bottomSlotVisible false");
    StackPtr header = makeBlock(Block::FunctionHeader, "void:f %int");
    header->setParamNames({"a", "b"});
    QCOMPARE(header->argCount(), 1);
    QCOMPARE(header->getArg(0)->signature, QString("int:a"));
}

void TestBlock::argumentIndexOutOfRangeWritesDebugLine()
{
    StackPtr block = makeBlock(Block::Call, "void:Серво %Servo на угол %n");
    QTest::ignoreMessage(QtDebugMsg, "EXCEPTION: try get arg block");
    // The block has two slots, 0 and 1, so argCount() is the first index past the end. The call
    // answers with null and a debug line.
    QCOMPARE(block->getArg(block->argCount()), nullptr);
    // An announcement covers one message, so it is repeated for the next call.
    QTest::ignoreMessage(QtDebugMsg, "EXCEPTION: try get arg block");
    QCOMPARE(block->getArg(-1), nullptr);

    StackPtr noSlots = makeBlock(Block::Call, "void:Включить вывод на экран");
    QVERIFY(!noSlots->hasArgs());
    QTest::ignoreMessage(QtDebugMsg, "EXCEPTION: try get arg block");
    QCOMPARE(noSlots->getArg(0), nullptr);

    StackPtr value(new Block(Block::VariableBlock, 0, 0, "int:x", QString(), Qt::red));
    // Kept for comparison, because the smart pointer is null once it has been moved from.
    Block *raw = value.get();
    QTest::ignoreMessage(QtDebugMsg, "EXCEPTION: try set arg block");
    // A refused block comes back to the caller, who owns it again; without that it would be lost
    // with the call. Index 2 is just past the last slot.
    StackPtr back = block->setArg(std::move(value), 2);
    QCOMPARE(back.get(), raw);
    QCOMPARE(block->getArg(1)->objectType, int(Block::SlotPlaceholder));
}

void TestBlock::pluggingAndUnpluggingKeepsThePlaceholder()
{
    StackPtr block = makeBlock(Block::Call, "void:Напечатать %a");
    Block *placeholder = block->getArg(0);
    StackPtr value(new Block(Block::VariableBlock, 0, 0, "int:x", QString(), Qt::red));
    Block *raw = value.get();

    // setArg() returns the block it displaces. A placeholder is not handed out, so filling an
    // empty slot returns null.
    QCOMPARE(block->setArg(std::move(value), 0).get(), nullptr);
    QCOMPARE(block->getArg(0), raw);
    QCOMPARE(block->slot(0), placeholder);

    // Setting null unplugs: the value goes back to the caller as its owner, and the same
    // placeholder object shows again, not a new one.
    StackPtr taken = block->setArg(nullptr, 0);
    QCOMPARE(taken.get(), raw);
    QCOMPARE(block->getArg(0), placeholder);
}

// The points fit the rectangles placed in hitTest(). The statement covers x from 100 to 200 and y
// from 100 to 130, and the edges tested, x = 100 and y = 130, lie outside. At (135, 105) the
// statement, the comparison (120 to 160) and its first slot (130 to 140) all cover the point, and
// the innermost wins.
void TestBlock::hitTest_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("expected");
    QTest::newRow("statement label") << QPoint(105, 105) << "statement";
    QTest::newRow("value block body") << QPoint(125, 105) << "value";
    QTest::newRow("slot inside value") << QPoint(135, 105) << "inner slot";
    QTest::newRow("second slot") << QPoint(175, 105) << "outer slot";
    QTest::newRow("left edge") << QPoint(100, 105) << "none";
    QTest::newRow("bottom edge") << QPoint(105, 130) << "none";
    QTest::newRow("outside") << QPoint(50, 50) << "none";
    QTest::newRow("end bar") << QPoint(105, 205) << "compound";
    QTest::newRow("else bar") << QPoint(105, 175) << "compound";
}

void TestBlock::hitTest()
{
    QFETCH(QPoint, point);
    QFETCH(QString, expected);

    // A statement with a comparison in its first slot, beside an if-else with its bars.
    StackPtr statement = makeBlock(Block::Call, "void:%bool и %a");
    StackPtr value = makeBlock(Block::Comparison, "bool:  %a < %a  ");
    Block *comparison = value.get();
    // Plugging comes before placing, because the raw pointer keeps reaching the comparison after
    // the statement has taken it over.
    statement->setArg(std::move(value), 0);
    place(statement.get(), 100, 100, 100, 30);
    place(comparison, 120, 100, 40, 30);
    place(comparison->getArg(0), 130, 100, 10, 30);
    place(comparison->getArg(1), 145, 100, 10, 30);
    place(statement->getArg(1), 170, 100, 10, 30);

    StackPtr compound = makeBlock(Block::IfElse, "void:Если %bool то:");
    place(compound.get(), 100, 140, 100, 20);
    // Moved far from the tested points, so that the compound's own slot cannot answer for its
    // bars.
    place(compound->getArg(0), 300, 300, 1, 1);
    place(compound->next, 100, 170, 100, 10);
    place(compound->next->next, 100, 200, 100, 10);

    // The table rows are made before these blocks exist, so they carry names, which are turned
    // into pointers here.
    const QMap<QString, Block *> blocks = {{"statement", statement.get()},
                                           {"value", comparison},
                                           {"inner slot", comparison->getArg(0)},
                                           {"outer slot", statement->getArg(1)},
                                           {"compound", compound.get()},
                                           {"none", nullptr}};
    // A block answers for itself and what is plugged into it, but not for the blocks below, so the
    // loop asks the chain one by one. At (105, 205) the end bar is hit, yet the answer is the
    // compound's head.
    Block *hit = statement->hitTest(point.x(), point.y());
    for (Block *b = compound.get(); b && !hit; b = b->next)
        hit = b->hitTest(point.x(), point.y());
    QCOMPARE(hit, blocks.value(expected));
}

void TestBlock::objectNameIsTheFirstObjectSlotText()
{
    StackPtr setup = makeBlock(
            Block::ObjectSetup, "Servo:Настроить серво %Servo на пин %int", "%s.attach(%d)");
    QCOMPARE(setup->objectName(), QString());
    // The pin is filled in first, so the name has to come from the object slot and not from
    // whichever slot got text first.
    setup->getArg(1)->setLineEditText("9");
    setup->getArg(0)->setLineEditText("servo1");
    QCOMPARE(setup->objectName(), QString("servo1"));

    // An %int slot is not an object slot, so its text is never taken for an object's name.
    StackPtr plain = makeBlock(Block::Call, "void:Подать напряжение на пин %int");
    plain->getArg(0)->setLineEditText("13");
    QCOMPARE(plain->objectName(), QString());
}

void TestBlock::nameComesFromTheFirstLabel()
{
    StackPtr variable = makeBlock(Block::VariableBlock, "int:скорость мотора  ");
    variable->setNameFromLabel();
    // The label is put into Latin letters, the space inside becomes an underscore, and the spaces
    // at the end are dropped.
    QCOMPARE(variable->name, QString("skorost_motora"));
    StackPtr unlabelled = makeBlock(Block::EndBar, "void:");
    unlabelled->setNameFromLabel();
    // Without a label the name becomes empty, replacing the initial text.
    QCOMPARE(unlabelled->name, QString());
}

void TestBlock::errorIsAnOwnedCopy()
{
    StackPtr block = makeBlock(Block::Call, "void:x");
    {
        // The error dies at the end of this scope. If the block kept its address instead of a
        // copy, the checks below would read a dead object.
        const SourceCodeError error{"sketch.ino", 9, 5, "In function", "'y' was not declared"};
        block->setError(error);
    }
    QVERIFY(block->error());
    QCOMPARE(block->error()->line, 9);
    QCOMPARE(block->error()->message, QString("'y' was not declared"));
    block->clearError();
    QCOMPARE(block->error(), nullptr);
}

void TestBlock::problemIsAnOwnedCopyThatCopiesLeaveBehind()
{
    StackPtr block = makeBlock(Block::Call, "void:Подождать %n секунд", "delay(%n*1000)");
    {
        // The scope ends before the problem is read, as with the error above, so the block must
        // hold its own copy.
        const Problem problem{block.get(), Problem::Kind::Warning, "Подождите"};
        block->setProblem(problem);
    }
    QVERIFY(block->problem());
    QCOMPARE(block->problem()->kind, Problem::Kind::Warning);
    QCOMPARE(block->problem()->message, QString("Подождите"));
    // The temporary copy has no problem, while the original still holds its own until
    // clearProblem().
    QCOMPARE(Block(*block).problem(), nullptr);
    block->clearProblem();
    QCOMPARE(block->problem(), nullptr);
}

void TestBlock::metricsFollowTheTextHeight()
{
    // A separate object at scale 1.0, so the shared metrics neither matter here nor change.
    const BlockMetrics metrics(1.0);
    const int textHeight = QFontMetrics(metrics.labelFont).height();
    // Row height is the text height plus 2, and the other lengths derive from it with fractions
    // cut off. A text height of 16 gives h = 18: headHeight 27, barHeight 15, boolSlotWidth 18
    // (from 18.9), bevel 2, notchDepth 4, stackGap 1 and spineWidth 8.
    const int h = textHeight + 2;
    QCOMPARE(metrics.fontPointSize, 10);
    QCOMPARE(metrics.editFontPointSize, 9);
    // family() returns the name that was asked for, so this holds even where the system
    // substitutes another font.
    QCOMPARE(metrics.labelFont.family(), QString("MS Shell Dlg 2"));
    QCOMPARE(metrics.textHeight, textHeight);
    QCOMPARE(metrics.rowHeight, h);
    QCOMPARE(metrics.headHeight, int(h * 1.5));
    QCOMPARE(metrics.barHeight, h - 3);
    QCOMPARE(metrics.boolSlotWidth, int(h * 1.05));
    QCOMPARE(metrics.notchX, h + 2);
    QCOMPARE(metrics.bevel, h / 9);
    QCOMPARE(metrics.notchDepth, h / 4);
    QCOMPARE(metrics.sidePadding, int(h / 1.5));
    QCOMPARE(metrics.stackGap, h / 15);
    QCOMPARE(metrics.spineWidth, h / 2 - 1);
    QCOMPARE(metrics.textLeft, h / 2 - 2);
    // With h = 18 this is (1 + 2) + 8 = 11: the gap between stacked blocks plus 2, then the width
    // of the spine.
    QCOMPARE(metrics.indent, (h / 15 + 2) + (h / 2 - 1));
    QCOMPARE(metrics.defaultSlotSize, QSize(textHeight, textHeight));
}

void TestBlock::scaleChangesFontSizes()
{
    // A pattern, because the height in the message depends on the installed fonts.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Default textHeight = \\d+$"));
    BlockMetrics::compute(1.5);
    const BlockMetrics &metrics = BlockMetrics::current();
    // 10 points times 1.5. The edit font stays one point smaller than the label font, as it is at
    // scale 1.0.
    QCOMPARE(metrics.fontPointSize, 15);
    QCOMPARE(metrics.editFontPointSize, 14);
    QVERIFY(metrics.textHeight > BlockMetrics(1.0).textHeight);
    StackPtr block = makeBlock(Block::Call, "void:x %n");
    measure(block.get());
    QCOMPARE(QSize(block->getArg(0)->width, block->getArg(0)->height), metrics.defaultSlotSize);

    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Default textHeight"));
    // The metrics are shared by the whole program, and labelsAreMeasuredInTheLabelFont() expects
    // 10-point labels, so the scale goes back to 1.0.
    BlockMetrics::compute(1.0);
}

void TestBlock::labelsAreMeasuredInTheLabelFont()
{
    StackPtr block = makeBlock(Block::Call, "void:Серво %Servo на угол %n");
    // Built by hand instead of taken from the metrics, so that a wrong font there would show up as
    // different widths.
    QFont font("MS Shell Dlg 2");
    font.setPointSize(10);
    const QFontMetrics fm(font);
    // One entry per piece of the signature, in order, with 0 for a slot. A label keeps the space
    // before the next slot but not the one after the previous slot, hence "на угол ".
    const QVector<int> widths
            = {fm.horizontalAdvance("Серво "), 0, fm.horizontalAdvance("на угол "), 0};
    measure(block.get());
    QCOMPARE(block->view.labelWidths, widths);
    QCOMPARE(block->view.labelsWidth, widths[0] + widths[2]);
    // Guards against a font that measures nothing, with which zeros would match zeros above.
    QVERIFY(widths[0] > 0);
}

// Font metrics need a GUI application, so this test cannot use the guiless main of the
// architecture tests.
QTEST_MAIN(TestBlock)
#include "tst_block.moc"
