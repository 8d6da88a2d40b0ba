#include "ProgramUploader.h"

#include "ToolchainContract.h"
#include "UploadFailure.h"

#include <QRegularExpression>

using namespace ToolchainContract;

namespace {

// The toolchain prints this many progress symbols over a whole transfer.
constexpr double transferSymbols = 151.0;
// After a rebuild from nothing it prints more symbols for the same transfer.
constexpr float fullRebuildFactor = 0.3f;
// NodeMCU v3 prints more symbols too.
constexpr int nodeMcuBoard = 3;
constexpr double nodeMcuMultiplier = 0.6;

// A pattern that matches the text as it is.
QString literal(const char *text)
{
    return QRegularExpression::escape(QLatin1String(text));
}

// Whether avrdude may tell in the chunk which chip answered, in its older words or newer.
bool mentionsChip(const QByteArray &chunk)
{
    const QByteArray lower = chunk.toLower();
    return lower.contains(Relayed::deviceSignature) || lower.contains(Relayed::expectedSignature);
}

} // namespace

ProgramUploader::ProgramUploader(const QString &appFolderPath, QObject *parent)
    : ToolchainRun(appFolderPath,
                   {QStringLiteral("upload_log.txt"),
                    QStringLiteral("upload_failure_"),
                    LogFormat::Utf8Text},
                   parent)
{}

void ProgramUploader::start(const QString &buildFolder,
                            const QString &sketchName,
                            const QString &port,
                            int boardIndex,
                            int)
{
    m_rebuildFactor = 1.0f;
    m_signature.clear();
    if (!openRun(buildFolder, sketchName, port, boardIndex))
        return;
    m_progress = 0;
    m_symbolCount = 0;
    m_progressBase = 0;
    m_symbolScale = 0;
    m_state = Counting;
    startToolchain(toolchainArguments({}, QStringLiteral("upload")));
}

void ProgramUploader::handleOutput(const QByteArray &chunk)
{
    if (chunk.contains(Marker::transferStart))
        beginTransfer();
    if (chunk.contains(Marker::fullRebuild))
        m_rebuildFactor = fullRebuildFactor;
    if (m_state == Counting)
        countSymbols(chunk);
    QString message;
    if (m_state != Failed)
        message = failureMessage(chunk);
    if (m_state == Failed)
        reportFailure(chunk, message);
    emit progressUpdated(m_progress);
}

QString ProgramUploader::logOpenFailureTitle() const
{
    return tr("Не удается открыть файл лога: ");
}

QString ProgramUploader::startFailureText() const
{
    return tr("Не удается запустить средства сборки программы: не найден %1");
}

// The transfer fills what is left of the bar.
void ProgramUploader::beginTransfer()
{
    m_progressBase = m_progress;
    m_symbolCount = 0;
    m_state = Counting;
    m_symbolScale = float((100.0 - m_progress) / transferSymbols);
}

void ProgramUploader::countSymbols(const QByteArray &chunk)
{
    m_symbolCount += chunk.count('.') + chunk.count('#');
    const double boardMultiplier = boardIndex() == nodeMcuBoard ? nodeMcuMultiplier : 1.0;
    const float symbolProgress = float(m_symbolCount) * m_symbolScale;
    m_progress = int(symbolProgress * boardMultiplier * m_rebuildFactor + m_progressBase);
}

// Every matching row fails the run; the last matching row with a message decides what
// the user reads.
QString ProgramUploader::failureMessage(const QByteArray &chunk)
{
    QString message;
    const auto fail = [this, &message](const QString &rowMessage) {
        m_progress = 0;
        m_state = Failed;
        if (!rowMessage.isEmpty())
            message = rowMessage;
    };
    if (chunk.contains(Avrdude::cannotOpenInput))
        fail(tr("Программатор не может найти файл прошивки"));
    // Most chunks are progress symbols: only those that may tell of the port or the chip
    // are read as text.
    if (chunk.contains(Avrdude::cannotOpenDevice) || mentionsChip(chunk)) {
        if (const std::optional<QString> failure = portOrChipFailure(QString::fromUtf8(chunk)))
            fail(*failure);
    }
    // The script's own lines, never a translation: a catalogue may word them otherwise.
    if (chunk.contains(Marker::uploadFailed) || chunk.contains(Marker::uploadFailedInEnglish))
        fail(QString());
    if (chunk.contains(Avrdude::notResponding) || chunk.contains(Relayed::espUploadFailed)) {
        fail(UploadFailure::noAnswer(port(), boardIndex()));
        endProcessTree();
    }
    if (chunk.contains(Relayed::outOfSync))
        fail(UploadFailure::brokenOff(port()));
    if (chunk.contains(QByteArray(Relayed::groundStation) + "-1")
        || chunk.contains(QByteArray(Relayed::groundStation) + "-2"))
        fail(tr("Произошла ошибка при загрузке прошивки. Убедитесь что программа "
                "QuellixGroundStation запущена и попробуйте снова."));
    // Only the virtual board says this: real boards never see it.
    if (chunk.contains(Marker::cannotSimulate))
        fail(tr("Виртуальная плата умеет быть только платой Arduino Uno, Arduino Nano 328, "
                "Arduino Mini 328P или Arduino Mega 2560. Выберите одну из них в списке плат."));
    if (chunk.contains(QByteArray(Relayed::errorCode) + " 6"))
        fail(tr("Произошла ошибка при загрузке прошивки. Убедитесь что компьютер подключен к "
                "Wi-Fi сети Quellix и отображается в QuellixGroundStation."));
    else if (chunk.contains(QByteArray(Relayed::errorCode) + " 5"))
        fail(tr("Произошла ошибка при загрузке прошивки. Quellix отключился от "
                "QuellixGroundStation во время прошивки. Подключите его снова или перезагрузите "
                "питание Quellix."));
    else if (chunk.contains(Relayed::errorCode))
        fail(tr("Произошла ошибка при загрузке прошивки. Попробуйте еще раз."));
    return message;
}

std::optional<QString> ProgramUploader::portOrChipFailure(const QString &text)
{
    static const QRegularExpression refusal(literal(Avrdude::cannotOpenDevice)
                                            + QStringLiteral(" \"([^\"]*)\": ([^\r\n]*)"));
    if (const QRegularExpressionMatch match = refusal.match(text); match.hasMatch())
        return UploadFailure::portRefused(port(), match.captured(1), match.captured(2));
    if (text.contains(QLatin1String(Avrdude::cannotOpenDevice)))
        return UploadFailure::portRefused(port(), QString(), QString());
    // The signature comes a line before the complaint about it.
    static const QRegularExpression signature(literal(Relayed::deviceSignature)
                                                      + QStringLiteral("([0-9a-f]{6})"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = signature.match(text); match.hasMatch())
        m_signature = match.captured(1);
    if (text.contains(QLatin1String(Relayed::expectedSignature), Qt::CaseInsensitive))
        return UploadFailure::otherChip(m_signature, boardIndex());
    return std::nullopt;
}
