/*
 * Extracts the two byte counts from the build's size line and formats such counts for display.
 */
#include "ProgramSize.h"

#include "ToolchainContract.h"

#include <QLocale>
#include <QRegularExpression>

std::optional<ProgramSize> ProgramSize::find(const QByteArray &output)
{
    using namespace ToolchainContract::Relayed;
    // Both numbers must stand on one line: "Sketch uses 2446 bytes (7%) of program storage space.
    // Maximum is 32256 bytes." gives used 2446 and maximum 32256.
    static const QRegularExpression report(
            QStringLiteral("%1 (\\d+) bytes[^\\r\\n]*%2 (\\d+) bytes")
                    .arg(QLatin1String(programSize), QLatin1String(programMaximum)));
    const QRegularExpressionMatch match = report.match(QString::fromUtf8(output));
    if (!match.hasMatch())
        return std::nullopt;
    return ProgramSize{match.captured(1).toLongLong(), match.captured(2).toLongLong()};
}

QString ProgramSize::grouped(qint64 bytes)
{
    // The interface language's locale: a no-break space in Russian, a comma in English.
    return QLocale().toString(bytes);
}
