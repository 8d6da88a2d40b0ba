<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>AnalogInputs</name>
    <message>
        <source>%1 (%2 В)</source>
        <translation>%1 (%2 В)</translation>
    </message>
</context>
<context>
    <name>BlocksLibrary</name>
    <message>
        <source>Датчики</source>
        <translation>Датчики</translation>
    </message>
    <message>
        <source>Условия</source>
        <translation>Условия</translation>
    </message>
    <message>
        <source>Управление</source>
        <translation>Управление</translation>
    </message>
    <message>
        <source>Математика</source>
        <translation>Математика</translation>
    </message>
    <message>
        <source>Мои блоки</source>
        <translation>Мои блоки</translation>
    </message>
    <message>
        <source>Некорректное имя переменной. Имя не должно: 
1) быть пустым 
2) содержать символы (кроме нижнего подчеркивания: _) 
3) начинаться с цифры 
</source>
        <translation>Некорректное имя переменной. Имя не должно: 
1) быть пустым 
2) содержать символы (кроме нижнего подчеркивания: _) 
3) начинаться с цифры 
</translation>
    </message>
    <message>
        <source>Ошибка при создании переменной. Такое имя уже есть!</source>
        <translation>Ошибка при создании переменной. Такое имя уже есть!</translation>
    </message>
    <message>
        <source>Ошибка при создании функции. Такое имя уже есть!</source>
        <translation>Ошибка при создании функции. Такое имя уже есть!</translation>
    </message>
    <message>
        <source>Ошибка при создании функции. Имена параметров не должны совпадать!</source>
        <translation>Ошибка при создании функции. Имена параметров не должны совпадать!</translation>
    </message>
    <message>
        <source>Ошибка при создании функции. Имя функции не может быть пустым, содержать символы или начинаться с цифры!</source>
        <translation>Ошибка при создании функции. Имя функции не может быть пустым, содержать символы или начинаться с цифры!</translation>
    </message>
    <message>
        <source>Ошибка при создании функции. Имя параметра не может быть пустым, содержать символы или начинаться с цифры!</source>
        <translation>Ошибка при создании функции. Имя параметра не может быть пустым, содержать символы или начинаться с цифры!</translation>
    </message>
    <message>
        <source>Ошибка при создании функции. Функция с такой сигнатурой (именем и параметрами) уже есть!</source>
        <translation>Ошибка при создании функции. Функция с такой сигнатурой (именем и параметрами) уже есть!</translation>
    </message>
    <message>
        <source>Движение</source>
        <translation>Движение</translation>
    </message>
    <message>
        <source>Серво %1 на угол %2</source>
        <translation>Серво %1 на угол %2</translation>
    </message>
    <message>
        <source>Мотор %1 со скоростью %2</source>
        <translation>Мотор %1 со скоростью %2</translation>
    </message>
    <message>
        <source>Шаговый %1 повернуть на %2 со скоростью %3</source>
        <translation>Шаговый %1 повернуть на %2 со скоростью %3</translation>
    </message>
    <message>
        <source>Шаговики %1 %2 повернуть на %3 %4 со скоростью %5 %6</source>
        <translation>Шаговики %1 %2 повернуть на %3 %4 со скоростью %5 %6</translation>
    </message>
    <message>
        <source>Считать расстояние %1</source>
        <translation>Считать расстояние %1</translation>
    </message>
    <message>
        <source>Считать цвет %1</source>
        <translation>Считать цвет %1</translation>
    </message>
    <message>
        <source>Считать свет %1</source>
        <translation>Считать свет %1</translation>
    </message>
    <message>
        <source>Правый стик: X</source>
        <translation>Правый стик: X</translation>
    </message>
    <message>
        <source>Правый стик: Y</source>
        <translation>Правый стик: Y</translation>
    </message>
    <message>
        <source>Левый стик: X</source>
        <translation>Левый стик: X</translation>
    </message>
    <message>
        <source>Левый стик: Y</source>
        <translation>Левый стик: Y</translation>
    </message>
    <message>
        <source> Старт      </source>
        <translation> Старт      </translation>
    </message>
    <message>
        <source>Если %1 то:</source>
        <translation>Если %1 то:</translation>
    </message>
    <message>
        <source>Пока верно %1 выполнять:</source>
        <translation>Пока верно %1 выполнять:</translation>
    </message>
    <message>
        <source>%1 и %2</source>
        <translation>%1 и %2</translation>
    </message>
    <message>
        <source>%1 или %2</source>
        <translation>%1 или %2</translation>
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
        <translation> истина </translation>
    </message>
    <message>
        <source> ложь </source>
        <translation> ложь </translation>
    </message>
    <message>
        <source> прервать цикл </source>
        <translation> прервать цикл </translation>
    </message>
    <message>
        <source> остановить все </source>
        <translation> остановить все </translation>
    </message>
    <message>
        <source> вернуть %1</source>
        <translation> вернуть %1</translation>
    </message>
    <message>
        <source>Подождать %1 секунд</source>
        <translation>Подождать %1 секунд</translation>
    </message>
    <message>
        <source>Подождать %1 микросекунд</source>
        <translation>Подождать %1 микросекунд</translation>
    </message>
    <message>
        <source>Настроить пин %1 как выход</source>
        <translation>Настроить пин %1 как выход</translation>
    </message>
    <message>
        <source>Настроить пин %1 как вход</source>
        <translation>Настроить пин %1 как вход</translation>
    </message>
    <message>
        <source>Подать напряжение на пин %1</source>
        <translation>Подать напряжение на пин %1</translation>
    </message>
    <message>
        <source>Снять напряжение с пина %1</source>
        <translation>Снять напряжение с пина %1</translation>
    </message>
    <message>
        <source>Считать с цифрового пина %1</source>
        <translation>Считать с цифрового пина %1</translation>
    </message>
    <message>
        <source>Считать с аналогового пина %1</source>
        <translation>Считать с аналогового пина %1</translation>
    </message>
    <message>
        <source>Включить вывод на экран</source>
        <translation>Включить вывод на экран</translation>
    </message>
    <message>
        <source>Настроить серво %1 на пин %2</source>
        <translation>Настроить серво %1 на пин %2</translation>
    </message>
    <message>
        <source>Настроить мотор %1 на пины %2 %3</source>
        <translation>Настроить мотор %1 на пины %2 %3</translation>
    </message>
    <message>
        <source>Настроить шаговик %1 на пины %2 %3 %4 %5</source>
        <translation>Настроить шаговик %1 на пины %2 %3 %4 %5</translation>
    </message>
    <message>
        <source>Настроить сонар %1 на пины %2 %3</source>
        <translation>Настроить сонар %1 на пины %2 %3</translation>
    </message>
    <message>
        <source>Напечатать %1</source>
        <translation>Напечатать %1</translation>
    </message>
    <message>
        <source>Количество принятых символов</source>
        <translation>Количество принятых символов</translation>
    </message>
    <message>
        <source>Прочитать символ</source>
        <translation>Прочитать символ</translation>
    </message>
    <message>
        <source>Метка %1</source>
        <translation>Метка %1</translation>
    </message>
    <message>
        <source>Перейти к метке %1</source>
        <translation>Перейти к метке %1</translation>
    </message>
    <message>
        <source>Включить Wi-Fi</source>
        <translation>Включить Wi-Fi</translation>
    </message>
    <message>
        <source>Напечатать в приложение %1</source>
        <translation>Напечатать в приложение %1</translation>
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
        <translation>модуль %1</translation>
    </message>
    <message>
        <source>кв. корень %1</source>
        <translation>кв. корень %1</translation>
    </message>
    <message>
        <source>%1 в степени %2</source>
        <translation>%1 в степени %2</translation>
    </message>
    <message>
        <source>синус %1</source>
        <translation>синус %1</translation>
    </message>
    <message>
        <source>косинус %1</source>
        <translation>косинус %1</translation>
    </message>
    <message>
        <source>тангенс %1</source>
        <translation>тангенс %1</translation>
    </message>
    <message>
        <source>арксинус %1</source>
        <translation>арксинус %1</translation>
    </message>
    <message>
        <source>арккосинус %1</source>
        <translation>арккосинус %1</translation>
    </message>
    <message>
        <source>арктангенс %1 %2</source>
        <translation>арктангенс %1 %2</translation>
    </message>
    <message>
        <source>Пи</source>
        <translation>Пи</translation>
    </message>
    <message>
        <source>иначе:</source>
        <translation>иначе:</translation>
    </message>
