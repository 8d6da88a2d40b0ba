/*
 * Builds the blocks of a program from their signatures, links them into chains and slots, and
 * turns them into source text. init() resets a block and parses its signature into labels and slot
 * placeholders; the constructors that call it then add the end and else bars, whereas readJson()
 * fills the arguments and adds no bars. A block owns its arguments, and StackDeleter frees a chain
 * through the plain next pointers; prev, parent and owner only point back. Edits call
 * contentChanged(), which resets the stored measure and code marks up through the parents.
 */
#include "Block.h"

#include "BlockFields.h"
#include "Catalogue.h"
#include "TypeNames.h"
#include "base/core/Identifiers.h"

#include <QDebug>
#include <QJsonArray>

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Blocks of one kind share their texts: a big program holds thousands of each, and a
// copy of its own per block would be most of a block's memory.
const QString &sharedText(const QString &text)
{
    // The set is never emptied, so a text stays until the program ends. Assigning the result to a
    // QString shares its characters instead of copying them.
    static QSet<QString> texts;
    return *texts.insert(text);
}

// The label pieces of a signature, one list for every block that has it.
const QStringList &sharedLabels(const QString &signature, const QStringList &labels)
{
    // The first list stored for a signature serves all later ones, so the labels passed in must
    // follow from the signature alone.
    static QHash<QString, QStringList> lists;
    auto found = lists.constFind(signature);
    if (found == lists.constEnd())
        found = lists.insert(signature, labels);
    return *found;
}

// The name made from a first label, one text for every block that has the label.
const QString &nameFromLabel(const QString &label)
{
    static QHash<QString, QString> names;
    auto found = names.constFind(label);
    if (found == names.constEnd())
        found = names.insert(label, transliterate(trimTrailingSpace(label)));
    return *found;
}

// The signature a block takes from its file fields. A slot placeholder has a type and the
// text typed into it, nothing more: the labels and slots of a longer signature (a damaged
// file) would not be written back, since a placeholder is written with its type alone, so
// they are not read either.
QString fileSignature(const BlockFields &fields)
{
    if (fields.objectType != Block::SlotPlaceholder)
        return Catalogue::fileSignature(fields.signature);
    const int colon = fields.signature.indexOf(QLatin1Char(':'));
    // The colon is kept because parseSignature() finds the type by it: "int:abc %int" becomes
    // "int:", a type without labels or slots.
    return colon < 0 ? fields.signature : fields.signature.left(colon + 1);
}

} // namespace

void StackDeleter::operator()(Block *head) const
{
    // The block's own destructor leaves next alone, so the chain is freed here, and in a loop, so
    // that a long chain does not deepen the call stack. The link is read before its block is
    // deleted.
    while (head) {
        Block *below = head->next;
        delete head;
        head = below;
    }
}

// Leaves the block without signature or bars; readArguments() makes one this way and has
// readJson() fill it.
Block::Block() = default;

Block::Block(int objectType,
             int x,
             int y,
             const QString &signature,
             const QString &codeCall,
             const QColor &colour)
{
    init(objectType, x, y, signature, codeCall, colour);
    // Must follow init(), which clears next and sets the kind and colour the bars are made from.
    createCompanions();
}

Block::Block(const Block &source)
    : Block(source, source.objectType)
{}

// Plugged-in arguments, typed text and neighbours are not copied. A compound block gets new bars
// of its own, and a function header new parameter blocks made from the names.
Block::Block(const Block &source, int objectType)
{
    init(objectType, source.x, source.y, source.signature, source.codeCall, source.view.mainColor);
    name = source.name;
    if (objectType == FunctionHeader)
        setParamNames(source.paramNames);
    createCompanions();
}

Block::~Block() = default;

// Neither the chain below nor the link from above is released or updated: next and prev are simply
// cleared, so the block must not be linked into a chain when this runs.
void Block::init(int objectType,
                 int x,
                 int y,
                 const QString &signature,
                 const QString &codeCall,
                 const QColor &colour)
{
    codeLine = 0;
    m_error.reset();
    m_problem.reset();
    m_arguments.clear();
    paramNames.clear();
    owner = nullptr;
    next = nullptr;
    prev = nullptr;
    parent = nullptr;

    this->codeCall = sharedText(codeCall);
    view = BlockView(colour);
    this->x = x;
    this->y = y;
    this->objectType = objectType;
    lineEditText.clear();
    // Sized by the layout.
    width = 0;
    height = 0;

    inSlot = false;
    selected = false;
    showDefaultNotches();

    // Comes after the fields above: the slots are appended to the emptied argument list, and
    // showWording() looks the block up by its kind and code template.
    parseSignature(signature);
    name = QStringLiteral("not created");
}

