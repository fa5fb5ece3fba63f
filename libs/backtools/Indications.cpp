/*
 * Turns CR-separated text into lines or option captions, lays captions out in pages of 28, and
 * joins chosen lines back together. splitIndications drops blank lines, while splitOptionValues
 * keeps them because a value's position decides its page and place.
 */
#include "libs/backtools/Indications.h"

namespace backtools {

namespace {

QString withoutLineFeeds(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('\n'));
    return t;
}

} // namespace

QStringList splitIndications(const QString& text)
{
    QStringList lines;
    const QStringList parts = withoutLineFeeds(text).trimmed().split(QLatin1Char('\r'));
    for (const QString& part : parts) {
        const QString line = part.trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

QStringList splitOptionValues(const QString& text)
{
    const QString t = withoutLineFeeds(text).trimmed();
    // Splitting an empty string would give one empty value instead of none.
    if (t.isEmpty())
        return {};
    return t.split(QLatin1Char('\r'));
}

int optionPageCount(int values)
{
    // Without this, 0 values would give 0 pages.
    if (values < kOptionsPerPage)
        return 1;
    return (values + kOptionsPerPage - 1) / kOptionsPerPage;
}

QStringList optionPage(const QStringList& values, int page)
{
    QStringList captions;
    const bool inRange = page >= 1 && page <= optionPageCount(values.size());
    for (int i = 0; i < kOptionsPerPage; ++i) {
        // With 30 values, page 2 starts at k = 28: two captions are filled, the other 26 empty.
        const int k = (page - 1) * kOptionsPerPage + i;
        captions << (inRange && k < values.size() ? values[k].trimmed() : QString());
    }
    return captions;
}

QString joinIndications(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace backtools