</context>
<context>
    <name>BoardDrawing</name>
    <message>
        <source>Плата выключена</source>
        <translation>Плата выключена</translation>
    </message>
</context>
<context>
    <name>BoardWindow</name>
    <message>
        <source>Виртуальная плата</source>
        <translation>Виртуальная плата</translation>
    </message>
    <message>
        <source>Виртуальная плата — %1</source>
        <translation>Виртуальная плата — %1</translation>
    </message>
    <message>
        <source>Плата выключена</source>
        <translation>Плата выключена</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Запустить программу платы с начала, как кнопкой RESET</source>
        <translation>Запустить программу платы с начала, как кнопкой RESET</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Остановить</translation>
    </message>
    <message>
        <source>Запустить</source>
        <translation>Запустить</translation>
    </message>
    <message>
        <source>Работает</source>
        <translation>Работает</translation>
    </message>
    <message>
        <source>Работает · %1 с</source>
        <translation>Работает · %1 с</translation>
    </message>
    <message>
        <source>Остановлена на блоке · %1 с</source>
        <translation>Остановлена на блоке · %1 с</translation>
    </message>
    <message>
        <source>Программа платы сломалась и остановилась: %1</source>
        <translation>Программа платы сломалась и остановилась: %1</translation>
    </message>
    <message>
        <source>Программа платы остановилась.</source>
        <translation>Программа платы остановилась.</translation>
    </message>
    <message>
        <source>Плата не отвечает</source>
        <translation>Плата не отвечает</translation>
    </message>
    <message>
        <source>Дребезг кнопок</source>
        <translation>Дребезг кнопок</translation>
    </message>
    <message>
        <source>Кнопки на пинах дребезжат, как настоящие: при нажатии и отпускании сигнал несколько миллисекунд скачет, прежде чем установиться</source>
        <translation>Кнопки на пинах дребезжат, как настоящие: при нажатии и отпускании сигнал несколько миллисекунд скачет, прежде чем установиться</translation>
    </message>
</context>
<context>
    <name>PinButton</name>
    <message>
        <source>Кнопка на пине %1: нажата, пока её держат мышью или пробелом</source>
        <translation>Кнопка на пине %1: нажата, пока её держат мышью или пробелом</translation>
    </message>
    <message>
        <source>Кнопка на пине %1</source>
        <translation>Кнопка на пине %1</translation>
    </message>
</context>
<context>
    <name>DeviceCard</name>
    <message>
        <source> см</source>
        <translation> см</translation>
    </message>
    <message>
        <source>Серво %1 · пин %2</source>
        <translation>Серво %1 · пин %2</translation>
    </message>
    <message>
        <source>Мотор %1 · пины %2</source>
        <translation>Мотор %1 · пины %2</translation>
    </message>
    <message>
        <source>Шаговик %1 · пины %2</source>
        <translation>Шаговик %1 · пины %2</translation>
    </message>
    <message>
        <source>Сонар %1 · пины %2</source>
        <translation>Сонар %1 · пины %2</translation>
    </message>
    <message>
        <source>нет сигнала</source>
        <translation>нет сигнала</translation>
    </message>
    <message>
        <source>стоит</source>
        <translation>стоит</translation>
    </message>
    <message>
        <source>вперёд %1 %</source>
        <translation>вперёд %1 %</translation>
    </message>
    <message>
        <source>назад %1 %</source>
        <translation>назад %1 %</translation>
    </message>
    <message>
        <source>шагов: %1</source>
        <translation>шагов: %1</translation>
    </message>
    <message>
        <source>видит препятствие в %1 см</source>
        <translation>видит препятствие в %1 см</translation>
    </message>
</context>
<context>
    <name>ExampleIndex</name>
    <message>
        <source>ru</source>
        <translation>ru</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Хотите выйти из программы?</source>
        <translation>Хотите выйти из программы?</translation>
    </message>