// A value has no notches, the two head kinds have none on top, and Return has none below, so
// nothing can follow it.
void Block::showDefaultNotches()
{
    const bool value = isValueType(objectType);
    topSlotVisible = !value && objectType != StartHead && objectType != FunctionHeader;
    bottomSlotVisible = !value && objectType != Return;
}

// For "int:set %int to %char" the type comes from "int", the labels become "set ", "", "to ", ""
// and two slots are added, typed from "int" and "char". Each empty label marks the place of a
// slot.
void Block::parseSignature(const QString &signature)
{
    contentChanged();
    this->signature = sharedText(signature);
    returnType = TypeNames::NoType;
    labels.clear();

    const int colon = signature.indexOf(QLatin1Char(':'));
    // Without a colon, as in the empty signature of a new placeholder, the block keeps NoType and
    // gets no labels or slots.
    if (colon < 0)
        return;
    returnType = typeIndex(signature.left(colon));

    bool inPlaceholder = false;
    QString token;
    QString label;
    for (int i = colon + 1; i < signature.size(); ++i) {
        const QChar c = signature.at(i);
        if (inPlaceholder) {
            // The character that ends a placeholder is used up: a space does not start the next
            // label, and a "%" here does not open another slot.
            if (c == QLatin1Char(' ') || c == QLatin1Char('%')) {
                addSlot(typeIndex(token));
                token.clear();
                inPlaceholder = false;
            } else {
                token.append(c);
            }
        } else if (c != QLatin1Char('%')) {
            label.append(c);
            if (i == signature.size() - 1)
                labels.append(label);
        } else {
            if (!label.isEmpty()) {
                labels.append(label);
                label.clear();
            }
            labels.append(QString());
            inPlaceholder = true;
        }
    }
    // The signature ended inside a placeholder, so no space or "%" has closed its last slot yet.
    if (!token.isEmpty())
        addSlot(typeIndex(token));
    // Shared before showWording() runs, since a wording also depends on the kind and the code
    // template and must not get into the list kept per signature.
    labels = sharedLabels(this->signature, labels);
    slotOrder.clear();
    showWording();
}

// Replaces the labels and the order in which slots are shown. The arguments themselves stay in
// signature order, which is the order expandTemplate() uses.
void Block::showWording()
{
    const Catalogue::Entry *entry = Catalogue::find(objectType, signature, codeCall);
    if (!entry)
        return;
    if (const Wording *wording = Catalogue::wording(*entry, argCount())) {
        labels = wording->labels;
        slotOrder = wording->slotOrder;
    }
}

void Block::addSlot(int type)
{
    StackPtr placeholder(
            new Block(SlotPlaceholder, 0, 0, QString(), QString(), QColor(100, 142, 228)));
    // The placeholder's own signature is empty and gave it NoType, so the type is set afterwards.
    placeholder->returnType = type;
    placeholder->setInSlot(true);
    placeholder->parent = this;
    // Read before the push, the count is the index the new slot is about to get.
    placeholder->argIndex = argCount();
    m_arguments.push_back({std::move(placeholder), nullptr});
}

// Expects nothing below the block yet, since linkBelow() overwrites next. An IfElse becomes the
// chain block, else bar, end bar; the other compound kinds get the end bar alone.
void Block::createCompanions()
{
    switch (objectType) {
    case IfElse: {
        // release() hands the bar over to the chain, where StackDeleter reaches it through next.
        Block *end = makeBar(Catalogue::endBar()).release();
        Block *otherwise = makeBar(Catalogue::elseBar()).release();
        linkBelow(otherwise);
        otherwise->linkBelow(end);
        otherwise->setOwner(this);
        end->setOwner(this);
        break;
    }
    case WhileLoop:
    case If:
    case FunctionHeader: {
        Block *end = makeBar(Catalogue::endBar()).release();
        linkBelow(end);
        end->setOwner(this);
        // Wanted in the log, as logs have always shown it: whether a function's end bar
        // takes a block below it.
        if (objectType == FunctionHeader)
            qDebug() << "end bottomSlotVisible" << end->bottomSlotVisible;
        break;
    }
    default:
        break;
    }
}

