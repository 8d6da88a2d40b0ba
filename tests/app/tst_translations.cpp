/*
 * Tests how the interface picks its language and what the built-in catalogues answer. A name goes
 * through the language lookup to a catalogue path, and the tests check the path, the files behind
 * it, the texts in them, Qt's own texts and the date and number formats. The long part is a table
 * of source texts with their exact English, which one test method compares row by row. The
 * resources have to be registered and the shared English translator loaded before anything else
 * runs, which the setup method does. Tests that need another language load or install a translator
 * of their own and take it out again.
 */
#include "base/app/Translations.h"

#include <QtTest>

// Qt Test runs the private slots in the order they are declared, with initTestCase first; if that
// one fails, the others are not run. A slot whose name ends in _data is not a test: it fills the
// table for the slot of the same name, which then runs once per row. A new pair must keep that
// naming, or its QFETCH finds no data.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void languageChoosesCatalogue_data();
    void languageChoosesCatalogue();
    void unknownLanguageIsToldAndGivesEnglish_data();
    void unknownLanguageIsToldAndGivesEnglish();
    void languagesAreNamedInThemselves();
    void qtTextsAndFormatsFollowTheLanguage_data();
    void qtTextsAndFormatsFollowTheLanguage();
    void bothCataloguesAreBuiltIn();
    void englishPairs_data();
    void englishPairs();
    void russianCatalogueKeepsTexts();
    void bytesTakeTheirPlural_data();
    void bytesTakeTheirPlural();

private:
    // Asked directly and never installed into the application. So QCoreApplication::translate does
    // not see it, and the tests that install a language start from untranslated texts.
    QTranslator m_english;
};

void TestTranslations::initTestCase()
{
    // Comes before the first load, since the catalogues are read from resource paths, the ones
    // that begin with a colon.
    registerTranslationResources();
    // The path has no suffix: QTranslator::load tries the name with ".qm" added. A missing
    // catalogue gives false here and stops the whole run, instead of failing each row of
    // englishPairs with an empty text.
    QVERIFY(m_english.load(":Translations/ZolvexStudio_en"));
}

// The name is matched exactly, and what does not match gets the English catalogue. "russian"
// differs from "Russian" in one letter's case and already falls to English, as does an empty name.
void TestTranslations::languageChoosesCatalogue_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("resource");
    QTest::newRow("Russian") << "Russian"
                             << ":Translations/ZolvexStudio_ru";
    QTest::newRow("other case") << "russian"
                                << ":Translations/ZolvexStudio_en";
    QTest::newRow("English") << "English"
                             << ":Translations/ZolvexStudio_en";
    QTest::newRow("empty") << ""
                           << ":Translations/ZolvexStudio_en";
}

void TestTranslations::languageChoosesCatalogue()
{
    QFETCH(QString, language);
    QFETCH(QString, resource);
    // Compares the path as text and opens nothing. That the files exist is checked in
    // languagesAreNamedInThemselves and bothCataloguesAreBuiltIn.
    QCOMPARE(selectTranslation(language), resource);
}

// Near misses for Russian. The lookup goes by the name "Russian" alone, so the name in another
// case, the name the language has in itself and its two-letter code are all unknown and must give
// English.
void TestTranslations::unknownLanguageIsToldAndGivesEnglish_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("other case") << "russian";
    QTest::newRow("empty") << "";
    QTest::newRow("native name") << "Русский";
    QTest::newRow("code") << "ru";
}

void TestTranslations::unknownLanguageIsToldAndGivesEnglish()
{
    QFETCH(QString, language);
    // Has to stand before the call that writes the message. The type and the text must match
    // exactly, and the test fails if the message does not come. For the row "code" it reads:
    // Unknown interface language "ru" in the language file; the interface is in English. Changing
    // a word of the message in the program means changing it here too. One ignoreMessage takes in
    // one message; a second equal one would go to the test's log and fail nothing.
    QTest::ignoreMessage(QtDebugMsg,
                         qPrintable(QString("Unknown interface language \"%1\" in the language "
                                            "file; the interface is in English")
                                            .arg(language)));
    QCOMPARE(interfaceLanguage(language).name, QString("English"));
    QCOMPARE(interfaceLanguage(language).catalogue, QString(":Translations/ZolvexStudio_en"));
}

// Goes through the list of languages and checks that each entry can be found again by its own name
// and that its catalogue is there, then compares the native names as one list.
void TestTranslations::languagesAreNamedInThemselves()
{
    QStringList names;
    for (const InterfaceLanguage &language : interfaceLanguages()) {
        names.append(language.nativeName);
        // The lookup answers an unknown name with English, so a Russian entry that could not be
        // found would come back as "English" and differ here.
        QCOMPARE(interfaceLanguage(language.name).name, language.name);
        // The catalogue field has no suffix, as QTranslator::load accepts it, but QFile takes a
        // name literally, so ".qm" is added by hand.
        QVERIFY(QFile::exists(language.catalogue + ".qm"));
    }
    // Fixes the spelling, the number and the order of the languages, Russian first. A language
    // added to the list fails here until its native name is put in at the same place.
    QCOMPARE(names, QStringList({"Русский", "English"}));
}

// The first two texts are ones Qt itself shows, in its file dialog and on its standard buttons;
// the date and the number come from the locale. The day is 4 and the month 1, so a swapped order
// shows: both languages are expected to put the day first, English with slashes and Russian with
// dots.
void TestTranslations::qtTextsAndFormatsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("lookIn");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("number");
    // The thousands in the Russian number are set apart by a no-break space, U+00A0. It is written
    // as an escape because in the source it would look like a plain space, and with a plain one
    // the comparison fails.
    QTest::newRow("Russian") << "Russian"
                             << "Перейти к:"
                             << "Отмена"
                             << "04.01.2027" << QString("1\u00a0234,5");
    QTest::newRow("English") << "English"
                             << "Look in:"
                             << "Cancel"
                             << "04/01/2027"
                             << "1,234.5";
}

