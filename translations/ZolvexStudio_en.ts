<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>AnalogInputs</name>
    <message>
        <source>%1 (%2 В)</source>
        <translation>%1 (%2 V)</translation>
    </message>
</context>
<context>
    <name>BlocksLibrary</name>
    <message>
        <source>Датчики</source>
        <translation>Sensors</translation>
    </message>
    <message>
        <source>Условия</source>
        <translation>Conditions</translation>
    </message>
    <message>
        <source>Управление</source>
        <translation>Controls</translation>
    </message>
    <message>
        <source>Математика</source>
        <translation>Math</translation>
    </message>
    <message>
        <source>Мои блоки</source>
        <translation>My blocks</translation>
    </message>
    <message>
        <source>Некорректное имя переменной. Имя не должно: 
1) быть пустым 
2) содержать символы (кроме нижнего подчеркивания: _) 
3) начинаться с цифры 
</source>
        <translation>This name cannot be a variable&apos;s name. A name must:
1) not be empty
2) have no signs other than letters, digits and _
3) not begin with a digit
</translation>
    </message>
    <message>
        <source>Ошибка при создании переменной. Такое имя уже есть!</source>
        <translation>The variable cannot be made: this name is already taken!</translation>
    </message>
    <message>
        <source>Ошибка при создании функции. Такое имя уже есть!</source>
        <translation>The function cannot be made: this name is already taken!</translation>
    </message>
    <message>
        <source>Ошибка при создании функции. Имена параметров не должны совпадать!</source>
        <translation>The function cannot be made: two parameters have the same name!</translation>
    </message>
    <message>
        <source>Ошибка при создании функции. Имя функции не может быть пустым, содержать символы или начинаться с цифры!</source>
        <translation>The function cannot be made: its name must not be empty, have signs other than letters, digits and _, or begin with a digit!</translation>
    </message>
    <message>
        <source>Ошибка при создании функции. Имя параметра не может быть пустым, содержать символы или начинаться с цифры!</source>
        <translation>The function cannot be made: a parameter&apos;s name must not be empty, have signs other than letters, digits and _, or begin with a digit!</translation>
    </message>
    <message>
        <source>Ошибка при создании функции. Функция с такой сигнатурой (именем и параметрами) уже есть!</source>
        <translation>The function cannot be made: there is already a function with this name and these parameters!</translation>
    </message>
    <message>
        <source>Движение</source>
        <translation>Motion</translation>
    </message>
    <message>
        <source>Серво %1 на угол %2</source>
        <translation>Turn servo %1 to %2 degrees</translation>
    </message>
    <message>
        <source>Мотор %1 со скоростью %2</source>
        <translation>Run motor %1 at speed %2</translation>
    </message>
    <message>
        <source>Шаговый %1 повернуть на %2 со скоростью %3</source>
        <translation>Turn stepper %1 by %2 steps at speed %3</translation>
    </message>
    <message>
        <source>Шаговики %1 %2 повернуть на %3 %4 со скоростью %5 %6</source>
        <translation>Turn steppers %1 %2 by %3 %4 steps at speeds %5 %6</translation>
    </message>
    <message>
        <source>Считать расстояние %1</source>
        <translation>Distance from sonar %1</translation>
    </message>
    <message>
        <source>Считать цвет %1</source>
        <translation>Read color %1</translation>
    </message>
    <message>
        <source>Считать свет %1</source>
        <translation>Read light %1</translation>
    </message>
    <message>
        <source>Правый стик: X</source>
        <translation>Right stick: X</translation>
    </message>
    <message>
        <source>Правый стик: Y</source>
        <translation>Right stick: Y</translation>
    </message>
    <message>
        <source>Левый стик: X</source>
        <translation>Left stick: X</translation>
    </message>
    <message>
        <source>Левый стик: Y</source>
        <translation>Left stick: Y</translation>
    </message>
    <message>
        <source> Старт      </source>
        <translation> Start      </translation>
    </message>
    <message>
        <source>Если %1 то:</source>
        <translation>If %1 then</translation>
    </message>
    <message>
        <source>Пока верно %1 выполнять:</source>
        <translation>Repeat while %1</translation>
    </message>
    <message>
        <source>%1 и %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>%1 или %2</source>
        <translation>%1 or %2</translation>
    </message>
    <message>
        <source>  %1 &lt; %2  </source>
        <translation>  %1 &lt; %2  </translation>
    </message>
    <message>
        <source>  %1 &lt;= %2  </source>
        <translation>  %1 &lt;= %2  </translation>
    </message>
    <message>
        <source>  %1 &gt; %2  </source>
        <translation>  %1 &gt; %2  </translation>
    </message>
    <message>
        <source>  %1 &gt;= %2  </source>
        <translation>  %1 &gt;= %2  </translation>
    </message>
    <message>
        <source>  %1 = %2  </source>
        <translation>  %1 = %2  </translation>
    </message>
    <message>
        <source> истина </source>
        <translation> true </translation>
    </message>
    <message>
        <source> ложь </source>
        <translation> false </translation>
    </message>
    <message>
        <source> прервать цикл </source>
        <translation> break out of the loop </translation>
    </message>
    <message>
        <source> остановить все </source>
        <translation> stop everything </translation>
    </message>
    <message>
        <source> вернуть %1</source>
        <translation> return %1</translation>
    </message>
    <message>
        <source>Подождать %1 секунд</source>
        <translation>Wait %1 seconds</translation>
    </message>
    <message>
        <source>Подождать %1 микросекунд</source>
        <translation>Wait %1 microseconds</translation>
    </message>
    <message>
        <source>Настроить пин %1 как выход</source>
        <translation>Set pin %1 as output</translation>
    </message>
    <message>
        <source>Настроить пин %1 как вход</source>
        <translation>Set pin %1 as input</translation>
    </message>
    <message>
        <source>Подать напряжение на пин %1</source>
        <translation>Turn on pin %1</translation>
    </message>
    <message>
        <source>Снять напряжение с пина %1</source>
        <translation>Turn off pin %1</translation>
    </message>
    <message>
        <source>Считать с цифрового пина %1</source>
        <translation>Read digital pin %1</translation>
    </message>
    <message>
        <source>Считать с аналогового пина %1</source>
        <translation>Read analog pin %1</translation>
    </message>
    <message>
        <source>Включить вывод на экран</source>
        <translation>Turn on printing to the screen</translation>
    </message>
    <message>
        <source>Настроить серво %1 на пин %2</source>
        <translation>Set up servo %1 on pin %2</translation>
    </message>
    <message>
        <source>Настроить мотор %1 на пины %2 %3</source>
        <translation>Set up motor %1 on pins %2 %3</translation>
    </message>
    <message>
        <source>Настроить шаговик %1 на пины %2 %3 %4 %5</source>
        <translation>Set up stepper %1 on pins %2 %3 %4 %5</translation>
    </message>
    <message>
        <source>Настроить сонар %1 на пины %2 %3</source>
        <translation>Set up sonar %1 on pins %2 %3</translation>
    </message>
    <message>
        <source>Напечатать %1</source>
        <translation>Print %1</translation>
    </message>
    <message>
        <source>Количество принятых символов</source>
        <translation>Number of characters received</translation>
    </message>
    <message>
        <source>Прочитать символ</source>
        <translation>Read a character</translation>
    </message>
    <message>
        <source>Метка %1</source>
        <translation>Label %1</translation>
    </message>
    <message>
        <source>Перейти к метке %1</source>
        <translation>Go to label %1</translation>
    </message>
    <message>
        <source>Включить Wi-Fi</source>
        <translation>Turn on Wi-Fi</translation>
    </message>
    <message>
        <source>Напечатать в приложение %1</source>
        <translation>Print to the app %1</translation>
    </message>
    <message>
        <source>%1  +  %2</source>
        <translation>%1  +  %2</translation>
    </message>
    <message>
        <source>%1  -  %2</source>
        <translation>%1  -  %2</translation>
    </message>
    <message>
        <source>%1  *  %2</source>
        <translation>%1  *  %2</translation>
    </message>
    <message>
        <source>%1  /  %2</source>
        <translation>%1  /  %2</translation>
    </message>
    <message>
        <source>-  %1</source>
        <translation>-  %1</translation>
    </message>
    <message>
        <source>%1  =  %2</source>
        <translation>%1  =  %2</translation>
    </message>
    <message>
        <source>модуль %1</source>
        <translation>absolute value of %1</translation>
    </message>
    <message>
        <source>кв. корень %1</source>
        <translation>square root of %1</translation>
    </message>
    <message>
        <source>%1 в степени %2</source>
        <translation>%1 to the power of %2</translation>
    </message>
    <message>
        <source>синус %1</source>
        <translation>sine of %1</translation>
    </message>
    <message>
        <source>косинус %1</source>
        <translation>cosine of %1</translation>
    </message>
    <message>
        <source>тангенс %1</source>
        <translation>tangent of %1</translation>
    </message>
    <message>
        <source>арксинус %1</source>
        <translation>arcsine of %1</translation>
    </message>
    <message>
        <source>арккосинус %1</source>
        <translation>arccosine of %1</translation>
    </message>
    <message>
        <source>арктангенс %1 %2</source>
        <translation>arctangent of %1 / %2</translation>
    </message>
    <message>
        <source>Пи</source>
        <translation>pi</translation>
    </message>
    <message>
        <source>иначе:</source>
        <translation>else</translation>
    </message>
