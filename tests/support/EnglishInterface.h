#pragma once

#include <QTranslator>

// Switches the program's texts to the English catalogue and back, as a test needs them;
// the English catalogue goes when this does.
class EnglishInterface
{
public:
    EnglishInterface();
    ~EnglishInterface();
    EnglishInterface(const EnglishInterface &) = delete;
    EnglishInterface &operator=(const EnglishInterface &) = delete;

    void speak(bool english);

private:
    QTranslator m_english;
    bool m_speaksEnglish = false;
};
