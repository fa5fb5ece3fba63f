#pragma once

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

// SUITE_BENCH_SCALE shrinks (or grows) the work of every benchmark: a row
// count of 10,000 becomes 500 at 0.05, which CI uses to see that each
// benchmark still runs without paying for a full measurement. Unset, empty
// or not a positive number means 1.
namespace bench {

inline double scale()
{
    bool ok = false;
    const double value = qEnvironmentVariable("SUITE_BENCH_SCALE").toDouble(&ok);
    return ok && std::isfinite(value) && value > 0 ? value : 1.0;
}

// n scaled, never below 1.
inline qint64 scaled(qint64 n)
{
    return std::max<qint64>(1, std::llround(static_cast<double>(n) * scale()));
}

} // namespace bench