</context>
<context>
    <name>PictureExport</name>
    <message>
        <source>Экспорт картинки</source>
        <translation>Экспорт картинки</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Картинку можно сохранить в файл PNG, SVG или PDF: имя файла должно кончаться на .png, .svg или .pdf.</source>
        <translation>Картинку можно сохранить в файл PNG, SVG или PDF: имя файла должно кончаться на .png, .svg или .pdf.</translation>
    </message>
    <message>
        <source>На рабочем поле нет блоков.</source>
        <translation>На рабочем поле нет блоков.</translation>
    </message>
    <message>
        <source>Какой фон дать картинке?</source>
        <translation>Какой фон дать картинке?</translation>
    </message>
    <message>
        <source>Белый</source>
        <translation>Белый</translation>
    </message>
    <message>
        <source>Прозрачный</source>
        <translation>Прозрачный</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Картинка ещё сохраняется в файл %1. Дождитесь конца или отмените её.</source>
        <translation>Картинка ещё сохраняется в файл %1. Дождитесь конца или отмените её.</translation>
    </message>
    <message>
        <source>Картинка сохраняется в файл
%1</source>
        <translation>Картинка сохраняется в файл
%1</translation>
    </message>
</context>
<context>
    <name>PictureLimits</name>
    <message>
        <source>Картинка вышла бы размером %L1 × %L2 точек, а PNG бывает не шире %L3 и не выше %L4 точек. Выделите меньше стопок или сохраните картинку в PDF: он разбит на страницы.</source>
        <translation>Картинка вышла бы размером %L1 × %L2 точек, а PNG бывает не шире %L3 и не выше %L4 точек. Выделите меньше стопок или сохраните картинку в PDF: он разбит на страницы.</translation>
    </message>
    <message>
        <source>На печать ушло бы страниц: %L1, а отсюда можно напечатать не больше %L2. Сохраните картинку в PDF и напечатайте файл или выделите меньше стопок.</source>
        <translation>На печать ушло бы страниц: %L1, а отсюда можно напечатать не больше %L2. Сохраните картинку в PDF и напечатайте файл или выделите меньше стопок.</translation>
    </message>
</context>
<context>
    <name>PictureWriter</name>
    <message>
        <source>Не хватает памяти, чтобы нарисовать картинку.</source>
        <translation>Не хватает памяти, чтобы нарисовать картинку.</translation>
    </message>
    <message>
        <source>Страницы PDF не удалось нарисовать.</source>
        <translation>Страницы PDF не удалось нарисовать.</translation>
    </message>
    <message>
        <source>Картинку SVG не удалось собрать из частей.</source>
        <translation>Картинку SVG не удалось собрать из частей.</translation>
    </message>
</context>
<context>
    <name>PngWriter</name>
    <message>
        <source>Картинка PNG может быть не больше %L1 точек в ширину и в высоту.</source>
        <translation>Картинка PNG может быть не больше %L1 точек в ширину и в высоту.</translation>
    </message>
    <message>
        <source>Не хватает памяти, чтобы сжать картинку.</source>
        <translation>Не хватает памяти, чтобы сжать картинку.</translation>
    </message>
    <message>
        <source>Строки картинки не того размера.</source>
        <translation>Строки картинки не того размера.</translation>
    </message>
    <message>
        <source>Картинка записана не вся.</source>
        <translation>Картинка записана не вся.</translation>
    </message>
</context>
<context>
    <name>ProgramCompiler</name>
    <message>
        <source>Компиляция не удалась: в программе есть ошибки. Они перечислены под кнопками и отмечены на блоках красным.</source>
        <translation>Компиляция не удалась: в программе есть ошибки. Они перечислены под кнопками и отмечены на блоках красным.</translation>
    </message>
    <message>
        <source>Не удается открыть файл лога: </source>
        <translation>Не удается открыть файл лога: </translation>
    </message>
    <message>
        <source>Не удается запустить средства сборки программы: не найден %1</source>
        <translation>Не удается запустить средства сборки программы: не найден %1</translation>
    </message>
</context>
<context>
    <name>ProgramUploader</name>
    <message>
        <source>Микроконтроллер платы (подпись %1) не подходит к плате «%2».

Проверьте, какая плата подключена, и выберите её в списке плат.</source>
        <translation>Микроконтроллер платы (подпись %1) не подходит к плате «%2».

Проверьте, какая плата подключена, и выберите её в списке плат.</translation>
    </message>
    <message>
        <source>На плате микроконтроллер %1, а выбрана плата «%2».

Выберите в списке плат %3 и загрузите программу снова.</source>
        <translation>На плате микроконтроллер %1, а выбрана плата «%2».

Выберите в списке плат %3 и загрузите программу снова.</translation>
    </message>
    <message>
        <source>

Загрузчик не ответил ни на скорости 57 600, ни на 115 200 бод: на плате может не быть загрузчика Arduino.</source>
        <translation>

Загрузчик не ответил ни на скорости 57 600, ни на 115 200 бод: на плате может не быть загрузчика Arduino.</translation>
    </message>
    <message>
        <source>Плата на порту %1 не отвечает.

Проверьте, что выбран порт этой платы и что в списке плат выбрана именно она (сейчас «%2»). Если всё верно, нажмите на плате кнопку сброса и загрузите программу снова.</source>
        <translation>Плата на порту %1 не отвечает.

Проверьте, что выбран порт этой платы и что в списке плат выбрана именно она (сейчас «%2»). Если всё верно, нажмите на плате кнопку сброса и загрузите программу снова.</translation>
    </message>
    <message>
        <source>Загрузка на плату на порту %1 прервалась на середине: плату сбросили или отключили, или в порт пишет другая программа.

Программа на плате могла стереться. Закройте другие программы, которые открывают порт, и загрузите программу снова.</source>
        <translation>Загрузка на плату на порту %1 прервалась на середине: плату сбросили или отключили, или в порт пишет другая программа.

Программа на плате могла стереться. Закройте другие программы, которые открывают порт, и загрузите программу снова.</translation>
    </message>
    <message>
        <source>Порт %1 не найден: плата отключена или выбран не тот порт.

Подключите плату, выберите её порт в списке и загрузите программу снова.</source>
        <translation>Порт %1 не найден: плата отключена или выбран не тот порт.

Подключите плату, выберите её порт в списке и загрузите программу снова.</translation>
    </message>
    <message>
        <source>Порт %1 занят другой программой: монитором порта или загрузкой из другой программы.

