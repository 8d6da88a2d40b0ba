/*
 * Builds blocks from signature strings, links them into statement chains and holds the values
 * plugged into their slots. A signature yields the result type, the label pieces and the typed
 * placeholders; the constructors that take an object type then append the bars a compound block
 * needs. Chains run over raw next and prev links, which StackDeleter follows, while arguments are
 * held by their slot through StackPtr. getArg hides whether a slot is filled, so hit testing and
 * naming treat a plugged value and an empty placeholder alike.
 */
#include "Block.h"

#include "BlockMetrics.h"
#include "TypeNames.h"
#include "codegen/Identifiers.h"

#include <QCoreApplication>
#include <QDebug>

void StackDeleter::operator()(Block *head) const
{
    while (head) {
        // The link is read before the delete, because the block is gone afterwards. Looping
        // instead of recursing keeps the call depth flat for long chains.
        Block *below = head->next;
        delete head;
        head = below;
    }
}

Block::Block()
{
    init(0, 0, 0, QString(), QString(), QColor());
}

Block::Block(int objectType,
             int x,
             int y,
             const QString &signature,
             const QString &codeCall,
             const QColor &colour)
{
    init(objectType, x, y, signature, codeCall, colour);
    // Has to follow init, which clears next and would drop bars linked earlier.
    createCompanions();
}

// Copies neither the neighbours nor the plugged arguments: the new block is rebuilt from the
// signature with empty slots and fresh bars of its own. A function header is the exception, as its
// parameter blocks are made again from the names.
Block::Block(const Block &source)
    : Block(source, source.objectType)
{}

Block::Block(const Block &source, int objectType)
{
    init(objectType, source.x, source.y, source.signature, source.codeCall, source.view.mainColor);
    // Set after init, which resets the name to its initial text.
    name = source.name;
    if (objectType == FunctionHeader)
        setParamNames(source.paramNames);
    createCompanions();
}

Block::~Block() = default;

void Block::init(int objectType,
                 int x,
                 int y,
                 const QString &signature,
                 const QString &codeCall,
                 const QColor &colour)
{
    codeLine = 0;
    m_error.reset();
    m_arguments.clear();
    paramNames.clear();
    owner = nullptr;
    next = nullptr;
    prev = nullptr;
    parent = nullptr;

    const BlockMetrics &metrics = BlockMetrics::current();
    this->codeCall = codeCall;
    view = BlockView(colour);
    this->x = x;
    this->y = y;
    this->objectType = objectType;
    lineEditText.clear();
    width = metrics.defaultSlotSize.width();
    height = metrics.defaultSlotSize.height();

    inSlot = false;
    selected = false;
    // Reads objectType, so it has to come after the assignment above.
    showDefaultNotches();

    // Both connectors start at the same offset. A compound block moves its lower one right by an
    // indent, where its body begins; an end bar moves its upper one instead, so the code after it
    // lines up with the compound block again.
    view.topX = view.bottomX = metrics.notchX;
    if (isCompoundType(objectType))
        view.bottomX += metrics.indent;
    if (objectType == EndBar)
        view.topX += metrics.indent;

    // Fills labels, which the measuring on the next line depends on.
    parseSignature(signature);
    view.measureLabels(labels);
    name = QStringLiteral("not created");
}

void Block::showDefaultNotches()
{
    const bool value = isValueType(objectType);
    topSlotVisible = !value && objectType != StartHead && objectType != FunctionHeader;
    bottomSlotVisible = !value && objectType != Return;
}

// Splits a signature at its first colon into a result type and a sequence of labels and slots. For
// example, "void:wait %int ms" gives the labels "wait ", "" and "ms" and one slot whose type is
// looked up from "int". Further colons are ordinary label text.
void Block::parseSignature(const QString &signature)
{
    this->signature = signature;
    returnType = TypeNames::NoType;
    labels.clear();

    const int colon = signature.indexOf(QLatin1Char(':'));
    // Without a colon the block has no type, labels or slots. Placeholders are built this way,
    // which also ends the recursion through addSlot.
    if (colon < 0)
        return;
    returnType = typeIndex(signature.left(colon));

    bool inPlaceholder = false;
    QString token;
    QString label;
    for (int i = colon + 1; i < signature.size(); ++i) {
        const QChar c = signature.at(i);
        if (inPlaceholder) {
            // Either a space or a second % closes the placeholder and is itself dropped, so
            // "%int%ms" puts the label directly after the slot.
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
            // The empty label marks where the slot sits among the texts; the painter puts the next
            // argument there.
            labels.append(QString());
            inPlaceholder = true;
        }
    }
    // A placeholder that runs to the end of the signature has no closing character, so its slot is
    // added here.
    if (!token.isEmpty())
        addSlot(typeIndex(token));
}

void Block::addSlot(int type)
{
    StackPtr placeholder(
            new Block(SlotPlaceholder, 0, 0, QString(), QString(), QColor(100, 142, 228)));
    // The empty signature left the placeholder without a type, so the slot's type is set by hand.
    placeholder->returnType = type;
    placeholder->setInSlot(true);
    placeholder->parent = this;
    // Taken before the push, so the first slot gets index 0 and the index matches its position in
    // m_arguments.
    placeholder->argIndex = argCount();
    m_arguments.push_back({std::move(placeholder), nullptr});
}