</context>
<context>
    <name>BoardDrawing</name>
    <message>
        <source>Плата выключена</source>
        <translation>The board is off</translation>
    </message>
</context>
<context>
    <name>BoardWindow</name>
    <message>
        <source>Виртуальная плата</source>
        <translation>Virtual board</translation>
    </message>
    <message>
        <source>Виртуальная плата — %1</source>
        <translation>Virtual board — %1</translation>
    </message>
    <message>
        <source>Плата выключена</source>
        <translation>The board is off</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Запустить программу платы с начала, как кнопкой RESET</source>
        <translation>Start the board's program from the beginning, like the RESET button</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Запустить</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Работает</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>Работает · %1 с</source>
        <translation>Running · %1 s</translation>
    </message>
    <message>
        <source>Остановлена на блоке · %1 с</source>
        <translation>Paused at a block · %1 s</translation>
    </message>
    <message>
        <source>Программа платы сломалась и остановилась: %1</source>
        <translation>The board's program crashed and stopped: %1</translation>
    </message>
    <message>
        <source>Программа платы остановилась.</source>
        <translation>The board's program has stopped.</translation>
    </message>
    <message>
        <source>Плата не отвечает</source>
        <translation>The board does not respond</translation>
    </message>
    <message>
        <source>Дребезг кнопок</source>
        <translation>Button bounce</translation>
    </message>
    <message>
        <source>Кнопки на пинах дребезжат, как настоящие: при нажатии и отпускании сигнал несколько миллисекунд скачет, прежде чем установиться</source>
        <translation>The buttons on the pins bounce like real ones: when pressed and released, the signal jumps for a few milliseconds before it settles</translation>
    </message>
</context>
<context>
    <name>PinButton</name>
    <message>
        <source>Кнопка на пине %1: нажата, пока её держат мышью или пробелом</source>
        <translation>Button on pin %1: pressed while held with the mouse or the space bar</translation>
    </message>
    <message>
        <source>Кнопка на пине %1</source>
        <translation>Button on pin %1</translation>
    </message>