Закройте её и загрузите программу снова.</source>
        <translation>Порт %1 занят другой программой: монитором порта или загрузкой из другой программы.

Закройте её и загрузите программу снова.</translation>
    </message>
    <message>
        <source>%1 или %2</source>
        <translation>%1 или %2</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>«%1»</translation>
    </message>
    <message>
        <source>Не удается открыть файл лога: </source>
        <translation>Не удается открыть файл лога: </translation>
    </message>
    <message>
        <source>Не удается запустить средства сборки программы: не найден %1</source>
        <translation>Не удается запустить средства сборки программы: не найден %1</translation>
    </message>
    <message>
        <source>Программатор не может найти файл прошивки</source>
        <translation>Программатор не может найти файл прошивки</translation>
    </message>
    <message>
        <source>Не удается подключиться к плате</source>
        <translation>Не удается подключиться к плате</translation>
    </message>
    <message>
        <source>Произошла ошибка при загрузке вашей программы в плату</source>
        <translation>Произошла ошибка при загрузке вашей программы в плату</translation>
    </message>
    <message>
        <source>Произошла ошибка при загрузке прошивки. Убедитесь что программа QuellixGroundStation запущена и попробуйте снова.</source>
        <translation>Произошла ошибка при загрузке прошивки. Убедитесь что программа QuellixGroundStation запущена и попробуйте снова.</translation>
    </message>
    <message>
        <source>Произошла ошибка при загрузке прошивки. Убедитесь что компьютер подключен к Wi-Fi сети Quellix и отображается в QuellixGroundStation.</source>
        <translation>Произошла ошибка при загрузке прошивки. Убедитесь что компьютер подключен к Wi-Fi сети Quellix и отображается в QuellixGroundStation.</translation>
    </message>
    <message>
        <source>Произошла ошибка при загрузке прошивки. Quellix отключился от QuellixGroundStation во время прошивки. Подключите его снова или перезагрузите питание Quellix.</source>
        <translation>Произошла ошибка при загрузке прошивки. Quellix отключился от QuellixGroundStation во время прошивки. Подключите его снова или перезагрузите питание Quellix.</translation>
    </message>
    <message>
        <source>Произошла ошибка при загрузке прошивки. Попробуйте еще раз.</source>
        <translation>Произошла ошибка при загрузке прошивки. Попробуйте еще раз.</translation>
    </message>
    <message>
        <source>Виртуальная плата умеет быть только платой Arduino Uno, Arduino Nano 328, Arduino Mini 328P или Arduino Mega 2560. Выберите одну из них в списке плат.</source>
        <translation>Виртуальная плата умеет быть только платой Arduino Uno, Arduino Nano 328, Arduino Mini 328P или Arduino Mega 2560. Выберите одну из них в списке плат.</translation>
    </message>
</context>
<context>
    <name>QComboBox</name>
    <message>
        <source>Целое число</source>
        <translation>Целое число</translation>
    </message>
    <message>
        <source>Дробное число</source>
        <translation>Дробное число</translation>
    </message>
    <message>
        <source>Строка</source>
        <translation>Строка</translation>
    </message>
    <message>
        <source>Символ</source>
        <translation>Символ</translation>
    </message>
    <message>
        <source>Логическое значение</source>
        <translation>Логическое значение</translation>
    </message>
    <message>
        <source>Ничего</source>
        <translation>Ничего</translation>
    </message>
    <message>
        <source>Целое </source>
        <translation>Целое </translation>
    </message>
    <message>
        <source>Дробное</source>
        <translation>Дробное</translation>
    </message>
    <message>
        <source>Логическое</source>
        <translation>Логическое</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Некорректное имя идентификатора. Имя не должно: 
1) содержать символы (кроме нижнего подчеркивания: _) 
2) начинаться с цифры 
</source>
        <translation>Некорректное имя идентификатора. Имя не должно: 
1) содержать символы (кроме нижнего подчеркивания: _) 
2) начинаться с цифры 
</translation>
    </message>
</context>
<context>
    <name>QLabel</name>
    <message>
        <source>Имя функции:</source>
        <translation>Имя функции:</translation>
    </message>
    <message>
        <source>Возвращаемое значение:</source>
        <translation>Возвращаемое значение:</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>введите имя</source>
        <translation>введите имя</translation>
    </message>
    <message>
        <source>имя параметра</source>
        <translation>имя параметра</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>

Сообщение компилятора:
</source>
        <translation>

Сообщение компилятора:
</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Сохранить проект</source>
        <translation>Сохранить проект</translation>
    </message>
    <message>
        <source>Файл не выбран!</source>
        <translation>Файл не выбран!</translation>
    </message>
    <message>
        <source>Загрузка невозможна</source>
        <translation>Загрузка невозможна</translation>
    </message>
    <message>
        <source>COM порты не обнаружены. Проверьте подключение платы к компьютеру.</source>
        <translation>COM порты не обнаружены. Проверьте подключение платы к компьютеру.</translation>
    </message>
    <message>
        <source>Открыть проект</source>
        <translation>Открыть проект</translation>
    </message>
    <message>
        <source>Не удалось открыть проект
%1

%2</source>
        <translation>Не удалось открыть проект
%1

%2</translation>
    </message>
    <message>
        <source>Это не файл проекта.</source>
        <translation>Это не файл проекта.</translation>
    </message>
    <message>
        <source>Требуется число</source>
        <translation>Требуется число</translation>
    </message>
    <message>
        <source>В это окошко нужно вписать число</source>
        <translation>В это окошко нужно вписать число</translation>
    </message>
    <message>
        <source>Ошибка в программе:

</source>
        <translation>Ошибка в программе:

</translation>
    </message>
    <message>
        <source>Не удается записать файл %1</source>
        <translation>Не удается записать файл %1</translation>
    </message>
    <message>
        <source>Не удается записать в папку %1</source>
        <translation>Не удается записать в папку %1</translation>
    </message>
    <message>
        <source>Внимание:

</source>
        <translation>Внимание:

</translation>
    </message>
</context>
<context>
    <name>QPushButton</name>
    <message>
        <source>Цвет</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>+  Добавить параметр</source>
        <translation>+  Добавить параметр</translation>
    </message>
    <message>
        <source>Создать функцию</source>
        <translation>Создать функцию</translation>
    </message>
