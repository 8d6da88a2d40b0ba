/*
 * Compares the built-in block catalogue with literal tables: the name, colour and size of each
 * category, then the object type, signature and code template of each built-in block, in palette
 * order. One BlocksLibrary is filled in initTestCase() and shared by the tests after it. Functions
 * with a _data partner run once per row, and every column is fetched by its name. Blocks are
 * addressed by category and index, so a block inserted in the middle shifts the expectations that
 * follow it, in the colour table as well as in the catalogue. The last test builds a second
 * library under an English translator to separate the words shown from the signatures kept in
 * files.
 */
#include "base/app/Translations.h"
#include "base/library/BlocksLibrary.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// The part of a block that the catalogue tables fix, copied out so that a row can be compared
// without touching the library's own blocks.
struct Entry
{
    int objectType;
    QString signature;
    QString codeCall;
};

// Lists the category in palette order, which is what lets a table row be matched by position
// alone.
QList<Entry> entries(const BlocksLibrary &library, int category)
{
    QList<Entry> result;
    // Only the head of each stack is taken. The else and end bars hang on `next` and do not appear
    // here, so the if block counts as one entry; startHeadLeadsTheConditions() looks at the bars
    // instead.
    for (const StackPtr &block : library.category(category).blocks)
        result.append({block->objectType, block->signature, block->codeCall});
    return result;
}

} // namespace

// Qt Test calls the private slots in the order they are declared here, and pairs each test with
// the slot of the same name ending in _data.
class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void categoriesHaveNamesAndColours_data();
    void categoriesHaveNamesAndColours();
    void catalogueHoldsEveryBuiltInBlock_data();
    void catalogueHoldsEveryBuiltInBlock();
    void coloursOfSpecialBlocks_data();
    void coloursOfSpecialBlocks();
    void startHeadLeadsTheConditions();
    void blocksAreNamedFromTheirFirstLabel();
    void microsecondDelayIsNotScaled();
    void englishCatalogueShowsEnglishWordsOverTheSameSignatures();

private:
    // Filled once for the whole run, not before each test. A test that added a block or changed a
    // colour here would alter what the later ones see, which is why the English catalogue gets a
    // library of its own.
    std::unique_ptr<BlocksLibrary> m_library;
};

// Runs once, before the first test. No translator is installed at this point, so the names
// expected below are the Russian ones.
void TestCatalogue::initTestCase()
{
    m_library = std::make_unique<BlocksLibrary>();
    m_library->init();
}

// The index column is the category's number as category() takes it. Values in a row must follow
// the order of the addColumn calls; a plain string literal is stored as a QString and so fits the
// name column.
void TestCatalogue::categoriesHaveNamesAndColours_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("count");
    QTest::newRow("motion") << 0 << "Движение" << QColor(102, 138, 235) << 4;
    QTest::newRow("sensors") << 1 << "Датчики" << QColor(162, 118, 231) << 7;
    QTest::newRow("conditions") << 2 << "Условия" << QColor(216, 162, 10) << 16;
    QTest::newRow("controls") << 3 << "Управление" << QColor(232, 144, 70) << 20;
    QTest::newRow("math") << 4 << "Математика" << QColor(134, 178, 55) << 16;
    // Holds no blocks until the user makes a function, so a fresh library must give 0.
    QTest::newRow("my blocks") << 5 << "Мои блоки" << QColor(98, 178, 175) << 0;
}

void TestCatalogue::categoriesHaveNamesAndColours()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    QFETCH(int, count);
    const BlocksLibrary::Category &category = m_library->category(index);
    QCOMPARE(category.name, name);
    QCOMPARE(category.colour, colour);
    // The cast gives both sides of the comparison the same type.
    QCOMPARE(int(category.blocks.size()), count);
    // Equal to the count of the math row: user variables are added at the back of that category,
    // so the first of them takes index 16, after built-in blocks 0 to 15. It does not depend on
    // the row and is simply checked again each time.
    QCOMPARE(m_library->firstUserIndex(), 16);
}