</context>
<context>
    <name>DeviceCard</name>
    <message>
        <source> см</source>
        <translation> cm</translation>
    </message>
    <message>
        <source>Серво %1 · пин %2</source>
        <translation>Servo %1 · pin %2</translation>
    </message>
    <message>
        <source>Мотор %1 · пины %2</source>
        <translation>Motor %1 · pins %2</translation>
    </message>
    <message>
        <source>Шаговик %1 · пины %2</source>
        <translation>Stepper %1 · pins %2</translation>
    </message>
    <message>
        <source>Сонар %1 · пины %2</source>
        <translation>Sonar %1 · pins %2</translation>
    </message>
    <message>
        <source>нет сигнала</source>
        <translation>no signal</translation>
    </message>
    <message>
        <source>стоит</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>вперёд %1 %</source>
        <translation>forward %1 %</translation>
    </message>
    <message>
        <source>назад %1 %</source>
        <translation>backward %1 %</translation>
    </message>
    <message>
        <source>шагов: %1</source>
        <translation>steps: %1</translation>
    </message>
    <message>
        <source>видит препятствие в %1 см</source>
        <translation>sees an obstacle at %1 cm</translation>
    </message>
</context>
<context>
    <name>ExampleIndex</name>
    <message>
        <source>ru</source>
        <translation>en</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Хотите выйти из программы?</source>
        <translation>Do you want to quit the program?</translation>
    </message>
</context>
<context>
    <name>PictureExport</name>
    <message>
        <source>Экспорт картинки</source>
        <translation>Export picture</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Картинку можно сохранить в файл PNG, SVG или PDF: имя файла должно кончаться на .png, .svg или .pdf.</source>
        <translation>A picture can be saved as a PNG, SVG or PDF file: the file name must end in .png, .svg or .pdf.</translation>
    </message>
    <message>
        <source>На рабочем поле нет блоков.</source>
        <translation>There are no blocks on the workspace.</translation>
    </message>
    <message>
        <source>Какой фон дать картинке?</source>
        <translation>Which background should the picture have?</translation>
    </message>
    <message>
        <source>Белый</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Прозрачный</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Картинка ещё сохраняется в файл %1. Дождитесь конца или отмените её.</source>
        <translation>The picture is still being saved to the file %1. Wait until it is done, or cancel it.</translation>
    </message>
    <message>
        <source>Картинка сохраняется в файл
%1</source>
        <translation>Saving the picture to the file
%1</translation>
    </message>
</context>
<context>
    <name>PictureLimits</name>
    <message>
        <source>Картинка вышла бы размером %L1 × %L2 точек, а PNG бывает не шире %L3 и не выше %L4 точек. Выделите меньше стопок или сохраните картинку в PDF: он разбит на страницы.</source>
        <translation>The picture would be %L1 × %L2 pixels, and a PNG can be at most %L3 pixels wide and %L4 high. Select fewer stacks, or save the picture as a PDF, which is split into pages.</translation>
    </message>
    <message>
        <source>На печать ушло бы страниц: %L1, а отсюда можно напечатать не больше %L2. Сохраните картинку в PDF и напечатайте файл или выделите меньше стопок.</source>
        <translation>Printing would take %L1 pages, and at most %L2 can be printed from here. Save the picture as a PDF and print the file, or select fewer stacks.</translation>
    </message>
</context>
<context>
    <name>PictureWriter</name>
    <message>
        <source>Не хватает памяти, чтобы нарисовать картинку.</source>
        <translation>There is not enough memory to draw the picture.</translation>
    </message>
    <message>
        <source>Страницы PDF не удалось нарисовать.</source>
        <translation>The pages of the PDF could not be drawn.</translation>
    </message>
    <message>
        <source>Картинку SVG не удалось собрать из частей.</source>
        <translation>The SVG picture could not be put together from its parts.</translation>
    </message>
</context>
<context>
    <name>PngWriter</name>
    <message>
        <source>Картинка PNG может быть не больше %L1 точек в ширину и в высоту.</source>
        <translation>A PNG picture can be at most %L1 pixels wide and high.</translation>
    </message>
    <message>
        <source>Не хватает памяти, чтобы сжать картинку.</source>
        <translation>There is not enough memory to compress the picture.</translation>
    </message>
    <message>
        <source>Строки картинки не того размера.</source>
        <translation>The rows of the picture are of the wrong size.</translation>
    </message>
    <message>
        <source>Картинка записана не вся.</source>
        <translation>The picture was not written whole.</translation>
    </message>
</context>
<context>
    <name>ProgramCompiler</name>
    <message>
        <source>Компиляция не удалась: в программе есть ошибки. Они перечислены под кнопками и отмечены на блоках красным.</source>
        <translation>Compiling failed: the program has errors. They are listed below the buttons and marked red on the blocks.</translation>
    </message>
    <message>
        <source>Не удается открыть файл лога: </source>
        <translation>Cannot open the log file: </translation>
    </message>
    <message>
        <source>Не удается запустить средства сборки программы: не найден %1</source>
        <translation>The build tools cannot be started: %1 was not found</translation>
    </message>
</context>
<context>
    <name>ProgramUploader</name>
    <message>
        <source>Микроконтроллер платы (подпись %1) не подходит к плате «%2».

Проверьте, какая плата подключена, и выберите её в списке плат.</source>
        <translation>The board's microcontroller (signature %1) does not fit the board “%2”.

Check which board is connected and choose it in the list of boards.</translation>
    </message>
    <message>
        <source>На плате микроконтроллер %1, а выбрана плата «%2».

Выберите в списке плат %3 и загрузите программу снова.</source>
        <translation>The board has an %1 microcontroller, but “%2” is chosen.

Choose %3 in the list of boards and upload the program again.</translation>
    </message>
    <message>
        <source>

Загрузчик не ответил ни на скорости 57 600, ни на 115 200 бод: на плате может не быть загрузчика Arduino.</source>
        <translation>

The bootloader answered neither at 57 600 nor at 115 200 baud: the board may have no Arduino bootloader.</translation>
    </message>
    <message>
        <source>Плата на порту %1 не отвечает.