StackPtr Block::makeBar(const Catalogue::Entry &bar) const
{
    return StackPtr(new Block(bar.objectType,
                              0,
                              0,
                              QString::fromUtf8(bar.signature),
                              QString::fromLatin1(bar.codeTemplate),
                              view.mainColor));
}

void Block::linkBelow(Block *bar)
{
    next = bar;
    bar->prev = this;
}

// Turns a position on screen into an argument index: with slotOrder {1, 0}, shown position 0 is
// argument 1. Positions beyond the list, or all of them when it is empty, stand for themselves.
Block *Block::shownArg(int shown) const
{
    return getArg(shown < slotOrder.size() ? slotOrder.at(shown) : shown);
}

Block *Block::getArg(int index) const
{
    if (index < 0 || index >= argCount()) {
        qDebug() << "EXCEPTION: try get arg block";
        return nullptr;
    }
    const Argument &argument = m_arguments[size_t(index)];
    // A plugged-in value hides the placeholder, which stays in place behind it and shows again
    // once the value is taken out.
    return argument.value ? argument.value.get() : argument.placeholder.get();
}

// Returns the value that was plugged in before, or `value` itself when the index is out of range,
// so the caller owns whatever comes back. The parent, inSlot and argIndex of both blocks are left
// to the caller.
StackPtr Block::setArg(StackPtr value, int index)
{
    if (index < 0 || index >= argCount()) {
        qDebug() << "EXCEPTION: try set arg block";
        return value;
    }
    std::swap(m_arguments[size_t(index)].value, value);
    contentChanged();
    return value;
}

// Gives the placeholder even while a value covers it, unlike getArg().
Block *Block::slot(int index) const
{
    if (index < 0 || index >= argCount())
        return nullptr;
    return m_arguments[size_t(index)].placeholder.get();
}

Block *Block::lastInChain() const
{
    Block *block = const_cast<Block *>(this);
    while (block->next)
        block = block->next;
    return block;
}

QRect Block::chainArea() const
{
    // Starting from one pixel keeps the area valid before the layout has run: QRect's union skips
    // rectangles of zero width and height.
    QRect area(x, y, 1, 1);
    for (const Block *block = this; block; block = block->next)
        area |= QRect(block->x, block->y, block->width, block->height);
    return area;
}

// Climbs out of nested slots to the outermost block, the one that can stand in a chain.
Block *Block::chainBlock()
{
    Block *block = this;
    while (block->inSlot && block->parent)
        block = block->parent;
    return block;
}

// Start it on a compound block. For an If holding a WhileLoop the count goes 1, 2, 1 at the inner
// end bar and 0 at the If's own, which is returned. Without a matching end bar the last block of
// the chain is the answer.
Block *Block::endOfCompound()
{
    int open = 0;
    for (Block *b = this; b; b = b->next) {
        if (b->isCompound())
            ++open;
        else if (b->objectType == EndBar && --open == 0)
            return b;
    }
    return lastInChain();
}

bool Block::isWholeRun(const Block *first, const Block *last)
{
    // The compound blocks still open, innermost last. A bar must belong to the innermost one, so a
    // run that starts inside a compound block fails at its bar. For If, A, end bar, the run from
    // If to A is not whole, the run from If to the end bar is.
    QList<const Block *> open;
    for (const Block *block = first; block; block = block->next) {
        if (block->isCompound())
            open.append(block);
        else if (block->isBar() && (open.isEmpty() || open.last() != block->owner))
            return false;
        else if (block->objectType == EndBar)
            open.removeLast();
        // Tested after the block has been counted, so `last` belongs to the run. If it is never
        // met, the answer is false.
        if (block == last)
            return open.isEmpty();
    }
    return false;
}

QString Block::firstLabel() const
{
    return labels.isEmpty() ? QString() : labels.first();
}

void Block::setNameFromLabel()
{
    // For variables this name is what generateCode() puts into the program.
    name = nameFromLabel(firstLabel());
}

void Block::setParamNames(const QStringList &names)
{
    // An empty list changes nothing; names set earlier stay.
    if (names.isEmpty())
        return;
    paramNames = names;
    if (objectType != FunctionHeader)
        return;
    // A header without enough slots for its names (a damaged file) gets as many
    // parameter blocks as it has slots.
    for (int i = 0; i < paramNames.size() && i < argCount(); ++i) {
        // The type comes from the placeholder, not from a parameter block that may already cover
        // it.
        const int type = slot(i)->returnType;
        StackPtr parameter(new Block(VariableBlock,
                                     0,
                                     0,
                                     typeName(type) + QLatin1Char(':') + paramNames.at(i),
                                     QString(),
                                     typeColour(type)));
        parameter->setInSlot(true);
        parameter->parent = this;
        parameter->argIndex = i;
        parameter->setNameFromLabel();
        // A parameter block plugged in earlier comes back from setArg() and is deleted here with
        // the unused result.
        setArg(std::move(parameter), i);
    }
}

