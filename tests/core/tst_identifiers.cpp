/*
 * Fixes the exact results of the functions that turn what a student types into names for a sketch:
 * transliterate(), isValidIdentifier(), reservedWords() and trimTrailingSpace(). The tests are
 * tables of input and result, and each row stands for one rule. Transliterating and validating are
 * separate steps, so a transliterated text can still be refused as a name. The last test checks
 * that showMessage() goes through the installed dialogs.
 */
#include "base/core/Identifiers.h"
#include "support/ScriptedDialogs.h"

#include <QtTest>

class TestIdentifiers : public QObject
{
    Q_OBJECT

private slots:
    void transliteration_data();
    void transliteration();
    void everyCyrillicLetterHasASpelling();
    void identifierValidity_data();
    void identifierValidity();
    void reservedWordsInOrder();
    void trailingSpaceIsTrimmed_data();
    void trailingSpaceIsTrimmed();
    void showMessageGoesThroughTheDialogs();
};

void TestIdentifiers::transliteration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("phrase") << "Привет мир"
                            << "Privet_mir";
    // The letters map one by one: с s, ч ch, ё jo, т t, ч ch, и i, к k.
    QTest::newRow("yo") << "счётчик"
                        << "schjotchik";
    // Щ gives the same letters as Ш, so the spelling cannot be turned back, and two different
    // names can become one.
    QTest::newRow("shcha") << "Щука"
                           << "Shuka";
    QTest::newRow("hard sign dropped") << "объём"
                                       << "objom";
    QTest::newRow("soft sign dropped") << "Мышь"
                                       << "Mhish";
    QTest::newRow("colon and semicolon dropped") << "a:b;c"
                                                 << "abc";
    QTest::newRow("minus kept") << "x-y"
                                << "x-y";
    QTest::newRow("quotes kept") << "\"текст\""
                                 << "\"tekst\"";
    // These signs pass unchanged although most cannot stand in an identifier; transliterate() does
    // not check its result.
    QTest::newRow("all signs kept") << "-_,.()[]{}<>~!@#$%^&*+=?/\\|"
                                    << "-_,.()[]{}<>~!@#$%^&*+=?/\\|";
    QTest::newRow("apostrophe and backquote dropped") << "it's `x`"
                                                      << "its_x";
    // The tab and the line break vanish without a trace, so "a", "b" and "c" run together.
    QTest::newRow("only the blank becomes underscore") << "a\tb\nc d"
                                                       << "abc_d";
    QTest::newRow("other scripts dropped") << "café ß"
                                           << "caf_";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only dropped characters") << "ъ"
                                             << "";
    // The result is a reserved word and is returned as it is. Refusing it is left to
    // isValidIdentifier().
    QTest::newRow("reserved after transliteration") << "инт"
                                                    << "int";
    // A capital that needs two letters has only the first in upper case.
    QTest::newRow("upper pairs") << "ЁЖЧШЩЫЭЮЯ"
                                 << "JoZhChShShHiIeJuJa";
}

void TestIdentifiers::transliteration()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(transliterate(text), result);
}

void TestIdentifiers::everyCyrillicLetterHasASpelling()
{
    // The hard and soft signs are left out, since they are dropped and have no spelling: 33
    // letters less 2 make 31. Both strings must keep the same order, because letters are paired by
    // index.
    const QString upper = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЫЭЮЯ";
    const QString lower = "абвгдеёжзийклмнопрстуфхцчшщыэюя";
    QCOMPARE(upper.size(), 31);
    for (int i = 0; i < upper.size(); ++i) {
        const QString big = transliterate(upper.mid(i, 1));
        const QString small = transliterate(lower.mid(i, 1));
        QVERIFY2(!big.isEmpty(), qPrintable(upper.mid(i, 1)));
        // The capital and the small letter may differ in case only.
        QCOMPARE(big.toLower(), small);
        QVERIFY(big.at(0).isUpper());
    }
}

void TestIdentifiers::identifierValidity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("underscore start") << "_x1" << true;
    // The comparison with the reserved words heeds case, so "While" is allowed where "while" is
    // not.
    QTest::newRow("capitalised keyword") << "While" << true;
    QTest::newRow("setup") << "setup" << true;
    QTest::newRow("loop") << "loop" << true;
    QTest::newRow("Serial") << "Serial" << true;
    QTest::newRow("String type name") << "String" << true;
    QTest::newRow("digit first") << "1x" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("keyword") << "while" << false;
    // Not a keyword of the language, but it stands in reservedWords() and is therefore refused,
    // whereas "setup", "Serial" and "String" are not in that list and pass.
    QTest::newRow("printf") << "printf" << false;
    QTest::newRow("minus") << "x-y" << false;
    QTest::newRow("accented") << "café" << false;
    QTest::newRow("cyrillic") << "имя" << false;
    QTest::newRow("blank") << "a b" << false;
}

void TestIdentifiers::identifierValidity()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isValidIdentifier(text), valid);
}

void TestIdentifiers::reservedWordsInOrder()
{
    // The order counts in this comparison, and it is not strictly alphabetical: "printf" follows
    // "default" and "do" follows "int". Sorting the list would fail the test.
    const QStringList expected
            = {"auto",   "break",    "case",   "char",     "const",  "continue", "default",
               "printf", "double",   "else",   "enum",     "extern", "float",    "for",
               "goto",   "if",       "int",    "do",       "long",   "register", "return",
               "short",  "signed",   "sizeof", "static",   "struct", "switch",   "typedef",
               "union",  "unsigned", "void",   "volatile", "while"};
    QCOMPARE(reservedWords(), expected);
}

void TestIdentifiers::trailingSpaceIsTrimmed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    // Only the end is trimmed; the two leading blanks stay.
    QTest::newRow("blank and tab") << "  ab \t"
                                   << "  ab";
    QTest::newRow("line break") << "x\n"
                                << "x";
    QTest::newRow("only white space") << " \t "
                                      << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("inner blank kept") << "a b"
                                      << "a b";
}

void TestIdentifiers::trailingSpaceIsTrimmed()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(trimTrailingSpace(text), result);
}

void TestIdentifiers::showMessageGoesThroughTheDialogs()
{
    // Installed before the call, so that this object receives the message and records it.
    ScriptedDialogs *dialogs = ScriptedDialogs::install();
    showMessage("Текст сообщения");
    // Compared before boxes[0] is read, since an index into an empty list would be invalid.
    QCOMPARE(dialogs->boxes.size(), 1);
    QCOMPARE(dialogs->boxes[0].title, QString());
    QCOMPARE(dialogs->boxes[0].text, QString("Текст сообщения"));
}

QTEST_MAIN(TestIdentifiers)
#include "tst_identifiers.moc"