void TestTranslations::qtTextsAndFormatsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, lookIn);
    QFETCH(QString, cancel);
    QFETCH(QString, date);
    QFETCH(QString, number);
    // A QLocale made without arguments is the default locale of that moment, so this has to be
    // taken before the language is installed.
    const QLocale before;
    {
        // Lives for the inner block. The checks inside see the language installed; the last check
        // of the method, after the block, sees what its destruction leaves.
        const InstalledLanguage installed(interfaceLanguage(language));
        // Goes through the translators installed in the application, unlike the lookups in
        // m_english. In English the expected text equals the source text, so it is the Russian row
        // that shows a catalogue of Qt's texts at work.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
        // The locale is made anew here and on the next line and so takes the default in force
        // inside the block; the one saved above would still format in the old way.
        QCOMPARE(QLocale().toString(QDate(2027, 1, 4), QLocale::ShortFormat), date);
        QCOMPARE(QLocale().toString(1234.5), number);
    }
    // Puts the saved default back, so that neither the next row nor a later test formats dates and
    // numbers by this row's language.
    QLocale::setDefault(before);
    // With no translator that knows the text, translate returns the source text itself. In the
    // Russian row this fails if the translator of Qt's texts outlives the block.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Look in:"));
}

// A successful load does not prove that a file of exactly that name exists: when QTranslator::load
// does not find the name, it cuts it at the last "_" or "." and tries the shorter one. The two
// exists checks therefore name the files in full. Paths with and without the slash after the colon
// lead to the same resources.
void TestTranslations::bothCataloguesAreBuiltIn()
{
    QTranslator russian;
    QVERIFY(russian.load(":Translations/ZolvexStudio_ru"));
    QVERIFY(QFile::exists(":/Translations/ZolvexStudio_en.qm"));
    QVERIFY(QFile::exists(":/Translations/ZolvexStudio_ru.qm"));
}

