#pragma once

#include "setup/demoseed/frmmain.h"

#include "framework/settings/NodeVars.h"
#include "framework/vqruntime/Folders.h"

#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

namespace demoseed_test {

// The sample-data installer as its program starts it (its window, every
// step), until its window closes; what it printed is added to `printed`.
inline void runInstaller(QString& printed)
{
    QTextStream out(&printed);
    QPointer<demoseed::frmmain> window = demoseed::start(out);
    ASSERT_TRUE(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull() || !window->isVisible(); }, 60000));
    if (window)
        delete window.data();
    out.flush();
}

// The sample installed on this workstation as ./scripts/run installs it: the
// installer run from the build's folder, where the repository archive and
// the database scripts lie beside it. Fails the test unless the
// installation is finished. A test target that uses it defines
// DEMOSEED_FOLDER and depends on demoseed_files.
inline void installSample(QString* printed = nullptr)
{
    QString text;
    vqruntime::Folders::setPath(vqruntime::Folder::Program, QStringLiteral(DEMOSEED_FOLDER));
    runInstaller(text);
    vqruntime::Folders::setPath(vqruntime::Folder::Program, {});
    if (printed)
        *printed += text;
    ASSERT_TRUE(demoseed::InstallerSettings::installed(settings::NodeVars())) << text.toStdString();
}

// The restaurant sample's database file as the installer leaves it.
inline QString restaurantDatabase()
{
    return QDir(demoseed::frmmain::repositoryFolder()).filePath(QStringLiteral("Data/Trial/Tolvena_restaurante.db"));
}

} // namespace demoseed_test
