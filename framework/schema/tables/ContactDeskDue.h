#pragma once

#include <QString>

namespace schema {

// Which of the contact desk's two today views: what is due today (qhoy) or
// what was left from earlier days (qatascados).
enum class Due { Today, Earlier };

// The select of that view. With `oneExecutive` each of its two branches
// also asks for one executive, bound as "?" once per branch (two values):
// an engine may not carry a bound condition on the view into the branches
// of its UNION ALL, and would then read every prospect.
QString contactDeskDue(Due due, bool oneExecutive);

} // namespace schema
