/*
 * Writes the program as one text: a define and includes, the variables, setup() with the Start
 * chain, a function for each header, and an empty loop(). generateSketch clears the text and the
 * line map, and the helpers then append in the order of the sketch. m_line is the number, from 1,
 * of the last finished line; text added without appendLine has to be counted by hand, or blocks
 * are traced to the wrong lines.
 */
#include "SketchGenerator.h"

#include "base/blocks/Block.h"
#include "base/blocks/TypeNames.h"

#include <algorithm>

namespace {

const QString quellixBoard = QStringLiteral("NODEMCU_V3");
// Deeper bodies are written at this depth: blanks growing with the depth would make the
// sketch of a deeply nested program grow with the square of its size.
constexpr int deepestIndent = 32;

// The last of the ids given to the variable names of a generator.
quint32 lastNamesId = 0;

} // namespace

SketchGenerator::SketchGenerator(Code code)
    : m_code(code)
{}

const GeneratedSketch &SketchGenerator::generateSketch(Block *startHead,
                                                       const QList<Block *> &functionHeaders,
                                                       QList<Variable> &variables,
                                                       const QString &boardDefine)
{
    QString &sketch = m_sketch.text;
    sketch.clear();
    m_sketch.lines.clear();
    m_indent = 1;
    sketch += QStringLiteral("#define ") + boardDefine + QStringLiteral(" 1\n");
    sketch += QStringLiteral("#include \"math.h\"\n"
                             "#include <Servo.h> \n"
                             "#include <StepperMotor.h> \n"
                             "#include <DC_Motor.h> \n"
                             "#include <Ultrasonic.h> \n");
    if (boardDefine == quellixBoard)
        sketch += QStringLiteral("#include <QuellixCoreLib.h> \n\n");
    m_line = sketch.count(QLatin1Char('\n'));

    QSet<QString> variableNames;
    for (Variable &variable : variables) {
        appendLine(typeName(variable.type) + QLatin1Char(' ') + variable.identifier
                   + QLatin1Char(';'));
        variable.line = m_line;
        variableNames.insert(variable.name);
    }
    // A new id puts the code kept on the blocks out of date. It comes from the shared counter, so
    // that code kept by another generator is not taken for this one's. Reordering the variables
    // leaves the set, and so the id, as it was.
    if (m_namesId == 0 || variableNames != m_names) {
        m_names = variableNames;
        m_namesId = ++lastNamesId;
    }
    appendLine(QStringLiteral("void setup() {"));
    if (startHead && startHead->next)
        generateChain(startHead->next, variableNames);
    sketch += QStringLiteral("}\n\n");
    m_line += 2;

    for (Block *header : functionHeaders)
        generateFunction(header, variableNames);
    sketch += QStringLiteral("void loop () { }");
    return m_sketch;
}

void SketchGenerator::generateFunction(Block *header, const QSet<QString> &variableNames)
{
    QStringList parameters;
    for (int i = 0; i < header->argCount(); ++i) {
        const Block *parameter = header->getArg(i);
        parameters.append(typeName(parameter->returnType) + QLatin1Char(' ') + parameter->name);
    }
    appendLine(typeName(header->returnType) + QLatin1Char(' ') + header->name + QLatin1Char('(')
               + parameters.join(QStringLiteral(", ")) + QStringLiteral(") {"));
    writtenBy(header);
    generateChain(header->next, variableNames);
    m_sketch.text += QStringLiteral("\n\n");
    m_line += 2;
}

void SketchGenerator::generateChain(Block *first, const QSet<QString> &variableNames)
{
    m_indent = 1;
    for (Block *block = first; block; block = block->next) {
        // A bar steps back before its line is written, and a compound block or else bar steps in
        // after it: the block at 1, its body at 2, the else at 1, its body at 2, the end at 1.
        if (block->objectType == Block::EndBar || block->objectType == Block::ElseBar)
            --m_indent;
        appendIndent();
        if (block->isCompound() || block->objectType == Block::ElseBar)
            ++m_indent;
        appendLine(codeOf(block, variableNames));
        writtenBy(block);
    }
}

QString SketchGenerator::codeOf(Block *statement, const QSet<QString> &variableNames) const
{
    if (m_code == Code::Afresh)
        return statement->generateCode(variableNames);
    // Only the names are compared, so an edited block needs its codeFor changed too, or its old
    // code is written again.
    if (statement->codeFor != m_namesId) {
        statement->code = statement->generateCode(variableNames);
        statement->codeFor = m_namesId;
    }
    return statement->code;
}

void SketchGenerator::writtenBy(Block *statement)
{
    statement->codeLine = m_line;
    m_sketch.lines.set(m_line, statement);
}

void SketchGenerator::appendIndent()
{
    static const QString blanks(deepestIndent * 4, QLatin1Char(' '));
    // The limit is on the blanks, not on m_indent, so closing bars still find their depth: depth
    // 40 writes 128 blanks, a negative depth none.
    m_sketch.text.append(blanks.constData(), std::clamp(m_indent, 0, deepestIndent) * 4);
}

void SketchGenerator::appendLine(const QString &text)
{
    m_sketch.text += text;
    m_sketch.text += QLatin1Char('\n');
    ++m_line;
}