// Each row gives a context, a source text and the English expected for it, compared character by
// character. The context and the source together are the key of the lookup, so a source text
// changed in the program must be changed here and in the catalogues as well, down to its spaces
// and line breaks.
void TestTranslations::englishPairs_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("english");
    // Adds one row, named by its context and its English. The texts are passed as arguments of the
    // format, not as the format, so a "%1" in them is printed as it stands. Two rows can get the
    // same name, as the two source texts for "True or false" in QComboBox do; both still run, but
    // the name does not tell which of them failed.
    auto pair = [](const char *context, const char *source, const char *english) {
        QTest::addRow("%s: %s", context, english)
                << context << QString::fromUtf8(source) << english;
    };
    // The L in a place makes QString::arg write the number by the default locale: 1234 becomes
    // 1,234 in English. A translation that has %1 in place of %L1 would still be filled in, but
    // without the separator, and the exact comparison catches that.
    pair("PictureLimits",
         "На печать ушло бы страниц: %L1, а отсюда можно напечатать не больше %L2. Сохраните "
         "картинку в PDF и напечатайте файл или выделите меньше стопок.",
         "Printing would take %L1 pages, and at most %L2 can be printed from here. Save the "
         "picture as a PDF and print the file, or select fewer stacks.");
    // The place moves from the middle of the sentence to its end. QString::arg fills places by
    // their number and not by where they stand, so a translation is free to do this.
    pair("SafeFile",
         "Папки %1 нет. Выберите папку, которая есть.",
         "There is no folder %1. Choose a folder that exists.");
    pair("WorkspaceView",
         "Этот блок не присоединён к «Старт» или к функции, поэтому он не выполняется.",
         "This block is not connected to Start or to a function, so it does not run.");
    pair("WorkspaceNotice", "Закрыть", "Close");
    pair("SaveLoadPanel",
         "Готово: программа загружена в плату.",
         "Done: the program is on the board.");
    pair("SaveLoadPanel",
         "Компиляция не удалась: ошибки отмечены на блоках красным.",
         "The compilation failed: the errors are marked in red on the blocks.");
    pair("SaveLoadPanel", "Сохранить изменения?", "Save changes?");
    pair("SaveLoadPanel", "Новый", "New");
    pair("SaveLoadPanel", "Новый проект", "New project");
    pair("SaveLoadPanel", "Примеры", "Examples");
    pair("SaveLoadPanel", "Открыть пример", "Open example");
    pair("SaveLoadPanel",
         "Выберите пример: он откроется как новая программа.",
         "Choose an example: it opens as a new program.");
    // The line break before the place belongs to the key and to the translation: the folder stands
    // on a line of its own in both languages.
    pair("SaveLoadPanel",
         "Примеры не найдены в папке\n%1",
         "No examples were found in the folder\n%1");
    // The code under which the example index keeps the texts of the interface's language.
    pair("ExampleIndex", "ru", "en");
    pair("QMessageBox", "Да", "Yes");
    pair("QMessageBox", "Нет", "No");
    pair("QMessageBox", "Отмена", "Cancel");
    pair("QMessageBox", "Открыть проект", "Open project");
    pair("QMessageBox", "Сохранить проект", "Save project");
    pair("SaveLoadPanel", "Сохранить", "Save");
    pair("SaveLoadPanel", "Сохранить как", "Save as");
    pair("SaveLoadPanel", "Открыть", "Open");
    // With the dots this is a different key from the same words without them two rows up, so each
    // needs its own entry in the catalogue.
    pair("SaveLoadPanel", "Сохранить как...", "Save as...");
    pair("SaveLoadPanel", "Отладка", "Debug");
    pair("DebugControls", "Шаг", "Step");
    pair("DebugControls", "Продолжить", "Continue");
    pair("DebugControls", "Пауза", "Pause");
    pair("DebugControls", "Стоп", "Stop");
    pair("DebugControls", "Скорость: блок за %1 с", "Speed: a block every %1 s");
    pair("BlockDebugger", "Вывод %1", "Pin %1");
    pair("SaveLoadPanel", "Отправить", "Send");
    // Neighbouring literals are joined with nothing between them. A piece that ends inside a
    // sentence must carry the space at its end, or two words run together and the key no longer
    // matches the program's text.
    pair("SaveLoadPanel",
         "Связь с платой потеряна: порт %1 закрыт.\n\nЧтобы подключиться снова, закройте и снова "
         "откройте вкладку терминала.",
         "The connection to the board was lost: port %1 is closed.\n\nTo connect again, close "
         "and reopen the terminal tab.");
    pair("SaveLoadPanel", "Очистить", "Clear");
    pair("SaveLoadPanel", "Порт не открыт", "The port is not open");
    pair("SaveLoadPanel",
         "Порт %1 занят другой программой: другим монитором порта или загрузкой "
         "прошивки.\n\nЗакройте её, затем закройте и снова откройте вкладку терминала.",
         "Port %1 is in use by another program: another serial monitor or a firmware "
         "upload.\n\nClose it, then close and reopen the terminal tab.");
    pair("SaveLoadPanel",
         "Порт %1 не найден: плата отключена или выбран не тот порт.\n\nПодключите плату, выберите "
         "её порт во вкладке запуска, затем закройте и снова откройте вкладку терминала.",
         "Port %1 was not found: the board is unplugged or the wrong port is chosen.\n\nPlug the "
         "board in, choose its port in the launch tab, then close and reopen the terminal tab.");
    pair("SaveLoadPanel",
         "Не удается открыть порт %1 (%2).\n\nОтключите плату и подключите её снова, затем "
         "закройте и снова откройте вкладку терминала.",
         "Port %1 cannot be opened (%2).\n\nUnplug the board and plug it in again, then close and "
         "reopen the terminal tab.");
    // The group %2 and the user %3 occur twice each, and arg replaces each occurrence of a number:
    // with the group dialout the command reads "sudo usermod -aG dialout" and then the user's
    // name. The command is the same in both languages and stands on a line of its own, because the
    // user is to run it as written.
    pair("SaveLoadPanel",
         "Нет доступа к порту %1: порт принадлежит группе %2, а пользователь %3 не входит в "
         "неё.\n\nЧтобы войти в группу, выполните в терминале команду\nsudo usermod -aG %2 %3\nа "
         "затем выйдите из системы и войдите снова.",
         "No access to port %1: the port belongs to the group %2, and the user %3 is not in "
         "it.\n\nTo join the group, run this command in a terminal:\nsudo usermod -aG %2 %3\nthen "
         "log out and log in again.");
    pair("SaveLoadPanel",
         "Порт не открыт, строка не отправлена. Выберите порт во вкладке запуска, затем закройте и "
         "снова откройте вкладку терминала.",
         "The port is not open; the line was not sent. Choose the port in the launch tab, then "
         "close and reopen the terminal tab.");
    pair("SaveLoadPanel", "Текст", "Text");
    pair("SaveLoadPanel", "График", "Plot");
    // The same word stands in DebugControls too. The context is part of the key, so this is a
    // separate entry and the two may be translated differently.
    pair("SaveLoadPanel", "Пауза", "Pause");
    pair("SaveLoadPanel", "Зафиксировать шкалу", "Lock scale");
    // The guillemets of the Russian become curly quotes in English, and the sample line inside
    // them is translated as well, with its "name: number" form and its comma kept.
    pair("SaveLoadPanel",
         "Здесь будет график. Пусть плата печатает числа, по строке на каждое измерение: «42» или "
         "«расстояние: 42, счётчик: 7».",
         "The plot appears here. Let the board print numbers, one line per measurement: “42” or "
         "“distance: 42, counter: 7”.");
    pair("ProgramCompiler",
         "Компиляция не удалась: в программе есть ошибки. Они перечислены под кнопками и отмечены "
         "на блоках красным.",
         "Compiling failed: the program has errors. They are listed below the buttons and marked "
         "red on the blocks.");
    // The space at the end is part of the key and of the English. Without it in the source text
    // the lookup finds nothing; without it in the English, whatever is put after the text would
    // touch the colon.
    pair("ProgramCompiler", "Не удается открыть файл лога: ", "Cannot open the log file: ");
    pair("ProgramUploader", "Не удается открыть файл лога: ", "Cannot open the log file: ");
    pair("ProgramUploader",
         "Плата на порту %1 не отвечает.\n\nПроверьте, что выбран порт этой платы и что в списке "
         "плат выбрана именно она (сейчас «%2»). Если всё верно, нажмите на плате кнопку сброса "
         "и загрузите программу снова.",
         "The board on port %1 does not answer.\n\nCheck that this board's port is chosen and "
         "that the list of boards shows this very board (now “%2”). If all is right, press the "
         "board's reset button and upload the program again.");
    // The article "an" is fixed in the text, so the English reads well with a name that begins
    // with a vowel sound, such as ATmega328P.
    pair("ProgramUploader",
         "На плате микроконтроллер %1, а выбрана плата «%2».\n\nВыберите в списке плат %3 и "
         "загрузите программу снова.",
         "The board has an %1 microcontroller, but “%2” is chosen.\n\nChoose %3 in the list of "
         "boards and upload the program again.");
    pair("CompilerMessages",
         "В блоке не хватает значения. Заполните все пустые окошки блока",
         "A value is missing in the block. Fill in every empty box of the block");
    pair("RecoveryCopy", "Восстановление работы", "Restore work");
    pair("RecoveryCopy", "Восстановить", "Restore");
    pair("RecoveryCopy", "Не восстанавливать", "Discard");
    pair("RecoveryCopy", "Спросить позже", "Ask later");
    pair("RecoveryCopy", "Копия для восстановления", "Recovery copy");
    pair("RecoveryCopy",
         "Несохраненная работа не защищена: копию для ее восстановления после сбоя не удается "
         "записать в папку\n%1\n\n%2\n\nСохраняйте проект, чтобы не потерять изменения.",
         "Unsaved work is not protected: the copy that would restore it after a crash cannot be "
         "written to the folder\n%1\n\n%2\n\nSave the project so as not to lose your changes.");
    pair("RecoveryCopy",
         "Программа завершилась, не сохранив изменения проекта\n%1\n(последнее изменение: "
         "%2).\n\nВосстановить их?",
         "The program ended without saving the changes to the project\n%1\n(last change: "
         "%2).\n\nRestore them?");
    // The letter after %2 in the source is the Cyrillic one for volts, though it looks like a
    // Latin B. Typed as a Latin letter it makes another key, and the lookup returns nothing.
    pair("AnalogInputs", "%1 (%2 В)", "%1 (%2 V)");
    pair("BoardDrawing", "Плата выключена", "The board is off");
    pair("BoardWindow", "Виртуальная плата", "Virtual board");
    pair("BoardWindow", "Виртуальная плата — %1", "Virtual board — %1");
    pair("BoardWindow", "Плата выключена", "The board is off");
    pair("BoardWindow", "Сбросить", "Reset");
    pair("BoardWindow",
         "Запустить программу платы с начала, как кнопкой RESET",
         "Start the board's program from the beginning, like the RESET button");
    pair("BoardWindow", "Остановить", "Stop");
    pair("BoardWindow", "Запустить", "Start");
    pair("BoardWindow", "Работает", "Running");
    pair("BoardWindow", "Работает · %1 с", "Running · %1 s");
    pair("BoardWindow", "Плата не отвечает", "The board does not respond");
    pair("BoardWindow",
         "Программа платы сломалась и остановилась: %1",
         "The board's program crashed and stopped: %1");
    pair("BoardWindow", "Программа платы остановилась.", "The board's program has stopped.");
    // The space at the start keeps the unit apart from a number written before it; it belongs to
    // both texts.
    pair("DeviceCard", " см", " cm");
    pair("DeviceCard", "Серво %1 · пин %2", "Servo %1 · pin %2");
    pair("DeviceCard", "Мотор %1 · пины %2", "Motor %1 · pins %2");
    pair("DeviceCard", "Шаговик %1 · пины %2", "Stepper %1 · pins %2");
    pair("DeviceCard", "Сонар %1 · пины %2", "Sonar %1 · pins %2");
    pair("DeviceCard", "нет сигнала", "no signal");
    pair("DeviceCard", "стоит", "stopped");
    // The last percent sign is a plain character: arg looks for a percent sign followed by a
    // digit, or by L and a digit. With 50 the text becomes "forward 50 %".
    pair("DeviceCard", "вперёд %1 %", "forward %1 %");
    pair("DeviceCard", "назад %1 %", "backward %1 %");
    pair("DeviceCard", "шагов: %1", "steps: %1");
    pair("DeviceCard", "видит препятствие в %1 см", "sees an obstacle at %1 cm");
    pair("ProgramUploader",
         "Виртуальная плата умеет быть только платой Arduino Uno, Arduino Nano 328, Arduino Mini "
         "328P или Arduino Mega 2560. Выберите одну из них в списке плат.",
         "The virtual board can only be an Arduino Uno, Arduino Nano 328, Arduino Mini 328P or "
         "Arduino Mega 2560. Choose one of them in the list of boards.");
    pair("SaveLoadPanel", "Виртуальная плата", "Virtual board");
    pair("VirtualBoard",
         "Виртуальная плата не может запустить программу: %1",
         "The virtual board cannot run the program: %1");
    // This text and the others here that begin in lower case and have no full stop read as the end
    // of a sentence such as the one above: "The virtual board cannot run the program: the firmware
    // file cannot be read". A capital letter or a full stop in the English would show in the
    // middle or at the end of it.
    pair("VirtualBoard", "файл прошивки не читается", "the firmware file cannot be read");
    pair("VirtualBoard",
         "строка %1 файла прошивки — не запись Intel HEX",
         "line %1 of the firmware file is not an Intel HEX record");
    pair("VirtualBoard",
         "в строке %1 файла прошивки не столько байтов, сколько указано в записи",
         "line %1 of the firmware file does not hold as many bytes as its record says");
    pair("VirtualBoard",
         "в строке %1 файла прошивки неверная контрольная сумма",
         "line %1 of the firmware file has a wrong checksum");
    pair("VirtualBoard",
         "строка %1 файла прошивки пишет за конец флеш-памяти платы",
         "line %1 of the firmware file writes beyond the end of the board's flash");
    pair("VirtualBoard",
         "файл прошивки оборван: в нём нет записи конца файла",
         "the firmware file is cut short: it has no end-of-file record");
    pair("VirtualBoard",
         "Виртуальная плата не может принять программу: %1",
         "The virtual board cannot take the program: %1");
    pair("VirtualBoard",
         "Виртуальная плата неожиданно остановилась (код %1).",
         "The virtual board stopped unexpectedly (code %1).");
    pair("VirtualBoard",
         "Не удается запустить виртуальную плату: не найден %1",
         "The virtual board cannot be started: %1 was not found");
    pair("VirtualBoard", "прошивка %1 не читается", "the firmware %1 cannot be read");
    pair("QMessageBox",
         "Не удалось открыть проект\n%1\n\n%2",
         "Could not open the project\n%1\n\n%2");
    pair("QMessageBox", "Это не файл проекта.", "This is not a project file.");
    pair("QMessageBox", "В это окошко нужно вписать число", "This box needs a number");
    pair("QMessageBox", "Не удается записать файл %1", "Cannot write the file %1");
    pair("QMessageBox", "Не удается записать в папку %1", "Cannot write into the folder %1");
    // Messages and form texts as a native speaker writes them.
    pair("BlocksLibrary",
         "Некорректное имя переменной. Имя не должно: \n1) быть пустым \n2) содержать символы "
         "(кроме нижнего подчеркивания: _) \n3) начинаться с цифры \n",
         "This name cannot be a variable's name. A name must:\n1) not be empty\n2) have no signs "
         "other than letters, digits and _\n3) not begin with a digit\n");
    pair("BlocksLibrary",
         "Ошибка при создании переменной. Такое имя уже есть!",
         "The variable cannot be made: this name is already taken!");
    pair("BlocksLibrary",
         "Ошибка при создании функции. Такое имя уже есть!",
         "The function cannot be made: this name is already taken!");
    pair("BlocksLibrary",
         "Ошибка при создании функции. Имена параметров не должны совпадать!",
         "The function cannot be made: two parameters have the same name!");
    pair("BlocksLibrary",
         "Ошибка при создании функции. Имя функции не может быть пустым, содержать символы или "
         "начинаться с цифры!",
         "The function cannot be made: its name must not be empty, have signs other than letters, "
         "digits and _, or begin with a digit!");
    pair("BlocksLibrary",
         "Ошибка при создании функции. Имя параметра не может быть пустым, содержать символы или "
         "начинаться с цифры!",
         "The function cannot be made: a parameter's name must not be empty, have signs other than "
         "letters, digits and _, or begin with a digit!");
    pair("BlocksLibrary",
         "Ошибка при создании функции. Функция с такой сигнатурой (именем и параметрами) уже есть!",
         "The function cannot be made: there is already a function with this name and these "
         "parameters!");
    // The source has a space before each line break and the English has none: the key must keep
    // them, the translation need not. The English also turns the list round, from what a name must
    // not do to what it must do, which is why its points begin with "have no" and "not".
    pair("QCoreApplication",
         "Некорректное имя идентификатора. Имя не должно: \n1) содержать символы (кроме нижнего "
         "подчеркивания: _) \n2) начинаться с цифры \n",
         "This cannot be a name. A name must:\n1) have no signs other than letters, digits and "
         "_\n2) not begin with a digit\n");
    pair("MainWindow", "Хотите выйти из программы?", "Do you want to quit the program?");
    pair("QLabel", "Имя функции:", "Function name:");
    pair("QPushButton", "+  Добавить параметр", "+  Add parameter");
    pair("QMessageBox", "Файл не выбран!", "No file was chosen!");
    pair("QComboBox", "Дробное число", "Decimal number");
    pair("QComboBox", "Дробное", "Decimal");
    pair("QComboBox", "Символ", "Character");
    pair("QComboBox", "Целое число", "Whole number");
    // Ends with a space, as its English does, and so differs from the longer text above in its key
    // and in its translation.
    pair("QComboBox", "Целое ", "Whole number ");
    // This source text and the next one share one English text. That is allowed: keys must differ,
    // translations need not.
    pair("QComboBox", "Логическое значение", "True or false");
    pair("QComboBox", "Логическое", "True or false");
    pair("QComboBox", "Строка", "Text");
    pair("QLineEdit", "введите имя", "type a name");
    pair("QLineEdit", "имя параметра", "parameter name");
    // The line break with a space on either side splits the words over two lines and is kept in
    // the English.
    pair("SaveLoadPanel", "Загрузить \n программу", "Upload \n program");
    pair("SaveLoadPanel", "Компиляция \n программы", "Compile \n program");
    pair("SaveLoadPanel", "Упорядочить \n блоки", "Arrange \n blocks");
    pair("SaveLoadPanel", "Ошибки в программе:\n", "Mistakes in the program:\n");
    pair("SaveLoadPanel", "Выберите файл...", "Choose a file...");
    pair("SaveLoadPanel", "Сначала выберите номер порта", "First choose the port");
    pair("SaveLoadPanel",
         "Чтобы открыть порт, выберите номер порта во вкладке запуска",
         "To open a port, choose it in the run tab");
    pair("QMessageBox", "Ошибка в программе:\n\n", "Mistake in the program:\n\n");
    pair("QMessageBox", "Требуется число", "A number is needed");
    pair("ProgramUploader",
         "Программатор не может найти файл прошивки",
         "The programmer cannot find the firmware file");
    pair("ProgramUploader", "Не удается подключиться к плате", "Cannot connect to the board");
    pair("ProgramUploader",
         "Произошла ошибка при загрузке прошивки. Убедитесь что компьютер подключен к Wi-Fi сети "
         "Quellix и отображается в QuellixGroundStation.",
         "Something went wrong while uploading the firmware. Make sure the computer is connected "
         "to the Quellix Wi-Fi network and is shown in QuellixGroundStation.");
    pair("ProgramUploader",
         "Произошла ошибка при загрузке прошивки. Quellix отключился от QuellixGroundStation во "
         "время прошивки. Подключите его снова или перезагрузите питание Quellix.",
         "Something went wrong while uploading the firmware: Quellix lost its connection to "
         "QuellixGroundStation. Connect it again, or switch Quellix off and on.");
    pair("ProgramUploader",
         "Произошла ошибка при загрузке прошивки. Убедитесь что программа QuellixGroundStation "
         "запущена и попробуйте снова.",
         "Something went wrong while uploading the firmware. Make sure QuellixGroundStation is "
         "running and try again.");
    pair("ProgramUploader",
         "Произошла ошибка при загрузке прошивки. Попробуйте еще раз.",
         "Something went wrong while uploading the firmware. Try again.");
    pair("QComboBox", "Ничего", "Nothing");
    pair("ProgramUploader",
         "Произошла ошибка при загрузке вашей программы в плату",
         "An error occurred when uploading your program to the board");
    // Every built-in block's words, and the names of the categories.
    pair("BlocksLibrary", "Движение", "Motion");
    // In a block's label the numbered places are the slots for its values, so the English has to
    // show each of them. The completeness test checks that for the labels of the catalogue of
    // blocks; these rows fix the words around the slots as well, here with "degrees" added after
    // the last one.
    pair("BlocksLibrary", "Серво %1 на угол %2", "Turn servo %1 to %2 degrees");
    pair("BlocksLibrary", "Мотор %1 со скоростью %2", "Run motor %1 at speed %2");
    pair("BlocksLibrary",
         "Шаговый %1 повернуть на %2 со скоростью %3",
         "Turn stepper %1 by %2 steps at speed %3");
    // The places go in pairs: names, steps, speeds. The first of each pair is for the first
    // stepper, so %1, %3 and %5 belong together. Exchanging %3 and %4 in the English would keep
    // the same set of places and pass a check that merely counts them, yet the steps would change
    // steppers; the exact comparison here does not let it pass.
    pair("BlocksLibrary",
         "Шаговики %1 %2 повернуть на %3 %4 со скоростью %5 %6",
         "Turn steppers %1 %2 by %3 %4 steps at speeds %5 %6");
    pair("BlocksLibrary", "Считать расстояние %1", "Distance from sonar %1");
    pair("BlocksLibrary", "Считать цвет %1", "Read color %1");
    pair("BlocksLibrary", "Считать свет %1", "Read light %1");
    pair("BlocksLibrary", "Правый стик: X", "Right stick: X");
    pair("BlocksLibrary", "Правый стик: Y", "Right stick: Y");
    pair("BlocksLibrary", "Левый стик: X", "Left stick: X");
    pair("BlocksLibrary", "Левый стик: Y", "Left stick: Y");
    // The spaces around the word are part of the key and are kept in the English.
    pair("BlocksLibrary", " Старт      ", " Start      ");
    // The colon of the Russian is dropped in the English, here, in the loop below and in "else".
    pair("BlocksLibrary", "Если %1 то:", "If %1 then");
    pair("BlocksLibrary", "Пока верно %1 выполнять:", "Repeat while %1");
    pair("BlocksLibrary", "%1 и %2", "%1 and %2");
    pair("BlocksLibrary", "%1 или %2", "%1 or %2");
    // The English is the same as the source here, but the row still tests something:
    // QTranslator::translate gives an empty text for an unknown key and does not fall back to the
    // source, so a missing entry fails.
    pair("BlocksLibrary", "  %1 < %2  ", "  %1 < %2  ");
    pair("BlocksLibrary", "  %1 <= %2  ", "  %1 <= %2  ");
    pair("BlocksLibrary", "  %1 > %2  ", "  %1 > %2  ");
    pair("BlocksLibrary", "  %1 >= %2  ", "  %1 >= %2  ");
    pair("BlocksLibrary", "  %1 = %2  ", "  %1 = %2  ");
    pair("BlocksLibrary", " истина ", " true ");
    pair("BlocksLibrary", " ложь ", " false ");
    pair("BlocksLibrary", " прервать цикл ", " break out of the loop ");
    pair("BlocksLibrary", " остановить все ", " stop everything ");
    pair("BlocksLibrary", " вернуть %1", " return %1");
    pair("BlocksLibrary", "Подождать %1 секунд", "Wait %1 seconds");
    pair("BlocksLibrary", "Подождать %1 микросекунд", "Wait %1 microseconds");
    pair("BlocksLibrary", "Настроить пин %1 как выход", "Set pin %1 as output");
    pair("BlocksLibrary", "Настроить пин %1 как вход", "Set pin %1 as input");
    pair("BlocksLibrary", "Подать напряжение на пин %1", "Turn on pin %1");
    pair("BlocksLibrary", "Снять напряжение с пина %1", "Turn off pin %1");
    pair("BlocksLibrary", "Считать с цифрового пина %1", "Read digital pin %1");
    pair("BlocksLibrary", "Считать с аналогового пина %1", "Read analog pin %1");
    pair("BlocksLibrary", "Включить вывод на экран", "Turn on printing to the screen");
    pair("BlocksLibrary", "Настроить серво %1 на пин %2", "Set up servo %1 on pin %2");
    pair("BlocksLibrary", "Настроить мотор %1 на пины %2 %3", "Set up motor %1 on pins %2 %3");
    pair("BlocksLibrary",
         "Настроить шаговик %1 на пины %2 %3 %4 %5",
         "Set up stepper %1 on pins %2 %3 %4 %5");
    pair("BlocksLibrary", "Настроить сонар %1 на пины %2 %3", "Set up sonar %1 on pins %2 %3");
    pair("BlocksLibrary", "Напечатать %1", "Print %1");
    pair("BlocksLibrary", "Количество принятых символов", "Number of characters received");
    pair("BlocksLibrary", "Прочитать символ", "Read a character");
    pair("BlocksLibrary", "Метка %1", "Label %1");
    pair("BlocksLibrary", "Перейти к метке %1", "Go to label %1");
    pair("BlocksLibrary", "Включить Wi-Fi", "Turn on Wi-Fi");
    pair("BlocksLibrary", "Напечатать в приложение %1", "Print to the app %1");
    pair("BlocksLibrary", "%1  +  %2", "%1  +  %2");
    pair("BlocksLibrary", "%1  -  %2", "%1  -  %2");
    pair("BlocksLibrary", "%1  *  %2", "%1  *  %2");
    pair("BlocksLibrary", "%1  /  %2", "%1  /  %2");
    pair("BlocksLibrary", "-  %1", "-  %1");
    // Differs from the "=" among the comparisons by its spaces alone: two on each side of the sign
    // here, and there one on each side with two at each end. Tidying the spaces of either label
    // would make one key of two.
    pair("BlocksLibrary", "%1  =  %2", "%1  =  %2");
    pair("BlocksLibrary", "модуль %1", "absolute value of %1");
    pair("BlocksLibrary", "кв. корень %1", "square root of %1");
    pair("BlocksLibrary", "%1 в степени %2", "%1 to the power of %2");
    pair("BlocksLibrary", "синус %1", "sine of %1");
    pair("BlocksLibrary", "косинус %1", "cosine of %1");
    pair("BlocksLibrary", "тангенс %1", "tangent of %1");
    pair("BlocksLibrary", "арксинус %1", "arcsine of %1");
    pair("BlocksLibrary", "арккосинус %1", "arccosine of %1");
    // The English adds a division sign between the slots. A quotient changes when its parts change
    // places, so %1 has to stay in front.
    pair("BlocksLibrary", "арктангенс %1 %2", "arctangent of %1 / %2");
    pair("BlocksLibrary", "Пи", "pi");
    pair("BlocksLibrary", "иначе:", "else");
    pair("BlocksLibrary", "Датчики", "Sensors");
    pair("BlocksLibrary", "Условия", "Conditions");
    pair("BlocksLibrary", "Управление", "Controls");
    pair("BlocksLibrary", "Математика", "Math");
    pair("BlocksLibrary", "Мои блоки", "My blocks");
    pair("SaveLoadPanel", "Проверка программы:\n", "Program check:\n");
    pair("QMessageBox", "Внимание:\n\n", "Warning:\n\n");
    pair("ProgramCheck", "серво", "servo");
    // The Russian words for the motor, the stepper and the sonar are in the genitive, the form
    // that sentences such as "Нет %1 с именем %2" need. English has no such form, so the plain
    // noun is enough: "There is no motor called %2".
    pair("ProgramCheck", "мотора", "motor");
    pair("ProgramCheck", "шаговика", "stepper");
    pair("ProgramCheck", "сонара", "sonar");
    pair("ProgramCheck", "«%1»: %2", "“%1”: %2");
    pair("ProgramCheck",
         "Не указан номер пина. Впишите его в окошко, например 13",
         "The pin number is missing. Type it into the box, for example 13");
    pair("ProgramCheck",
         "Окошко пустое. Впишите в него число или вставьте переменную",
         "The box is empty. Type a number into it or put a variable into it");
    pair("ProgramCheck",
         "Нет условия. Вставьте в окошко блок сравнения из %1",
         "The condition is missing. Put a comparison block from %1 into the box");
    pair("ProgramCheck",
         "Слева от знака «=» нет переменной. Вставьте туда блок переменной из %1",
         "There is no variable left of the “=” sign. Put a variable block from %1 there");
    pair("ProgramCheck",
         "Не указано имя метки. Впишите его в окошко, например круг",
         "The label name is missing. Type it into the box, for example lap");
    pair("ProgramCheck",
         "Окошко для текста пустое. Впишите в него текст",
         "The text box is empty. Type some text into it");
    pair("ProgramCheck",
         "Окошко для символа пустое. Впишите в него одну букву или цифру",
         "The character box is empty. Type one letter or digit into it");
    // The English puts the article "a" before the place, which suits servo, motor, stepper and
    // sonar alike. A word beginning with a vowel sound would need another wording.
    pair("ProgramCheck",
         "Окошко пустое. Впишите в него имя %1, заданное в блоке %2",
         "The box is empty. Type into it the name of a %1 set up by the block %2");
    pair("ProgramCheck",
         "Окошко для имени пустое. Придумайте имя для %1 и впишите его",
         "The name box is empty. Think of a name for the %1 and type it in");
    pair("ProgramCheck",
         "«%1» — не число. Впишите число, например 90",
         "“%1” is not a number. Type a number, for example 90");
    pair("ProgramCheck",
         "Нет переменной с именем %1. Создайте её в разделе %2 или проверьте, как написано имя",
         "There is no variable called %1. Create it in %2 or check how the name is written");
    pair("ProgramCheck",
         "Нет %1 с именем %2: добавьте блок %3",
         "There is no %1 called %2: add the block %3");
    pair("ProgramCheck",
         "Нет метки с именем %1. Поставьте блок %2 туда, куда нужно перейти",
         "There is no label called %1. Put the block %2 where the jump should go");
    pair("ProgramCheck",
         "В имени «%1» есть знаки, которых в имени быть не может. Пишите только буквы, цифры и "
         "знак _ и начинайте с буквы",
         "The name “%1” has signs that a name cannot have. Use only letters, digits and the sign "
         "_, and begin with a letter");
    pair("ProgramCheck",
         "Пин %1 не настроен как выход: светодиод не загорится. Добавьте %2 в начало программы",
         "Pin %1 is not set up as an output: the LED will not light up. Add %2 at the start of the "
         "program");
    pair("ProgramCheck",
         "Пин %1 не настроен как вход: плата может прочитать не то, что на нём. Добавьте %2 в "
         "начало программы",
         "Pin %1 is not set up as an input: the board may read something other than what is on it. "
         "Add %2 at the start of the program");
    pair("ProgramCheck",
         "Переменную %1 используют раньше, чем ей дают значение. Поставьте выше блок %2, который "
         "даёт ей значение",
         "The variable %1 is used before it is given a value. Above this block, put the block %2 "
         "that gives it a value");
    pair("ProgramCheck",
         "Вывод на экран не включён, и плата ничего не напечатает. Добавьте %1 в начало программы",
         "Output to the screen is not switched on, so the board will print nothing. Add %1 at the "
         "start of the program");
    pair("ProgramCheck",
         "Цикл печатает без остановки и завалит терминал строками. Добавьте в цикл блок %1",
         "The loop prints without a pause and will flood the terminal with lines. Add the block %1 "
         "to the loop");
    // The opening and the closing mark are different characters in both languages, so neither can
    // be replaced by a straight quote without failing the comparison.
    pair("ProgramCheck", "«%1»", "“%1”");
    pair("ProgramCheck", "«%1» из «%2»", "“%1” from “%2”");
    pair("ProgramCheck",
         "Номер пина пишут числом: впишите %1 вместо «%2»",
         "A pin is written as a number: type %1 instead of “%2”");
    // %3 stands twice and both places get the same value. On an Arduino Uno the pin A0 has the
    // number 14, which gives: On the Arduino Uno, pin A0 is 14: type 14 instead of “A0”.
    pair("ProgramCheck",
         "Номер пина пишут числом. На плате %1 пин %2 — это %3: впишите %3 вместо «%4»",
         "A pin is written as a number. On the %1, pin %2 is %3: type %3 instead of “%4”");
    pair("ProgramCheck",
         "На плате %1 нет пина «%2». Впишите номер пина числом от 0 до %3",
         "The %1 has no pin “%2”. Type the pin's number, from 0 to %3");
    pair("QComboBox", "Ничего", "Nothing");
    pair("QLabel", "Возвращаемое значение:", "Return value:");
    pair("QPushButton", "Цвет", "Color");
    pair("QPushButton", "Создать функцию", "Create function");
}