Проверьте, что выбран порт этой платы и что в списке плат выбрана именно она (сейчас «%2»). Если всё верно, нажмите на плате кнопку сброса и загрузите программу снова.</source>
        <translation>The board on port %1 does not answer.

Check that this board's port is chosen and that the list of boards shows this very board (now “%2”). If all is right, press the board's reset button and upload the program again.</translation>
    </message>
    <message>
        <source>Загрузка на плату на порту %1 прервалась на середине: плату сбросили или отключили, или в порт пишет другая программа.

Программа на плате могла стереться. Закройте другие программы, которые открывают порт, и загрузите программу снова.</source>
        <translation>The upload to the board on port %1 broke off half way: the board was reset or unplugged, or another program is writing to the port.

The program on the board may have been erased. Close other programs that open the port and upload the program again.</translation>
    </message>
    <message>
        <source>Порт %1 не найден: плата отключена или выбран не тот порт.

Подключите плату, выберите её порт в списке и загрузите программу снова.</source>
        <translation>Port %1 was not found: the board is unplugged or the wrong port is chosen.

Plug the board in, choose its port in the list and upload the program again.</translation>
    </message>
    <message>
        <source>Порт %1 занят другой программой: монитором порта или загрузкой из другой программы.

Закройте её и загрузите программу снова.</source>
        <translation>Port %1 is in use by another program: a serial monitor or an upload from another program.

Close it and upload the program again.</translation>
    </message>
    <message>
        <source>%1 или %2</source>
        <translation>%1 or %2</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Не удается открыть файл лога: </source>
        <translation>Cannot open the log file: </translation>
    </message>
    <message>
        <source>Не удается запустить средства сборки программы: не найден %1</source>
        <translation>The build tools cannot be started: %1 was not found</translation>
    </message>
    <message>
        <source>Программатор не может найти файл прошивки</source>
        <translation>The programmer cannot find the firmware file</translation>
    </message>
    <message>
        <source>Не удается подключиться к плате</source>
        <translation>Cannot connect to the board</translation>
    </message>
    <message>
        <source>Произошла ошибка при загрузке вашей программы в плату</source>
        <translation>An error occurred when uploading your program to the board</translation>
    </message>
    <message>
        <source>Произошла ошибка при загрузке прошивки. Убедитесь что программа QuellixGroundStation запущена и попробуйте снова.</source>
        <translation>Something went wrong while uploading the firmware. Make sure QuellixGroundStation is running and try again.</translation>
    </message>
    <message>
        <source>Произошла ошибка при загрузке прошивки. Убедитесь что компьютер подключен к Wi-Fi сети Quellix и отображается в QuellixGroundStation.</source>
        <translation>Something went wrong while uploading the firmware. Make sure the computer is connected to the Quellix Wi-Fi network and is shown in QuellixGroundStation.</translation>
    </message>
    <message>
        <source>Произошла ошибка при загрузке прошивки. Quellix отключился от QuellixGroundStation во время прошивки. Подключите его снова или перезагрузите питание Quellix.</source>
        <translation>Something went wrong while uploading the firmware: Quellix lost its connection to QuellixGroundStation. Connect it again, or switch Quellix off and on.</translation>
    </message>
    <message>
        <source>Произошла ошибка при загрузке прошивки. Попробуйте еще раз.</source>
        <translation>Something went wrong while uploading the firmware. Try again.</translation>
    </message>
    <message>
        <source>Виртуальная плата умеет быть только платой Arduino Uno, Arduino Nano 328, Arduino Mini 328P или Arduino Mega 2560. Выберите одну из них в списке плат.</source>
        <translation>The virtual board can only be an Arduino Uno, Arduino Nano 328, Arduino Mini 328P or Arduino Mega 2560. Choose one of them in the list of boards.</translation>
    </message>
</context>
<context>
    <name>QComboBox</name>
    <message>
        <source>Целое число</source>
        <translation>Whole number</translation>
    </message>
    <message>
        <source>Дробное число</source>
        <translation>Decimal number</translation>
    </message>
    <message>
        <source>Строка</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Символ</source>
        <translation>Character</translation>
    </message>
    <message>
        <source>Логическое значение</source>
        <translation>True or false</translation>
    </message>
    <message>
        <source>Ничего</source>
        <translation>Nothing</translation>
    </message>
    <message>
        <source>Целое </source>
        <translation>Whole number </translation>
    </message>
    <message>
        <source>Дробное</source>
        <translation>Decimal</translation>
    </message>
    <message>
        <source>Логическое</source>
        <translation>True or false</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Некорректное имя идентификатора. Имя не должно: 
1) содержать символы (кроме нижнего подчеркивания: _) 
2) начинаться с цифры 
</source>
        <translation>This cannot be a name. A name must:
1) have no signs other than letters, digits and _
2) not begin with a digit
</translation>
    </message>
</context>
<context>
    <name>QLabel</name>
    <message>
        <source>Имя функции:</source>
        <translation>Function name:</translation>
    </message>
    <message>
        <source>Возвращаемое значение:</source>
        <translation>Return value:</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>введите имя</source>
        <translation>type a name</translation>
    </message>
    <message>
        <source>имя параметра</source>
        <translation>parameter name</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>

Сообщение компилятора:
</source>
        <translation>

The compiler's message:
</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Сохранить проект</source>
        <translation>Save project</translation>
    </message>
    <message>
        <source>Файл не выбран!</source>
        <translation>No file was chosen!</translation>
    </message>
    <message>
        <source>Загрузка невозможна</source>
        <translation>Upload is not possible</translation>
    </message>
    <message>
        <source>COM порты не обнаружены. Проверьте подключение платы к компьютеру.</source>
        <translation>No COM ports were found. Check that the board is connected to the computer.</translation>
    </message>
    <message>
        <source>Открыть проект</source>
        <translation>Open project</translation>
    </message>
    <message>
        <source>Не удалось открыть проект
%1

%2</source>
        <translation>Could not open the project
%1

