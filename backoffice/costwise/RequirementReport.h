#pragma once

#include "backoffice/costwise/RecipeCosting.h"

#include <QLocale>
#include <QString>

namespace costwise {

// The name of the requirement report's file; each report replaces it.
inline constexpr const char* kReportFileName = "htmtmpview1.htm";

// One cell of the report: "<td>", CRLF, prefix, value, suffix, CRLF,
// "</td>", CRLF.
QString CeldaHTML(const QString& value, const QString& prefix = {}, const QString& suffix = {});

// The requirement report of an explosion as an HTML page: a header row and
// a row per material (code, description, unit, requirement, stock in the
// warehouse, difference, unit cost, cost of the difference, total stock).
// Texts show as typed ("<", "&" and ">" written as references); numbers in
// the locale's decimal separator, without thousands; materials valued at
// their last cost.
QString requirementPage(const Materials& materials, const QLocale& locale = QLocale());

} // namespace costwise