</context>
<context>
    <name>RecoveryCopy</name>
    <message>
        <source>Программа завершилась, не сохранив новый проект (последнее изменение: %1).

Восстановить его?</source>
        <translation>Программа завершилась, не сохранив новый проект (последнее изменение: %1).

Восстановить его?</translation>
    </message>
    <message>
        <source>Программа завершилась, не сохранив изменения проекта
%1
(последнее изменение: %2).

Восстановить их?</source>
        <translation>Программа завершилась, не сохранив изменения проекта
%1
(последнее изменение: %2).

Восстановить их?</translation>
    </message>
    <message>
        <source>Восстановление работы</source>
        <translation>Восстановление работы</translation>
    </message>
    <message>
        <source>Восстановить</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Не восстанавливать</source>
        <translation>Не восстанавливать</translation>
    </message>
    <message>
        <source>Спросить позже</source>
        <translation>Спросить позже</translation>
    </message>
    <message>
        <source>Копия для восстановления</source>
        <translation>Копия для восстановления</translation>
    </message>
    <message>
        <source>Несохраненная работа не защищена: копию для ее восстановления после сбоя не удается записать в папку
%1

%2

Сохраняйте проект, чтобы не потерять изменения.</source>
        <translation>Несохраненная работа не защищена: копию для ее восстановления после сбоя не удается записать в папку
%1

%2

Сохраняйте проект, чтобы не потерять изменения.</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>%1 — не обычный файл, а устройство или канал, и записать файл на его место нельзя. Выберите другое имя.</source>
        <translation>%1 — не обычный файл, а устройство или канал, и записать файл на его место нельзя. Выберите другое имя.</translation>
    </message>
    <message>
        <source>%1 — это папка. Выберите в ней файл или введите имя нового.</source>
        <translation>%1 — это папка. Выберите в ней файл или введите имя нового.</translation>
    </message>
    <message>
        <source>Папки %1 нет. Выберите папку, которая есть.</source>
        <translation>Папки %1 нет. Выберите папку, которая есть.</translation>
    </message>
    <message>
        <source>В папку %1 нельзя записывать. Выберите другую папку, например свою домашнюю.</source>
        <translation>В папку %1 нельзя записывать. Выберите другую папку, например свою домашнюю.</translation>
    </message>
    <message>
        <source>Файл %1 защищён от записи. Выберите другое имя.</source>
        <translation>Файл %1 защищён от записи. Выберите другое имя.</translation>
    </message>
</context>
<context>
    <name>SaveLoadPanel</name>
    <message>
        <source>Отладка</source>
        <translation>Отладка</translation>
    </message>
    <message>
        <source>Загрузить программу на виртуальную плату так, чтобы выполнять её по блокам</source>
        <translation>Загрузить программу на виртуальную плату так, чтобы выполнять её по блокам</translation>
    </message>
    <message>
        <source>Программа изменилась после проверки: список ниже может говорить о блоках, которых уже нет. Запустите компиляцию снова.

</source>
        <translation>Программа изменилась после проверки: список ниже может говорить о блоках, которых уже нет. Запустите компиляцию снова.

</translation>
    </message>
    <message>
        <source>Сохранить изменения?</source>
        <translation>Сохранить изменения?</translation>
    </message>
    <message>
        <source>Новый</source>
        <translation>Новый</translation>
    </message>
    <message>
        <source>Новый проект</source>
        <translation>Новый проект</translation>
    </message>
    <message>
        <source>Примеры</source>
        <translation>Примеры</translation>
    </message>
    <message>
        <source>Открыть пример</source>
        <translation>Открыть пример</translation>
    </message>
    <message>
        <source>Выберите пример: он откроется как новая программа.</source>
        <translation>Выберите пример: он откроется как новая программа.</translation>
    </message>
    <message>
        <source>Примеры не найдены в папке
%1</source>
        <translation>Примеры не найдены в папке
%1</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Сохранить как</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Выберите файл...</source>
        <translation>Выберите файл...</translation>
    </message>
    <message>
        <source>Сохранить как...</source>
        <translation>Сохранить как...</translation>
    </message>
    <message>
        <source>Компиляция 
 программы</source>
        <translation>Компиляция 
 программы</translation>
    </message>
    <message>
        <source>Загрузить 
 программу</source>
        <translation>Загрузить 
 программу</translation>
    </message>
    <message>
        <source>Упорядочить 
 блоки</source>
        <translation>Упорядочить 
 блоки</translation>
    </message>
    <message>
        <source>Выбрать</source>
        <translation>Выбрать</translation>
    </message>
    <message>
        <source>Не нужно</source>
        <translation>Не нужно</translation>
    </message>
    <message>
        <source>К компьютеру подключена плата %1. Выбрать %2 на этом порту?</source>
        <translation>К компьютеру подключена плата %1. Выбрать %2 на этом порту?</translation>
    </message>
    <message>
        <source>Ошибки в программе:
</source>
        <translation>Ошибки в программе:
</translation>
    </message>
    <message>
        <source>Отправить</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>Сначала выберите номер порта</source>
        <translation>Сначала выберите номер порта</translation>
    </message>
    <message>
        <source>Чтобы открыть порт, выберите номер порта во вкладке запуска</source>
        <translation>Чтобы открыть порт, выберите номер порта во вкладке запуска</translation>
    </message>
    <message>
        <source>Связь с платой потеряна: порт %1 закрыт.

Чтобы подключиться снова, закройте и снова откройте вкладку терминала.</source>
        <translation>Связь с платой потеряна: порт %1 закрыт.

Чтобы подключиться снова, закройте и снова откройте вкладку терминала.</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>График</source>
        <translation>График</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Зафиксировать шкалу</source>
        <translation>Зафиксировать шкалу</translation>
    </message>
    <message>
        <source>Здесь будет график. Пусть плата печатает числа, по строке на каждое измерение: «42» или «расстояние: 42, счётчик: 7».</source>
        <translation>Здесь будет график. Пусть плата печатает числа, по строке на каждое измерение: «42» или «расстояние: 42, счётчик: 7».</translation>
    </message>
    <message>
        <source>Виртуальная плата</source>
        <translation>Виртуальная плата</translation>
    </message>
    <message>
        <source>Проверка программы:
