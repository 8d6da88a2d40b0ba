/*
 * Checks a syntax highlighter character by character. Each test puts a few lines into a
 * QTextDocument, runs the highlighter and turns the format of each character into a letter, so the
 * colouring of a line can be compared with a mask of equal length. The comment table also compares
 * the state that a block leaves for the next one. Most rows put two rules in conflict, and their
 * masks fix which rule wins.
 */
#include "gui/sketch/Highlighter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

namespace {

// One letter per look, so that a whole line's colouring reads as a string of the same length:
// k keyword, q class, r comment, g quotation, f function, . uncoloured.
struct Look
{
    QChar letter;
    // An invalid colour stands for no foreground at all, which is different from black.
    QColor colour;
    int weight;
    bool italic;
};

// Colour, weight and slant must all match an entry, so a keyword in the right colour but the wrong
// weight is not taken for k.
const Look looks[] = {
        {'.', QColor(), QFont::Normal, false},
        {'k', QColor(Qt::darkBlue), 75, false},
        {'q', QColor(Qt::darkMagenta), 75, false},
        {'r', QColor(Qt::red), QFont::Normal, false},
        {'g', QColor(Qt::darkGreen), QFont::Normal, false},
        {'f', QColor(Qt::blue), QFont::Normal, true},
};

QChar letterOf(const QTextCharFormat &format)
{
    // An unset foreground would come back as a default brush, whose colour is black. The property
    // is checked first so that uncoloured text gives an invalid colour and matches the dot.
    const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush)
                                  ? format.foreground().color()
                                  : QColor();
    for (const Look &look : looks) {
        if (look.colour == colour && look.weight == format.fontWeight()
            && look.italic == format.fontItalic())
            return look.letter;
    }
    // No mask contains a question mark, so a look that is not in the table makes the comparison
    // fail.
    return '?';
}

QString lettersOf(const QTextBlock &block)
{
    // length() counts the block separator too, hence the minus one; a blank line gives an empty
    // result. Characters that no range covers keep a default format and read as dots.
    QVector<QTextCharFormat> formats(block.length() - 1);
    // QSyntaxHighlighter puts its formats into the block's layout and not into the document's own
    // character formats, so they have to be read from there.
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        for (int i = range.start; i < range.start + range.length; ++i)
            formats[i] = range.format;
    }
    QString letters;
    for (const QTextCharFormat &format : qAsConst(formats))
        letters += letterOf(format);
    return letters;
}

QString repeated(QChar letter, int count)
{
    return QString(count, letter);
}

} // namespace

class TestHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void everyKeywordIsBoldDarkBlue_data();
    void everyKeywordIsBoldDarkBlue();
    void laterRulesOverwriteEarlierOnes_data();
    void laterRulesOverwriteEarlierOnes();
    void multiLineCommentsCarryAcrossLines_data();
    void multiLineCommentsCarryAcrossLines();

private:
    // Without states only the colouring is compared.
    void verifyLetters(const QStringList &lines,
                       const QStringList &masks,
                       const QVector<int> &states = {});
};