void TestTranslations::englishPairs()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, english);
    // Asks the catalogue itself, so a missing entry gives an empty text and not the Russian
    // source. The source goes in as UTF-8, the encoding in which QTranslator looks texts up; the
    // contexts are plain ASCII names, for which the local encoding of qPrintable makes no
    // difference.
    QCOMPARE(m_english.translate(qPrintable(context), source.toUtf8().constData()), english);
}

// In Russian the texts must come out as the sources have them. QCoreApplication::translate returns
// the source for a text the catalogue does not know, so this passes for an entry left out as well
// as for one equal to its source, and fails for one that was altered.
void TestTranslations::russianCatalogueKeepsTexts()
{
    QTranslator russian;
    QVERIFY(russian.load(selectTranslation("Russian")));
    QCoreApplication::installTranslator(&russian);
    const QString text = QCoreApplication::translate("BlocksLibrary", "Датчики");
    // The row of letters must come back complete and in the same order; one letter lost or moved
    // by the catalogue makes the comparison fail.
    const QString alphabet
            = QCoreApplication::translate("pCommon", "абвгдеёжзийклмнопрстуфхцчшщыэюя");
    // Both texts are already in local variables, and the translator is taken out before the first
    // QCOMPARE. A QCOMPARE that fails returns from the method at once, so a removal placed after
    // it would be skipped.
    QCoreApplication::removeTranslator(&russian);
    QCOMPARE(text, QString("Датчики"));
    QCOMPARE(alphabet, QString("абвгдеёжзийклмнопрстуфхцчшщыэюя"));
}