// Three parallel lists describe a category: element i of types, signatures and templates belongs
// to block i. A new block needs an entry in all three at the same place, and a new count in
// categoriesHaveNamesAndColours_data().
void TestCatalogue::catalogueHoldsEveryBuiltInBlock_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QStringList>("signatures");
    QTest::addColumn<QStringList>("templates");

    // A signature is the result type, a colon and the text with its slots; the template takes the
    // slots in the same order. The letters need not agree: `%Servo` and `%n` in the first
    // signature become `%s` and `%d` in `%s.write(%d)`.
    QTest::newRow("motion")
            << 0 << QList<int>{8, 8, 8, 8}
            << QStringList{"void:Серво %Servo на угол %n",
                           "void:Мотор %DC_Motor со скоростью %int",
                           "void:Шаговый %StepperMotor повернуть на %int со скоростью %int",
                           "void:Шаговики %StepperMotor %StepperMotor повернуть на %int %int со "
                           "скоростью %int %int"}
            << QStringList{"%s.write(%d)",
                           "%s.setSpeed(%d)",
                           "%s.run(%d, %d)",
                           "StepperMotor::runPair(%s, %s, %d, %d, %d, %d)"};
    // The stick readings have no slot, so their templates are complete calls.
    QTest::newRow("sensors") << 1 << QList<int>{8, 8, 8, 8, 8, 8, 8}
                             << QStringList{"int:Считать расстояние %Ultrasonic",
                                            "int:Считать цвет %int",
                                            "int:Считать свет %int",
                                            "int:Правый стик: X",
                                            "int:Правый стик: Y",
                                            "int:Левый стик: X",
                                            "int:Левый стик: Y"}
                             << QStringList{"%s.getDistance()",
                                            "",
                                            "",
                                            "wifiController.getRightStickX()",
                                            "wifiController.getRightStickY()",
                                            "wifiController.getLeftStickX()",
                                            "wifiController.getLeftStickY()"};
    // Entries 1 and 2 share both signature and template, and only the object types 1 and 2 tell
    // the plain if from the one with an else. The spaces inside the texts are compared too, such
    // as the six after the start head's word. The sign shown can differ from the one generated:
    // `=` is written as `==`.
    QTest::newRow("conditions") << 2
                                << QList<int>{4, 1, 2, 0, 10, 10, 9, 9, 9, 9, 9, 9, 9, 8, 17, 17}
                                << QStringList{"void: Старт      ",
                                               "void:Если %bool то:",
                                               "void:Если %bool то:",
                                               "void:Пока верно %bool выполнять:",
                                               "bool:%bool и %bool",
                                               "bool:%bool или %bool",
                                               "bool:  %a < %a  ",
                                               "bool:  %a <= %a  ",
                                               "bool:  %a > %a  ",
                                               "bool:  %a >= %a  ",
                                               "bool:  %a = %a  ",
                                               "bool: истина ",
                                               "bool: ложь ",
                                               "void: прервать цикл ",
                                               "void: остановить все ",
                                               "a: вернуть %a"}
                                << QStringList{"",
                                               "if(%b) {",
                                               "if(%b) {",
                                               "while(%b) {",
                                               "%b && %b",
                                               "%b || %b",
                                               "%a < %a",
                                               "%a <= %a",
                                               "%a > %a",
                                               "%a >= %a",
                                               "%a == %a",
                                               "true",
                                               "false",
                                               "break",
                                               "return",
                                               "return %a"};
    // Seconds are scaled in the template itself: 2 in the slot of the first block gives
    // `delay(2*1000)`. The four setup blocks of type 7 carry the device type as their result type,
    // and the same type name appears as their first slot.
    QTest::newRow("controls")
            << 3 << QList<int>{8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8}
            << QStringList{"void:Подождать %n секунд",
                           "void:Подождать %n микросекунд",
                           "void:Настроить пин %int как выход",
                           "void:Настроить пин %int как вход",
                           "void:Подать напряжение на пин %int",
                           "void:Снять напряжение с пина %int",
                           "int:Считать с цифрового пина %int",
                           "int:Считать с аналогового пина %int",
                           "void:Включить вывод на экран",
                           "Servo:Настроить серво %Servo на пин %int",
                           "DC_Motor:Настроить мотор %DC_Motor на пины %int %int",
                           "StepperMotor:Настроить шаговик %StepperMotor на пины %int %int %int "
                           "%int",
                           "Ultrasonic:Настроить сонар %Ultrasonic на пины %int %int",
                           "void:Напечатать %a",
                           "int:Количество принятых символов",
                           "char:Прочитать символ",
                           "void:Метка %void",
                           "void:Перейти к метке %void",
                           "void:Включить Wi-Fi",
                           "void:Напечатать в приложение %a"}
            << QStringList{"delay(%n*1000)",
                           "delayMicroseconds(%n)",
                           "pinMode(%d, OUTPUT)",
                           "pinMode(%d, INPUT)",
                           "digitalWrite(%d, HIGH)",
                           "digitalWrite(%d, LOW)",
                           "digitalRead(%d)",
                           "analogRead(%d)",
                           "Serial.begin(9600)",
                           "%s.attach(%d)",
                           "%s.initPins(%d, %d)",
                           "%s.InitPins(%d, %d, %d, %d)",
                           "%s.initPins(%d, %d)",
                           "Serial.println(%s)",
                           "Serial.available()",
                           "Serial.read()",
                           "%v:",
                           "goto %v",
                           "wifiController.initializeSystem()",
                           "wifiController.sendLogMsg(%s)"};
    // The arithmetic templates bring their own parentheses, so nesting keeps the order the user
    // built: a sum placed in the first slot of the product gives `((a + b) * c)`. The assignment,
    // type 5, has none, as it stands as a statement. Its slots are `%a` in the signature but `%n`
    // in the template.
    QTest::newRow("math") << 4 << QList<int>{12, 12, 12, 12, 12, 5, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8}
                          << QStringList{"n:%n  +  %n",
                                         "n:%n  -  %n",
                                         "n:%n  *  %n",
                                         "n:%n  /  %n",
                                         "n:-  %n",
                                         "a:%a  =  %a",
                                         "n:модуль %n",
                                         "n:кв. корень %n",
                                         "n:%n в степени %n",
                                         "n:синус %n",
                                         "n:косинус %n",
                                         "n:тангенс %n",
                                         "n:арксинус %n",
                                         "n:арккосинус %n",
                                         "n:арктангенс %n %n",
                                         "float:Пи"}
                          << QStringList{"(%n + %n)",
                                         "(%n - %n)",
                                         "(%n * %n)",
                                         "(%n / %n)",
                                         "(-%n)",
                                         "%n = %n",
                                         "abs(%n)",
                                         "sqrt(%n)",
                                         "pow(%n, %n)",
                                         "sin(%n)",
                                         "cos(%n)",
                                         "tan(%n)",
                                         "asin(%n)",
                                         "acos(%n)",
                                         "atan2(%n, %n)",
                                         "M_PI"};
}

