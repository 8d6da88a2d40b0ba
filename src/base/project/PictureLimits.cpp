/*
 * Compares a picture's pixel size or page count with the fixed limits and builds a translated
 * refusal that quotes both the actual numbers and the limits.
 */
#include "PictureLimits.h"

std::optional<QString> PictureLimits::png(const QSize &pixels)
{
    // Both bounds are inclusive and both must hold: 32767 pixels wide passes, 32768 is refused
    // however low the picture is.
    if (pixels.width() <= widestPng && pixels.height() <= tallestPng)
        return std::nullopt;
    return tr("Картинка вышла бы размером %L1 × %L2 точек, а PNG бывает не шире %L3 и не выше "
              "%L4 точек. Выделите меньше стопок или сохраните картинку в PDF: он разбит на "
              "страницы.")
            .arg(pixels.width())
            .arg(pixels.height())
            .arg(widestPng)
            .arg(tallestPng);
}

std::optional<QString> PictureLimits::print(int pages)
{
    if (pages <= mostPrintedPages)
        return std::nullopt;
    return tr("На печать ушло бы страниц: %L1, а отсюда можно напечатать не больше %L2. "
              "Сохраните картинку в PDF и напечатайте файл или выделите меньше стопок.")
            .arg(pages)
            .arg(mostPrintedPages);
}