// A failing QCOMPARE returns from this helper only and not from the test that called it. The tests
// call it as their last step; code placed after such a call would run on after a failure.
void TestHighlighter::verifyLetters(const QStringList &lines,
                                    const QStringList &masks,
                                    const QVector<int> &states)
{
    // The sizes are compared first because the loop below indexes masks by line number.
    QCOMPARE(masks.size(), lines.size());
    QTextDocument document;
    Highlighter highlighter(&document);
    document.setPlainText(lines.join('\n'));
    // Attaching defers the first pass to the event loop, which a test does not run.
    highlighter.rehighlight();
    // Each entry must become exactly one block, or the masks would be held against the wrong
    // lines.
    QCOMPARE(document.blockCount(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        // This catches a miscounted mask before the colouring is compared.
        QCOMPARE(masks.at(i).size(), lines.at(i).size());
        const QTextBlock block = document.findBlockByNumber(i);
        QCOMPARE(lettersOf(block), masks.at(i));
        if (!states.isEmpty())
            QCOMPARE(block.userState(), states.at(i));
    }
}

// Closed keywords are coloured only as whole words, open ones also at the start of a longer word.
// For int the text is "int int_1" and the mask is three k and six dots: one for the blank, three
// for the word and two for the ending.
void TestHighlighter::everyKeywordIsBoldDarkBlue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mask");
    const QStringList closedWords
            = {"volatile",  "void",     "virtual",    "unsigned",     "union",    "typename",
               "typedef",   "template", "struct",     "static",       "slots",    "signed",
               "signals",   "short",    "public",     "protected",    "private",  "operator",
               "namespace", "long",     "Ultrasonic", "StepperMotor", "DC_Motor", "Servo",
               "Serial",    "String",   "bool",       "float",        "int",      "inline",
               "friend",    "explicit", "enum",       "double",       "goto",     "const",
               "class",     "char"};
    // A longer word that merely begins with a closed keyword stays uncoloured.
    for (const QString &word : closedWords) {
        QTest::newRow(qPrintable(word))
                << word + ' ' + word + "_1"
                << repeated('k', word.size()) + repeated('.', word.size() + 3);
    }
    // With the ending _1 only the tail stays uncoloured: ARDUINO_UNO_1 gives eleven k and two
    // dots.
    const QStringList openWords
            = {"ARDUINO_NANO_328", "ARDUINO_UNO", "NODEMCU_V3", "ARDUINO_NANO", "QuellixCoreLib"};
    for (const QString &word : openWords) {
        QTest::newRow(qPrintable(word + "_1")) << word + "_1" << repeated('k', word.size()) + "..";
    }
}

void TestHighlighter::everyKeywordIsBoldDarkBlue()
{
    QFETCH(QString, text);
    QFETCH(QString, mask);
    verifyLetters({text}, {mask});
}

void TestHighlighter::laterRulesOverwriteEarlierOnes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mask");
    QTest::newRow("two keywords") << "unsigned long t;"
                                  << "kkkkkkkk.kkkk...";
    QTest::newRow("keyword inside a longer word") << "myint = integer;"
                                                  << "................";
    QTest::newRow("keyword in another letter case") << "Int INT"
                                                    << ".......";
    QTest::newRow("class") << "QString s;"
                           << "qqqqqqq...";
    // Q1 and QString2 contain a digit and stay plain, which accounts for the twelve dots; Qx is a
    // Q followed by letters up to the end of the word.
    QTest::newRow("class needs letters only and a word end") << "Q1 QString2 Qx;"
                                                             << "............qq.";
    // QuellixCoreLib is in the keyword list as well, but the class rule comes later and its format
    // stays.
    QTest::newRow("class overwrites a keyword") << "#include <QuellixCoreLib.h>"
                                                << "..........qqqqqqqqqqqqqq...";
    QTest::newRow("keyword in a line comment") << "delay(1); // int Servo"
                                               << "fffff.....rrrrrrrrrrrr";
    // The name directly before the parenthesis takes the function look, while the slashes and both
    // parentheses keep the comment's red.
    QTest::newRow("function format wins inside a line comment") << "// setup()"
                                                                << "rrrfffffrr";
    // The comment rule first colours everything from // to the end of the line, then the quotation
    // rule repaints the eight characters of the string. The last two characters stay red.
    QTest::newRow("line comment in a string") << "Serial.println(\"a // b\");"
                                              << "kkkkkk.fffffff.ggggggggrr";
    QTest::newRow("keyword in a string") << "String s = \"int\";"
                                         << "kkkkkk.....ggggg.";
    // The match runs from the first quotation mark to the last, so the plus sign between the
    // strings is green too.
    QTest::newRow("two strings coloured from first to last quote") << "Serial.print(\"a\" + \"b\");"
                                                                   << "kkkkkk.fffff.ggggggggg..";
    QTest::newRow("Serial and println") << "Serial.println(x);"
                                        << "kkkkkk.fffffff....";
    // if is not a keyword in the list above; it is coloured because a parenthesis follows it
    // directly.
    QTest::newRow("if from a block template") << "if(x > 1) {"
                                              << "ff.........";
    QTest::newRow("while from a block template") << "while(true) {"
                                                 << "fffff........";
    // float is a closed keyword, but the function rule comes later and overwrites it.
    QTest::newRow("keyword before a parenthesis") << "float(a)"
                                                  << "fffff...";
    QTest::newRow("function name with digit and underscore") << "move_2(a);"
                                                             << "ffffff....";
    // The 1 before the parenthesis is not coloured as a name of its own, because the Cyrillic
    // letters before it belong to the same word.
    QTest::newRow("function name begins at a word start") << "счётчик1(x)"
                                                          << "...........";
    QTest::newRow("blank before the parenthesis") << "foo (1);"
                                                  << "........";
    QTest::newRow("word beginning with ARDUINO_UNO") << "ARDUINO_UNO_X"
                                                     << "kkkkkkkkkkk..";
    QTest::newRow("board define") << "#define ARDUINO_UNO 1"
                                  << "........kkkkkkkkkkk..";
    // ARDUINO_NANO also matches here but would colour only 12 characters; the longer name colours
    // 16 and leaves the P plain.
    QTest::newRow("longest board name wins") << "ARDUINO_NANO_328P"
                                             << "kkkkkkkkkkkkkkkk.";
}

