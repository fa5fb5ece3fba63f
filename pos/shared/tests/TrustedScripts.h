#pragma once

#include "framework/scriptsrc/ScriptSource.h"
#include "framework/testing/TemporaryFolders.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace pos_test {

// A script folder of its own with the script-source administrator of the
// test's database over it and a fresh installation key.
struct TrustedScripts
{
    // Call with ASSERT_NO_FATAL_FAILURE from SetUp, after the database.
    void open(db::Connection& connection)
    {
        ASSERT_TRUE(folders.isValid());
        QString error;
        key = connreg::InstallationKey::open(folders.filePath(QStringLiteral("clave")), true, &error);
        ASSERT_TRUE(key) << error.toStdString();
        scripts = folders.filePath(QStringLiteral("scripts"));
        ASSERT_TRUE(QDir().mkpath(scripts));
        source = std::make_unique<scriptsrc::ScriptSource>(connection, *key, scripts);
    }

    // Writes the file into the script folder; signed, the folder trusted.
    void write(const QString& name, const QByteArray& bytes, bool sign = true)
    {
        ASSERT_TRUE(testing_support::writeFile(QDir(scripts).filePath(name), bytes));
        if (sign) {
            ASSERT_TRUE(source->AddTrustedLocation(scripts));
            ASSERT_TRUE(source->SignFile(name)) << source->lastError().toStdString();
        }
    }

    QTemporaryDir folders;
    std::optional<connreg::InstallationKey> key;
    QString scripts;
    std::unique_ptr<scriptsrc::ScriptSource> source;
};

} // namespace pos_test