void TestCatalogue::catalogueHoldsEveryBuiltInBlock()
{
    QFETCH(int, category);
    QFETCH(QList<int>, types);
    QFETCH(QStringList, signatures);
    QFETCH(QStringList, templates);
    const QList<Entry> actual = entries(*m_library, category);
    // Must come before the loop. A failed QCOMPARE returns from the test, so a category with more
    // blocks than the table stops here and does not index past the end of `types`.
    QCOMPARE(actual.size(), types.size());
    for (int i = 0; i < actual.size(); ++i) {
        QCOMPARE(actual[i].objectType, types[i]);
        QCOMPARE(actual[i].signature, signatures[i]);
        QCOMPARE(actual[i].codeCall, templates[i]);
    }
}

// Samples blocks whose colour is set apart from their category's, with a few ordinary ones beside
// them. The indices are the positions in the catalogue tables above: 2 and 10 is the `%a = %a`
// comparison, 3 and 16 is the label.
void TestCatalogue::coloursOfSpecialBlocks_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("colour");
    // Each of these is shared by several blocks, so a change of one shade is made once here for
    // all its rows.
    const QColor start(216, 121, 93), logic(70, 150, 0), wifi(200, 120, 50);
    QTest::newRow("start head") << 2 << 0 << start;
    // An ordinary block keeps the colour of its category. This row, the delay and pi guard against
    // a special colour spreading to its neighbours.
    QTest::newRow("if") << 2 << 1 << QColor(216, 162, 10);
    QTest::newRow("and") << 2 << 4 << logic;
    QTest::newRow("equals") << 2 << 10 << logic;
    QTest::newRow("false") << 2 << 12 << logic;
    QTest::newRow("break") << 2 << 13 << start;
    QTest::newRow("return value") << 2 << 15 << start;
    QTest::newRow("delay") << 3 << 0 << QColor(232, 144, 70);
    QTest::newRow("label") << 3 << 16 << QColor(248, 70, 0);
    QTest::newRow("goto") << 3 << 17 << QColor(197, 42, 255);
    QTest::newRow("wifi") << 3 << 18 << wifi;
    QTest::newRow("wifi print") << 3 << 19 << wifi;
    QTest::newRow("pi") << 4 << 15 << QColor(134, 178, 55);
}

void TestCatalogue::coloursOfSpecialBlocks()
{
    QFETCH(int, category);
    QFETCH(int, index);
    QFETCH(QColor, colour);
    QCOMPARE(m_library->category(category).blocks.at(size_t(index))->view.mainColor, colour);
}