void Block::setInSlot(bool flag)
{
    inSlot = flag;
    contentChanged();
    if (flag) {
        topSlotVisible = false;
        bottomSlotVisible = false;
    } else {
        showDefaultNotches();
    }
}

// Call it after init() or setInSlot(false), since both restore the default notches and would show
// the bottom one of a function's end bar again.
void Block::setOwner(Block *block)
{
    owner = block;
    if (block && block->objectType == FunctionHeader)
        bottomSlotVisible = false;
}

void Block::setError(const SourceCodeError &error)
{
    m_error = std::make_unique<SourceCodeError>(error);
}

void Block::clearError()
{
    m_error.reset();
}

const SourceCodeError *Block::error() const
{
    return m_error.get();
}

void Block::setProblem(const Problem &problem)
{
    m_problem = std::make_unique<Problem>(problem);
}

void Block::clearProblem()
{
    m_problem.reset();
}

const Problem *Block::problem() const
{
    return m_problem.get();
}

void Block::setLineEditText(const QString &text)
{
    lineEditText = text;
    // Measured anew from the text by the next layout.
    view.slotSize = QSize();
    contentChanged();
}

// A block's size and code include those of its arguments, so a change deep inside a slot reaches
// every parent. Neighbours in the chain are not touched.
void Block::contentChanged()
{
    for (Block *block = this; block; block = block->parent) {
        block->view.measuredWith = 0;
        block->codeFor = 0;
    }
}

bool Block::isCompound() const
{
    return isCompoundType(objectType);
}

bool Block::isBar() const
{
    return objectType == EndBar || objectType == ElseBar;
}

bool Block::isStatement() const
{
    return !isBar() && objectType != StartHead && objectType != FunctionHeader;
}

bool Block::isVariable() const
{
    return objectType == VariableBlock || objectType == ObjectVariable;
}

bool Block::isValueKind() const
{
    return isValueType(objectType);
}

// The text of the first argument with an object type, or an empty string when there is none.
QString Block::objectName() const
{
    for (int i = 0; i < argCount(); ++i) {
        const Block *argument = getArg(i);
        if (isObjectType(argument->returnType))
            return argument->lineEditText;
    }
    return QString();
}

Block *Block::hitTest(int px, int py)
{
    // The edges do not count: with x 10 and width 20, px hits from 11 to 29. A block not yet sized
    // is never hit.
    if (px <= x || px >= x + width || py <= y || py >= y + height)
        return nullptr;
    // Arguments are asked first, in the same coordinates, so the innermost block under the point
    // wins.
    for (int i = 0; i < argCount(); ++i) {
        if (Block *hit = getArg(i)->hitTest(px, py))
            return hit;
    }
    // A click on an end or else bar picks its compound block; a bar that lost its
    // compound block (a damaged file) answers for itself.
    if ((objectType == EndBar || objectType == ElseBar) && owner)
        return owner;
    return this;
}

// These are the kinds createCompanions() gives an end bar. The two must agree, or endOfCompound()
// and isWholeRun() would lose count.
bool Block::isCompoundType(int objectType)
{
    return objectType == WhileLoop || objectType == If || objectType == IfElse
           || objectType == FunctionHeader;
}

bool Block::isValueType(int objectType)
{
    switch (objectType) {
    case VariableBlock:
    case ObjectVariable:
    case Comparison:
    case Connective:
    case PlainValue:
    case Arithmetic:
        return true;
    default:
        return false;
    }
}

QString Block::generateCode(const QList<Variable> &variables) const
{
    // Collected once here, so that the slots at every depth share one quick lookup.
    QSet<QString> names;
    for (const Variable &variable : variables)
        names.insert(variable.name);
    return generateCode(names);
}

QString Block::generateCode(const QSet<QString> &variableNames) const
{
    switch (objectType) {
    case VariableBlock:
    case ObjectVariable:
        return name;
    case SlotPlaceholder:
        return slotValue(variableNames);
    default: {
        QString code = expandTemplate(variableNames);
        if (takesSemicolon(code))
            code += QLatin1Char(';');
        return code;
    }
    }
}

