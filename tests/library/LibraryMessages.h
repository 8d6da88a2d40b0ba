/*
 * Keeps the refusal texts in one place for tests to compare with; being inline, each array is a
 * single object however many source files include the header.
 */
#pragma once

// The texts of the boxes with which the library refuses a variable or a function.
namespace LibraryMessages {

inline const char duplicateVariable[] = "Ошибка при создании переменной. Такое имя уже есть!";
inline const char invalidVariable[]
        = "Некорректное имя переменной. Имя не должно: \n1) быть пустым \n2) содержать "
          "символы (кроме нижнего подчеркивания: _) \n3) начинаться с цифры \n";
// Concerns the parameters of one function among themselves.
inline const char duplicateParameters[]
        = "Ошибка при создании функции. Имена параметров не должны совпадать!";
inline const char invalidFunctionName[]
        = "Ошибка при создании функции. Имя функции не может быть пустым, содержать "
          "символы или начинаться с цифры!";
inline const char invalidParameterName[]
        = "Ошибка при создании функции. Имя параметра не может быть пустым, "
          "содержать символы или начинаться с цифры!";
inline const char duplicateSignature[]
        = "Ошибка при создании функции. Функция с такой сигнатурой (именем и "
          "параметрами) уже есть!";
// Speaks of the name alone, while duplicateSignature covers a name together with its parameters.
inline const char functionNameTaken[] = "Ошибка при создании функции. Такое имя уже есть!";

} // namespace LibraryMessages