// Checks the parts of the first three condition stacks that the catalogue table cannot show, since
// that table reads heads only.
void TestCatalogue::startHeadLeadsTheConditions()
{
    const BlockList &conditions = m_library->category(BlocksLibrary::Conditions).blocks;
    // Packed into a QPoint so that one comparison covers both coordinates and a failure prints
    // them together.
    QCOMPARE(QPoint(conditions[0]->x, conditions[0]->y), QPoint(100, 100));
    // The plain if has to be closed by an end bar, wherever in the chain that falls.
    QCOMPARE(conditions[1]->lastInChain()->objectType, int(Block::EndBar));
    // For the second if, the bar directly after the head must be the else.
    QCOMPARE(conditions[2]->next->objectType, int(Block::ElseBar));

    // A new start head must be like the palette's but a separate object. If the two were the same,
    // moving the one on the canvas would move the palette's as well.
    StackPtr start = m_library->createStartHead();
    QCOMPARE(start->signature, conditions[0]->signature);
    QVERIFY(start.get() != conditions[0].get());
}

// The name is the text before the first slot, transliterated and without the space that precedes
// the slot: `Серво ` gives `Servo`.
void TestCatalogue::blocksAreNamedFromTheirFirstLabel()
{
    QCOMPARE(m_library->category(0).blocks[0]->name, QString("Servo"));
    QCOMPARE(m_library->category(4).blocks[15]->name, QString("Pi"));
    // A label that starts with a slot gives an empty name.
    QCOMPARE(m_library->category(4).blocks[0]->name, QString());
}

// Guards the difference from its neighbour at index 0: 500 here has to stay
// `delayMicroseconds(500)`, with no factor of 1000.
void TestCatalogue::microsecondDelayIsNotScaled()
{
    const Block *delay = m_library->category(BlocksLibrary::Controls).blocks[1].get();
    QCOMPARE(delay->codeCall, QString("delayMicroseconds(%n)"));
}

// The words are looked up while the library is being filled and are kept in it, so the translator
// is needed around init() alone.
void TestCatalogue::englishCatalogueShowsEnglishWordsOverTheSameSignatures()
{
    registerTranslationResources();
    QTranslator translator;
    QVERIFY(translator.load(selectTranslation("English")));
    QCoreApplication::installTranslator(&translator);
    // A second library, because the shared one was filled with no translator and must keep its
    // Russian words.
    BlocksLibrary english;
    english.init();
    // Taken out before the comparisons. What they read is therefore what init() stored, not
    // something translated on the way out.
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(english.category(0).name, QString("Motion"));
    QCOMPARE(english.category(1).name, QString("Sensors"));
    QCOMPARE(english.category(5).name, QString("My blocks"));
    // What a block is does not depend on the language: files hold the same signature.
    QCOMPARE(english.category(2).blocks[1]->signature, QString("void:Если %bool то:"));
    // The bars under a head follow the same rule as the head: Russian signature, translated label.
    QCOMPARE(english.category(2).blocks[2]->next->signature, QString("void:иначе:"));
    QCOMPARE(english.category(3).blocks[2]->signature,
             QString("void:Настроить пин %int как выход"));
    QCOMPARE(english.category(2).blocks[0]->labels, QStringList{" Start      "});
    // Labels hold the text pieces with an empty string in place of each slot. One slot between two
    // words gives three elements, and the servo block below, with two slots, gives five. The colon
    // that ends the signature is not shown.
    QCOMPARE(english.category(2).blocks[1]->labels, QStringList({"If ", "", "then"}));
    QCOMPARE(english.category(2).blocks[2]->next->labels, QStringList{"else"});
    QCOMPARE(english.category(3).blocks[2]->labels, QStringList({"Set pin ", "", "as output"}));
    QCOMPARE(english.category(0).blocks[0]->labels,
             QStringList({"Turn servo ", "", "to ", "", "degrees"}));
    // Nothing of the palette stays Russian.
    const QRegularExpression cyrillic("[\\x{0400}-\\x{04FF}]");
    // Goes through the categories by number, so one added within categoryCount is checked with no
    // change here. My blocks is empty in this library, which leaves only its name to look at.
    for (int category = 0; category < BlocksLibrary::categoryCount; ++category) {
        QVERIFY2(!english.category(category).name.contains(cyrillic),
                 qPrintable(english.category(category).name));
        for (const StackPtr &block : english.category(category).blocks) {
            // Unlike entries(), this follows `next` to the end of the stack, so an untranslated
            // else or end bar is found too. The failure message gives the signature, which
            // identifies the block in any language.
            for (const Block *part = block.get(); part; part = part->next)
                QVERIFY2(!part->labels.join(QString()).contains(cyrillic),
                         qPrintable(part->signature));
        }
    }
}

// Supplies main(). The moc output has to be included after the class, because a Q_OBJECT class
// defined in a source file has no header for moc to serve.
QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
