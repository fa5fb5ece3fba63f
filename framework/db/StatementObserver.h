#pragma once

// Watching what a connection asks of its engine: an audit that counts the
// statements an operation sends (its reads batched, its rows written
// together) sets an observer on the connection the operation uses.

#include <QString>

#include <functional>

namespace db {

class Connection;

// `observer` is told the text of every statement `cnn` sends to its engine
// from now on (transaction control included), just before it is sent, on
// the connection's own thread. One observer a connection; an empty one ends
// the watch. The observer must not use the connection.
void setStatementObserver(const Connection& cnn, std::function<void(const QString&)> observer);

} // namespace db
