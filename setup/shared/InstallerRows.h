#pragma once

#include <QString>

namespace db { class Connection; }

namespace setup {

// The key of the non-fiscal credit-note series every new database of the
// suite holds.
inline constexpr int kReturnSeries = 15;

// The rows a new database of the suite holds beside its schema, which the
// set-up programs update afterwards: the GlobalVar rows of the year and of
// the electronic-invoice templates, the sample certificate's row and the
// credit-note series at kReturnSeries. False, with `error`, when a row
// could not be written.
bool addInstallerRows(db::Connection& cnn, QString* error);

} // namespace setup