</source>
        <translation>Проверка программы:
</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Порт не открыт</source>
        <translation>Порт не открыт</translation>
    </message>
    <message>
        <source>Порт %1 занят другой программой: другим монитором порта или загрузкой прошивки.

Закройте её, затем закройте и снова откройте вкладку терминала.</source>
        <translation>Порт %1 занят другой программой: другим монитором порта или загрузкой прошивки.

Закройте её, затем закройте и снова откройте вкладку терминала.</translation>
    </message>
    <message>
        <source>Порт %1 не найден: плата отключена или выбран не тот порт.

Подключите плату, выберите её порт во вкладке запуска, затем закройте и снова откройте вкладку терминала.</source>
        <translation>Порт %1 не найден: плата отключена или выбран не тот порт.

Подключите плату, выберите её порт во вкладке запуска, затем закройте и снова откройте вкладку терминала.</translation>
    </message>
    <message>
        <source>Не удается открыть порт %1 (%2).

Отключите плату и подключите её снова, затем закройте и снова откройте вкладку терминала.</source>
        <translation>Не удается открыть порт %1 (%2).

Отключите плату и подключите её снова, затем закройте и снова откройте вкладку терминала.</translation>
    </message>
    <message>
        <source>Нет доступа к порту %1: порт принадлежит группе %2, а пользователь %3 не входит в неё.

Чтобы войти в группу, выполните в терминале команду
sudo usermod -aG %2 %3
а затем выйдите из системы и войдите снова.</source>
        <translation>Нет доступа к порту %1: порт принадлежит группе %2, а пользователь %3 не входит в неё.

Чтобы войти в группу, выполните в терминале команду
sudo usermod -aG %2 %3
а затем выйдите из системы и войдите снова.</translation>
    </message>
    <message>
        <source>Порт не открыт, строка не отправлена. Выберите порт во вкладке запуска, затем закройте и снова откройте вкладку терминала.</source>
        <translation>Порт не открыт, строка не отправлена. Выберите порт во вкладке запуска, затем закройте и снова откройте вкладку терминала.</translation>
    </message>
    <message>
        <source>Экспорт картинки…</source>
        <translation>Экспорт картинки…</translation>
    </message>
    <message>
        <source>Печать…</source>
        <translation>Печать…</translation>
    </message>
    <message>
        <source>Программа не запущена: сначала исправьте ошибки, отмеченные на блоках красным.</source>
        <translation>Программа не запущена: сначала исправьте ошибки, отмеченные на блоках красным.</translation>
    </message>
    <message>
        <source>Компиляция не удалась: ошибки отмечены на блоках красным.</source>
        <translation>Компиляция не удалась: ошибки отмечены на блоках красным.</translation>
    </message>
    <message>
        <source>Компиляция не удалась.</source>
        <translation>Компиляция не удалась.</translation>
    </message>
    <message>
        <source>Готово: программа скомпилирована.</source>
        <translation>Готово: программа скомпилирована.</translation>
    </message>
    <message>
        <source>Загрузка не удалась: ошибки отмечены на блоках красным.</source>
        <translation>Загрузка не удалась: ошибки отмечены на блоках красным.</translation>
    </message>
    <message>
        <source>Загрузка не удалась.</source>
        <translation>Загрузка не удалась.</translation>
    </message>
    <message>
        <source>Готово: программа загружена в виртуальную плату.</source>
        <translation>Готово: программа загружена в виртуальную плату.</translation>
    </message>
    <message>
        <source>Готово: программа загружена в плату.</source>
        <translation>Готово: программа загружена в плату.</translation>
    </message>
    <message numerus="yes">
        <source>Готово: программа занимает %1 байт из %2</source>
        <translation>
            <numerusform>Готово: программа занимает %1 байт из %2</numerusform>
            <numerusform>Готово: программа занимает %1 байта из %2</numerusform>
            <numerusform>Готово: программа занимает %1 байт из %2</numerusform>
        </translation>
    </message>
    <message>
        <source>Язык интерфейса:</source>
        <translation>Язык интерфейса:</translation>
    </message>
    <message>
        <source>Язык интерфейса</source>
        <translation>Язык интерфейса</translation>
    </message>
    <message>
        <source>Проекты Zolvex Studio (*.%1)</source>
        <translation>Проекты Zolvex Studio (*.%1)</translation>
    </message>
</context>
<context>
    <name>VirtualBoard</name>
    <message>
        <source>Виртуальная плата не может запустить программу: %1</source>
        <translation>Виртуальная плата не может запустить программу: %1</translation>
    </message>
    <message>
        <source>Виртуальная плата не может принять программу: %1</source>
        <translation>Виртуальная плата не может принять программу: %1</translation>
    </message>
    <message>
        <source>Виртуальная плата неожиданно остановилась (код %1).</source>
        <translation>Виртуальная плата неожиданно остановилась (код %1).</translation>
    </message>
    <message>
        <source>Не удается запустить виртуальную плату: не найден %1</source>
        <translation>Не удается запустить виртуальную плату: не найден %1</translation>
    </message>
    <message>
        <source>прошивка %1 не читается</source>
        <translation>прошивка %1 не читается</translation>
    </message>
    <message>
        <source>нет папки для её флеш-памяти</source>
        <translation>нет папки для её флеш-памяти</translation>
    </message>
    <message>
        <source>у неё нет загрузчика для микроконтроллера %1</source>
        <translation>у неё нет загрузчика для микроконтроллера %1</translation>
    </message>
    <message>
        <source>её флеш-память не записывается</source>
        <translation>её флеш-память не записывается</translation>
    </message>
    <message>
        <source>файл прошивки не читается</source>
        <translation>файл прошивки не читается</translation>
    </message>
    <message>
        <source>строка %1 файла прошивки — не запись Intel HEX</source>
        <translation>строка %1 файла прошивки — не запись Intel HEX</translation>
    </message>
    <message>
        <source>в строке %1 файла прошивки не столько байтов, сколько указано в записи</source>
        <translation>в строке %1 файла прошивки не столько байтов, сколько указано в записи</translation>
    </message>
    <message>
        <source>в строке %1 файла прошивки неверная контрольная сумма</source>
        <translation>в строке %1 файла прошивки неверная контрольная сумма</translation>
    </message>
    <message>
        <source>строка %1 файла прошивки пишет за конец флеш-памяти платы</source>
        <translation>строка %1 файла прошивки пишет за конец флеш-памяти платы</translation>
    </message>
    <message>
        <source>файл прошивки оборван: в нём нет записи конца файла</source>
        <translation>файл прошивки оборван: в нём нет записи конца файла</translation>
    </message>