void TestHighlighter::laterRulesOverwriteEarlierOnes()
{
    QFETCH(QString, text);
    QFETCH(QString, mask);
    verifyLetters({text}, {mask});
}

// State 1 means that a comment is still open at the end of the line and colours the next line from
// its start; state 0 means that none is.
void TestHighlighter::multiLineCommentsCarryAcrossLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("masks");
    QTest::addColumn<QVector<int>>("states");
    QTest::newRow("three lines") << QStringList{"int a; /* one", "two Servo", "three */ int b;"}
                                 << QStringList{"kkk....rrrrrr", "rrrrrrrrr", "rrrrrrrr.kkk..."}
                                 << QVector<int>{1, 1, 0};
    QTest::newRow("code after the closing line")
            << QStringList{"/* a", "b */", "int c;"} << QStringList{"rrrr", "rrrr", "kkk..."}
            << QVector<int>{1, 0, 0};
    // A blank line has nothing to colour but must still pass on state 1, or the third line would
    // not be seen as the end of the comment.
    QTest::newRow("blank line inside") << QStringList{"/*", "", "*/ x"}
                                       << QStringList{"rr", "", "rr.."} << QVector<int>{1, 1, 0};
    QTest::newRow("opened and closed on one line")
            << QStringList{"/* a */ int b;", "int"} << QStringList{"rrrrrrr.kkk...", "kkk"}
            << QVector<int>{0, 0};
    // Each comment ends at the nearest closing mark, so int between the two keeps its keyword
    // look.
    QTest::newRow("two comments on one line")
            << QStringList{"/* a */ int /* b */"} << QStringList{"rrrrrrr.kkk.rrrrrrr"}
            << QVector<int>{0};
    // The first comment closes and a second opens on the same line, so the state stays 1 although
    // x between them is plain.
    QTest::newRow("closed and opened again")
            << QStringList{"/* a", "*/ x /* y", "z"} << QStringList{"rrrr", "rr...rrrr", "r"}
            << QVector<int>{1, 1, 1};
    QTest::newRow("opened inside a string")
            << QStringList{"x = \"/*\";", "int y;"} << QStringList{"....grrrr", "rrrrrr"}
            << QVector<int>{1, 1};
    QTest::newRow("end searched from the opening slash")
            << QStringList{"/*/ int", "int"} << QStringList{"rrr.kkk", "kkk"} << QVector<int>{0, 0};
    QTest::newRow("line comment ends with its line")
            << QStringList{"// int", "int"} << QStringList{"rrrrrr", "kkk"} << QVector<int>{0, 0};
}

void TestHighlighter::multiLineCommentsCarryAcrossLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, masks);
    QFETCH(QVector<int>, states);
    verifyLetters(lines, masks, states);
}

QTEST_MAIN(TestHighlighter)
#include "tst_highlighter.moc"
