#pragma once

#include "setup/shared/SetupRoutines.h"
#include "setup/shared/SetupServices.h"

#include "framework/db/Connection.h"
#include "framework/vqruntime/Folders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace pos_test {

// The default "pos.js" where the sample installer leaves it: unpacked into
// the repository folder (the file is the one the repository archive holds),
// which the script-server access file names as the workstation's script
// folder, and trusted and signed for the database `cnn` through the set-up
// programs' own routines. The program then loads it as it stands.
// A test target that uses it defines SUITE_DEFAULT_POS_JS and links
// setup_shared.
inline void installRepositoryScript(db::Connection& cnn)
{
    const QString repository = QDir(vqruntime::Folders::path(vqruntime::Folder::SampleBase))
                                   .filePath(QStringLiteral("Tolvena_Trial/Tolvena"));
    ASSERT_TRUE(QDir().mkpath(repository));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SUITE_DEFAULT_POS_JS), QDir(repository).filePath(QStringLiteral("pos.js"))));
    setup::SetupSession session;
    const QString folder = session.basic().AddSlashPath(repository);
    QString file;
    ASSERT_TRUE(session.writeScriptServerFile(folder, &file)) << file.toStdString();
    setup::TrustedLocationAdmin trust(session.registryFolder());
    trust.AttachConnection(cnn);
    ASSERT_TRUE(trust.AddTrustedLocation(folder)) << trust.lastError().toStdString();
}

} // namespace pos_test