%2</translation>
    </message>
    <message>
        <source>Это не файл проекта.</source>
        <translation>This is not a project file.</translation>
    </message>
    <message>
        <source>Требуется число</source>
        <translation>A number is needed</translation>
    </message>
    <message>
        <source>В это окошко нужно вписать число</source>
        <translation>This box needs a number</translation>
    </message>
    <message>
        <source>Ошибка в программе:

</source>
        <translation>Mistake in the program:

</translation>
    </message>
    <message>
        <source>Не удается записать файл %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
    <message>
        <source>Не удается записать в папку %1</source>
        <translation>Cannot write into the folder %1</translation>
    </message>
    <message>
        <source>Внимание:

</source>
        <translation>Warning:

</translation>
    </message>
</context>
<context>
    <name>QPushButton</name>
    <message>
        <source>Цвет</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>+  Добавить параметр</source>
        <translation>+  Add parameter</translation>
    </message>
    <message>
        <source>Создать функцию</source>
        <translation>Create function</translation>
    </message>
</context>
<context>
    <name>RecoveryCopy</name>
    <message>
        <source>Программа завершилась, не сохранив новый проект (последнее изменение: %1).

Восстановить его?</source>
        <translation>The program ended without saving a new project (last change: %1).

Restore it?</translation>
    </message>
    <message>
        <source>Программа завершилась, не сохранив изменения проекта
%1
(последнее изменение: %2).

Восстановить их?</source>
        <translation>The program ended without saving the changes to the project
%1
(last change: %2).

Restore them?</translation>
    </message>
    <message>
        <source>Восстановление работы</source>
        <translation>Restore work</translation>
    </message>
    <message>
        <source>Восстановить</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Не восстанавливать</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Спросить позже</source>
        <translation>Ask later</translation>
    </message>
    <message>
        <source>Копия для восстановления</source>
        <translation>Recovery copy</translation>
    </message>
    <message>
        <source>Несохраненная работа не защищена: копию для ее восстановления после сбоя не удается записать в папку
%1

%2

Сохраняйте проект, чтобы не потерять изменения.</source>
        <translation>Unsaved work is not protected: the copy that would restore it after a crash cannot be written to the folder
%1

%2

Save the project so as not to lose your changes.</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>%1 — не обычный файл, а устройство или канал, и записать файл на его место нельзя. Выберите другое имя.</source>
        <translation>%1 is not a regular file but a device or a pipe, and no file can be written in its place. Choose another name.</translation>
    </message>
    <message>
        <source>%1 — это папка. Выберите в ней файл или введите имя нового.</source>
        <translation>%1 is a folder. Choose a file in it or type the name of a new one.</translation>
    </message>
    <message>
        <source>Папки %1 нет. Выберите папку, которая есть.</source>
        <translation>There is no folder %1. Choose a folder that exists.</translation>
    </message>
    <message>
        <source>В папку %1 нельзя записывать. Выберите другую папку, например свою домашнюю.</source>
        <translation>The folder %1 cannot be written to. Choose another folder, such as your home folder.</translation>
    </message>
    <message>
        <source>Файл %1 защищён от записи. Выберите другое имя.</source>
        <translation>The file %1 is write-protected. Choose another name.</translation>
    </message>
</context>
<context>
    <name>SaveLoadPanel</name>
    <message>
        <source>Отладка</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>Загрузить программу на виртуальную плату так, чтобы выполнять её по блокам</source>
        <translation>Upload the program to the virtual board so that it can be run block by block</translation>
    </message>
    <message>
        <source>Программа изменилась после проверки: список ниже может говорить о блоках, которых уже нет. Запустите компиляцию снова.

</source>
        <translation>The program has changed since this list was made: it may tell of blocks that are gone. Compile again.

</translation>
    </message>
    <message>
        <source>Сохранить изменения?</source>
        <translation>Save changes?</translation>
    </message>
    <message>
        <source>Новый</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Новый проект</source>
        <translation>New project</translation>
    </message>
    <message>
        <source>Примеры</source>
        <translation>Examples</translation>
    </message>
    <message>
        <source>Открыть пример</source>
        <translation>Open example</translation>
    </message>
    <message>
        <source>Выберите пример: он откроется как новая программа.</source>
        <translation>Choose an example: it opens as a new program.</translation>
    </message>
    <message>
        <source>Примеры не найдены в папке
%1</source>
        <translation>No examples were found in the folder
%1</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Сохранить как</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Выберите файл...</source>
        <translation>Choose a file...</translation>
    </message>
    <message>
        <source>Сохранить как...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Компиляция 
 программы</source>
        <translation>Compile 
 program</translation>
    </message>
    <message>
        <source>Загрузить 
 программу</source>
        <translation>Upload 
 program</translation>
    </message>
    <message>
        <source>Упорядочить 
 блоки</source>
        <translation>Arrange 
 blocks</translation>
    </message>
    <message>
        <source>Выбрать</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Не нужно</source>
        <translation>No, thanks</translation>
    </message>
    <message>
        <source>К компьютеру подключена плата %1. Выбрать %2 на этом порту?</source>
        <translation>A board is plugged in: %1. Choose %2 on this port?</translation>
    </message>
    <message>
        <source>Ошибки в программе:
</source>
        <translation>Mistakes in the program:
</translation>
    </message>
    <message>
        <source>Отправить</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Сначала выберите номер порта</source>
        <translation>First choose the port</translation>
    </message>
    <message>
        <source>Чтобы открыть порт, выберите номер порта во вкладке запуска</source>
        <translation>To open a port, choose it in the run tab</translation>
    </message>
    <message>
        <source>Связь с платой потеряна: порт %1 закрыт.

Чтобы подключиться снова, закройте и снова откройте вкладку терминала.</source>
        <translation>The connection to the board was lost: port %1 is closed.