QString Block::slotValue(const QSet<QString> &variableNames) const
{
    const QString &text = lineEditText;
    if (text.isEmpty())
        return QString();
    const QChar quote(QLatin1Char('"'));
    QString value = text.startsWith(quote) ? text : transliterate(text);
    if (returnType == TypeNames::String)
        value = quote + text + quote;
    else if (returnType == TypeNames::Char)
        value = QLatin1Char('\'') + text + QLatin1Char('\'');
    // Looked up as typed, before transliteration. In an Any slot the name of a known variable goes
    // out without quotes, and other text becomes a string literal.
    if (!variableNames.contains(text)
        && (returnType == TypeNames::String || returnType == TypeNames::Any))
        value = quote + text + quote;
    return value;
}

// With the arguments x and 5, "set(%a, %b)" gives "set(x, 5)". Arguments are taken in signature
// order, whatever order the wording shows them in.
QString Block::expandTemplate(const QSet<QString> &variableNames) const
{
    QString code;
    code.reserve(codeCall.size());
    int next = 0;
    for (int i = 0; i < codeCall.size(); ++i) {
        const QChar c = codeCall.at(i);
        if (c != QLatin1Char('%')) {
            code.append(c);
            continue;
        }
        // A template with more placeholders than slots (possible only in a damaged
        // file) leaves the surplus placeholders empty.
        if (next < argCount())
            code.append(getArg(next)->generateCode(variableNames));
        ++next;
        ++i; // the letter after "%" only documents the argument
    }
    return code;
}

bool Block::takesSemicolon(const QString &code) const
{
    switch (objectType) {
    case WhileLoop:
    case If:
    case IfElse:
    case StartHead:
    case Comparison:
    case Connective:
    case PlainValue:
    case EndBar:
    case ElseBar:
    case FunctionHeader:
        return false;
    default:
        // Code in a slot becomes part of its parent's expression, which a semicolon would break. A
        // label such as "default:" takes none either.
        return !inSlot && !code.endsWith(QLatin1Char(':'));
    }
}

void Block::readJson(const QJsonObject &object)
{
    readJson(BlockFields(object), 0);
}

void Block::readJson(const BlockFields &fields, int depth)
{
    // Resets whatever the block held, including its parent and inSlot, which readArguments()
    // therefore sets again after reading.
    init(fields.objectType,
         fields.positionX.value_or(0),
         fields.positionX ? fields.positionY : 0,
         fileSignature(fields),
         fields.codeCall,
         QColor(fields.mainColor));
    // Limits the recursion through readArguments(): at the deepest level the arguments are not
    // read and the slots keep their empty placeholders.
    if (depth < maxArgumentDepth && fields.arguments)
        readArguments(*fields.arguments, depth + 1);

    // The first side has precedence: types 2 and 3 become 2 and 2, while 0 and 3 become 3 and 3.
    if (objectType == Assignment && argCount() >= 2) {
        // Both sides of an assignment share the type of the variable plugged in.
        if (getArg(0)->returnType > 0)
            getArg(1)->returnType = getArg(0)->returnType;
        if (getArg(1)->returnType > 0)
            getArg(0)->returnType = getArg(1)->returnType;
    }
    // A block without labels keeps the name init() gave it.
    if (!labels.isEmpty())
        setNameFromLabel();
    if (fields.lineEditText)
        setLineEditText(*fields.lineEditText);
}

void Block::readArguments(const QJsonArray &arguments, int depth)
{
    // Arguments beyond the slots of the signature are ignored; slots beyond the arguments stay
    // empty.
    for (int i = 0; i < arguments.size() && i < argCount(); ++i) {
        const BlockFields fields(arguments.at(i).toObject());
        Argument &position = m_arguments[size_t(i)];
        // Taken before reading, because readJson() into the placeholder resets its type.
        const int slotType = position.placeholder->returnType;
        Block *argument = nullptr;
        if (fields.objectType == SlotPlaceholder) {
            // The file's placeholder is read into the one this block's signature made,
            // rather than into a new block that replaces it.
            argument = position.placeholder.get();
        } else {
            position.value.reset(new Block);
            argument = position.value.get();
        }
        argument->readJson(fields, depth);
        argument->setInSlot(true);
        argument->parent = this;
        argument->argIndex = i;
        // A "void" slot is written with the empty signature; it gets its type back from
        // the slot that this block's own signature made.
        if (argument->returnType == TypeNames::NoType)
            argument->returnType = slotType;
    }
}
