#pragma once

#include <QList>
#include <QString>

// The example programs that come with the program: project files in one folder, named in
// order by the folder's index ("index.json") with a title and a one-sentence description
// in each interface language. The project files keep exactly the project format.
class ExampleIndex
{
public:
    struct Example
    {
        QString path;
        QString title;
        QString description;
    };

    // The index of `folder` with its texts in `language` ("ru", "en"); a text missing in
    // that language is given in Russian, the language every text is written in first.
    // Each text is given on one line, a long one cut short (see the source for the bounds).
    // Only entries that name a file of the folder are listed; a missing or unreadable index
    // lists nothing.
    ExampleIndex(const QString &folder, const QString &language);

    QList<Example> examples() const { return m_examples; }

    // The language the interface is shown in, as the index names it.
    static QString interfaceLanguage();

private:
    QList<Example> m_examples;
};