To connect again, close and reopen the terminal tab.</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>График</source>
        <translation>Plot</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Зафиксировать шкалу</source>
        <translation>Lock scale</translation>
    </message>
    <message>
        <source>Здесь будет график. Пусть плата печатает числа, по строке на каждое измерение: «42» или «расстояние: 42, счётчик: 7».</source>
        <translation>The plot appears here. Let the board print numbers, one line per measurement: “42” or “distance: 42, counter: 7”.</translation>
    </message>
    <message>
        <source>Виртуальная плата</source>
        <translation>Virtual board</translation>
    </message>
    <message>
        <source>Проверка программы:
</source>
        <translation>Program check:
</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Порт не открыт</source>
        <translation>The port is not open</translation>
    </message>
    <message>
        <source>Порт %1 занят другой программой: другим монитором порта или загрузкой прошивки.

Закройте её, затем закройте и снова откройте вкладку терминала.</source>
        <translation>Port %1 is in use by another program: another serial monitor or a firmware upload.

Close it, then close and reopen the terminal tab.</translation>
    </message>
    <message>
        <source>Порт %1 не найден: плата отключена или выбран не тот порт.

Подключите плату, выберите её порт во вкладке запуска, затем закройте и снова откройте вкладку терминала.</source>
        <translation>Port %1 was not found: the board is unplugged or the wrong port is chosen.

Plug the board in, choose its port in the launch tab, then close and reopen the terminal tab.</translation>
    </message>
    <message>
        <source>Не удается открыть порт %1 (%2).

Отключите плату и подключите её снова, затем закройте и снова откройте вкладку терминала.</source>
        <translation>Port %1 cannot be opened (%2).

Unplug the board and plug it in again, then close and reopen the terminal tab.</translation>
    </message>
    <message>
        <source>Нет доступа к порту %1: порт принадлежит группе %2, а пользователь %3 не входит в неё.

Чтобы войти в группу, выполните в терминале команду
sudo usermod -aG %2 %3
а затем выйдите из системы и войдите снова.</source>
        <translation>No access to port %1: the port belongs to the group %2, and the user %3 is not in it.

To join the group, run this command in a terminal:
sudo usermod -aG %2 %3
then log out and log in again.</translation>
    </message>
    <message>
        <source>Порт не открыт, строка не отправлена. Выберите порт во вкладке запуска, затем закройте и снова откройте вкладку терминала.</source>
        <translation>The port is not open; the line was not sent. Choose the port in the launch tab, then close and reopen the terminal tab.</translation>
    </message>
    <message>
        <source>Экспорт картинки…</source>
        <translation>Export picture…</translation>
    </message>
    <message>
        <source>Печать…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>Программа не запущена: сначала исправьте ошибки, отмеченные на блоках красным.</source>
        <translation>The program was not run: first correct the errors marked in red on the blocks.</translation>
    </message>
    <message>
        <source>Компиляция не удалась: ошибки отмечены на блоках красным.</source>
        <translation>The compilation failed: the errors are marked in red on the blocks.</translation>
    </message>
    <message>
        <source>Компиляция не удалась.</source>
        <translation>The compilation failed.</translation>
    </message>
    <message>
        <source>Готово: программа скомпилирована.</source>
        <translation>Done: the program is compiled.</translation>
    </message>
    <message>
        <source>Загрузка не удалась: ошибки отмечены на блоках красным.</source>
        <translation>The upload failed: the errors are marked in red on the blocks.</translation>
    </message>
    <message>
        <source>Загрузка не удалась.</source>
        <translation>The upload failed.</translation>
    </message>
    <message>
        <source>Готово: программа загружена в виртуальную плату.</source>
        <translation>Done: the program is on the virtual board.</translation>
    </message>
    <message>
        <source>Готово: программа загружена в плату.</source>
        <translation>Done: the program is on the board.</translation>
    </message>
    <message numerus="yes">
        <source>Готово: программа занимает %1 байт из %2</source>
        <translation>
            <numerusform>Done: the program takes %1 byte of %2</numerusform>
            <numerusform>Done: the program takes %1 bytes of %2</numerusform>
        </translation>
    </message>
    <message>
        <source>Язык интерфейса:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Язык интерфейса</source>
        <translation>Interface language</translation>
    </message>
    <message>
        <source>Проекты Zolvex Studio (*.%1)</source>
        <translation>Zolvex Studio projects (*.%1)</translation>
    </message>
</context>
<context>
    <name>VirtualBoard</name>
    <message>
        <source>Виртуальная плата не может запустить программу: %1</source>
        <translation>The virtual board cannot run the program: %1</translation>
    </message>
    <message>
        <source>Виртуальная плата не может принять программу: %1</source>
        <translation>The virtual board cannot take the program: %1</translation>
    </message>
    <message>
        <source>Виртуальная плата неожиданно остановилась (код %1).</source>
        <translation>The virtual board stopped unexpectedly (code %1).</translation>
    </message>
    <message>
        <source>Не удается запустить виртуальную плату: не найден %1</source>
        <translation>The virtual board cannot be started: %1 was not found</translation>
    </message>
    <message>
        <source>прошивка %1 не читается</source>
        <translation>the firmware %1 cannot be read</translation>
    </message>
    <message>
        <source>нет папки для её флеш-памяти</source>
        <translation>there is no folder for its flash memory</translation>
    </message>
    <message>
        <source>у неё нет загрузчика для микроконтроллера %1</source>
        <translation>it has no bootloader for the %1 microcontroller</translation>
    </message>
    <message>
        <source>её флеш-память не записывается</source>
        <translation>its flash memory cannot be written</translation>
    </message>
    <message>
        <source>файл прошивки не читается</source>
        <translation>the firmware file cannot be read</translation>
    </message>
    <message>
        <source>строка %1 файла прошивки — не запись Intel HEX</source>
        <translation>line %1 of the firmware file is not an Intel HEX record</translation>
    </message>
    <message>
        <source>в строке %1 файла прошивки не столько байтов, сколько указано в записи</source>
        <translation>line %1 of the firmware file does not hold as many bytes as its record says</translation>
    </message>
    <message>
        <source>в строке %1 файла прошивки неверная контрольная сумма</source>
        <translation>line %1 of the firmware file has a wrong checksum</translation>
    </message>
    <message>
        <source>строка %1 файла прошивки пишет за конец флеш-памяти платы</source>
        <translation>line %1 of the firmware file writes beyond the end of the board's flash</translation>
    </message>
    <message>
        <source>файл прошивки оборван: в нём нет записи конца файла</source>
        <translation>the firmware file is cut short: it has no end-of-file record</translation>
    </message>
