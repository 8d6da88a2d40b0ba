#include "base/app/Translations.h"
#include "base/blocks/Catalogue.h"
#include "base/library/BlocksLibrary.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <map>

// Every text the interface shows has an English translation with the same slots: the
// texts the sources hold (as lupdate finds them) and those the catalogues hold.

namespace {

const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

using Key = std::pair<QString, QString>; // context, source
using Messages = std::map<Key, QString>; // and the translation

// A translation's text; of a text with plural forms, its first form, which holds the same
// places as the others.
QString translationText(QXmlStreamReader &xml)
{
    QString text;
    bool plural = false;
    while (xml.readNext() != QXmlStreamReader::EndElement
           || xml.name() != QLatin1String("translation")) {
        if (xml.atEnd())
            break;
        if (xml.isCharacters() && !plural)
            text += xml.text();
        else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform")) {
            const QString form = xml.readElementText();
            if (!plural)
                text = form;
            plural = true;
        }
    }
    return text;
}

Messages readTs(const QString &path)
{
    Messages messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            messages[{context, source}] = translationText(xml);
    }
    return messages;
}

// The numbered places ("%1", "%L2") of a text, sorted: a translation may move them, not
// drop or add one.
QStringList places(const QString &text)
{
    QStringList found;
    QRegularExpressionMatchIterator it
            = QRegularExpression(QStringLiteral("%L?\\d+")).globalMatch(text);
    while (it.hasNext())
        found.append(it.next().captured());
    found.sort();
    return found;
}

// Texts that are never shown: the transliteration tables, which a catalogue may replace.
bool neverShown(const Key &key)
{
    return key.first == QLatin1String("pCommon");
}

} // namespace

class TestTranslationCompleteness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lupdateFindsTheTexts();
    void everyTextHasItsEnglish_data();
    void everyTextHasItsEnglish();
    void bothCataloguesHoldTheSameTexts();
    void everyBlockLabelKeepsItsSlots_data();
    void everyBlockLabelKeepsItsSlots();

private:
    Messages m_sources;
    Messages m_russian;
    Messages m_english;
    QTranslator m_englishCatalogue;
};

void TestTranslationCompleteness::initTestCase()
{
    registerTranslationResources();
    QVERIFY(m_englishCatalogue.load(selectTranslation("English")));
    m_russian = readTs(QStringLiteral(ZOLVEX_SOURCE_DIR "/translations/ZolvexStudio_ru.ts"));
    m_english = readTs(QStringLiteral(ZOLVEX_SOURCE_DIR "/translations/ZolvexStudio_en.ts"));
    QVERIFY(!m_russian.empty());

    // What the sources hold, extracted into a catalogue of its own: the kept ones stay
    // as they are.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString extracted = folder.filePath(QStringLiteral("sources.ts"));
    QProcess lupdate;
    lupdate.start(QStringLiteral(ZOLVEX_LUPDATE),
                  {QStringLiteral("-silent"),
                   QStringLiteral("-locations"),
                   QStringLiteral("none"),
                   QStringLiteral(ZOLVEX_SOURCE_DIR "/src"),
                   QStringLiteral(ZOLVEX_SOURCE_DIR "/tools"),
                   QStringLiteral("-ts"),
                   extracted});
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);
    m_sources = readTs(extracted);
}

void TestTranslationCompleteness::lupdateFindsTheTexts()
{
    // The block labels are marked where they are, for lupdate to find.
    QVERIFY(m_sources.count({"BlocksLibrary", "Серво %1 на угол %2"}));
    QVERIFY(m_sources.count({"SaveLoadPanel", "Сохранить"}));
    QVERIFY(m_sources.size() > 150);
}

void TestTranslationCompleteness::everyTextHasItsEnglish_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    Messages all = m_sources;
    all.insert(m_russian.begin(), m_russian.end());
    for (const auto &[key, translation] : all) {
        Q_UNUSED(translation);
        if (neverShown(key) || !key.second.contains(cyrillic))
            continue;
        QTest::addRow("%s: %s", qPrintable(key.first), qPrintable(key.second.left(50)))
                << key.first << key.second;
    }
}

void TestTranslationCompleteness::everyTextHasItsEnglish()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    const QString english
            = m_englishCatalogue.translate(qPrintable(context), source.toUtf8().constData());
    QVERIFY2(!english.isEmpty(), "no English translation");
    QVERIFY2(!english.contains(cyrillic), qPrintable(english));
    QCOMPARE(places(english), places(source));
}

void TestTranslationCompleteness::bothCataloguesHoldTheSameTexts()
{
    QStringList russianOnly;
    QStringList englishOnly;
    for (const auto &entry : m_russian) {
        if (!m_english.count(entry.first))
            russianOnly.append(entry.first.first + ": " + entry.first.second);
    }
    for (const auto &entry : m_english) {
        if (!m_russian.count(entry.first))
            englishOnly.append(entry.first.first + ": " + entry.first.second);
    }
    QCOMPARE(russianOnly, QStringList());
    QCOMPARE(englishOnly, QStringList());
}

void TestTranslationCompleteness::everyBlockLabelKeepsItsSlots_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("slotCount");
    auto add = [](const Catalogue::Entry &entry) {
        if (!entry.label)
            return;
        // Compound blocks come with their bars, which the stack owns.
        const StackPtr block(new Block(entry.objectType,
                                       0,
                                       0,
                                       QString::fromUtf8(entry.signature),
                                       QString::fromUtf8(entry.codeTemplate),
                                       QColor()));
        QTest::newRow(entry.label) << QString::fromUtf8(entry.label) << block->argCount();
    };
    for (int category = 0; category < BlocksLibrary::categoryCount; ++category) {
        for (const Catalogue::Entry &entry : Catalogue::entries(category))
            add(entry);
    }
    add(Catalogue::elseBar());
}

// The label's slots are the signature's; its English shows each of them once.
void TestTranslationCompleteness::everyBlockLabelKeepsItsSlots()
{
    QFETCH(QString, label);
    QFETCH(int, slotCount);
    QVERIFY(Wording::parse(label, slotCount));
    const QString english = m_englishCatalogue.translate("BlocksLibrary", label.toUtf8());
    QVERIFY2(!english.isEmpty(), "no English translation");
    QVERIFY2(Wording::parse(english, slotCount), qPrintable(english));
}

QTEST_MAIN(TestTranslationCompleteness)
#include "tst_translation_completeness.moc"
