#pragma once

#include <QString>
#include <QStringList>

// How the checks point the student at a block of the palette: by the words the palette
// shows on it, with what the student is to type written into its slots, and by the
// category it is in, both in the interface language: «Настроить пин 2 как вход» из
// «Управление». Taken from the catalogue, so that the advice follows it.
namespace PaletteNames {

// The first catalogue block with the code template, its slots holding `slotTexts` in
// turn (those left over show as empty slots).
QString blockWithTemplate(const QString &codeTemplate, const QStringList &slotTexts = {});
// The catalogue block that sets up an object of the type (7 to 10), named `name`.
QString objectSetup(int type, const QString &name = QString());
// The category that holds the first catalogue block of the kind (a Block::ObjectType):
// «Условия» for the comparisons.
QString categoryOfKind(int objectType);
// The category that offers the variables of the type: «Математика» for numbers.
QString variableCategory(int type);

} // namespace PaletteNames
