#include "framework/vqlbn/vqLBN.h"

#include "framework/core/Vb.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <cmath>

namespace vqlbn {

namespace {

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

double divided(double numerator, double denominator)
{
    return denominator == 0.0 ? 0.0 : finiteOrZero(numerator / denominator);
}

// Crockford's alphabet: digits and capitals without I, L, O and U.
const char ReferenceAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int ReferenceSuffixLength = 6; // 6 characters of 5 bits
constexpr quint32 ReferenceSuffixCount = 1u << (5 * ReferenceSuffixLength);

QString suffixText(quint32 value)
{
    QString suffix(ReferenceSuffixLength, QLatin1Char('0'));
    for (int i = ReferenceSuffixLength - 1; i >= 0; --i, value >>= 5)
        suffix[i] = QLatin1Char(ReferenceAlphabet[value & 31]);
    return suffix;
}

} // namespace

double vqLBN::AmountConversionA(int method, double amount, double percentage) const
{
    if (amount == 0.0)
        return 0.0;
    if (method == ContainedPercentage)
        return divided(amount * percentage, 100.0 + percentage);
    return divided(amount * percentage, 100.0);
}

double vqLBN::AmountConversionB(int method, double amount, double discountAmount) const
{
    if (amount == 0.0)
        return 0.0;
    // The discount's percentage of the amount, under the method.
    const double base = method == ContainedPercentage ? amount - discountAmount : amount;
    if (base == 0.0)
        return 0.0;
    return finiteOrZero(100.0 - 100.0 * discountAmount / base);
}

QString vqLBN::NewGUID() const
{
    return vb::NewGuidText();
}

QString vqLBN::NewReference() const
{
    // Each second starts at a random suffix and counts up from it, for every
    // object of the program: within a second no suffix comes twice, and two
    // workstations only meet if their random starts fall within a few
    // numbers of each other.
    static QMutex mutex;
    static QString currentSecond;
    static quint32 nextSuffix = 0;

    const QMutexLocker lock(&mutex);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd-HHmmss"));
    if (stamp != currentSecond) {
        currentSecond = stamp;
        nextSuffix = QRandomGenerator::system()->bounded(ReferenceSuffixCount);
    }
    const quint32 suffix = nextSuffix;
    nextSuffix = (nextSuffix + 1) % ReferenceSuffixCount;
    return stamp + QLatin1Char('-') + suffixText(suffix);
}

} // namespace vqlbn