</context>
<context>
    <name>UI_Manager</name>
    <message>
        <source>Код программы</source>
        <translation>Program code</translation>
    </message>
    <message>
        <source>Файлы проекта</source>
        <translation>Project files</translation>
    </message>
    <message>
        <source>Запуск на плате</source>
        <translation>Run on the board</translation>
    </message>
    <message>
        <source>Терминал</source>
        <translation>Terminal</translation>
    </message>
</context>
<context>
    <name>ProgramCheck</name>
    <message>
        <source>серво</source>
        <translation>servo</translation>
    </message>
    <message>
        <source>мотора</source>
        <translation>motor</translation>
    </message>
    <message>
        <source>шаговика</source>
        <translation>stepper</translation>
    </message>
    <message>
        <source>сонара</source>
        <translation>sonar</translation>
    </message>
    <message>
        <source>«%1»: %2</source>
        <translation>“%1”: %2</translation>
    </message>
    <message>
        <source>Не указан номер пина. Впишите его в окошко, например 13</source>
        <translation>The pin number is missing. Type it into the box, for example 13</translation>
    </message>
    <message>
        <source>Окошко пустое. Впишите в него число или вставьте переменную</source>
        <translation>The box is empty. Type a number into it or put a variable into it</translation>
    </message>
    <message>
        <source>Нет условия. Вставьте в окошко блок сравнения из %1</source>
        <translation>The condition is missing. Put a comparison block from %1 into the box</translation>
    </message>
    <message>
        <source>Слева от знака «=» нет переменной. Вставьте туда блок переменной из %1</source>
        <translation>There is no variable left of the “=” sign. Put a variable block from %1 there</translation>
    </message>
    <message>
        <source>Не указано имя метки. Впишите его в окошко, например круг</source>
        <translation>The label name is missing. Type it into the box, for example lap</translation>
    </message>
    <message>
        <source>Окошко для текста пустое. Впишите в него текст</source>
        <translation>The text box is empty. Type some text into it</translation>
    </message>
    <message>
        <source>Окошко для символа пустое. Впишите в него одну букву или цифру</source>
        <translation>The character box is empty. Type one letter or digit into it</translation>
    </message>
    <message>
        <source>Окошко пустое. Впишите в него имя %1, заданное в блоке %2</source>
        <translation>The box is empty. Type into it the name of a %1 set up by the block %2</translation>
    </message>
    <message>
        <source>Окошко для имени пустое. Придумайте имя для %1 и впишите его</source>
        <translation>The name box is empty. Think of a name for the %1 and type it in</translation>
    </message>
    <message>
        <source>«%1» — не число. Впишите число, например 90</source>
        <translation>“%1” is not a number. Type a number, for example 90</translation>
    </message>
    <message>
        <source>Нет переменной с именем %1. Создайте её в разделе %2 или проверьте, как написано имя</source>
        <translation>There is no variable called %1. Create it in %2 or check how the name is written</translation>
    </message>
    <message>
        <source>Нет %1 с именем %2: добавьте блок %3</source>
        <translation>There is no %1 called %2: add the block %3</translation>
    </message>
    <message>
        <source>Нет метки с именем %1. Поставьте блок %2 туда, куда нужно перейти</source>
        <translation>There is no label called %1. Put the block %2 where the jump should go</translation>
    </message>
    <message>
        <source>В имени «%1» есть знаки, которых в имени быть не может. Пишите только буквы, цифры и знак _ и начинайте с буквы</source>
        <translation>The name “%1” has signs that a name cannot have. Use only letters, digits and the sign _, and begin with a letter</translation>
    </message>
    <message>
        <source>Пин %1 не настроен как выход: светодиод не загорится. Добавьте %2 в начало программы</source>
        <translation>Pin %1 is not set up as an output: the LED will not light up. Add %2 at the start of the program</translation>
    </message>
    <message>
        <source>Пин %1 не настроен как вход: плата может прочитать не то, что на нём. Добавьте %2 в начало программы</source>
        <translation>Pin %1 is not set up as an input: the board may read something other than what is on it. Add %2 at the start of the program</translation>
    </message>
    <message>
        <source>Переменную %1 используют раньше, чем ей дают значение. Поставьте выше блок %2, который даёт ей значение</source>
        <translation>The variable %1 is used before it is given a value. Above this block, put the block %2 that gives it a value</translation>
    </message>
    <message>
        <source>Вывод на экран не включён, и плата ничего не напечатает. Добавьте %1 в начало программы</source>
        <translation>Output to the screen is not switched on, so the board will print nothing. Add %1 at the start of the program</translation>
    </message>
    <message>
        <source>Цикл печатает без остановки и завалит терминал строками. Добавьте в цикл блок %1</source>
        <translation>The loop prints without a pause and will flood the terminal with lines. Add the block %1 to the loop</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>«%1» из «%2»</source>
        <translation>“%1” from “%2”</translation>
    </message>
    <message>
        <source>Номер пина пишут числом: впишите %1 вместо «%2»</source>
        <translation>A pin is written as a number: type %1 instead of “%2”</translation>
    </message>
    <message>
        <source>Номер пина пишут числом. На плате %1 пин %2 — это %3: впишите %3 вместо «%4»</source>
        <translation>A pin is written as a number. On the %1, pin %2 is %3: type %3 instead of “%4”</translation>
    </message>
    <message>
        <source>На плате %1 нет пина «%2». Впишите номер пина числом от 0 до %3</source>
        <translation>The %1 has no pin “%2”. Type the pin's number, from 0 to %3</translation>
    </message>