</context>
<context>
    <name>UI_Manager</name>
    <message>
        <source>Код программы</source>
        <translation>Код программы</translation>
    </message>
    <message>
        <source>Файлы проекта</source>
        <translation>Файлы проекта</translation>
    </message>
    <message>
        <source>Запуск на плате</source>
        <translation>Запуск на плате</translation>
    </message>
    <message>
        <source>Терминал</source>
        <translation>Терминал</translation>
    </message>
</context>
<context>
    <name>ProgramCheck</name>
    <message>
        <source>серво</source>
        <translation>серво</translation>
    </message>
    <message>
        <source>мотора</source>
        <translation>мотора</translation>
    </message>
    <message>
        <source>шаговика</source>
        <translation>шаговика</translation>
    </message>
    <message>
        <source>сонара</source>
        <translation>сонара</translation>
    </message>
    <message>
        <source>«%1»: %2</source>
        <translation>«%1»: %2</translation>
    </message>
    <message>
        <source>Не указан номер пина. Впишите его в окошко, например 13</source>
        <translation>Не указан номер пина. Впишите его в окошко, например 13</translation>
    </message>
    <message>
        <source>Окошко пустое. Впишите в него число или вставьте переменную</source>
        <translation>Окошко пустое. Впишите в него число или вставьте переменную</translation>
    </message>
    <message>
        <source>Нет условия. Вставьте в окошко блок сравнения из %1</source>
        <translation>Нет условия. Вставьте в окошко блок сравнения из %1</translation>
    </message>
    <message>
        <source>Слева от знака «=» нет переменной. Вставьте туда блок переменной из %1</source>
        <translation>Слева от знака «=» нет переменной. Вставьте туда блок переменной из %1</translation>
    </message>
    <message>
        <source>Не указано имя метки. Впишите его в окошко, например круг</source>
        <translation>Не указано имя метки. Впишите его в окошко, например круг</translation>
    </message>
    <message>
        <source>Окошко для текста пустое. Впишите в него текст</source>
        <translation>Окошко для текста пустое. Впишите в него текст</translation>
    </message>
    <message>
        <source>Окошко для символа пустое. Впишите в него одну букву или цифру</source>
        <translation>Окошко для символа пустое. Впишите в него одну букву или цифру</translation>
    </message>
    <message>
        <source>Окошко пустое. Впишите в него имя %1, заданное в блоке %2</source>
        <translation>Окошко пустое. Впишите в него имя %1, заданное в блоке %2</translation>
    </message>
    <message>
        <source>Окошко для имени пустое. Придумайте имя для %1 и впишите его</source>
        <translation>Окошко для имени пустое. Придумайте имя для %1 и впишите его</translation>
    </message>
    <message>
        <source>«%1» — не число. Впишите число, например 90</source>
        <translation>«%1» — не число. Впишите число, например 90</translation>
    </message>
    <message>
        <source>Нет переменной с именем %1. Создайте её в разделе %2 или проверьте, как написано имя</source>
        <translation>Нет переменной с именем %1. Создайте её в разделе %2 или проверьте, как написано имя</translation>
    </message>
    <message>
        <source>Нет %1 с именем %2: добавьте блок %3</source>
        <translation>Нет %1 с именем %2: добавьте блок %3</translation>
    </message>
    <message>
        <source>Нет метки с именем %1. Поставьте блок %2 туда, куда нужно перейти</source>
        <translation>Нет метки с именем %1. Поставьте блок %2 туда, куда нужно перейти</translation>
    </message>
    <message>
        <source>В имени «%1» есть знаки, которых в имени быть не может. Пишите только буквы, цифры и знак _ и начинайте с буквы</source>
        <translation>В имени «%1» есть знаки, которых в имени быть не может. Пишите только буквы, цифры и знак _ и начинайте с буквы</translation>
    </message>
    <message>
        <source>Пин %1 не настроен как выход: светодиод не загорится. Добавьте %2 в начало программы</source>
        <translation>Пин %1 не настроен как выход: светодиод не загорится. Добавьте %2 в начало программы</translation>
    </message>
    <message>
        <source>Пин %1 не настроен как вход: плата может прочитать не то, что на нём. Добавьте %2 в начало программы</source>
        <translation>Пин %1 не настроен как вход: плата может прочитать не то, что на нём. Добавьте %2 в начало программы</translation>
    </message>
    <message>
        <source>Переменную %1 используют раньше, чем ей дают значение. Поставьте выше блок %2, который даёт ей значение</source>
        <translation>Переменную %1 используют раньше, чем ей дают значение. Поставьте выше блок %2, который даёт ей значение</translation>
    </message>
    <message>
        <source>Вывод на экран не включён, и плата ничего не напечатает. Добавьте %1 в начало программы</source>
        <translation>Вывод на экран не включён, и плата ничего не напечатает. Добавьте %1 в начало программы</translation>
    </message>
    <message>
        <source>Цикл печатает без остановки и завалит терминал строками. Добавьте в цикл блок %1</source>
        <translation>Цикл печатает без остановки и завалит терминал строками. Добавьте в цикл блок %1</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>«%1»</translation>
    </message>
    <message>
        <source>«%1» из «%2»</source>
        <translation>«%1» из «%2»</translation>
    </message>
    <message>
        <source>Номер пина пишут числом: впишите %1 вместо «%2»</source>
        <translation>Номер пина пишут числом: впишите %1 вместо «%2»</translation>
    </message>
    <message>
        <source>Номер пина пишут числом. На плате %1 пин %2 — это %3: впишите %3 вместо «%4»</source>
        <translation>Номер пина пишут числом. На плате %1 пин %2 — это %3: впишите %3 вместо «%4»</translation>
    </message>
    <message>
        <source>На плате %1 нет пина «%2». Впишите номер пина числом от 0 до %3</source>
        <translation>На плате %1 нет пина «%2». Впишите номер пина числом от 0 до %3</translation>
    </message>
