#pragma once

#include <QString>

// What the checks before a compile tell the student, in the interface language: each a
// plain sentence that says what is wrong and what to do about it.
namespace CheckMessages {

// Errors: the compiler would refuse the sketch.
QString emptyPin();
QString emptyNumber();
QString emptyCondition();
QString emptyAssignmentTarget();
QString emptyLabel();
QString emptyText();
QString emptyCharacter();
// An object slot left empty in a block that uses the object (type 7 to 10).
QString emptyObject(int type);
// The name slot left empty in the block that sets the object up.
QString unnamedObject(int type);
QString notANumber(const QString &text);
QString noVariable(const QString &name);
QString noObject(int type, const QString &name);
QString noLabel(const QString &name);
QString invalidName(const QString &text);
// A pin's slot holds what looks like a pin's name: "D13", "пин 13", "a0". `number` is the
// pin it stands for on the board, which names it `name` ("A0").
QString pinIsANumber(const QString &text, int number);
QString pinNamed(const QString &text, const QString &board, const QString &name, int number);
// ... or a pin that the board does not have, whose pins are numbered 0 to `last`.
QString noSuchPin(const QString &text, const QString &board, int last);

// Warnings: the sketch compiles but will not do what the student expects.
QString pinNotOutput(const QString &pin);
QString pinNotInput(const QString &pin);
QString usedBeforeValue(const QString &name);
QString outputNotOn();
QString loopFloods();

} // namespace CheckMessages