// Links the closing bars under a new compound block: an if-else becomes head, else bar, end bar,
// the others head and end bar. Bars are built by the same constructor but fall into the default
// case, so this goes one level deep. release() hands each bar over from its StackPtr to the raw
// links of the chain.
void Block::createCompanions()
{
    switch (objectType) {
    case IfElse: {
        Block *end = makeBar(EndBar, "void:", "}").release();
        Block *otherwise = makeBar(ElseBar, "void:иначе:", "} else {").release();
        linkBelow(otherwise);
        otherwise->linkBelow(end);
        otherwise->setOwner(this);
        end->setOwner(this);
        break;
    }
    case WhileLoop:
    case If:
    case FunctionHeader: {
        Block *end = makeBar(EndBar, "void:", "}").release();
        linkBelow(end);
        end->setOwner(this);
        if (objectType == FunctionHeader)
            qDebug() << "end bottomSlotVisible" << end->bottomSlotVisible;
        break;
    }
    default:
        break;
    }
}

// The signature passes through the translator, so a translation has to keep the type and the first
// colon or the bar loses its label.
StackPtr Block::makeBar(int objectType, const char *signature, const char *codeCall) const
{
    return StackPtr(new Block(objectType,
                              0,
                              0,
                              QCoreApplication::translate("QCoreApplication", signature),
                              QString::fromLatin1(codeCall),
                              view.mainColor));
}

// Sets both directions of the link but ignores anything already below; it is used here on newly
// made blocks, whose next is null.
void Block::linkBelow(Block *bar)
{
    next = bar;
    bar->prev = this;
}

Block *Block::getArg(int index) const
{
    if (index < 0 || index >= argCount()) {
        qDebug() << "EXCEPTION: try get arg block";
        return nullptr;
    }
    const Argument &argument = m_arguments[size_t(index)];
    // The placeholder stays in place under a plugged value, so taking the value out uncovers it
    // again.
    return argument.value ? argument.value.get() : argument.placeholder.get();
}

// Swaps the value in and returns the one it displaced, or null if the slot was empty; passing null
// empties the slot. A bad index hands the value straight back, so the caller still owns it. The
// value's parent, argIndex and inSlot are left to the caller.
StackPtr Block::setArg(StackPtr value, int index)
{
    if (index < 0 || index >= argCount()) {
        qDebug() << "EXCEPTION: try set arg block";
        return value;
    }
    std::swap(m_arguments[size_t(index)].value, value);
    return value;
}

// Returns the placeholder even while a value covers it, which is how setParamNames learns the
// declared type of a slot.
Block *Block::slot(int index) const
{
    if (index < 0 || index >= argCount())
        return nullptr;
    return m_arguments[size_t(index)].placeholder.get();
}

Block *Block::lastInChain()
{
    Block *block = this;
    while (block->next)
        block = block->next;
    return block;
}

QString Block::firstLabel() const
{
    return labels.isEmpty() ? QString() : labels.first();
}

void Block::setNameFromLabel()
{
    name = transliterate(trimTrailingSpace(firstLabel()));
}

void Block::setParamNames(const QStringList &names)
{
    if (names.isEmpty())
        return;
    paramNames = names;
    if (objectType != FunctionHeader)
        return;
    // A header without enough slots for its names (a damaged file) gets as many
    // parameter blocks as it has slots.
    for (int i = 0; i < paramNames.size() && i < argCount(); ++i) {
        const int type = slot(i)->returnType;
        // A name "speed" in a slot whose type is named "int" gives the signature "int:speed",
        // which parses into that type and the single label "speed". setNameFromLabel below then
        // derives the block's name from this label.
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
        setArg(std::move(parameter), i);
    }
}

void Block::setInSlot(bool flag)
{
    inSlot = flag;
    if (flag) {
        topSlotVisible = false;
        bottomSlotVisible = false;
    } else {
        showDefaultNotches();
    }
}

void Block::setOwner(Block *block)
{
    owner = block;
    // The end bar of a function shows no lower tab. Clearing the owner later does not bring the
    // tab back.
    if (block && block->objectType == FunctionHeader)
        bottomSlotVisible = false;
}

void Block::setError(const SourceCodeError &error)
{
    m_error = error;
}

void Block::clearError()
{
    m_error.reset();
}

const SourceCodeError *Block::error() const
{
    // Points into the block's own storage, so the result must not be kept across clearError.
    return m_error ? &*m_error : nullptr;
}

void Block::setLineEditText(const QString &text, const QSize &size)
{
    lineEditText = text;
    width = size.width();
    height = size.height();
}

bool Block::isCompound() const
{
    return isCompoundType(objectType);
}

bool Block::isVariable() const
{
    return objectType == VariableBlock || objectType == ObjectVariable;
}

bool Block::isValueKind() const
{
    return isValueType(objectType);
}

// Returns the text of the first argument with an object type, or an empty string if there is none.
QString Block::objectName() const
{
    for (int i = 0; i < argCount(); ++i) {
        const Block *argument = getArg(i);
        if (isObjectType(argument->returnType))
            return argument->lineEditText;
    }
    return QString();
}

// Looks at this block and its arguments but not at the blocks below it, using the positions and
// sizes of the last layout. All edges are excluded: with x 10 and width 30, px hits from 11 to 39.
// Arguments are asked first, so the innermost block under the point wins.
Block *Block::hitTest(int px, int py)
{
    if (px <= x || px >= x + width || py <= y || py >= y + height)
        return nullptr;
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