// Russian chooses the form by the last digits: one for numbers ending in 1, one for those ending
// in 2 to 4, and one for the rest, to which 11 to 14 also belong. So 21 goes with 1, 664 with 2,
// and 2446 with 5, while 12 does not go with 2. The first and the third form of this word look
// alike, so "байта" is the one that stands out.
void TestTranslations::bytesTakeTheirPlural_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("text");
    // %2 holds the word's place, and the call below fills three places at once: %1 with "%1", %2
    // with the word and %3 with "%2". For 664 this gives "Готово: программа занимает %1 байта из
    // %2", with the places a catalogue text has. Three arg calls in a row would not do: the second
    // would replace the "%1" that the first had just put in.
    const QString ru = "Готово: программа занимает %1 %2 из %3";
    // The first element names its type, a pair of int and const char pointer, and the rest are
    // converted to it; without that name the list has no type for the loop to deduce.
    for (const auto &[bytes, word] : {std::pair{1, "байт"},
                                      {2, "байта"},
                                      {5, "байт"},
                                      {12, "байт"},
                                      {21, "байт"},
                                      {664, "байта"},
                                      {2446, "байт"}})
        QTest::addRow("Russian, %d", bytes) << "Russian" << bytes << ru.arg("%1", word, "%2");
    // English has two forms: "byte" for 1 and "bytes" for the other numbers, of which the next row
    // takes one.
    QTest::newRow("English, 1") << "English" << 1 << "Done: the program takes %1 byte of %2";
    QTest::newRow("English, 2446") << "English" << 2446 << "Done: the program takes %1 bytes of %2";
}

void TestTranslations::bytesTakeTheirPlural()
{
    QFETCH(QString, language);
    QFETCH(int, bytes);
    QTranslator catalogue;
    // Each row loads its own catalogue and does not install it, so no row depends on the one
    // before.
    QVERIFY(catalogue.load(selectTranslation(language)));
    // The key is the one source text with "байт", whatever the number; the number chooses among
    // the forms stored under it. It is not written into the text: %1 and %2 are still there in the
    // result, as in the expected texts. The nullptr means that the entry has no disambiguating
    // comment. QTEST compares with the column "text" of the current row.
    QTEST(catalogue.translate(
                  "SaveLoadPanel", "Готово: программа занимает %1 байт из %2", nullptr, bytes),
          "text");
}

// Creates the application object before the tests run, which installing a translator relies on.
// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