</context>
<context>
    <name>CompilerMessages</name>
    <message>
        <source>В окошко для объекта вставлено не то: нужен серво, мотор, шаговик или сонар, настроенный блоком «Настроить …», а не переменная или число</source>
        <translation>The object box holds the wrong thing: it needs a servo, motor, stepper or sonar set up with its “Set up …” block, not a variable or a number</translation>
    </message>
    <message>
        <source>Эти значения нельзя сложить или сравнить друг с другом, например текст и число. Используйте значения одного вида</source>
        <translation>These values cannot be added or compared, such as text and a number. Use values of one kind</translation>
    </message>
    <message>
        <source>Функция в окошке ничего не возвращает, а блок ждёт от неё значения. Вставьте в окошко значение или функцию, которая возвращает результат</source>
        <translation>The function in the box returns nothing, but the block expects a value from it. Put in a value or a function that returns a result</translation>
    </message>
    <message>
        <source>Метки %1 в этой части программы нет. Добавьте блок метки с этим именем или исправьте имя</source>
        <translation>There is no label %1 in this part of the program. Add a label block with this name or correct the name</translation>
    </message>
    <message>
        <source>Слева в блоке присваивания должна стоять переменная. Вставьте туда переменную из палитры</source>
        <translation>The left side of an assignment block must be a variable. Put a variable from the palette there</translation>
    </message>
    <message>
        <source>Компилятор не может прочитать блок: в окошке лишний текст, например два числа через пробел. Оставьте в каждом окошке одно значение</source>
        <translation>The compiler cannot read the block: a box holds something extra, such as two numbers with a blank between them. Leave one value in each box</translation>
    </message>
    <message>
        <source>Это имя в программе занято дважды: две переменные или функции названы одинаково, или имя совпадает со встроенным. Переименуйте одну из них</source>
        <translation>This name is used twice in the program: two variables or functions have the same name, or the name is a built-in one. Rename one of them</translation>
    </message>
    <message>
        <source>Функция получает больше значений, чем у неё параметров. Возьмите блок функции из палитры заново</source>
        <translation>The function gets more values than it has parameters. Take the function's block from the palette again</translation>
    </message>
    <message>
        <source>Функция получает меньше значений, чем у неё параметров. Заполните все окошки блока</source>
        <translation>The function gets fewer values than it has parameters. Fill in every box of the block</translation>
    </message>
    <message>
        <source>В окошко вставлено значение не того вида, например текст там, где нужно число. Вставьте значение того вида, которого ждёт окошко</source>
        <translation>A value of the wrong kind is in a box, such as text where a number is needed. Put in a value of the kind the box expects</translation>
    </message>
    <message>
        <source>В окошке блока есть буквы или знаки, которых компилятор не понимает, например русские буквы в имени. Вставьте переменную из палитры или напишите текст в кавычках</source>
        <translation>A box of the block holds letters or signs that the compiler does not understand, such as Russian letters in a name. Put in a variable from the palette or write the text in quotes</translation>
    </message>
    <message>
        <source>В блоке не хватает значения. Заполните все пустые окошки блока</source>
        <translation>A value is missing in the block. Fill in every empty box of the block</translation>
    </message>
    <message>
        <source>В программе нет ничего с именем %1. Создайте переменную с этим именем или настройте объект блоком «Настроить …», либо исправьте имя в блоке</source>
        <translation>There is nothing named %1 in the program. Make a variable with this name or set the object up with its “Set up …” block, or correct the name in the block</translation>
    </message>
</context>
<context>
    <name>DebugControls</name>
    <message>
        <source>Шаг</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Выполнить блок и остановиться на следующем</source>
        <translation>Run the block and stop at the next one</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Скорость: полная</source>
        <translation>Speed: full</translation>
    </message>
    <message>
        <source>Скорость: блок за %1 с</source>
        <translation>Speed: a block every %1 s</translation>
    </message>
    <message>
        <source>Вывод в порт:</source>
        <translation>Serial output:</translation>
    </message>
    <message>
        <source>Программа ещё ничего не вывела</source>
        <translation>The program has printed nothing yet</translation>
    </message>
</context>
<context>
    <name>BlockDebugger</name>
    <message>
        <source>Вывод %1</source>
        <translation>Pin %1</translation>
    </message>
    <message>
        <source>Программа изменилась: отладка закончена. Загрузите её снова</source>
        <translation>The program has changed: debugging has ended. Upload it again</translation>
    </message>
    <message>
        <source>Программа изменилась во время загрузки, поэтому отладка не началась: плата выполняет программу без остановок. Загрузите её снова</source>
        <translation>The program changed during the upload, so debugging did not start: the board runs the program without stopping. Upload it again</translation>
    </message>
    <message>
        <source>Плата выключена: отладка закончена</source>
        <translation>The board was switched off: debugging has ended</translation>
    </message>
    <message>
        <source>Программа платы остановилась: отладка закончена</source>
        <translation>The board's program stopped: debugging has ended</translation>
    </message>
    <message>
        <source>Загружена программа без отладки: отладка закончена</source>
        <translation>A program without debugging was uploaded: debugging has ended</translation>
    </message>
</context>
<context>
    <name>WorkspaceView</name>
    <message>
        <source>Этот блок не присоединён к «Старт» или к функции, поэтому он не выполняется.</source>
        <translation>This block is not connected to Start or to a function, so it does not run.</translation>
    </message>
</context>
<context>
    <name>WorkspaceNotice</name>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>LanguageChoice</name>
    <message>
        <source>Язык интерфейса сменится при следующем запуске программы.</source>
        <translation>The program will be in the new language the next time you start it.</translation>
    </message>
    <message>
        <source>Язык интерфейса</source>
        <translation>Interface language</translation>
    </message>
</context>
</TS>