</context>
<context>
    <name>CompilerMessages</name>
    <message>
        <source>В окошко для объекта вставлено не то: нужен серво, мотор, шаговик или сонар, настроенный блоком «Настроить …», а не переменная или число</source>
        <translation>В окошко для объекта вставлено не то: нужен серво, мотор, шаговик или сонар, настроенный блоком «Настроить …», а не переменная или число</translation>
    </message>
    <message>
        <source>Эти значения нельзя сложить или сравнить друг с другом, например текст и число. Используйте значения одного вида</source>
        <translation>Эти значения нельзя сложить или сравнить друг с другом, например текст и число. Используйте значения одного вида</translation>
    </message>
    <message>
        <source>Функция в окошке ничего не возвращает, а блок ждёт от неё значения. Вставьте в окошко значение или функцию, которая возвращает результат</source>
        <translation>Функция в окошке ничего не возвращает, а блок ждёт от неё значения. Вставьте в окошко значение или функцию, которая возвращает результат</translation>
    </message>
    <message>
        <source>Метки %1 в этой части программы нет. Добавьте блок метки с этим именем или исправьте имя</source>
        <translation>Метки %1 в этой части программы нет. Добавьте блок метки с этим именем или исправьте имя</translation>
    </message>
    <message>
        <source>Слева в блоке присваивания должна стоять переменная. Вставьте туда переменную из палитры</source>
        <translation>Слева в блоке присваивания должна стоять переменная. Вставьте туда переменную из палитры</translation>
    </message>
    <message>
        <source>Компилятор не может прочитать блок: в окошке лишний текст, например два числа через пробел. Оставьте в каждом окошке одно значение</source>
        <translation>Компилятор не может прочитать блок: в окошке лишний текст, например два числа через пробел. Оставьте в каждом окошке одно значение</translation>
    </message>
    <message>
        <source>Это имя в программе занято дважды: две переменные или функции названы одинаково, или имя совпадает со встроенным. Переименуйте одну из них</source>
        <translation>Это имя в программе занято дважды: две переменные или функции названы одинаково, или имя совпадает со встроенным. Переименуйте одну из них</translation>
    </message>
    <message>
        <source>Функция получает больше значений, чем у неё параметров. Возьмите блок функции из палитры заново</source>
        <translation>Функция получает больше значений, чем у неё параметров. Возьмите блок функции из палитры заново</translation>
    </message>
    <message>
        <source>Функция получает меньше значений, чем у неё параметров. Заполните все окошки блока</source>
        <translation>Функция получает меньше значений, чем у неё параметров. Заполните все окошки блока</translation>
    </message>
    <message>
        <source>В окошко вставлено значение не того вида, например текст там, где нужно число. Вставьте значение того вида, которого ждёт окошко</source>
        <translation>В окошко вставлено значение не того вида, например текст там, где нужно число. Вставьте значение того вида, которого ждёт окошко</translation>
    </message>
    <message>
        <source>В окошке блока есть буквы или знаки, которых компилятор не понимает, например русские буквы в имени. Вставьте переменную из палитры или напишите текст в кавычках</source>
        <translation>В окошке блока есть буквы или знаки, которых компилятор не понимает, например русские буквы в имени. Вставьте переменную из палитры или напишите текст в кавычках</translation>
    </message>
    <message>
        <source>В блоке не хватает значения. Заполните все пустые окошки блока</source>
        <translation>В блоке не хватает значения. Заполните все пустые окошки блока</translation>
    </message>
    <message>
        <source>В программе нет ничего с именем %1. Создайте переменную с этим именем или настройте объект блоком «Настроить …», либо исправьте имя в блоке</source>
        <translation>В программе нет ничего с именем %1. Создайте переменную с этим именем или настройте объект блоком «Настроить …», либо исправьте имя в блоке</translation>
    </message>
</context>
<context>
    <name>DebugControls</name>
    <message>
        <source>Шаг</source>
        <translation>Шаг</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Выполнить блок и остановиться на следующем</source>
        <translation>Выполнить блок и остановиться на следующем</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Скорость: полная</source>
        <translation>Скорость: полная</translation>
    </message>
    <message>
        <source>Скорость: блок за %1 с</source>
        <translation>Скорость: блок за %1 с</translation>
    </message>
    <message>
        <source>Вывод в порт:</source>
        <translation>Вывод в порт:</translation>
    </message>
    <message>
        <source>Программа ещё ничего не вывела</source>
        <translation>Программа ещё ничего не вывела</translation>
    </message>
</context>
<context>
    <name>BlockDebugger</name>
    <message>
        <source>Вывод %1</source>
        <translation>Вывод %1</translation>
    </message>
    <message>
        <source>Программа изменилась: отладка закончена. Загрузите её снова</source>
        <translation>Программа изменилась: отладка закончена. Загрузите её снова</translation>
    </message>
    <message>
        <source>Программа изменилась во время загрузки, поэтому отладка не началась: плата выполняет программу без остановок. Загрузите её снова</source>
        <translation>Программа изменилась во время загрузки, поэтому отладка не началась: плата выполняет программу без остановок. Загрузите её снова</translation>
    </message>
    <message>
        <source>Плата выключена: отладка закончена</source>
        <translation>Плата выключена: отладка закончена</translation>
    </message>
    <message>
        <source>Программа платы остановилась: отладка закончена</source>
        <translation>Программа платы остановилась: отладка закончена</translation>
    </message>
    <message>
        <source>Загружена программа без отладки: отладка закончена</source>
        <translation>Загружена программа без отладки: отладка закончена</translation>
    </message>
</context>
<context>
    <name>WorkspaceView</name>
    <message>
        <source>Этот блок не присоединён к «Старт» или к функции, поэтому он не выполняется.</source>
        <translation>Этот блок не присоединён к «Старт» или к функции, поэтому он не выполняется.</translation>
    </message>
</context>
<context>
    <name>WorkspaceNotice</name>
    <message>
        <source>Закрыть</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>LanguageChoice</name>
    <message>
        <source>Язык интерфейса сменится при следующем запуске программы.</source>
        <translation>Язык интерфейса сменится при следующем запуске программы.</translation>
    </message>
    <message>
        <source>Язык интерфейса</source>
        <translation>Язык интерфейса</translation>
    </message>
</context>
</TS>
