#pragma once

#include "framework/db/Connection.h"
#include "framework/gatekeep/WaiterPassword.h"

#include <gtest/gtest.h>

// The waiters' identification rows as the catalogue writes them, for the
// tests' own waiters.
namespace waiter_rows {

inline void exec(db::Connection& cnn, const char* sql, const QVariantList& values = {})
{
    ASSERT_TRUE(cnn.Execute(QString::fromUtf8(sql), values)) << sql << ": " << cnn.lastErrorText().toStdString();
}

// The stored form of a text under the installation's key.
inline QString stored(db::Connection& cnn, const QString& text)
{
    const std::optional<gatekeep::WaiterKey> key = gatekeep::WaiterKey::read(cnn);
    EXPECT_TRUE(key.has_value());
    return key ? key->transform(text) : QString();
}

// Gives the waiter an identification row; an empty text stores Null.
inline void identify(db::Connection& cnn, qint64 waiter, const QString& password, const QString& text)
{
    const QVariant none(QMetaType::fromType<QString>());
    exec(cnn, "INSERT INTO tlvnPWDAgente (FKAgente, PWD, Cadena) VALUES (?, ?, ?)",
         {waiter, password.isEmpty() ? none : QVariant(stored(cnn, password)),
          text.isEmpty() ? none : QVariant(stored(cnn, text))});
}

} // namespace waiter_rows
