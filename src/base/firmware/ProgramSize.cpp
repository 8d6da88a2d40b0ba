#include "ProgramSize.h"

#include "ToolchainContract.h"

#include <QRegularExpression>

std::optional<ProgramSize> ProgramSize::find(const QByteArray &output)
{
    using namespace ToolchainContract::Relayed;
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
    QString digits = QString::number(bytes);
    for (int at = digits.size() - 3; at > (bytes < 0 ? 1 : 0); at -= 3)
        digits.insert(at, QChar(0x00A0));
    return digits;
}
